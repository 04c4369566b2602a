// NV input panel PVI.
//
// Step:   start routine 28, tick step 35.
// Reads:  nothing yet.
// Writes: the variables below; the gauge PizmaPult; its saved-state slots (pvi_panel_state_slots, none yet).
#pragma once

#include <cstdint>

extern int32_t pvi_count_switch;  // dead-reckoning switch of the input panel
extern int32_t pvi_point_selector;  // waypoint selector, 0..11

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable pvi_panel_state_slots;

// Start routine 28.
void pvi_start();
// Tick step 35.
void pvi_update();
