#include "standalone_host/instrument_columns.h"

#include <cmath>
#include <limits>

#include "standalone_host/host.h"

namespace volmar_host {
namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double horizon_px_per_deg = 2.5;  // the horizon bar's travel
constexpr double blank_drum = 10.0;
// Element numbers of diss_ind_w_us in drawing order (the panel background is #1).
constexpr int32_t speed_drum_first = 2;   // #2..#5 units..thousands
constexpr int32_t drift_drum_first = 6;   // #6 tens, #7 units, #8 tenths
constexpr int32_t left_arrow = 10;
constexpr int32_t right_arrow = 11;
// SAU_Pult_2: lamps #2..#10 (AP, AT, APS, GORIZ, heading knob, VERTIC, H, M, V), the selector #11,
// whose needle stands at 180° on APR, 30° on HEAD and 150° on NV-PB; SAU_Pult_3: lamps #2..#16.
constexpr int32_t sau_lamp_first = 2;
constexpr int32_t sau_selector_element = 11;
constexpr int32_t sau_channel_lamp_first = 2;
constexpr double selector_angles_deg[3] = {180, 30, 150};

bool lit(const Host& host, const GaugeElement* e) { return e != nullptr && host.element_value(*e) >= 0.0; }

}  // namespace

const std::vector<std::string>& InstrumentColumns::names() {
    static const std::vector<std::string> list = {"agr72_bank_deg", "agr72_pitch_deg", "diss_w_kmh", "diss_drift_deg",
                                                   "sau_lamps",      "sau_selector",    "sau_channels"};
    return list;
}

void InstrumentColumns::resolve(const Host& host) {
    resolved_ = true;
    agr_bank_id_ = host.named_variables().find("agr72_sprite_z");
    agr_bar_id_ = host.named_variables().find("agr72_sprite_y");
    std::string error;
    // The n-th element of a gauge, null when the gauge or the element is missing.
    auto element_of = [&](const char* gauge) {
        size_t instance = 0;
        const bool found = host.find_gauge(gauge, instance, error);
        return [&host, &error, found, instance](int32_t n) {
            const GaugeElement* e = nullptr;
            return found && host.element_by_order(instance, n, e, error) ? e : nullptr;
        };
    };
    const auto diss = element_of("diss_ind_w_us");
    for (int32_t i = 0; i < 4; ++i) speed_[i] = diss(speed_drum_first + i);
    for (int32_t i = 0; i < 3; ++i) drift_[i] = diss(drift_drum_first + i);
    arrow_left_ = diss(left_arrow);
    arrow_right_ = diss(right_arrow);
    const auto pult2 = element_of("SAU_Pult_2");
    for (size_t i = 0; i < sau_lamp_count; ++i) sau_lamp_[i] = pult2(sau_lamp_first + static_cast<int32_t>(i));
    sau_selector_ = pult2(sau_selector_element);
    const auto pult3 = element_of("SAU_Pult_3");
    for (size_t i = 0; i < sau_channel_lamp_count; ++i) {
        sau_channel_lamp_[i] = pult3(sau_channel_lamp_first + static_cast<int32_t>(i));
    }
}

void InstrumentColumns::sample(const Host& host, double (&values)[count]) {
    if (!resolved_) resolve(host);
    const NamedVariables& named = host.named_variables();
    values[0] = agr_bank_id_ >= 0 ? -named.get(agr_bank_id_) : nan_value;
    values[1] = agr_bar_id_ >= 0 ? -named.get(agr_bar_id_) / horizon_px_per_deg : nan_value;
    // The drums as numbers; a blank drum means nothing is shown.
    auto drums = [&](const GaugeElement* const* list, int n, double& out) {
        double v = 0.0;
        for (int i = 0; i < n; ++i) {
            if (list[i] == nullptr) return false;
            const double d = host.element_value(*list[i]);
            if (!(d >= 0.0 && d < blank_drum)) return false;
            v = v * 10.0 + std::floor(d);
        }
        out = v;
        return true;
    };
    const GaugeElement* speed_high_first[4] = {speed_[3], speed_[2], speed_[1], speed_[0]};
    double w = 0.0, drift = 0.0;
    values[2] = drums(speed_high_first, 4, w) ? w : nan_value;
    if (drums(drift_, 3, drift)) {
        drift /= 10.0;
        values[3] = lit(host, arrow_left_) && !lit(host, arrow_right_) ? -drift : drift;
    } else {
        values[3] = nan_value;
    }
    // The lamps as bit masks; NaN when the panel is missing.
    auto lamps = [&](const GaugeElement* const* list, size_t n) {
        unsigned bits = 0;
        for (size_t i = 0; i < n; ++i) {
            if (list[i] == nullptr) return nan_value;
            if (lit(host, list[i])) bits |= 1u << i;
        }
        return static_cast<double>(bits);
    };
    values[4] = lamps(sau_lamp_, sau_lamp_count);
    values[6] = lamps(sau_channel_lamp_, sau_channel_lamp_count);
    values[5] = nan_value;
    if (sau_selector_ != nullptr) {
        const double angle = host.element_value(*sau_selector_);
        for (size_t p = 0; p < 3; ++p) {
            if (std::fabs(angle - selector_angles_deg[p]) < 1.0) values[5] = static_cast<double>(p);
        }
    }
}

}  // namespace volmar_host
