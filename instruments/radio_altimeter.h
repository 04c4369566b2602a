// Radio altimeter RV-5M 1.
//
// Step:   start routine 21, tick step 27.
// Reads:  nothing yet.
// Writes: the variables below; the gauges RV_5M_1, RV_5M_2, RV_5M_2_1; its saved-state slots
//         (radio_altimeter_state_slots, none yet).
#pragma once

#include <cstdint>

extern int32_t rv1_alert;           // decision-height alert of radio altimeter 1
extern int32_t rv1_powered;
extern int32_t rv2_powered;

extern double rv1_height_ap;  // radio height of altimeter 1 as the autopilot reads it, m
extern int32_t rv1_tone;  // headphone tone of altimeter 1

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable radio_altimeter_state_slots;

// Start routine 21.
void rv1_start();
// Tick step 27.
void rv1_update();
