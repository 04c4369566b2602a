// Throttle-position indicators IP-33: IP_33_12 for engines 1 and 2 with the pointer of the
// crew's throttle lever, IP_33_34 for engines 3 and 4. Each value is recomputed every frame,
// published for the virtual cockpit and shown by a needle.
//
// Step:   start routines 25 (ip33_start12) and 26 (ip33_start34), tick steps 32 (ip33_update12)
//         and 33 (ip33_update34).
// Reads:  sens_throttle_1..4, sens_engine_state_1..4 (bridge/sensor_layer, step 3); the output
//         of joystick channel 4, THROTTLE 1 (joy_channels, crew/joystick, step 6).
// Writes: ip33_value below; the named variables "ip33_12_ind", "ip33_12_str_2",
//         "ip33_12_str_1", "ip33_34_str_4", "ip33_34_str_3"; the gauges IP_33_12, IP_33_34.
#pragma once

// The five values v (0..1) in the order they are computed: the lever pointer, engines 2, 1,
// 4 and 3.
enum Ip33Value : int { ip33_lever, ip33_engine_2, ip33_engine_1, ip33_engine_4, ip33_engine_3, ip33_value_count };
extern double ip33_value[ip33_value_count];

inline constexpr double ip33_published_full = 113.0;  // a value published as v × 113
inline constexpr double ip33_needle_idle = 150.0;     // needle degrees at v = 0
inline constexpr double ip33_needle_travel = 224.0;   // to 374 at v = 1
// The joystick channel of the crew's throttle lever: 4, THROTTLE 1.
inline constexpr int ip33_lever_channel = 4;
// The joystick lever's output: 16383 fully back, −16384 fully forward.
inline constexpr double ip33_lever_back = 16383.0;
inline constexpr double ip33_lever_span = 32767.0;

// Start routine 25: engines 1-2.
void ip33_start12();
// Start routine 26: engines 3-4.
void ip33_start34();
// Tick step 32.
void ip33_update12();
// Tick step 33.
void ip33_update34();

inline constexpr int ip33_engine_count = 4;
// Engine n's (1..4) throttle position (0..1) and whether it runs, as the sensor layer has them.
double engine_throttle(int engine);
bool engine_running(int engine);

// An engine's v (1..4): its throttle within 0..1, 0 while the engine is stopped.
double ip33_engine_v(int engine);
// The lever pointer's v from a joystick throttle output.
double ip33_lever_v(double output);
// The output of joystick channel 4 (THROTTLE 1).
double ip33_lever_output();
// A needle's angle for a value v.
double ip33_needle(double v);
