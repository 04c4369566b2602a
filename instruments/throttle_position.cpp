/*
 * Turns one joystick lever and four engine throttles into fractions from 0 to 1, and shows them as
 * needles on two gauges and as named variables. The start routines obtain the variable ids; the
 * update routines then store each fraction in ip33_value and publish it scaled. The needle
 * callbacks only read that array, so a needle shows what the last update left there. An update
 * that runs before its start still moves the needles but publishes nothing.
 */
#include "instruments/throttle_position.h"

#include <algorithm>
#include <cmath>

#include "bridge/sensor_layer.h"
#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/panel_services.h"
#include "core/system_gauges.h"
#include "crew/joystick.h"

double ip33_value[ip33_value_count] = {};

namespace {

constexpr const char* value_names[ip33_value_count] = {"ip33_12_ind", "ip33_12_str_2", "ip33_12_str_1",
                                                       "ip33_34_str_4", "ip33_34_str_3"};
// Stays at named_var_none until the start routine has run, which makes compute skip publishing.
// Each entry is written out because one left off would begin as 0 instead.
int32_t value_ids[ip33_value_count] = {named_var_none, named_var_none, named_var_none, named_var_none,
                                       named_var_none};

// The finite test comes first because std::clamp would let a NaN through; an infinite input also
// gives 0, not the nearer end.
double held_fraction(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

void compute(int which, double v) {
    ip33_value[which] = v;
    if (panel_services != nullptr && value_ids[which] != named_var_none) {
        panel_services->named_var_set(value_ids[which], v * ip33_published_full);
    }
}

const double* const throttles[ip33_engine_count] = {&sens_throttle_1, &sens_throttle_2, &sens_throttle_3,
                                                     &sens_throttle_4};
const int32_t* const engine_states[ip33_engine_count] = {&sens_engine_state_1, &sens_engine_state_2,
                                                         &sens_engine_state_3, &sens_engine_state_4};

}  // namespace

double engine_throttle(int engine) {
    return engine >= 1 && engine <= ip33_engine_count ? *throttles[engine - 1] : 0.0;
}
// The range test has to stand before the dereference, since engine numbers count from 1 and the
// table from 0.
bool engine_running(int engine) {
    return engine >= 1 && engine <= ip33_engine_count && *engine_states[engine - 1] != 0;
}

double ip33_lever_output() { return joy_channels[ip33_lever_channel].output; }

// A stopped engine gives 0 whatever its throttle: at 0.5 it reads 0.5 while running and 0 when
// stopped.
double ip33_engine_v(int engine) {
    if (engine < 1 || engine > ip33_engine_count || !engine_running(engine)) return 0.0;
    return held_fraction(engine_throttle(engine));
}

// The fraction rises as the output falls: 16383 gives 0, −16384 gives 32767 / 32767 = 1, and
// −21300 is held to 1.
double ip33_lever_v(double output) { return held_fraction((ip33_lever_back - output) / ip33_lever_span); }

// Does no limiting of its own and relies on a held fraction: 0.5 gives 150 + 224 × 0.5 = 262.
double ip33_needle(double v) { return ip33_needle_idle + ip33_needle_travel * v; }

void ip33_start12() {
    for (int i : {ip33_lever, ip33_engine_2, ip33_engine_1}) value_ids[i] = named_var_ensure(value_names[i]);
}

void ip33_start34() {
    for (int i : {ip33_engine_4, ip33_engine_3}) value_ids[i] = named_var_ensure(value_names[i]);
}

void ip33_update12() {
    compute(ip33_lever, ip33_lever_v(ip33_lever_output()));
    compute(ip33_engine_2, ip33_engine_v(2));
    compute(ip33_engine_1, ip33_engine_v(1));
}

void ip33_update34() {
    compute(ip33_engine_4, ip33_engine_v(4));
    compute(ip33_engine_3, ip33_engine_v(3));
}

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t face = 29700;
inline constexpr int32_t lever_needle = 29701;
inline constexpr int32_t engine_needle = 29702;
inline constexpr int32_t pivot_cap = 29703;
}  // namespace bitmap_id

constexpr int32_t pivot_x = 100, pivot_y = 101;
constexpr int32_t cap_x = 79, cap_y = 80;

// The callback receives nothing but the element, so the index is a template parameter and each
// needle gets its own function.
template <int V>
double HOSTAPI needle_value(const GaugeElement*) {
    return ip33_needle(ip33_value[V]);
}
double HOSTAPI cap_picture(const GaugeElement*) { return 0.0; }

constexpr GaugeElement elements_12[] = {
    needle(bitmap_id::lever_needle, pivot_x, pivot_y, needle_value<ip33_lever>),
    needle(bitmap_id::engine_needle, pivot_x, pivot_y, needle_value<ip33_engine_2>),
    needle(bitmap_id::engine_needle, pivot_x, pivot_y, needle_value<ip33_engine_1>),
    icon(bitmap_id::pivot_cap, cap_x, cap_y, cap_picture, nullptr, 1),
};
// The null pointer ends the list; a new element must also be entered here, before it.
constexpr const GaugeElement* children_12[] = {&elements_12[0], &elements_12[1], &elements_12[2], &elements_12[3],
                                               nullptr};
constexpr GaugeElement tree_IP_33_12 = static_image(bitmap_id::face, 0, 0, children_12);

constexpr GaugeElement elements_34[] = {
    needle(bitmap_id::engine_needle, pivot_x, pivot_y, needle_value<ip33_engine_4>),
    needle(bitmap_id::engine_needle, pivot_x, pivot_y, needle_value<ip33_engine_3>),
    icon(bitmap_id::pivot_cap, cap_x, cap_y, cap_picture, nullptr, 1),
};
constexpr const GaugeElement* children_34[] = {&elements_34[0], &elements_34[1], &elements_34[2], nullptr};
constexpr GaugeElement tree_IP_33_34 = static_image(bitmap_id::face, 0, 0, children_34);

constexpr int32_t width_mm = 90;

}  // namespace

GaugeHeader gauge_header_IP_33_12 = make_gauge_header("IP_33_12", &tree_IP_33_12, width_mm, gauge::placeholder_mouse, nullptr);
GaugeHeader gauge_header_IP_33_34 = make_gauge_header("IP_33_34", &tree_IP_33_34, width_mm, gauge::placeholder_mouse, nullptr);
