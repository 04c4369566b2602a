// The fuel system laid over the host's seven tanks.
//
// Step:   start routine 12, tick step 17.
// Reads:  the tanks' levels and capacities of the sensor layer (bridge/sensor_layer), for the
//         masses.
// Writes: the variables below; the gauge FuelPult; its saved-state slots (fuel_system_state_slots,
//         none yet).
#pragma once

#include <cstdint>

// One pump of the external and centre tanks.
struct FuelPump {
    int32_t cmd;               // commanded
    int32_t running;
    int32_t shown;             // running as the lamp shows it
    int32_t cutoff;            // low-level cut-off latch
    int32_t fuel_auto_cutoff;  // the latch may act
};

// External tank 1 pumps A, B; external tank 2 pumps A, B (ext_pump[tank][pump], from 0).
extern FuelPump ext_pump[2][2];
// Centre-tank pumps 1, 2, 3 (from 0).
extern FuelPump center_pump[3];
inline constexpr int fuel_pump_count = 7;

// Ticks left of the service-tank reset (starts 36; the load panel sets it after a fuel change).
extern uint8_t service_reset_count;

// Masses of the host's tanks, kg: capacity × level of each tank from the sensor layer, every
// tick (the load panel's fuel rows start from them).
extern double mass_left_tip;
extern double mass_left_aux;
extern double mass_right_aux;
extern double mass_right_tip;
extern double mass_ext1;
extern double mass_ext2;
extern double mass_center;

extern double service_tank[4];      // service-tank levels of groups 1..4 (at 0..3), kg

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable fuel_system_state_slots;

// Start routine 12: tank simulation-variable ids.
void fuel_start();
// Tick step 17.
void fuel_tick();
// Step 1 of the tick: the seven masses from the host's tanks.
void fuel_masses_update();
