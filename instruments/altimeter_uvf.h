// Barometric altimeter UVF: the altitude in feet at its own setting in hectopascals on four drums
// and a needle, the setting on four drums, the failure flag; its setting knob (the core's knob
// areas) sends nothing to the host.
//
// Step:   start routine 19 (named variables; the host altimeter set once, after UVO's), tick
//         step 24.
// Reads:  air_data_ok (systems/air_data, tick step 9); host tokens 335 (units setting), 75 (host
//         altimeter setting, hPa) and 74 (barometric altitude) through records of its own; the
//         knob clicks of core/altimeter_knobs (uvf_knob_recent, between frames).
// Writes: the variables below; event 66040 at start; the named variables
//         "uvf_koh_zad_cyfr_1..4", "uvf_alt_cyfr_1..4", "uvf_blenk", "uvf_alt"; the gauge UVF;
//         its saved-state slots (altimeter_uvf_state_slots).
#pragma once

#include <cstdint>

#include "instruments/drum_counter.h"

extern double uvf_setting_hpa;   // UVF pressure setting, 693..1074, 1013 at load
extern double uvf_alt_ft;        // altitude shown, feet
extern int32_t uvf_knob_recent;  // frames in which a further click counts as continuous turning
extern int32_t uvf_knob_run;     // frames of continuous turning, 0..91
extern int32_t uvf_knob_gain;    // step multiplier, 1 or 5
extern DrumCounter uvf_pressure_drums;  // the setting × 100, drums 1-4
extern DrumCounter uvf_alt_drums;       // the altitude × 10, drums 1-4

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable altimeter_uvf_state_slots;

// Start routine 19.
void uvf_start();
// Tick step 24.
void uvf_update();
