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

constexpr double feet_per_hpa = 29.527559;  // near the ground, 1 hPa is about 29.5 ft
constexpr double feet_per_metre = 3.28084;
constexpr int32_t units_metres = 2;     // token 335

TokenVar units_token{HOST_TOKEN_UNITS_SETTING, nullptr, 0, 0.0, 0.0};
TokenVar setting_token{HOST_TOKEN_ALTIMETER_SETTING, nullptr, 0, 0.0, 0.0};
TokenVar baro_alt_token{HOST_TOKEN_BARO_ALTITUDE, nullptr, 0, 0.0, 0.0};

constinit AltimeterVars<drum_max> vars;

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
    vars.ensure(pressure_names, alt_names, "uvf_blenk", "uvf_alt");
    gauge::send_event(event_kohlsman_set, uvf_setting_hpa * kohlsman_scale);
}

void uvf_update() {
    altimeter_knob_frame(uvf_knob_recent, uvf_knob_run, uvf_knob_gain);
    if (air_data_ok != 0) {
        read_altitude();
        altimeter_counters(uvf_pressure_drums, uvf_alt_drums, uvf_setting_hpa, uvf_alt_ft);
    }
    vars.write(uvf_pressure_drums, uvf_alt_drums, air_data_ok, uvf_alt_ft);
}

// The gauge: the dial with four pressure drums; the knob areas and the tooltip of the core.
namespace {
using namespace gauge;
using instrument_elements::AltimeterTree;

constexpr int32_t pressure_drum_x[drum_max] = {162, 143, 124, 105};

double HOSTAPI needle_value(const GaugeElement*) { return altimeter_needle_angle(uvf_alt_ft); }

constexpr AltimeterTree<drum_max> uvf_tree{
    instrument_bitmap::uvf_background, instrument_bitmap::uvf_face, uvf_alt_drums.shown, uvf_pressure_drums.shown,
    pressure_drum_x, &air_data_ok, needle_value};
constexpr auto uvf_mouse = mouse_list(uvf_knob_areas);

constexpr StateSlot state_slot_rows[] = {
    std_slot(88, uvf_setting_hpa, apply_load, "uvf_setting_hpa"),
};
}  // namespace

GaugeHeader gauge_header_UVF = make_gauge_header("UVF", &uvf_tree.root, 100, uvf_mouse.data(), nullptr);

const StateSlotTable altimeter_uvf_state_slots{"instruments", state_slot_rows};
