// RSBN short-range navigation.
//
// Step:   start routine 8, tick step 12.
// Reads:  nothing yet.
// Writes: the gauges RadikalPult, ISA; its saved-state slots (rsbn_state_slots, none yet).
#pragma once

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable rsbn_state_slots;

// Start routine 8: start flag.
void rsbn_start();
// Tick step 12.
void rsbn_update();
