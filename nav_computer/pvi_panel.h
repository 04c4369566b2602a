// NV input panel PVI.
//
// Step:   start routine 28, tick step 35.
// Reads:  nothing yet.
// Writes: pvi_start_switch, pvi_entry, pvi_count_switch, pvi_point_selector; the gauge
//         PizmaPult; its saved-state slots (pvi_panel_state_slots).
#pragma once

#include <cstdint>

extern int32_t pvi_start_switch;  // the NV's start switch (the NV starts on its rise)
extern int32_t pvi_entry;         // the route entry selected on the panel
extern int32_t pvi_count_switch;  // dead-reckoning switch of the input panel
extern int32_t pvi_point_selector;  // waypoint selector, 0..11

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable pvi_panel_state_slots;

// Start routine 28.
void pvi_start();
// Tick step 35.
void pvi_update();
// Drops every key press waiting for the panel's update (the NV does it while unpowered).
void pvi_clear_keys();
