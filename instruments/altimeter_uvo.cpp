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
constexpr double altitude_scale = 10;   // tenths of a metre
constexpr double needle_degrees_per_unit = 0.36;
constexpr double needle_zero_deg = -90;
constexpr int32_t knob_run_gain_after = 90;
constexpr int32_t knob_gain_fast = 5;

struct UvoIds {
    int32_t pressure[uvo_pressure_drum_count];
    int32_t alt[drum_max];
    int32_t flag, needle;
};
UvoIds ids{{named_var_none, named_var_none, named_var_none},
           {named_var_none, named_var_none, named_var_none, named_var_none},
           named_var_none,
           named_var_none};

}  // namespace

double altimeter_needle_angle(double altitude) { return altitude * needle_degrees_per_unit + needle_zero_deg; }

void altimeter_knob_frame(int32_t& recent, int32_t& run, int32_t& gain) {
    if (recent > 0) --recent;
    if (recent < 1) {
        run = 0;
        gain = 1;
    } else if (++run > knob_run_gain_after) {
        run = knob_run_gain_after + 1;
        gain = knob_gain_fast;
    }
}

void uvo_start() {
    static constexpr const char* pressure_names[uvo_pressure_drum_count] = {
        "uvo_koh_zad_cyfr_1", "uvo_koh_zad_cyfr_2", "uvo_koh_zad_cyfr_3"};
    static constexpr const char* alt_names[drum_max] = {"uvo_alt_cyfr_1", "uvo_alt_cyfr_2", "uvo_alt_cyfr_3",
                                                        "uvo_alt_cyfr_4"};
    for (int k = 0; k < uvo_pressure_drum_count; ++k) ids.pressure[k] = named_var_ensure(pressure_names[k]);
    for (int k = 0; k < drum_max; ++k) ids.alt[k] = named_var_ensure(alt_names[k]);
    ids.flag = named_var_ensure("uvo_blenk");
    ids.needle = named_var_ensure("uvo_str");
    gauge::send_event(event_kohlsman_set, baro_setting_mmhg * kohlsman_mb_per_mmhg * kohlsman_scale);
}

void uvo_update() {
    altimeter_knob_frame(uvo_knob_recent, uvo_knob_run, uvo_knob_gain);
    if (air_data_ok != 0) {
        drums_set(uvo_pressure_drums, drum_number(baro_setting_mmhg, pressure_scale));
        drums_set(uvo_alt_drums, drum_number(alt_indicated, altitude_scale));
    }
    for (int k = 0; k < uvo_pressure_drum_count; ++k) publish(ids.pressure[k], uvo_pressure_drums.shown[k]);
    for (int k = 0; k < drum_max; ++k) publish(ids.alt[k], uvo_alt_drums.shown[k]);
    publish(ids.flag, air_data_ok == 0 ? 1 : 0);
    publish(ids.needle, below_thousand(alt_indicated));
}

// The gauge: altitude drums 4..1 and pressure drums 3..1 behind the face, the failure flag and
// the needle; the knob areas and the tooltip of the core.
namespace {
using namespace gauge;
using namespace instrument_elements;

constexpr int32_t alt_drum_x[drum_max] = {180, 156, 114, 90};  // drum 1 rightmost
constexpr int32_t alt_drum_y = 104;
constexpr int32_t pressure_drum_x[uvo_pressure_drum_count] = {150, 130, 111};
constexpr int32_t pressure_drum_y = 225;

double needle_value(const GaugeElement*) { return altimeter_needle_angle(alt_indicated); }

struct UvoTree {
    GaugeElement alt[drum_max]{};
    GaugeElement pressure[uvo_pressure_drum_count]{};
    GaugeElement overlay{}, flag{}, needle_e{};
    const GaugeElement* children[drum_max + uvo_pressure_drum_count + 4]{};
    GaugeElement root{};
    constexpr UvoTree() {
        int at = 0;
        for (int k = drum_max - 1; k >= 0; --k) {
            alt[k] = drum(instrument_bitmap::altimeter_drum, alt_drum_x[k], alt_drum_y, &uvo_alt_drums.shown[k]);
            children[at++] = &alt[k];
        }
        for (int k = uvo_pressure_drum_count - 1; k >= 0; --k) {
            pressure[k] = drum(instrument_bitmap::pressure_drum, pressure_drum_x[k], pressure_drum_y,
                               &uvo_pressure_drums.shown[k]);
            children[at++] = &pressure[k];
        }
        overlay = static_image(instrument_bitmap::uvo_face, 0, 0);
        flag = icon(instrument_bitmap::altimeter_flag, 134, 43, lamp_cover, &air_data_ok, 1);
        needle_e = needle(instrument_bitmap::altimeter_needle, 146, 143, needle_value);
        children[at++] = &overlay;
        children[at++] = &flag;
        children[at++] = &needle_e;
        children[at] = nullptr;
        root = static_image(instrument_bitmap::uvo_background, 0, 0, children);
    }
};
constexpr UvoTree uvo_tree{};
constexpr auto uvo_mouse = mouse_list(uvo_knob_areas);
}  // namespace

GaugeHeader gauge_header_UVO = make_gauge_header("UVO", &uvo_tree.root, 100, uvo_mouse.data(), nullptr);
