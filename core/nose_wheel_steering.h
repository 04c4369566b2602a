// Nose-wheel steering: the steering setting read a moment after start, the two steering states
// and the steering mode, the handle steering of the nose wheel on the ground with the host's
// rudder events masked, and the hold of the standby horizon's cage after start and after a
// restored flight.
//
// Step:   tick step 2 (with the annunciator services).
// Reads:  nose_handle (core/flight_controls, on clicks and crew/joystick step 6, previous frame);
//         AZS_Nose_Gear_Contr and the steering switches (core/switch_states); the bus flags
//         (core/power_supply, step 4, previous frame); sens_gear_*, sens_on_ground, sens_speed_long
//         (bridge/sensor_layer, step 3, previous frame).
// Writes: the steering states below; agr_caged, agr_cage_timer (references/gyro_verticals) during
//         the cage hold; the host's nose-wheel and rudder-mask calls (bridge/sim_client).
#pragma once

#include <cstdint>

inline constexpr int32_t nose_setting_handle = 255;  // steering by the nose-wheel handle
inline constexpr int32_t nose_setting_pedals = 1;

inline constexpr int32_t nose_mode_pedals = 1;
inline constexpr int32_t nose_mode_handle = 2;

// The two steering states (shown on TabloVolmar_NoseWheel) and the steering mode.
extern int32_t nose_steer_state_left;
extern int32_t nose_steer_state_right;
extern int32_t nose_steer_mode;
// The host's rudder events are masked while the handle steers the nose wheel.
extern int32_t nose_rudder_masked;

// Frames until the steering setting is taken (it is taken when this reaches 1).
extern uint8_t nose_setting_countdown;
inline constexpr uint8_t nose_setting_countdown_start = 3;  // taken on the second frame

// The hold after start and after a restored flight: while set, restore_hold_count counts up to
// restore_hold_frames and, below that, holds the standby horizon caged. The restore of a flight
// sets the flag with the count at −32 (a 50-frame hold).
extern int32_t restore_hold_flag;
extern int8_t restore_hold_count;
inline constexpr int8_t restore_hold_frames = 18;

// Steering: the handle's position × this is the host's steering value.
inline constexpr double nose_steering_per_handle = -163.83;
// Gear token above which a leg counts as fully down.
inline constexpr double gear_down_threshold = 16380.0;
// Ground speed below which the handle steers, km/h.
inline constexpr double nose_steering_speed_max_kmh = 240.0;

// Tick step 2 (with the annunciator services).
void nose_wheel_steering_update();
// Module start: the setting countdown starts again.
void nose_wheel_steering_reset();
