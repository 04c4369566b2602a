// The autothrottle: the SAU's speed index, the speed law, the go-around thrust, the throttle
// outputs and levers; and the automatic landing's ground actions (brakes, nose-wheel steering,
// reversers, the stop).
//
// Step:   inside tick step 7 (ap_tick, its fifteenth step, after the flight-director bars).
// Reads:  sens_ias, sens_speed_long, sens_long_accel, sens_long_accel_g, sens_flaps,
//         sens_on_ground, sens_pitch, sens_radio_height, sens_throttle_1..4, sens_time_advanced
//         (bridge/sensor_layer, step 3); at_mode, autoland, touchdown, at_speed_set, the SAU
//         supplies (autopilot/autopilot_laws and the mode logic); the working coefficients
//         at_v_kp, at_v_kd, at_k_flaps, at_v_kf (autopilot/ap_coefficients); AZS_AT_Muft_1..4
//         (core/switch_states).
// Writes: the variables below; speed_index (declared with the laws); at_speed_set while the autothrottle is off, at_mode (3 → 1),
//         AZS_Nose_Gear_Contr and req_ap_off during the automatic landing; key events 65820..65823
//         (throttles), 65720, 65721 (brakes), 65966, 65971, 65976, 65981 (reversers), 66065 (stop).
#pragma once

#include <cstdint>

inline constexpr int at_engine_count = 4;

extern double at_ias_smooth;                   // the autothrottle's smoothed IAS, km/h
extern double throttle_lever[at_engine_count];  // levers the autothrottle drives, 0.02..1

// Step 15 of the autopilot tick.
void autothrottle_step();
// Every state at its start value.
void autothrottle_reset();
