#include "radio_nav/adf_receivers.h"

#include <cmath>

#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/panel_services.h"
#include "core/switch_states.h"
#include "core/system_gauges.h"
#include "crew/joystick.h"
#include "radio_nav/kurs_mp.h"
#include "radio_nav/radio_power.h"

int32_t adf_on[adf_receivers + 1] = {0, 0, 0};
int32_t adf_preset_sel[adf_receivers + 1] = {0, 0, 0};
// Receiver 1: 1414.5 and 370.0 kHz; receiver 2: 833.5 and 560.0 kHz.
AdfPreset adf_preset[adf_receivers + 1][adf_presets] = {
    {},
    {{14, 1, 4, 45, 5}, {3, 7, 0, 0, 0}},
    {{8, 3, 3, 35, 5}, {5, 6, 0, 0, 0}},
};
double adf_needle[adf_receivers + 1] = {0, 0, 0};
int32_t adf_host_freq[adf_receivers + 1] = {0, 0, 0};
double adf_diag[2] = {};
int32_t& spu_selector = radio_selector;

namespace {

// Host events.
constexpr uint32_t ev_adf_frequency[adf_receivers + 1] = {0, 66479, 66556};
constexpr uint32_t ev_spu_button = 66371;
// Identification audio: the three events of each branch, in the order sent.
constexpr uint32_t audio_4_key_on[] = {65841, 65832, 65834};
constexpr uint32_t audio_4_key_off[] = {65836, 65837, 65839};
constexpr uint32_t audio_not_4[] = {65832, 65834, 65836};
constexpr uint32_t audio_5_key_on[] = {66558, 65833, 65835};
constexpr uint32_t audio_5_key_off[] = {66557, 65838, 65840};
constexpr uint32_t audio_not_5[] = {65833, 65835, 66557};
constexpr uint32_t audio_selector_1 = 66466, audio_selector_2 = 66463, audio_selector_0 = 66464;

constexpr int32_t spu_max = 5;
constexpr int32_t spu_ark_vor_1 = 4, spu_ark_vor_2 = 5;

// Knob ranges.
constexpr uint8_t hundreds_min = 1, hundreds_max = 16;
constexpr uint8_t tens_max = 9;
constexpr uint8_t last_step = 5, last_max = 95;

// The needle law.
constexpr double needle_gain = 0.1;
constexpr double needle_step_max_deg = 25.0 / 18.0;  // 1.3889° per update
constexpr double needle_wrap_deg = 179.99999;
constexpr double signal_min = 1.0;  // "ADF SIGNAL" above this: a station is received

// The simulation variables, resolved at start.
int32_t units_degrees = -1, units_bcd16 = -1, units_number = -1;
int32_t var_radial = -1, var_active = -1, var_ext = -1, var_signal = -1;

// The intercom values seen in the previous update; -1 before the first, so that the first
// update sets the host's audio to the panel.
int32_t spu_prev = -1, key_prev[adf_receivers + 1] = {0, -1, -1};

void send_all(const uint32_t (&events)[3]) {
    for (uint32_t e : events) send_key_event(e, 0);
}

double wrap_180(double deg) {
    if (deg > needle_wrap_deg) return deg - 360.0;
    if (deg < -needle_wrap_deg) return deg + 360.0;
    return deg;
}

// The slow wander of a needle without a station, per update; n = sens_tick.
double wander(int receiver, double n) {
    if (receiver == 1) {
        return 0.5 * (0.5 * (std::sin(n / 5) + 0.05) + 0.8 * (std::sin(n / 23) - 0.05) + 0.3 * std::sin(n / 111) +
                      0.3 * std::sin(n / 166));
    }
    return 0.5 * (0.5 * (std::sin(n / 6) + 0.05) + 0.8 * (std::sin(n / 15) - 0.05) + 0.3 * std::sin(n / 132) +
                  0.3 * std::sin(n / 178));
}

// The needle's target noise about the station's bearing; t in seconds.
double target_noise(int receiver, double t) {
    return receiver == 1 ? 0.5 * (std::sin(2 * t) + std::sin(2.91 * t)) : 0.5 * (std::sin(2.05 * t) + std::sin(2.96 * t));
}

bool receiver_powered(int n) { return (n == 1 ? adf1_power : adf2_power) != 0; }

void adf_receiver_update(int n) {
    const double a = panel_services->sim_var_read(var_active, units_bcd16, n);
    const double e = panel_services->sim_var_read(var_ext, units_bcd16, n);
    // BCD16 words: 16 bits; anything else the host hands reads as no frequency.
    const auto as_int = [](double v) { return std::isfinite(v) && v >= 0.0 && v <= 0xFFFF ? static_cast<int32_t>(v) : 0; };
    adf_host_freq[n] = adf_host_tenths_khz(as_int(a), as_int(e));
    const AdfPreset& p = adf_preset[n][adf_preset_sel[n] != 0 ? 1 : 0];
    if (adf_preset_tenths_khz(p) != adf_host_freq[n]) {
        send_key_event(ev_adf_frequency[n], static_cast<double>(adf_preset_code(p)));
    }
    if (!receiver_powered(n) || adf_on[n] == 0) return;
    const double signal = panel_services->sim_var_read(var_signal, units_number, n);
    if (signal > signal_min) {
        const double radial = panel_services->sim_var_read(var_radial, units_degrees, n);
        if (std::isfinite(radial)) {
            adf_needle[n] = needle_step(adf_needle[n], radial + target_noise(n, sens_sim_time));
        }
    } else {
        adf_needle[n] = wrap_180(adf_needle[n] + wander(n, static_cast<double>(sens_tick)));
    }
}

void audio_update() {
    const int32_t keys[adf_receivers + 1] = {0, ARK_VOR_1_Key != 0 ? 1 : 0, ARK_VOR_2_Key != 0 ? 1 : 0};
    if (spu_selector == spu_prev && keys[1] == key_prev[1] && keys[2] == key_prev[2]) return;
    if (spu_selector == spu_ark_vor_1) {
        send_all(keys[1] != 0 ? audio_4_key_on : audio_4_key_off);
    } else {
        send_all(audio_not_4);
    }
    if (spu_selector == spu_ark_vor_2) {
        send_all(keys[2] != 0 ? audio_5_key_on : audio_5_key_off);
    } else {
        send_all(audio_not_5);
    }
    if (spu_selector == 1) send_key_event(audio_selector_1, 0);
    if (spu_selector == 2) send_key_event(audio_selector_2, 0);
    if (spu_selector == 0) send_key_event(audio_selector_0, 0);
    spu_prev = spu_selector;
    key_prev[1] = keys[1];
    key_prev[2] = keys[2];
}

}  // namespace

int32_t adf_preset_tenths_khz(const AdfPreset& p) {
    return (p.hundreds / 10) * 10000 + (p.hundreds % 10) * 1000 + p.tens * 100 + (p.last / 10) * 10 + p.last % 10;
}

uint32_t adf_preset_code(const AdfPreset& p) {
    return static_cast<uint32_t>(p.hundreds / 10) * 0x10000000u + static_cast<uint32_t>(p.hundreds % 10) * 0x1000000u +
           static_cast<uint32_t>(p.tens) * 0x100000u + static_cast<uint32_t>(p.last / 10) * 0x10000u +
           static_cast<uint32_t>(p.last % 10) * 0x1000u;
}

int32_t adf_host_tenths_khz(int32_t a, int32_t e) {
    return e + 10 * a - 60 * ((a % 256) / 16) - 1560 * (a / 256) + 9744 * (e / 256);
}

double needle_step(double needle, double target) {
    double diff = target - needle;
    if (needle >= -180.0 && needle < -90.0 && target > 90.0 && target <= 180.0) {
        diff -= 360.0;
    } else if (needle > 90.0 && needle <= 180.0 && target >= -180.0 && target < -90.0) {
        diff += 360.0;
    }
    double step = needle_gain * diff;
    if (step > needle_step_max_deg) step = needle_step_max_deg;
    if (step < -needle_step_max_deg) step = -needle_step_max_deg;
    return wrap_180(needle + step);
}

void radio_nav_start() {
    units_degrees = panel_services->units_lookup("degrees");
    units_bcd16 = panel_services->units_lookup("Frequency BCD16");
    units_number = panel_services->units_lookup("number");
    var_radial = panel_services->sim_var_lookup("ADF RADIAL");
    var_active = panel_services->sim_var_lookup("ADF ACTIVE FREQUENCY");
    var_ext = panel_services->sim_var_lookup("ADF EXT FREQUENCY");
    var_signal = panel_services->sim_var_lookup("ADF SIGNAL");
    spu_prev = -1;
    key_prev[1] = key_prev[2] = -1;
    kurs_mp_start();
}

void radio_nav_update() {
    radio_power_update();
    for (int n = 1; n <= adf_receivers; ++n) adf_receiver_update(n);
    adf_diag[0] = adf_host_freq[1];
    adf_diag[1] = adf_preset_tenths_khz(adf_preset[1][adf_preset_sel[1] != 0 ? 1 : 0]);
    audio_update();
    kurs_mp_update();
}

// --- ARK15_1_Pult, ARK15_2_Pult --------------------------------------------------------------

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t ark_panel = 28700;
inline constexpr int32_t ark_hundreds_drum = 28701;  // pictures 0..16
inline constexpr int32_t ark_digit_drum = 28702;     // pictures 0..9
inline constexpr int32_t ark_last_drum = 28703;      // pictures 0..95
inline constexpr int32_t ark_preset_switch = 28704;  // 0 preset 1, 1 preset 2
inline constexpr int32_t ark_receiver_switch = 28705;  // 27 pictures: 0 off, 26 on
inline constexpr int32_t ark_lamp = 28706;
inline constexpr int32_t spu_panel = 28710;
inline constexpr int32_t spu_knob = 28711;           // pictures 0..5
}  // namespace bitmap_id

constexpr int32_t receiver_switch_on_picture = 26;
constexpr int32_t hundreds_pictures = hundreds_max + 1, digit_pictures = 10, last_pictures = last_max + 1;

// A knob step within lo..hi, wrapping around.
uint8_t wrap_step(uint8_t v, int d, int lo, int hi) {
    const int x = v + d;
    return static_cast<uint8_t>(x > hi ? lo : x < lo ? hi : x);
}

enum class Knob { hundreds, tens, last };

template <int Receiver, int Preset, Knob K, int Direction>
int32_t HOSTAPI knob_click(const PixelPoint*, uint32_t) {
    AdfPreset& p = adf_preset[Receiver][Preset];
    switch (K) {
    case Knob::hundreds: p.hundreds = wrap_step(p.hundreds, Direction, hundreds_min, hundreds_max); break;
    case Knob::tens: p.tens = wrap_step(p.tens, Direction, 0, tens_max); break;
    case Knob::last:
        p.last = wrap_step(p.last, Direction * last_step, 0, last_max);
        p.units = static_cast<uint8_t>(p.last / 10);
        p.tenths = static_cast<uint8_t>(p.last % 10);
        break;
    }
    return 1;
}

template <int Receiver>
int32_t HOSTAPI preset_toggle(const PixelPoint*, uint32_t) {
    adf_preset_sel[Receiver] = adf_preset_sel[Receiver] != 0 ? 0 : 1;
    return 1;
}

template <int Receiver>
int32_t HOSTAPI receiver_toggle(const PixelPoint*, uint32_t) {
    adf_on[Receiver] = adf_on[Receiver] != 0 ? 0 : 1;
    return 1;
}

constexpr int32_t knob_w = 35, knob_h = 22;
constexpr int32_t y_last = 258, y_tens = 235, y_hundreds = 212;
constexpr int32_t x_up[adf_presets] = {112, 298}, x_down[adf_presets] = {50, 236};

template <int R, int P>
constexpr MouseArea knob_up(int32_t y, MouseHandler h) {
    return click(x_up[P], y, knob_w, knob_h, MOUSE_CURSOR_UPARROW, left_repeat, h);
}
template <int R, int P>
constexpr MouseArea knob_down(int32_t y, MouseHandler h) {
    return click(x_down[P], y, knob_w, knob_h, MOUSE_CURSOR_DOWNARROW, left_repeat, h);
}

template <int R>
constexpr MouseArea ark_areas[] = {
    knob_up<R, 0>(y_last, knob_click<R, 0, Knob::last, 1>),
    knob_down<R, 0>(y_last, knob_click<R, 0, Knob::last, -1>),
    knob_up<R, 0>(y_tens, knob_click<R, 0, Knob::tens, 1>),
    knob_down<R, 0>(y_tens, knob_click<R, 0, Knob::tens, -1>),
    knob_up<R, 0>(y_hundreds, knob_click<R, 0, Knob::hundreds, 1>),
    knob_down<R, 0>(y_hundreds, knob_click<R, 0, Knob::hundreds, -1>),
    knob_up<R, 1>(y_last, knob_click<R, 1, Knob::last, 1>),
    knob_down<R, 1>(y_last, knob_click<R, 1, Knob::last, -1>),
    knob_up<R, 1>(y_tens, knob_click<R, 1, Knob::tens, 1>),
    knob_down<R, 1>(y_tens, knob_click<R, 1, Knob::tens, -1>),
    knob_up<R, 1>(y_hundreds, knob_click<R, 1, Knob::hundreds, 1>),
    knob_down<R, 1>(y_hundreds, knob_click<R, 1, Knob::hundreds, -1>),
    hand(157, 122, 58, 35, left, preset_toggle<R>),
    hand(237, 66, 45, 45, left, receiver_toggle<R>),
};
constexpr auto mouse_ARK15_1_Pult = mouse_list(ark_areas<1>);
constexpr auto mouse_ARK15_2_Pult = mouse_list(ark_areas<2>);

double HOSTAPI byte_value(const GaugeElement* e) {
    return e != nullptr && e->data != nullptr ? *static_cast<const uint8_t*>(e->data) : 0.0;
}
double HOSTAPI receiver_switch_picture(const GaugeElement* e) { return datum(e) != 0 ? receiver_switch_on_picture : 0.0; }

template <int R, int P>
double HOSTAPI preset_lamp(const GaugeElement*) {
    const bool lit = receiver_powered(R) && adf_on[R] != 0 && (adf_preset_sel[R] != 0 ? 1 : 0) == P;
    return lit ? 0.0 : hidden;
}

// The drums sit between each knob's two areas.
constexpr int32_t drum_x[adf_presets] = {85, 271};

template <int R>
struct ArkTree {
    GaugeElement drums[adf_presets][3]{};
    GaugeElement preset_switch = icon(bitmap_id::ark_preset_switch, 157, 122, picture_value, &adf_preset_sel[R], 2);
    GaugeElement receiver_switch = icon(bitmap_id::ark_receiver_switch, 237, 66, receiver_switch_picture, &adf_on[R],
                                        receiver_switch_on_picture + 1);
    GaugeElement lamps[adf_presets] = {icon(bitmap_id::ark_lamp, 100, 160, preset_lamp<R, 0>, nullptr, 1, image_lit),
                                       icon(bitmap_id::ark_lamp, 286, 160, preset_lamp<R, 1>, nullptr, 1, image_lit)};
    const GaugeElement* children[adf_presets * 3 + 5]{};
    GaugeElement root{};
    constexpr ArkTree() {
        int k = 0;
        for (int p = 0; p < adf_presets; ++p) {
            drums[p][0] = icon(bitmap_id::ark_hundreds_drum, drum_x[p], y_hundreds, byte_value,
                               &adf_preset[R][p].hundreds, hundreds_pictures);
            drums[p][1] = icon(bitmap_id::ark_digit_drum, drum_x[p], y_tens, byte_value, &adf_preset[R][p].tens,
                               digit_pictures);
            drums[p][2] = icon(bitmap_id::ark_last_drum, drum_x[p], y_last, byte_value, &adf_preset[R][p].last,
                               last_pictures);
            for (auto& d : drums[p]) children[k++] = &d;
        }
        children[k++] = &preset_switch;
        children[k++] = &receiver_switch;
        children[k++] = &lamps[0];
        children[k++] = &lamps[1];
        children[k] = nullptr;
        root = static_image(bitmap_id::ark_panel, 0, 0, children);
    }
};
constexpr ArkTree<1> tree_ARK15_1_Pult;
constexpr ArkTree<2> tree_ARK15_2_Pult;

// --- SPU ----------------------------------------------------------------------------------------

int32_t HOSTAPI spu_down(const PixelPoint*, uint32_t) {
    if (spu_selector > 0) --spu_selector;
    return 1;
}
int32_t HOSTAPI spu_up(const PixelPoint*, uint32_t) {
    if (spu_selector < spu_max) ++spu_selector;
    return 1;
}
int32_t HOSTAPI spu_button(const PixelPoint*, uint32_t) {
    send_key_event(ev_spu_button, 0);
    return 1;
}

constexpr MouseArea spu_areas[] = {
    click(20, 60, 40, 60, MOUSE_CURSOR_DOWNARROW, left, spu_down),
    click(64, 60, 40, 60, MOUSE_CURSOR_UPARROW, left, spu_up),
    hand(47, 150, 30, 30, left, spu_button),
};
constexpr auto mouse_SPU = mouse_list(spu_areas);

double HOSTAPI spu_picture(const GaugeElement*) { return spu_selector; }
constexpr GaugeElement spu_knob = icon(bitmap_id::spu_knob, 32, 60, spu_picture, nullptr, spu_max + 1);
constexpr const GaugeElement* spu_children[] = {&spu_knob, nullptr};
constexpr GaugeElement tree_SPU = static_image(bitmap_id::spu_panel, 0, 0, spu_children);

constexpr StateSlot state_slot_rows[] = {
    sti_slot(244, adf_on[1], apply_load, "adf_on[1]"),
    sti_slot(248, adf_on[2], apply_load, "adf_on[2]"),
    sti_slot(256, adf_preset_sel[1], apply_load, "adf_preset_sel[1]"),
    sti_slot(260, adf_preset[1][0].hundreds, apply_load, "receiver 1 preset 1 hundreds"),
    sti_slot(264, adf_preset[1][0].tens, apply_load, "receiver 1 preset 1 tens"),
    sti_slot(268, adf_preset[1][0].units, apply_load, "receiver 1 preset 1 units drum"),
    sti_slot(272, adf_preset[1][0].last, apply_load, "receiver 1 preset 1 last digits"),
    sti_slot(276, adf_preset[1][0].tenths, apply_load, "receiver 1 preset 1 tenths drum"),
    sti_slot(280, adf_preset[1][1].hundreds, apply_load, "receiver 1 preset 2 hundreds"),
    sti_slot(284, adf_preset[1][1].tens, apply_load, "receiver 1 preset 2 tens"),
    sti_slot(288, adf_preset[1][1].units, apply_load, "receiver 1 preset 2 units drum"),
    sti_slot(292, adf_preset[1][1].last, apply_load, "receiver 1 preset 2 last digits"),
    sti_slot(296, adf_preset[1][1].tenths, apply_load, "receiver 1 preset 2 tenths drum"),
    sti_slot(300, adf_preset_sel[2], apply_load, "adf_preset_sel[2]"),
    sti_slot(304, adf_preset[2][0].hundreds, apply_load, "receiver 2 preset 1 hundreds"),
    sti_slot(308, adf_preset[2][0].tens, apply_load, "receiver 2 preset 1 tens"),
    sti_slot(312, adf_preset[2][0].units, apply_load, "receiver 2 preset 1 units drum"),
    sti_slot(316, adf_preset[2][0].last, apply_load, "receiver 2 preset 1 last digits"),
    sti_slot(320, adf_preset[2][0].tenths, apply_load, "receiver 2 preset 1 tenths drum"),
    sti_slot(324, adf_preset[2][1].hundreds, apply_load, "receiver 2 preset 2 hundreds"),
    sti_slot(328, adf_preset[2][1].tens, apply_load, "receiver 2 preset 2 tens"),
    sti_slot(332, adf_preset[2][1].units, apply_load, "receiver 2 preset 2 units drum"),
    sti_slot(336, adf_preset[2][1].last, apply_load, "receiver 2 preset 2 last digits"),
    sti_slot(340, adf_preset[2][1].tenths, apply_load, "receiver 2 preset 2 tenths drum"),
};

}  // namespace

GaugeHeader gauge_header_ARK15_1_Pult =
    make_gauge_header("ARK15_1_Pult", &tree_ARK15_1_Pult.root, 190, mouse_ARK15_1_Pult.data(), nullptr);
GaugeHeader gauge_header_ARK15_2_Pult =
    make_gauge_header("ARK15_2_Pult", &tree_ARK15_2_Pult.root, 190, mouse_ARK15_2_Pult.data(), nullptr);
GaugeHeader gauge_header_SPU = make_gauge_header("SPU", &tree_SPU, 100, mouse_SPU.data(), nullptr);

const StateSlotTable adf_receivers_state_slots{"radio_nav", state_slot_rows};
