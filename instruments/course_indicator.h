// Course indicators IKU.
//
// Step:   start routine 17, tick step 22.
// Reads:  nothing yet.
// Writes: the gauges IKU, IKU_2P; its saved-state slots (course_indicator_state_slots, none yet).
#pragma once

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable course_indicator_state_slots;

// Start routine 17.
void iku_start();
// Tick step 22.
void iku_update();
