/*
 * Converts three brake pressures to needle angles at the moment the needle callbacks run, keeping
 * no state between draws. A callback goes through its public angle function to one shared
 * conversion, which limits the pressure to the scale and applies that scale's degrees per unit.
 * The two main gauges share a face and a scale; the standby gauge has its own.
 */
#include "instruments/brake_indicators.h"

#include <algorithm>
#include <cmath>

#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/power_supply.h"
#include "core/system_gauges.h"

namespace {

double needle_for(double pressure, double limit, double deg_per_unit) {
    // The finite check comes first because std::clamp lets NaN through; such a pressure reads as 0
    // and rests the needle at 150°. A main pressure of 5 gives 150 + 24 * 5 = 270°.
    const double p = std::isfinite(pressure) ? std::clamp(pressure, 0.0, limit) : 0.0;
    return brake_needle_zero + deg_per_unit * p;
}

}  // namespace

double brake_needle_l() { return needle_for(brake_pressure_l, brake_main_limit, brake_main_deg_per_unit); }
double brake_needle_p() { return needle_for(brake_pressure_p, brake_main_limit, brake_main_deg_per_unit); }
// The smaller limit goes with more degrees per unit: 8.4 * 30 and 10.5 * 24 both make 252°, so the
// full sweep equals that of the main gauges.
double brake_needle_s() { return needle_for(brake_pressure_s, brake_standby_limit, brake_standby_deg_per_unit); }

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t face_main = 29630;
inline constexpr int32_t face_standby = 29631;
inline constexpr int32_t needle = 29632;
}  // namespace bitmap_id

constexpr int32_t pivot = 80;
double HOSTAPI l_value(const GaugeElement*) { return brake_needle_l(); }
double HOSTAPI p_value(const GaugeElement*) { return brake_needle_p(); }
double HOSTAPI s_value(const GaugeElement*) { return brake_needle_s(); }

constexpr GaugeElement needle_l = needle(bitmap_id::needle, pivot, pivot, l_value);
constexpr GaugeElement needle_p = needle(bitmap_id::needle, pivot, pivot, p_value);
constexpr GaugeElement needle_s = needle(bitmap_id::needle, pivot, pivot, s_value);
constexpr const GaugeElement* children_l[] = {&needle_l, nullptr};
constexpr const GaugeElement* children_p[] = {&needle_p, nullptr};
constexpr const GaugeElement* children_s[] = {&needle_s, nullptr};
constexpr GaugeElement tree_BrakeMan_L = static_image(bitmap_id::face_main, 0, 0, children_l);
constexpr GaugeElement tree_BrakeMan_P = static_image(bitmap_id::face_main, 0, 0, children_p);
constexpr GaugeElement tree_BrakeMan_S = static_image(bitmap_id::face_standby, 0, 0, children_s);
constexpr int32_t width_mm = 60;

}  // namespace

GaugeHeader gauge_header_BrakeMan_L = make_gauge_header("BrakeMan_L", &tree_BrakeMan_L, width_mm, gauge::placeholder_mouse, nullptr);
GaugeHeader gauge_header_BrakeMan_P = make_gauge_header("BrakeMan_P", &tree_BrakeMan_P, width_mm, gauge::placeholder_mouse, nullptr);
GaugeHeader gauge_header_BrakeMan_S = make_gauge_header("BrakeMan_S", &tree_BrakeMan_S, width_mm, gauge::placeholder_mouse, nullptr);
