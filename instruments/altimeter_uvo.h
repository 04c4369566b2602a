// Barometric altimeter UVO: the altitude in metres at the crew's setting in mm of mercury on
// four drums and a needle, the setting on three drums, the failure flag; the setting knob (the
// core's knob areas) also sets the host's altimeter.
//
// Step:   start routine 18 (named variables; the host altimeter set once), tick step 23.
// Reads:  air_data_ok, alt_indicated, baro_setting_mmhg (systems/air_data, tick step 9); the
//         knob clicks of core/altimeter_knobs (uvo_knob_recent, between frames).
// Writes: the knob state and drums below; event 66040 at start; the named variables
//         "uvo_koh_zad_cyfr_1..3", "uvo_alt_cyfr_1..4", "uvo_blenk", "uvo_str"; the gauge UVO.
#pragma once

#include <cstdint>

#include "instruments/drum_counter.h"

extern int32_t uvo_knob_recent;  // frames in which a further click counts as continuous turning
extern int32_t uvo_knob_run;     // frames of continuous turning, 0..91
extern int32_t uvo_knob_gain;    // step multiplier, 1 or 5
extern DrumCounter uvo_pressure_drums;  // the setting × 100, drums 1-3
extern DrumCounter uvo_alt_drums;       // the altitude × 10, drums 1-4

// The needle of both altimeters: one turn per thousand of the unit.
double altimeter_needle_angle(double altitude);
// A knob's hold timer, run once per frame: after 90 frames of continuous turning the gain is 5.
void altimeter_knob_frame(int32_t& recent, int32_t& run, int32_t& gain);

// Start routine 18.
void uvo_start();
// Tick step 23.
void uvo_update();
