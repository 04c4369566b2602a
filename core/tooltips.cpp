#include "core/tooltips.h"

#include <cstdio>
#include <cstring>

#include "core/system_inputs.h"

namespace {

// A printf conversion of one double: flags, width and precision, then f, e or g.
bool is_double_conversion(const char* spec, size_t len) {
    if (len == 0 || std::strchr("feEgG", spec[len - 1]) == nullptr) {
        return false;
    }
    for (size_t i = 0; i + 1 < len; ++i) {
        if (std::strchr("0123456789.-+ #", spec[i]) == nullptr) {
            return false;
        }
    }
    return true;
}

// Pressure conversions of the altimeter tooltips.
constexpr double mb_per_mmhg = 1.332895;
constexpr double inhg_per_mmhg = 0.03937;
constexpr double inhg_per_hpa = 0.029536;

double HOSTAPI uvo_millibars() { return baro_setting_mmhg * mb_per_mmhg; }
double HOSTAPI uvo_inches() { return baro_setting_mmhg * inhg_per_mmhg; }
double HOSTAPI uvf_inches() { return uvf_setting_hpa * inhg_per_hpa; }
double HOSTAPI bskv_latitude() { return lat_knob; }
// True heading while the set switch is on, else the gyro drift.
double HOSTAPI bskv_heading_or_drift() { return ikv_set_switch == 1 ? sens_heading_true : sens_gyro_drift; }
// The set heading, as −180..180 while the set switch is off.
double HOSTAPI bskv_set_heading() {
    double h = ikv_set_heading;
    if (ikv_set_switch == 0 && h > 180.0) {
        h -= 360.0;
    }
    return h;
}

}  // namespace

const TooltipArgFn tooltip_uvo_args[2] = {uvo_millibars, uvo_inches};
const TooltipArgFn tooltip_uvf_args[1] = {uvf_inches};
const TooltipArgFn tooltip_bskv_latitude_args[1] = {bskv_latitude};
const TooltipArgFn tooltip_bskv_heading_args[2] = {bskv_heading_or_drift, bskv_set_heading};

size_t tooltip_text(const MouseArea& tooltip, char* out, size_t size) {
    if (out == nullptr || size == 0) {
        return 0;
    }
    out[0] = '\0';
    const char* f = tooltip.kind == MOUSE_AREA_TOOLTIP ? tooltip.handler.format : nullptr;
    if (f == nullptr) {
        return 0;
    }
    size_t n = 0;
    auto put = [&](const char* s, size_t len) {
        const size_t room = size - 1 - n;
        const size_t k = len < room ? len : room;
        std::memcpy(out + n, s, k);
        n += k;
        out[n] = '\0';
    };
    while (*f != '\0') {
        // An insert: %N!fmt!, N = 1 or 2 within the record's argument count.
        if (f[0] == '%' && (f[1] == '1' || f[1] == '2') && f[2] == '!') {
            const int index = f[1] - '1';
            const char* end = std::strchr(f + 3, '!');
            if (end != nullptr && index < tooltip.event_id && tooltip.data != nullptr && end - (f + 3) < 16 &&
                is_double_conversion(f + 3, static_cast<size_t>(end - (f + 3)))) {
                char spec[20] = "%";
                std::memcpy(spec + 1, f + 3, static_cast<size_t>(end - (f + 3)));
                spec[1 + (end - (f + 3))] = '\0';
                char value[64];
                const int len = std::snprintf(value, sizeof value, spec, tooltip.data[index]());
                if (len > 0) {
                    put(value, static_cast<size_t>(len) < sizeof value ? static_cast<size_t>(len) : sizeof value - 1);
                }
                f = end + 1;
                continue;
            }
        }
        put(f, 1);
        ++f;
    }
    return n;
}
