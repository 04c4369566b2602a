/*
 * Scales the elevator, rudder and aileron positions to marks and hands them to two moving images
 * and a needle as the gauge is drawn. The values share one filter, which gives 0 for an invalid
 * channel or a value that is not finite and otherwise applies the travel limit. Nothing is
 * remembered, so a lost channel shows 0 at the next draw.
 */
#include "instruments/control_position.h"

#include <algorithm>
#include <cmath>

#include "autopilot/autopilot_laws.h"
#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/system_gauges.h"
#include "crew/joystick.h"

namespace {

double shown(int channel, double value, double limit) {
    if (!in3v_channel_valid(channel) || !std::isfinite(value)) return 0.0;
    return std::clamp(value, -limit, limit);
}

}  // namespace

bool in3v_channel_valid(int channel) {
    // Channels count from 1, and the range tests stand first so that a bad number never indexes
    // the array.
    return channel >= 1 && channel <= joy_channel_count && joy_channels[channel].enabled != 0;
}

double in3v_elevator() {
    // One mark is 1.6383 * 25 = 40.9575 units, and the sign is reversed: 409.575 units show as
    // -10.
    return shown(in3v_channel_elevator, elev_out_of_trim_shown / -in3v_units_per_step / in3v_steps_per_mark,
                 in3v_travel_limit);
}

double in3v_rudder() {
    return shown(in3v_channel_rudder, rudder_position_units / in3v_units_per_step / in3v_steps_per_mark,
                 in3v_travel_limit);
}

double in3v_ailerons() {
    // The factor is applied before the limit, so the limit of 35 is in needle degrees: 4095.75
    // units are -100 marks, or -30°.
    return shown(in3v_channel_ailerons,
                 aileron_position_units / -in3v_units_per_step / in3v_steps_per_mark * in3v_aileron_factor,
                 in3v_aileron_limit);
}

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t face = 29720;
inline constexpr int32_t elevator_bar = 29721;
inline constexpr int32_t rudder_bar = 29722;
inline constexpr int32_t aileron_needle = 29723;
}  // namespace bitmap_id

double HOSTAPI elevator(const GaugeElement*) { return in3v_elevator(); }
double HOSTAPI rudder(const GaugeElement*) { return in3v_rudder(); }
double HOSTAPI ailerons(const GaugeElement*) { return in3v_ailerons(); }

// A moving image shifted behind its window by one value.
constexpr GaugeElement moving(int32_t bitmap, int32_t x, int32_t y, GaugeValueFn fn) {
    return with_value(element(GAUGE_ELEMENT_MOVING, bitmap, x, y, image_normal, nullptr), fn);
}

constexpr GaugeElement elements[] = {
    moving(bitmap_id::elevator_bar, 79, 198, elevator),
    moving(bitmap_id::rudder_bar, 62, 45, rudder),
    needle(bitmap_id::aileron_needle, 95, 149, ailerons),
};
// Points into the array above by index; a new element needs an entry here too, before the closing
// nullptr.
constexpr const GaugeElement* children[] = {&elements[0], &elements[1], &elements[2], nullptr};
constexpr GaugeElement tree_IN_3_V = static_image(bitmap_id::face, 0, 0, children);

}  // namespace

GaugeHeader gauge_header_IN_3_V = make_gauge_header("IN_3_V", &tree_IN_3_V, 62, gauge::placeholder_mouse, nullptr);
