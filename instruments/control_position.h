// Control-position indicator IN_3_V for the controls the crew flies through the module's own
// joystick channels: elevator out of trim, rudder and ailerons, each shown only while its
// channel is valid; computed in its element callbacks while drawn.
//
// Step:   none (element callbacks).
// Reads:  elev_out_of_trim_shown, rudder_position_units, aileron_position_units
//         (autopilot/autopilot_laws, step 7); the valid flags of joystick channels 1 ELEVATOR,
//         2 AILERONS and 3 RUDDER (joy_channels, crew/joystick, step 6).
// Writes: the gauge IN_3_V.
#pragma once

inline constexpr double in3v_units_per_step = 1.6383;  // host units per step of the scale
inline constexpr double in3v_steps_per_mark = 25.0;
inline constexpr double in3v_travel_limit = 100.0;     // the moving images' stops
inline constexpr double in3v_aileron_factor = 0.3;     // the aileron needle's degrees per mark
inline constexpr double in3v_aileron_limit = 35.0;

// The joystick channels by number.
inline constexpr int in3v_channel_elevator = 1;
inline constexpr int in3v_channel_ailerons = 2;
inline constexpr int in3v_channel_rudder = 3;

// The three element values.
double in3v_elevator();
double in3v_rudder();
double in3v_ailerons();
// Whether joystick channel n is valid (its controller attached, its axis on it).
bool in3v_channel_valid(int channel);
