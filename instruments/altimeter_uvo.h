// Barometric altimeter UVO.
//
// Step:   start routine 18, tick step 23.
// Reads:  baro_setting_mmhg (systems/air_data, tick step 9), air_data_2_ok (systems/air_data, tick
//         step 9) through the setting knob of core/altimeter_knobs.
// Writes: the variables below; the gauge UVO.
#pragma once

#include <cstdint>

extern int32_t uvo_knob_recent;     // hold timer of the setting knob
extern int32_t uvo_knob_gain;       // step multiplier, 1 or 5

// Start routine 18.
void uvo_start();
// Tick step 23.
void uvo_update();
