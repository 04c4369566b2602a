// Turn-and-slip indicators EUP: the captain's EUP_L, computed each frame and published for the
// virtual cockpit, and the co-pilot's EUP_P, computed in its element callbacks while drawn.
//
// Step:   start routine 24 (eup_start), tick step 31 (eup_update).
// Reads:  host tokens 69 (turn-coordinator ball) and 70 (rate of heading change), each frame
//         for EUP_L and while drawn for EUP_P; AZS_EUP_Left, AZS_EUP_Right (core/switch_states,
//         on clicks); bus27_main, bus27_backup (core/power_supply, step 4).
// Writes: the variables below; the named variables "eup_skol_x", "eup_skol_z", "eup_r_str"; the
//         gauges EUP_L, EUP_P.
#pragma once

#include <cstdint>

extern double eup_ball_x;  // the captain's ball: offset across
extern double eup_ball_z;  // and up the curved tube
extern double eup_turn;    // the captain's needle, degrees (−90 centred)

inline constexpr double eup_ball_limit = 80.0;        // token units
inline constexpr double eup_ball_x_per_unit = 0.5;
inline constexpr double eup_ball_z_per_unit = 0.151515;
inline constexpr double eup_turn_per_unit = 0.05;     // needle degrees per token unit
inline constexpr double eup_turn_limit = 35.0;        // needle degrees either side
inline constexpr double eup_needle_centre = -90.0;
// The co-pilot's needle past its left stop.
inline constexpr double eup_p_needle_left_stop = -125.0;

// Start routine 24.
void eup_start();
// Tick step 31.
void eup_update();

// EUP_P's element values: the ball (across, up) and the needle.
double eup_p_ball_x();
double eup_p_ball_z();
double eup_p_needle();
