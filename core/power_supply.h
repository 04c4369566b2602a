// The power-supply gate: each frame the five bus flags follow the supply switches while the
// main bus carries voltage, the standby supply and the inverter PT-125 are checked, and the
// three brake pressures are smoothed for their indicators.
//
// Step:   tick step 4.
// Reads:  sens_bus_voltage, sens_battery_voltage, sens_pressure_1..3 (bridge/sensor_layer, step 3);
//         the supply switches AZS_Test_1..5, AZS_PT_125, AZS36_UkazatZakr (core/switch_states, on
//         clicks).
// Writes: the bus flags and brake pressures below.
#pragma once

#include <cstdint>

// Bus flags, 0/1, read by nearly every system.
extern int32_t bus27_main;
extern int32_t bus27_backup;
extern int32_t bus36_main;
extern int32_t bus36_backup;
extern int32_t bus115;
extern int32_t bus_power_ok;    // the standby supply
extern int32_t pt125_running;   // the inverter PT-125 runs
extern int32_t rul_ind_powered;  // the control-surface position indicator's breaker

// Brake pressures as the indicators BrakeMan_L, BrakeMan_P and BrakeMan_S show them.
extern double brake_pressure_l;
extern double brake_pressure_p;
extern double brake_pressure_s;

// Main bus voltage above which the buses follow their switches, V.
inline constexpr double bus_voltage_threshold_v = 17.0;
// Standby supply voltage above which it counts as present, V.
inline constexpr double standby_voltage_threshold_v = 20.0;

// Tick step 4.
void power_supply_update();
