// Landing-gear indicator lamps.
//
// Step:   tick step 37.
// Reads:  nothing yet.
// Writes: the gauges FlapsInd, Gear_Ind, Gear_Ind_VC_2P, RulInd, BrakeMan_L, BrakeMan_P,
//         BrakeMan_S.
#pragma once

// Tick step 37.
void gear_lamps_update();
