#include "instruments/altimeter_uvf.h"

#include "bridge/flight_state.h"
#include "core/altimeter_knobs.h"
#include "core/host_tokens.h"
#include "core/system_gauges.h"
#include "instruments/altimeter_uvo.h"
#include "instruments/instrument_elements.h"
#include "systems/air_data.h"

double uvf_setting_hpa = 1013.0;
double uvf_alt_ft = 0;
int32_t uvf_knob_recent = 0;
int32_t uvf_knob_run = 0;
int32_t uvf_knob_gain = 1;
DrumCounter uvf_pressure_drums;
DrumCounter uvf_alt_drums;

namespace {

constexpr double pressure_scale = 100;  // hundredths on the drums
constexpr double altitude_scale = 10;   // tenths of a foot
constexpr double feet_per_hpa = 29.527559;  // near the ground, 1 hPa is about 29.5 ft
constexpr double feet_per_metre = 3.28084;
constexpr int32_t units_metres = 2;     // token 335

TokenVar units_token{HOST_TOKEN_UNITS_SETTING, nullptr, 0, 0.0, 0.0};
TokenVar setting_token{HOST_TOKEN_ALTIMETER_SETTING, nullptr, 0, 0.0, 0.0};
TokenVar baro_alt_token{HOST_TOKEN_BARO_ALTITUDE, nullptr, 0, 0.0, 0.0};

struct UvfIds {
    int32_t pressure[drum_max];
    int32_t alt[drum_max];
    int32_t flag, needle;
};
UvfIds ids{{named_var_none, named_var_none, named_var_none, named_var_none},
           {named_var_none, named_var_none, named_var_none, named_var_none},
           named_var_none,
           named_var_none};

void read_altitude() {
    if (panel_services == nullptr) return;
    panel_services->token_var_read(units_token);
    panel_services->token_var_read(setting_token);
    panel_services->token_var_read(baro_alt_token);
    const double f = token_int(units_token) == units_metres ? feet_per_metre : 1.0;
    uvf_alt_ft = (uvf_setting_hpa - setting_token.value) * feet_per_hpa + f * baro_alt_token.value;
}

}  // namespace

void uvf_start() {
    static constexpr const char* pressure_names[drum_max] = {"uvf_koh_zad_cyfr_1", "uvf_koh_zad_cyfr_2",
                                                             "uvf_koh_zad_cyfr_3", "uvf_koh_zad_cyfr_4"};
    static constexpr const char* alt_names[drum_max] = {"uvf_alt_cyfr_1", "uvf_alt_cyfr_2", "uvf_alt_cyfr_3",
                                                        "uvf_alt_cyfr_4"};
    for (int k = 0; k < drum_max; ++k) {
        ids.pressure[k] = named_var_ensure(pressure_names[k]);
        ids.alt[k] = named_var_ensure(alt_names[k]);
    }
    ids.flag = named_var_ensure("uvf_blenk");
    ids.needle = named_var_ensure("uvf_alt");
    gauge::send_event(event_kohlsman_set, uvf_setting_hpa * kohlsman_scale);
}

void uvf_update() {
    altimeter_knob_frame(uvf_knob_recent, uvf_knob_run, uvf_knob_gain);
    if (air_data_ok != 0) {
        read_altitude();
        drums_set(uvf_pressure_drums, drum_number(uvf_setting_hpa, pressure_scale));
        drums_set(uvf_alt_drums, drum_number(uvf_alt_ft, altitude_scale));
    }
    for (int k = 0; k < drum_max; ++k) {
        publish(ids.pressure[k], uvf_pressure_drums.shown[k]);
        publish(ids.alt[k], uvf_alt_drums.shown[k]);
    }
    publish(ids.flag, air_data_ok == 0 ? 1 : 0);
    publish(ids.needle, below_thousand(uvf_alt_ft));
}

// The gauge: altitude drums 4..1 and pressure drums 4..1 behind the face, the failure flag and
// the needle; the knob areas and the tooltip of the core.
namespace {
using namespace gauge;
using namespace instrument_elements;

constexpr int32_t alt_drum_x[drum_max] = {180, 156, 114, 90};  // drum 1 rightmost
constexpr int32_t alt_drum_y = 104;
constexpr int32_t pressure_drum_x[drum_max] = {162, 143, 124, 105};
constexpr int32_t pressure_drum_y = 225;

double needle_value(const GaugeElement*) { return altimeter_needle_angle(uvf_alt_ft); }

struct UvfTree {
    GaugeElement alt[drum_max]{};
    GaugeElement pressure[drum_max]{};
    GaugeElement overlay{}, flag{}, needle_e{};
    const GaugeElement* children[2 * drum_max + 4]{};
    GaugeElement root{};
    constexpr UvfTree() {
        int at = 0;
        for (int k = drum_max - 1; k >= 0; --k) {
            alt[k] = drum(instrument_bitmap::altimeter_drum, alt_drum_x[k], alt_drum_y, &uvf_alt_drums.shown[k]);
            children[at++] = &alt[k];
        }
        for (int k = drum_max - 1; k >= 0; --k) {
            pressure[k] = drum(instrument_bitmap::pressure_drum, pressure_drum_x[k], pressure_drum_y,
                               &uvf_pressure_drums.shown[k]);
            children[at++] = &pressure[k];
        }
        overlay = static_image(instrument_bitmap::uvf_face, 0, 0);
        flag = icon(instrument_bitmap::altimeter_flag, 134, 43, lamp_cover, &air_data_ok, 1);
        needle_e = needle(instrument_bitmap::altimeter_needle, 146, 143, needle_value);
        children[at++] = &overlay;
        children[at++] = &flag;
        children[at++] = &needle_e;
        children[at] = nullptr;
        root = static_image(instrument_bitmap::uvf_background, 0, 0, children);
    }
};
constexpr UvfTree uvf_tree{};
constexpr auto uvf_mouse = mouse_list(uvf_knob_areas);

constexpr StateSlot state_slot_rows[] = {
    std_slot(88, uvf_setting_hpa, apply_load, "uvf_setting_hpa"),
};
}  // namespace

GaugeHeader gauge_header_UVF = make_gauge_header("UVF", &uvf_tree.root, 100, uvf_mouse.data(), nullptr);

const StateSlotTable altimeter_uvf_state_slots{"instruments", state_slot_rows};
