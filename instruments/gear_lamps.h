// Landing-gear lamps: a green (down and locked) and a red (in transit) lamp for each of the four
// legs, on Gear_Ind (2D panel) and Gear_Ind_VC_2P (the same lamps at other places).
//
// Step:   tick step 37 (gear_lamps_update).
// Reads:  sens_gear_1..3 (bridge/sensor_layer, step 3: nose, left main, centre and right
//         main); bus27_main, bus27_backup (core/power_supply, step 4); lamp_test
//         (core/annunciators, on clicks and step 2).
// Writes: gear_lamp below; the gauges Gear_Ind, Gear_Ind_VC_2P.
#pragma once

#include <cstdint>

// The lamps in their order: nose, left, centre, right; green then red for each.
enum GearLamp : int {
    gear_lamp_nose_down,
    gear_lamp_nose_transit,
    gear_lamp_left_down,
    gear_lamp_left_transit,
    gear_lamp_centre_down,
    gear_lamp_centre_transit,
    gear_lamp_right_down,
    gear_lamp_right_transit,
    gear_lamp_count
};
// Each lamp's icon value: 0 lit, −1 hidden.
extern int32_t gear_lamp[gear_lamp_count];

inline constexpr double gear_locked_above = 16380.0;  // a leg's token above this: down and locked
inline constexpr double gear_moving_above = 5.0;      // above this and not locked: in transit

// Tick step 37.
void gear_lamps_update();
