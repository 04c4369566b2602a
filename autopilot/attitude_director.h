// Attitude director indicator PKP.
//
// Step:   start routine 14, tick step 19.
// Reads:  nothing yet.
// Writes: the gauge PKP_L; its saved-state slots (attitude_director_state_slots, none yet).
#pragma once

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable attitude_director_state_slots;

// Start routine 14.
void pkp_start();
// Tick step 19.
void pkp_update();
