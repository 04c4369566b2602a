// The annunciator services of every frame: the two blink phases, the lamps of the central
// annunciator panel, and the warning that opens the central annunciator window.
//
// Step:   tick step 2 (after the nose-wheel steering).
// Reads:  sens_tick (bridge/sensor_layer, step 3, previous frame); nv_powered, nv_no_dep_aerodrome,
//         nv_ppm_near, nv_route_end_a/b (nav_computer/nv_computer, step 16, previous frame).
// Writes: the blink phases, warning_lamp_flag and the warning conditions below; opens the central
//         annunciator window.
#pragma once

#include <cstdint>

inline constexpr int32_t blink_a_period_ticks = 6;
inline constexpr int32_t blink_b_period_ticks = 5;
// The host panel window of the central annunciator.
inline constexpr int32_t warning_panel_id = 12300;

// The four warning conditions of the previous frame, as one bit each.
extern uint32_t warning_conditions_prev;

// Tick step 2 (after the nose-wheel steering).
void annunciator_services_update();
// Module start: the blink and warning memory starts again.
void annunciator_services_reset();
