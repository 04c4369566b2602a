// Air data and Doppler systems.
//
// Step:   tick steps 9 and 38.
// Reads:  nothing yet.
// Writes: the variables below; the gauges ContrSVS, diss_ind_w_us; its saved-state slots
//         (air_data_state_slots).
#pragma once

#include <cstdint>

extern int32_t mach_over_09;
extern int32_t air_data_2_ok;
extern double baro_setting_mmhg;    // UVO pressure setting, 760 at load

extern double alt_std;  // standard-pressure altitude, m

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable air_data_state_slots;

// Tick step 9: air data and Doppler computation.
void air_data_update();
// Tick step 38: Doppler ground-speed and drift indicator digits.
void diss_indicator_update();
