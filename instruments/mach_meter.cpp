/*
 * Drives a failure flag and two needles from the air data. ums_update smooths Mach into ums_mach
 * once per tick and publishes the results; the drawing callbacks only convert to angles, so the
 * smoothing does not depend on how often the gauge is drawn. ums_start has to run first to obtain
 * the variable ids.
 */
#include "instruments/mach_meter.h"

#include "core/system_gauges.h"
#include "instruments/drum_counter.h"
#include "instruments/instrument_elements.h"
#include "instruments/speed_indicator.h"
#include "systems/air_data.h"

double ums_mach = 0;
int32_t ums_flag = 0;

namespace {
int32_t flag_id = named_var_none, mach_id = named_var_none, tas_id = named_var_none;
}

void ums_start() {
    flag_id = named_var_ensure("um_s_blenk");
    mach_id = named_var_ensure("um_s_mach");
    tas_id = named_var_ensure("svs_v_ist");
}

void ums_update() {
    ums_flag = air_data_1_ok == 0 ? 1 : 0;
    // The shown value is fed back in as the starting point, so ums_mach must keep its value
    // between ticks.
    ums_mach = mach_follow(ums_mach, mach_air_data);
    publish(flag_id, ums_flag);
    publish(mach_id, ums_mach);
    publish(tas_id, tas);
}

// The gauge: the failure flag and the two needles on one pivot.
namespace {
using namespace gauge;

constexpr int32_t pivot_x = 150, pivot_y = 146;
constexpr double deg_per_mach = 360;
constexpr double deg_per_kmh = 0.36;
constexpr double needle_zero_deg = -90;

// Mach 0.5 gives 0.5 × 360 − 90 = 90°.
double HOSTAPI mach_needle(const GaugeElement*) { return ums_mach * deg_per_mach + needle_zero_deg; }
// Reads tas directly, without smoothing; 500 km/h gives 500 × 0.36 − 90 = 90°.
double HOSTAPI tas_needle(const GaugeElement*) { return tas * deg_per_kmh + needle_zero_deg; }

constexpr GaugeElement overlay = static_image(instrument_bitmap::ums_face, 0, 0);
constexpr GaugeElement flag = icon(instrument_bitmap::ums_flag, 168, 94, lamp_icon, &ums_flag, 1);
constexpr GaugeElement mach = needle(instrument_bitmap::ums_mach_needle, pivot_x, pivot_y, mach_needle);
constexpr GaugeElement true_speed = needle(instrument_bitmap::ums_tas_needle, pivot_x, pivot_y, tas_needle);
constexpr const GaugeElement* children[] = {&overlay, &flag, &mach, &true_speed, nullptr};
constexpr GaugeElement root = static_image(instrument_bitmap::ums_background, 0, 0, children);
}  // namespace

GaugeHeader gauge_header_UM_S = make_gauge_header("UM_S", &root, 110, gauge::placeholder_mouse, nullptr);
