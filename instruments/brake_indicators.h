// Brake-pressure gauges BrakeMan_L, BrakeMan_P (the two main brakes) and BrakeMan_S (the
// standby brake), computed in their element callbacks while drawn.
//
// Step:   none (element callbacks).
// Reads:  brake_pressure_l, brake_pressure_p, brake_pressure_s (core/power_supply, step 4).
// Writes: the gauges BrakeMan_L, BrakeMan_P, BrakeMan_S.
#pragma once

inline constexpr double brake_needle_zero = 150.0;  // degrees at no pressure
inline constexpr double brake_main_limit = 10.5;    // the main gauges' scale end
inline constexpr double brake_main_deg_per_unit = 24.0;
inline constexpr double brake_standby_limit = 8.4;
inline constexpr double brake_standby_deg_per_unit = 30.0;

// The needles' angles.
double brake_needle_l();
double brake_needle_p();
double brake_needle_s();
