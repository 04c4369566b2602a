// The throttle quadrant RUD: the four engine levers, computed in their element callbacks while
// drawn. Its click areas (the host's own lever events and the window button) are the core's
// (gauge::rud_core_areas).
//
// Step:   none (element callbacks).
// Reads:  sens_throttle_1..4, sens_engine_state_1..4 (bridge/sensor_layer, step 3, through
//         instruments/throttle_position).
// Writes: the gauge RUD.
#pragma once

inline constexpr double rud_lever_travel = 170.0;   // pixels from idle to full
inline constexpr double rud_lever_stopped = -20.0;  // a stopped engine's lever

// Engine n's (1..4) lever slider.
double rud_lever(int engine);
