// Load and balance: the payload and its centre of gravity set on the load panel Load_Panel are
// split over the host's two payload stations, or followed from them when the host changed
// them; the panel's fuel loads follow the fuel system's tanks.
//
// Step:   start routine 13, tick step 18.
// Reads:  the load panel's values (core/load_panel, on clicks); the tank masses
//         (systems/fuel_system, step 17); sens_on_ground, sens_speed_long (bridge/sensor_layer,
//         step 3).
// Writes: the load values below; the host's payload stations and tanks (bridge/sim_client).
#pragma once

#include <cstdint>

// Values of the load panel.
extern double load_total_lb;  // total payload, pounds (0..load_total_max_lb)
extern double load_cg;        // centre-of-gravity setting, −52..+52
// Fuel loads, kg each: tank pair 0/3, tank pair 1/2, tank pair 4/5, tank 6.
extern double load_fuel_kg[4];
// The stations as last written to or read from the host, pounds.
extern double load_station_1_lb;
extern double load_station_2_lb;
// The CG limits for the panel: load_cg_limit and its opposite.
extern double load_cg_limit;
extern double load_cg_limit_neg;
// Loading is allowed (the panel's controls act).
extern int32_t load_allowed;
// The panel's fuel loads follow the tanks.
extern int32_t load_panel_refresh;
// [load] load_in_luft: loading allowed in flight.
extern int32_t load_in_luft;

inline constexpr double load_total_max_lb = 92594.0;
inline constexpr double load_cg_range = 52.0;  // the CG setting runs −52..+52
// Ground speed inside which the aircraft counts as standing for loading, km/h.
inline constexpr double load_standing_speed_kmh = 5.0;

// Start routine 13.
void load_balance_start();
// Tick step 18.
void load_balance_update();
// Module stop: the panel stops following the tanks and the fuel pumps' cut-off latches may act.
void load_balance_stop();

// Station 1 of a payload at a CG setting; station 2 holds the rest.
double load_station_1_of(double total_lb, double cg);
