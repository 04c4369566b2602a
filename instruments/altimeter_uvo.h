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

// What both altimeters share.
// The needle: one turn per thousand of the unit.
double altimeter_needle_angle(double altitude);
// A knob's hold timer, run once per frame: after 90 frames of continuous turning the gain is 5.
void altimeter_knob_frame(int32_t& recent, int32_t& run, int32_t& gain);
// The counters from the setting (hundredths) and the altitude (tenths).
void altimeter_counters(DrumCounter& pressure, DrumCounter& alt, double setting, double altitude);

// An altimeter's named variables: the pressure drums, the altitude drums, the failure flag and
// the needle (the altitude below its thousand).
template <int PressureDrums>
struct AltimeterVars {
    int32_t pressure[PressureDrums]{};
    int32_t alt[drum_max]{};
    int32_t flag = named_var_none;
    int32_t needle = named_var_none;

    constexpr AltimeterVars() {
        for (int32_t& id : pressure) id = named_var_none;
        for (int32_t& id : alt) id = named_var_none;
    }
    void ensure(const char* const (&pressure_names)[PressureDrums], const char* const (&alt_names)[drum_max],
                const char* flag_name, const char* needle_name) {
        ensure_all(pressure_names, pressure);
        ensure_all(alt_names, alt);
        flag = named_var_ensure(flag_name);
        needle = named_var_ensure(needle_name);
    }
    void write(const DrumCounter& pressure_drums, const DrumCounter& alt_drums, int32_t air_data_valid,
               double altitude) const {
        publish_drums(pressure, pressure_drums);
        publish_drums(alt, alt_drums);
        publish(flag, air_data_valid == 0 ? 1 : 0);
        publish(needle, below_thousand(altitude));
    }
};

// Start routine 18.
void uvo_start();
// Tick step 23.
void uvo_update();
