#include "systems/fuel_system.h"

#include "bridge/flight_state.h"
#include "core/system_gauges.h"

FuelPump ext_pump[2][2] = {};
FuelPump center_pump[3] = {};
uint8_t service_reset_count = 36;

double mass_left_tip = 0.0;
double mass_left_aux = 0.0;
double mass_right_aux = 0.0;
double mass_right_tip = 0.0;
double mass_ext1 = 0.0;
double mass_ext2 = 0.0;
double mass_center = 0.0;

void fuel_start() {}

void fuel_tick() {}

double service_tank[4] = {};

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(FuelPult, 511)

const StateSlotTable fuel_system_state_slots{"systems", {}};
