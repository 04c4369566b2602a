/*
 * Turns the altitude and the pressure setting into drum positions, a needle angle and named
 * variables once a tick, and draws the gauge from the same drums. The start routine must run
 * first: until then the variable ids are named_var_none and publishing does nothing. When the air
 * data fails, the drums keep their last figures and the flag is raised, while the needle goes on
 * following alt_indicated.
 */
#include "instruments/altimeter_uvo.h"

#include "core/altimeter_knobs.h"
#include "core/system_gauges.h"
#include "instruments/instrument_elements.h"
#include "systems/air_data.h"

int32_t uvo_knob_recent = 0;
int32_t uvo_knob_run = 0;
int32_t uvo_knob_gain = 1;
DrumCounter uvo_pressure_drums;
DrumCounter uvo_alt_drums;

namespace {

constexpr int uvo_pressure_drum_count = 3;
constexpr double pressure_scale = 100;  // hundredths on the drums
constexpr double altitude_scale = 10;   // tenths of the unit
constexpr double needle_degrees_per_unit = 0.36;
constexpr double needle_zero_deg = -90;
constexpr int32_t knob_run_gain_after = 90;
constexpr int32_t knob_gain_fast = 5;

constinit AltimeterVars<uvo_pressure_drum_count> vars;

}  // namespace

// An altitude of 250 gives 0°, and 1250 gives 360°, the same place one turn later.
double altimeter_needle_angle(double altitude) { return altitude * needle_degrees_per_unit + needle_zero_deg; }

// A setting of 760 becomes 76000, which puts drums 1 to 3 at 0, 600 and 700.
void altimeter_counters(DrumCounter& pressure, DrumCounter& alt, double setting, double altitude) {
    drums_set(pressure, drum_number(setting, pressure_scale));
    drums_set(alt, drum_number(altitude, altitude_scale));
}

void altimeter_knob_frame(int32_t& recent, int32_t& run, int32_t& gain) {
    // Counting down before the test means that a value of 1 ends the turn in this same frame.
    if (recent > 0) --recent;
    if (recent < 1) {
        run = 0;
        gain = 1;
    } else if (++run > knob_run_gain_after) {
        // Held at 91 so that a long turn cannot overflow the count; a run of 89 becomes 90 and
        // leaves the gain alone, 90 becomes 91 and sets it to 5.
        run = knob_run_gain_after + 1;
        gain = knob_gain_fast;
    }
}

void uvo_start() {
    static constexpr const char* pressure_names[uvo_pressure_drum_count] = {
        "uvo_koh_zad_cyfr_1", "uvo_koh_zad_cyfr_2", "uvo_koh_zad_cyfr_3"};
    static constexpr const char* alt_names[drum_max] = {"uvo_alt_cyfr_1", "uvo_alt_cyfr_2", "uvo_alt_cyfr_3",
                                                        "uvo_alt_cyfr_4"};
    vars.ensure(pressure_names, alt_names, "uvo_blenk", "uvo_str");
    gauge::send_event(event_kohlsman_set, baro_setting_mmhg * kohlsman_mb_per_mmhg * kohlsman_scale);
}

void uvo_update() {
    altimeter_knob_frame(uvo_knob_recent, uvo_knob_run, uvo_knob_gain);
    if (air_data_ok != 0) altimeter_counters(uvo_pressure_drums, uvo_alt_drums, baro_setting_mmhg, alt_indicated);
    vars.write(uvo_pressure_drums, uvo_alt_drums, air_data_ok, alt_indicated);
}

// The gauge: the dial with three pressure drums; the knob areas and the tooltip of the core.
namespace {
using namespace gauge;
using instrument_elements::AltimeterTree;

constexpr int32_t pressure_drum_x[uvo_pressure_drum_count] = {150, 130, 111};

double HOSTAPI needle_value(const GaugeElement*) { return altimeter_needle_angle(alt_indicated); }

constexpr AltimeterTree<uvo_pressure_drum_count> uvo_tree{
    instrument_bitmap::uvo_background, instrument_bitmap::uvo_face, uvo_alt_drums.shown, uvo_pressure_drums.shown,
    pressure_drum_x, &air_data_ok, needle_value};
constexpr auto uvo_mouse = mouse_list(uvo_knob_areas);
}  // namespace

GaugeHeader gauge_header_UVO = make_gauge_header("UVO", &uvo_tree.root, 100, uvo_mouse.data(), nullptr);
