// Engine instruments, lighting and the link to the inertial navigation units.
//
// Step:   start routine 6, tick step 10.
// Reads:  nothing yet.
// Writes: the gauges PultVykl_L, PultVykl_R; its saved-state slots (nav_link_state_slots, none
//         yet).
#pragma once

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable nav_link_state_slots;

// Start routine 6: lighting, engine-instrument and inertial-unit named variables.
void nav_link_start();
// Tick step 10.
void nav_link_update();
// Module stop: withdraws the names published and bound for the inertial-unit link.
void nav_link_stop();
