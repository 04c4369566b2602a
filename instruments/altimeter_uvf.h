// Barometric altimeter UVF.
//
// Step:   start routine 19, tick step 24.
// Reads:  air_data_2_ok (systems/air_data, tick step 9) through the setting knob of
//         core/altimeter_knobs.
// Writes: the variables below; the gauge UVF; its saved-state slots (altimeter_uvf_state_slots).
#pragma once

#include <cstdint>

extern double uvf_setting_hpa;      // UVF pressure setting, 1013 at load
extern int32_t uvf_knob_recent;     // hold timer of the setting knob
extern int32_t uvf_knob_gain;       // step multiplier, 1 or 5

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable altimeter_uvf_state_slots;

// Start routine 19.
void uvf_start();
// Tick step 24.
void uvf_update();
