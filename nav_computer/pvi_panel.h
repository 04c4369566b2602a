// NV input panel PVI.
//
// Step:   start routine 28, tick step 35.
// Reads:  nothing yet.
// Writes: the gauge PizmaPult; its saved-state slots (pvi_panel_state_slots, none yet).
#pragma once

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable pvi_panel_state_slots;

// Start routine 28.
void pvi_start();
// Tick step 35.
void pvi_update();
