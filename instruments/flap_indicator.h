// Flap position indicator FlapsInd, computed in its element callback while drawn.
//
// Step:   none (element callback).
// Reads:  sens_flaps (bridge/sensor_layer, step 3); bus115 (core/power_supply, step 4);
//         AZS36_UkazatZakr (core/switch_states, on clicks).
// Writes: the gauge FlapsInd.
#pragma once

// 0 retracted .. 150 fully extended; 150 unpowered.
inline constexpr double flaps_ind_per_unit = 0.0091558;
inline constexpr double flaps_ind_rest = 150.0;

// The slider's value.
double flaps_ind_value();
