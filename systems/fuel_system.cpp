#include "systems/fuel_system.h"

#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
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

namespace {

constexpr double fuel_kg_per_litre = 0.8028;  // the fuel system's fixed density
constexpr double fraction_per_percent = 0.01;

double tank_mass_kg(double capacity_l, double level_percent) {
    return capacity_l * level_percent * fuel_kg_per_litre * fraction_per_percent;
}

}  // namespace

void fuel_masses_update() {
    mass_left_tip = tank_mass_kg(sens_tank_capacity_lt, sens_tank_level_lt);
    mass_left_aux = tank_mass_kg(sens_tank_capacity_la, sens_tank_level_la);
    mass_right_aux = tank_mass_kg(sens_tank_capacity_ra, sens_tank_level_ra);
    mass_right_tip = tank_mass_kg(sens_tank_capacity_rt, sens_tank_level_rt);
    mass_ext1 = tank_mass_kg(sens_ext1_capacity, sens_ext1_level);
    mass_ext2 = tank_mass_kg(sens_ext2_capacity, sens_ext2_level);
    mass_center = tank_mass_kg(sens_tank_capacity_c, sens_tank_level_c);
}

void fuel_start() {}

void fuel_tick() {
    fuel_masses_update();
}

double service_tank[4] = {};

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(FuelPult, 511)

const StateSlotTable fuel_system_state_slots{"systems", {}};
