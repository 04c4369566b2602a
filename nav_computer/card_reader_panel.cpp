/*
 * Runs two control panels of the navigation computer, one for card reading and one for the landing
 * pattern. Clicks change the knob, switches and digits directly, while actions meant for the
 * computer are left as request flags set to 1. Before each redraw the gauge callback runs the
 * panel's frame function, which derives lamps and the shown pattern point from the computer's
 * state. The element callbacks then turn those globals into picture numbers or angles. The
 * settings and the shown point are also listed in a state table, so they can be loaded again.
 */
#include "nav_computer/card_reader_panel.h"

#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/system_gauges.h"
#include "nav_computer/nv_computer.h"

uint8_t nv_mode = 0;
int32_t nv_card_read_req = 0;
uint8_t ppk_test_count = 0;
int32_t ppk_test = 0;
uint8_t ppk_read_count = 0;
uint8_t ppk_fault_count = 0;
int32_t ppk_read_lamp = 0;
int32_t ppk_fault_lamp = 0;
int32_t ppk_power_lamp = 0;
int32_t ppk_data_lamp = 0;
int32_t ppk_ready_lamp = 0;
int32_t ppk_blink = 0;

int32_t nv_landing_dir = 0;
int32_t nv_circuit_right = 0;
// L = 08 km, N = 07 km, M = 12 km.
uint8_t nv_pattern_digits[pattern_digit_count] = {0, 8, 0, 7, 1, 2};
// One request per point button, indexed by the template argument of point_click. The click
// handlers only ever set these flags, so repeated clicks before a request is taken merge into one.
int32_t nv_point_req[pattern_point_buttons] = {};
int32_t nv_next_point_req = 0;
int32_t nv_hold_btn_req = 0;
uint8_t nv_pattern_shown = 0;

namespace {

constexpr int32_t ready_blink_ticks = 9;
constexpr uint8_t pattern_shown_last = 5;
constexpr uint8_t pattern_past_last = 106;  // the pattern advanced past point 105
constexpr int32_t indicator_right_offset = 5;
constexpr int32_t indicator_side_points = 3;  // points 101..103 have a picture for each side
constexpr double knob_step_deg = 30.0;

// Lights the lamp for exactly as many calls as the count held. A count of 3 gives three lit calls,
// leaving 2, 1 and 0, and the fourth call puts the lamp out.
void count_down(uint8_t& count, int32_t& lamp, int32_t lit) {
    if (count > 0) {
        --count;
        lamp = lit;
    } else {
        lamp = 0;
    }
}

}  // namespace

void ppk_panel_frame() {
    // The test flag is lit with 1 rather than nv_powered, so it runs without power too. It must be
    // counted down first, because the data and ready lamps below read it in the same frame.
    count_down(ppk_test_count, ppk_test, 1);
    // Passing nv_powered as the lit value keeps the lamp dark without power while its count still
    // runs out.
    count_down(ppk_read_count, ppk_read_lamp, nv_powered);
    count_down(ppk_fault_count, ppk_fault_lamp, nv_powered);
    ppk_power_lamp = nv_powered;
    // The condition groups as (test or route data ok), and either one then gives nv_powered.
    ppk_data_lamp = ppk_test != 0 || nv_route_data_ok != 0 ? nv_powered : 0;
    // Working takes precedence over everything, so the ready lamp stays dark even during a lamp
    // test. Otherwise it is steady for test or ready and blinks for not ready.
    if (nv_working != 0) {
        ppk_ready_lamp = 0;
    } else {
        const bool lit = ppk_test != 0 || nv_ready != 0 || (nv_not_ready_lamp != 0 && ppk_blink != 0);
        ppk_ready_lamp = lit ? nv_powered : 0;
    }
    // The phase flips on ticks divisible by 9, so with one frame per tick a full blink lasts 18
    // ticks. It flips after the ready lamp was set, so the lamp follows one frame later.
    if (sens_tick % ready_blink_ticks == 0) {
        ppk_blink = ppk_blink != 0 ? 0 : 1;
    }
}

void pult_pos_frame() {
    // With the pattern off, the last shown point is kept rather than cleared; pattern_indicator
    // hides it by testing nv_pattern_on itself.
    if (nv_pattern_on != 0) {
        nv_pattern_shown = static_cast<uint8_t>(nv_pattern_select - nv_pattern_none);
    }
    // This test comes second so that it overrides the subtraction above: once the selection has
    // passed the last point, the panel goes on showing point 5.
    if (nv_pattern_select == pattern_past_last) {
        nv_pattern_shown = pattern_shown_last;
    }
}

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t ppk_panel = 28400;
inline constexpr int32_t ppk_unpowered = 28401;
inline constexpr int32_t ppk_powered = 28402;
inline constexpr int32_t ppk_knob = 28403;
inline constexpr int32_t ppk_lamp = 28404;
inline constexpr int32_t pos_panel = 28410;
inline constexpr int32_t pos_overlay = 28411;
inline constexpr int32_t pos_powered = 28412;
inline constexpr int32_t pos_indicator = 28413;  // 8 pictures
inline constexpr int32_t pos_lamp = 28414;
inline constexpr int32_t pos_switch = 28415;     // 2 pictures
inline constexpr int32_t pos_digits = 28416;     // 0..9
inline constexpr int32_t pos_circuit = 28417;    // 2 pictures
}  // namespace bitmap_id

// --- PizmaPultPPK ---------------------------------------------------------------------------

double lit_when(bool on) { return on ? 0.0 : hidden; }
// An icon's value is its picture number, so lit_when gives 0 for the single picture and hidden for
// none. This cover shows while nv_powered is 0.
double HOSTAPI unpowered_cover(const GaugeElement*) { return lit_when(nv_powered == 0); }
double HOSTAPI knob_angle(const GaugeElement*) { return nv_mode * knob_step_deg; }
double HOSTAPI fault_lamp(const GaugeElement*) { return lit_when(ppk_test != 0 || ppk_fault_lamp != 0); }
double HOSTAPI read_lamp(const GaugeElement*) { return lit_when(ppk_test != 0 || ppk_read_lamp != 0); }

constexpr GaugeElement ppk_unpowered_cover = icon(bitmap_id::ppk_unpowered, 81, 0, unpowered_cover, nullptr, 1);
constexpr GaugeElement ppk_powered_picture = icon(bitmap_id::ppk_powered, 81, 0, lamp_icon, &nv_powered, 1);
constexpr GaugeElement ppk_knob = needle(bitmap_id::ppk_knob, 156, 202, knob_angle);
constexpr GaugeElement ppk_fault = icon(bitmap_id::ppk_lamp, 101, 73, fault_lamp, nullptr, 1, image_lit);
constexpr GaugeElement ppk_test_button = icon(bitmap_id::ppk_lamp, 227, 201, lamp_icon, &ppk_test, 1, image_lit);
constexpr GaugeElement ppk_read_button = icon(bitmap_id::ppk_lamp, 225, 70, lamp_icon, &ppk_test, 1, image_lit);
constexpr GaugeElement ppk_ready = icon(bitmap_id::ppk_lamp, 219, 138, lamp_icon, &ppk_ready_lamp, 1, image_lit);
constexpr GaugeElement ppk_power = icon(bitmap_id::ppk_lamp, 39, 210, lamp_icon, &ppk_power_lamp, 1, image_lit);
constexpr GaugeElement ppk_data = icon(bitmap_id::ppk_lamp, 39, 138, lamp_icon, &ppk_data_lamp, 1, image_lit);
constexpr GaugeElement ppk_read = icon(bitmap_id::ppk_lamp, 39, 73, read_lamp, nullptr, 1, image_lit);
constexpr const GaugeElement* ppk_children[] = {&ppk_unpowered_cover, &ppk_powered_picture, &ppk_knob, &ppk_fault,
                                                &ppk_test_button,     &ppk_read_button,     &ppk_ready, &ppk_power,
                                                &ppk_data,            &ppk_read,            nullptr};
constexpr GaugeElement tree_PizmaPultPPK = static_image(bitmap_id::ppk_panel, 0, 0, ppk_children);

// The area repeats while the button is held and each repeat refills the count, so the test lasts
// until ppk_test_frames frames after the last one.
int32_t HOSTAPI ppk_test_click(const PixelPoint*, uint32_t) {
    ppk_test_count = ppk_test_frames;
    return 1;
}

int32_t HOSTAPI ppk_read_click(const PixelPoint*, uint32_t) {
    // A read is requested only with the knob at mode 1 and power on; any other click is accepted
    // without effect.
    if (nv_mode == 1 && nv_powered != 0) {
        nv_card_read_req = 1;
    }
    return 1;
}

int32_t HOSTAPI ppk_knob_cw(const PixelPoint*, uint32_t) {
    // The knob stops at both ends instead of wrapping. The matching test for 0 in ppk_knob_ccw
    // also keeps the unsigned mode from jumping to 255.
    if (nv_mode < nv_mode_max) {
        ++nv_mode;
    }
    return 1;
}

int32_t HOSTAPI ppk_knob_ccw(const PixelPoint*, uint32_t) {
    if (nv_mode > 0) {
        --nv_mode;
    }
    return 1;
}

constexpr MouseArea ppk_areas[] = {
    hand(227, 203, 40, 35, left_right_repeat, ppk_test_click),
    hand(227, 71, 40, 35, left_right, ppk_read_click),
    click(161, 172, 30, 60, MOUSE_CURSOR_UPARROW, left_right, ppk_knob_cw),
    click(122, 172, 30, 60, MOUSE_CURSOR_DOWNARROW, left_right, ppk_knob_ccw),
};
constexpr auto mouse_PizmaPultPPK = mouse_list(ppk_areas);

void HOSTAPI ppk_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    // The countdowns must advance once per update, so every other service code is ignored.
    if (service_code == GAUGE_SERVICE_PRE_UPDATE) {
        ppk_panel_frame();
    }
}

// --- PultPos --------------------------------------------------------------------------------

double HOSTAPI always_shown(const GaugeElement*) { return 0.0; }
double HOSTAPI pattern_indicator(const GaugeElement*) {
    if (nv_pattern_on == 0 || nv_pattern_shown == 0) {
        return hidden;
    }
    const int32_t p = nv_pattern_shown;
    // Points 1 to 3 use pictures 0 to 2 for a left circuit and 5 to 7 for a right one; points 4
    // and 5 use pictures 3 and 4 for both. Point 2 on a right circuit gives 2 - 1 + 5 = 6.
    return p <= indicator_side_points ? p - 1 + indicator_right_offset * (nv_circuit_right != 0 ? 1 : 0) : p - 1;
}
double HOSTAPI hold_lamp(const GaugeElement*) { return lit_when(nv_pattern_hold_req != 0); }
// The circuit flag serves directly as the picture number, so it has to stay 0 or 1, as
// toggle_click leaves it.
double HOSTAPI circuit_picture(const GaugeElement*) { return nv_pattern_active != 0 ? nv_circuit_right : hidden; }
// One callback serves all six digits, each element pointing at its own digit. The cast relies on
// nv_pattern_digits being uint8_t; a change of its type must be made here too.
double HOSTAPI digit_picture(const GaugeElement* e) {
    return e != nullptr && e->data != nullptr ? *static_cast<const uint8_t*>(e->data) : 0.0;
}

constexpr int32_t digit_y = 292;
// Digits F, E, D, C, B, A in list order.
constexpr int32_t digit_x[pattern_digit_count] = {335, 283, 224, 169, 112, 59};
constexpr int32_t digit_pictures = 10;
constexpr int32_t indicator_pictures = 8;

// The elements point at one another inside the object, so it is built in place as a constant with
// static lifetime. A copy would still point into the original.
struct PosTree {
    GaugeElement overlay = icon(bitmap_id::pos_overlay, 0, 0, always_shown, nullptr, 1);
    GaugeElement powered = icon(bitmap_id::pos_powered, 0, 0, lamp_icon, &nv_powered, 1);
    GaugeElement indicator = icon(bitmap_id::pos_indicator, 36, 15, pattern_indicator, nullptr, indicator_pictures, image_lit);
    GaugeElement hold = icon(bitmap_id::pos_lamp, 252, 171, hold_lamp, nullptr, 1, image_lit);
    GaugeElement landing = icon(bitmap_id::pos_switch, 290, 53, picture_value, &nv_landing_dir, 2);
    GaugeElement circuit_switch = icon(bitmap_id::pos_switch, 300, 119, picture_value, &nv_circuit_right, 2);
    GaugeElement digits[pattern_digit_count]{};
    GaugeElement circuit = icon(bitmap_id::pos_circuit, 0, 0, circuit_picture, nullptr, 2);
    // Room for six fixed elements, six digits, the circuit picture and the closing nullptr: 14 in
    // all. A further element needs a larger size here.
    const GaugeElement* children[pattern_digit_count + 8]{};
    GaugeElement root{};
    constexpr PosTree() {
        int k = 0;
        children[k++] = &overlay;
        children[k++] = &powered;
        children[k++] = &indicator;
        children[k++] = &hold;
        children[k++] = &landing;
        children[k++] = &circuit_switch;
        for (int i = 0; i < pattern_digit_count; ++i) {
            // F is the last digit of the panel's state, A the first.
            digits[i] = icon(bitmap_id::pos_digits, digit_x[i], digit_y, digit_picture,
                             &nv_pattern_digits[pattern_digit_count - 1 - i], digit_pictures);
            children[k++] = &digits[i];
        }
        children[k++] = &circuit;
        children[k] = nullptr;
        root = static_image(bitmap_id::pos_panel, 0, 0, children);
    }
};
constexpr PosTree tree_PultPos{};

template <int Button>
int32_t HOSTAPI point_click(const PixelPoint*, uint32_t) {
    nv_point_req[Button] = 1;
    return 1;
}
int32_t HOSTAPI next_point_click(const PixelPoint*, uint32_t) {
    nv_next_point_req = 1;
    return 1;
}
int32_t HOSTAPI hold_click(const PixelPoint*, uint32_t) {
    nv_hold_btn_req = 1;
    return 1;
}
// The flag is a template argument because a click callback is given only a point and flags. Any
// nonzero value becomes 0, so the result is always 0 or 1.
template <int32_t* Flag>
int32_t HOSTAPI toggle_click(const PixelPoint*, uint32_t) {
    *Flag = *Flag != 0 ? 0 : 1;
    return 1;
}
template <int Digit, int Step>
int32_t HOSTAPI digit_click(const PixelPoint*, uint32_t) {
    constexpr int32_t base = 10;
    uint8_t& d = nv_pattern_digits[Digit];
    // Adding the base keeps the sum from going negative: 0 stepped down gives 9 % 10 = 9, and 9
    // stepped up gives 20 % 10 = 0. Each digit wraps alone, with no carry to its neighbour.
    d = static_cast<uint8_t>((d + Step + base) % base);
    return 1;
}

constexpr int32_t up_y = 260;
constexpr int32_t down_y = 302;
// Digits A..F from the left.
constexpr int32_t digit_area_x[pattern_digit_count] = {46, 99, 157, 211, 266, 321};

template <int Digit>
constexpr MouseArea digit_up = click(digit_area_x[Digit], up_y, 40, 40, MOUSE_CURSOR_UPARROW, left_right_repeat,
                                     digit_click<Digit, 1>);
template <int Digit>
constexpr MouseArea digit_down = click(digit_area_x[Digit], down_y, 40, 40, MOUSE_CURSOR_DOWNARROW, left_right_repeat,
                                       digit_click<Digit, -1>);

// Buttons 0 to 5 run in rows, left then right, from the top. Buttons 6 and 7 are the middle column
// from the bottom up, so the index does not follow position there.
constexpr MouseArea pos_areas[] = {
    hand(37, 15, 50, 50, left_right, point_click<0>),
    hand(187, 15, 50, 50, left_right, point_click<1>),
    hand(37, 91, 50, 50, left_right, point_click<2>),
    hand(187, 91, 50, 50, left_right, point_click<3>),
    hand(37, 167, 50, 50, left_right, point_click<4>),
    hand(187, 167, 50, 50, left_right, point_click<5>),
    hand(113, 167, 50, 50, left_right, point_click<6>),
    hand(113, 91, 50, 50, left_right, point_click<7>),
    hand(259, 178, 40, 40, left_right, next_point_click),
    hand(319, 178, 40, 40, left_right, hold_click),
    hand(292, 50, 50, 30, left_right, toggle_click<&nv_landing_dir>),
    hand(304, 116, 50, 30, left_right, toggle_click<&nv_circuit_right>),
    digit_up<0>, digit_up<1>, digit_up<2>, digit_up<3>, digit_up<4>, digit_up<5>,
    digit_down<0>, digit_down<1>, digit_down<2>, digit_down<3>, digit_down<4>, digit_down<5>,
};
constexpr auto mouse_PultPos = mouse_list(pos_areas);

void HOSTAPI pult_pos_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code == GAUGE_SERVICE_PRE_UPDATE) {
        pult_pos_frame();
    }
}

}  // namespace

GaugeHeader gauge_header_PizmaPultPPK =
    make_gauge_header("PizmaPultPPK", &tree_PizmaPultPPK, 150, mouse_PizmaPultPPK.data(), ppk_callback);
GaugeHeader gauge_header_PultPos = make_gauge_header("PultPos", &tree_PultPos.root, 150, mouse_PultPos.data(), pult_pos_callback);

namespace {
// Digit A has slot 184 while B to F run down from 228 to 212 in steps of 4, so a slot cannot be
// worked out from the digit's index. Lamps are left out because the frame function derives them
// again.
constexpr StateSlot state_slot_rows[] = {
    sti_slot(104, nv_pattern_shown, apply_load, "nv_pattern_shown"),
    sti_slot(108, nv_landing_dir, apply_load, "nv_landing_dir"),
    sti_slot(112, nv_circuit_right, apply_load, "nv_circuit_right"),
    sti_slot(184, nv_pattern_digits[0], apply_load, "pattern digit A"),
    sti_slot(228, nv_pattern_digits[1], apply_load, "pattern digit B"),
    sti_slot(224, nv_pattern_digits[2], apply_load, "pattern digit C"),
    sti_slot(220, nv_pattern_digits[3], apply_load, "pattern digit D"),
    sti_slot(216, nv_pattern_digits[4], apply_load, "pattern digit E"),
    sti_slot(212, nv_pattern_digits[5], apply_load, "pattern digit F"),
    sti_slot(672, nv_mode, apply_load, "nv_mode"),
};
}  // namespace
const StateSlotTable card_reader_panel_state_slots{"nav_computer", state_slot_rows};
