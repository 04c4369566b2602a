// Gauge headers, element trees, mouse areas and callbacks of the unit's gauges.
#include "inertial_unit/kirsa_gauges.h"

#include "core/gauge_routines.h"
#include "inertial_unit/check_displays.h"
#include "inertial_unit/control_display.h"
#include "inertial_unit/ins_unit.h"
#include "inertial_unit/mode_panel.h"
#include "inertial_unit/ppm_file.h"
#include "inertial_unit/steering_output.h"

namespace kirsa {

namespace {

// ---------------------------------------------------------------------------------------------
// Element and mouse-list builders

constexpr GaugeElement valued(int32_t kind, int32_t bitmap, int32_t x, int32_t y, GaugeValueFn fn,
                              int32_t pictures) {
    // Each element built here is a leaf: one callback sits in the first of three value slots, the
    // other two slots stay null, and so does the child pointer. The picture count matters for
    // icons; needles pass 0.
    return GaugeElement{kind,    bitmap,  x,        y,       GAUGE_IMAGE_TRANSPARENT,
                        1,       {{0, fn}, {0, nullptr}, {0, nullptr}},
                        nullptr, nullptr, pictures, nullptr};
}
// An icon with its number of pictures (lamps: dark and lit).
constexpr int32_t lamp_pictures = 2;
// The callback's result is the index of the picture to draw, so it must stay within 0..pictures -
// 1. With the default of two, 0 draws the dark lamp and 1 the lit one.
constexpr GaugeElement icon(int32_t bitmap, int32_t x, int32_t y, GaugeValueFn fn, int32_t pictures = lamp_pictures) {
    return valued(GAUGE_ELEMENT_ICON, bitmap, x, y, fn, pictures);
}
// A needle turned by the value in degrees.
constexpr GaugeElement needle(int32_t bitmap, int32_t x, int32_t y, GaugeValueFn fn) {
    return valued(GAUGE_ELEMENT_NEEDLE, bitmap, x, y, fn, 0);
}
// The host uses the returned pointer after the callback has ended, so the text must outlive the
// call. The callbacks below meet this by returning module-wide state or a literal, never a local
// buffer.
constexpr GaugeElement text(int32_t x, int32_t y, GaugeTextFn fn) {
    return GaugeElement{GAUGE_ELEMENT_STRING, 0, x, y, GAUGE_IMAGE_TRANSPARENT, 0, {}, fn, nullptr, 0, nullptr};
}
// The child list has no length field and must end in nullptr. A null list gives a panel without
// children, as sys_root uses, and bitmap 0 is passed by the two gauges that have no panel picture.
constexpr GaugeElement panel(int32_t bitmap, const GaugeElement* const* children) {
    return GaugeElement{GAUGE_ELEMENT_STATIC, bitmap, 0, 0, 0, 0, {}, nullptr, children, 0, nullptr};
}

// Each mouse list in this file opens with this entry, closes it with group_end and finishes with
// list_end. The three must stay in that order around the click areas.
constexpr MouseArea group_all() {
    return MouseArea{MOUSE_AREA_BEGIN_GROUP, 0, 0, 0, 0, MOUSE_CURSOR_NONE, 0, 0, 0, {nullptr}, nullptr};
}
// The area asks the host for single left clicks, the same flag that on_click tests again before it
// acts.
constexpr MouseArea click(int32_t x, int32_t y, int32_t w, int32_t h, MouseHandler handler) {
    return MouseArea{MOUSE_AREA_CLICK, x, y, w, h, MOUSE_CURSOR_HAND, 0, MOUSE_LEFTSINGLE, 0, {handler}, nullptr};
}
constexpr MouseArea group_end() {
    return MouseArea{MOUSE_AREA_END_GROUP, 0, 0, 0, 0, 0, 0, 0, 0, {nullptr}, nullptr};
}
// A mouse list is passed without a count, so this entry must come last; the host would read past
// the array without it.
constexpr MouseArea list_end() {
    return MouseArea{MOUSE_AREA_END, 0, 0, 0, 0, 0, 0, 0, 0, {nullptr}, nullptr};
}

// A bit test rather than a comparison, so a click still counts when other flag bits are set with
// it.
bool left_click(uint32_t flags) {
    return (flags & MOUSE_LEFTSINGLE) != 0;
}

// A mouse handler that runs an action on a left click.
template <void (*Action)()>
int32_t HOSTAPI on_click(const PixelPoint*, uint32_t flags) {
    // Returns 0 for an event that was not acted on and 1 once the action has run. Action is a
    // template argument because a handler is a plain function pointer; each instantiation becomes
    // its own function and needs no stored data.
    if (!left_click(flags)) {
        return 0;
    }
    Action();
    return 1;
}

template <uint8_t Key>
void press_key() {
    // The key is fixed at compile time, which gives on_click the argument-free function it needs:
    // on_click<press_key<7>> ends in cdu_press(7, source_panel). The second argument marks the
    // press as coming from the drawn panel.
    cdu_press(Key, source_panel);
}

// These wrappers exist because on_click accepts functions without parameters; each one fixes the
// step direction or the target of a shared routine.
void param_up() { cdu_param_step(1); }
void param_down() { cdu_param_step(-1); }
void waypoint_up() { cdu_waypoint_step(1); }
void waypoint_down() { cdu_waypoint_step(-1); }
// The argument uses the coding of unit.auto_change, 1 automatic and 0 manual. The switch needle
// reads unit.auto_change itself, so the picture shows the state in force and not the request.
void change_automatic() { cdu_request_auto_change(1); }
void change_manual() { cdu_request_auto_change(0); }
void mode_up() { mode_switch_step(1); }
void mode_down() { mode_switch_step(-1); }
void toggle_koord_true() { check_display_toggle(koord_true); }
void toggle_koord_unit() { check_display_toggle(koord_unit); }

// ---------------------------------------------------------------------------------------------
// Kirsa_UVI

constexpr double change_switch_automatic_deg = -120.0;
constexpr double change_switch_manual_deg = -60.0;
constexpr double param_needle_deg_per_step = 30.0;
constexpr double param_needle_offset_deg = 120.0;

// Callbacks of this kind must stay free of captures, because a lambda converts to a plain function
// pointer only then. They read module-wide state at draw time; the frame's work is done in
// uvi_callback.
constexpr GaugeElement uvi_upper = text(138, 38, [](const GaugeElement*) HOSTAPI -> const char* { return cdu_display.upper; });
constexpr GaugeElement uvi_lower = text(138, 107, [](const GaugeElement*) HOSTAPI -> const char* { return cdu_display.lower; });
constexpr GaugeElement uvi_from = text(49, 107, [](const GaugeElement*) HOSTAPI -> const char* { return cdu_display.from_digit; });
constexpr GaugeElement uvi_to = text(91, 107, [](const GaugeElement*) HOSTAPI -> const char* { return cdu_display.to_digit; });
// Sign values count from 0 and sign_test is the highest, hence the + 1. A sign value added above
// it needs another picture as well.
constexpr int32_t sign_pictures = sign_test + 1;
// One picture per waypoint, so the selector value 0..9 serves directly as the picture index.
// Changing route_points also changes how many pictures the knob needs.
constexpr int32_t waypoint_knob_pictures = route_points;
constexpr GaugeElement uvi_upper_sign =
    icon(4272, 127, 49, [](const GaugeElement*) HOSTAPI -> double { return cdu_display.upper_sign; }, sign_pictures);
constexpr GaugeElement uvi_lower_sign =
    icon(4288, 127, 117, [](const GaugeElement*) HOSTAPI -> double { return cdu_display.lower_sign; }, sign_pictures);
constexpr GaugeElement uvi_capture =
    icon(4256, 357, 6, [](const GaugeElement*) HOSTAPI -> double { return cdu_display.capture_lamp; });
constexpr GaugeElement uvi_waypoint_knob =
    icon(4224, 46, 283, [](const GaugeElement*) HOSTAPI -> double { return cdu.waypoint_selector; }, waypoint_knob_pictures);
constexpr GaugeElement uvi_alert_lamp =
    icon(4208, 26, 48, [](const GaugeElement*) HOSTAPI -> double { return cdu_display.alert_lamp; });
constexpr GaugeElement uvi_hold_lamp =
    icon(4192, 297, 429, [](const GaugeElement*) HOSTAPI -> double { return cdu_display.hold_lamp; });
constexpr GaugeElement uvi_leg_lamp =
    icon(4176, 239, 429, [](const GaugeElement*) HOSTAPI -> double { return cdu_display.leg_entry_lamp; });
constexpr GaugeElement uvi_entry_lamp =
    icon(4165, 182, 368, [](const GaugeElement*) HOSTAPI -> double { return cdu_display.entry_lamp; });
constexpr GaugeElement uvi_change_switch = needle(4160, 130, 302, [](const GaugeElement*) HOSTAPI -> double {
    return unit.auto_change ? change_switch_automatic_deg : change_switch_manual_deg;
});
// Turns the selector position into an angle: position 0 gives 120 degrees, position 2 gives 2 × 30
// + 120 = 180.
constexpr GaugeElement uvi_param_needle = needle(4144, 122, 453, [](const GaugeElement*) HOSTAPI -> double {
    return cdu.param_selector * param_needle_deg_per_step + param_needle_offset_deg;
});

// The closing nullptr ends the list for the host, so new elements go before it. An element that is
// defined above but not listed here is never drawn.
constexpr const GaugeElement* uvi_children[] = {
    &uvi_upper,      &uvi_lower,         &uvi_from,       &uvi_to,        &uvi_upper_sign,
    &uvi_lower_sign, &uvi_capture,       &uvi_waypoint_knob, &uvi_alert_lamp, &uvi_hold_lamp,
    &uvi_leg_lamp,   &uvi_entry_lamp,    &uvi_change_switch, &uvi_param_needle, nullptr};
constexpr GaugeElement uvi_root = panel(bitmap_uvi_panel, uvi_children);

// Keypad: rows at y = 191, 249, 310, 372, 434; columns at x = 186, 244, 302.
constexpr int32_t key_size = 40;
// The columns are 58 pixels apart, so keys 40 wide leave gaps of 18: the first ends at 226 and the
// second starts at 244. A larger key_size must stay below 58 or neighbouring keys overlap.
constexpr int32_t col1 = 186, col2 = 244, col3 = 302;
constexpr int32_t row1 = 191, row2 = 249, row3 = 310, row4 = 372, row5 = 434;

// Coordinates are pixels of the panel bitmap and must move with it. No two areas overlap, so their
// order does not decide which one gets a click. The last four entries lie outside the keypad; the
// capture area (337..382, 0..45) encloses the origin of its lamp at 357, 6, and the start area
// begins at the waypoint lamp.
constexpr MouseArea uvi_mouse[] = {
    group_all(),
    click(124, 426, 30, 60, on_click<param_up>),
    click(87, 426, 30, 60, on_click<param_down>),
    click(48, 249, 30, 35, on_click<waypoint_up>),
    click(48, 301, 30, 35, on_click<waypoint_down>),
    click(102, 275, 25, 50, on_click<change_automatic>),
    click(134, 275, 25, 50, on_click<change_manual>),
    click(col1, row1, key_size, key_size, on_click<press_key<1>>),
    click(col2, row1, key_size, key_size, on_click<press_key<2>>),
    click(col3, row1, key_size, key_size, on_click<press_key<3>>),
    click(col1, row2, key_size, key_size, on_click<press_key<4>>),
    click(col2, row2, key_size, key_size, on_click<press_key<5>>),
    click(col3, row2, key_size, key_size, on_click<press_key<6>>),
    click(col1, row3, key_size, key_size, on_click<press_key<7>>),
    click(col2, row3, key_size, key_size, on_click<press_key<8>>),
    click(col3, row3, key_size, key_size, on_click<press_key<9>>),
    click(col1, row4, key_size, key_size, on_click<press_key<key_enter>>),
    click(col2, row4, key_size, key_size, on_click<press_key<0>>),
    click(col3, row4, key_size, key_size, on_click<press_key<key_clear>>),
    click(col2, row5, key_size, key_size, on_click<press_key<key_leg>>),
    click(col3, row5, key_size, key_size, on_click<press_key<key_hold>>),
    click(0, 0, 45, 45, on_click<cdu_request_file_and_copy>),
    click(337, 0, 45, 45, on_click<cdu_toggle_capture>),
    click(26, 48, 93, 22, on_click<cdu_request_start_from_true>),
    click(290, 120, 40, 60, on_click<cdu_request_quick_align>),
    group_end(),
    list_end(),
};

void HOSTAPI uvi_callback(GaugeHeader*, int32_t service, uintptr_t) {
    // Pre-update comes before drawing, so the element callbacks see the state of this pass. The
    // host may serve the gauge in the view and in a window, so cdu_update can run more than once
    // in a frame and must not take a call for a frame.
    if (service == GAUGE_SERVICE_PRE_UPDATE) {
        cdu_update();
    }
}

// ---------------------------------------------------------------------------------------------
// Kirsa_PUR

constexpr double mode_switch_deg_per_step = 30.0;

constexpr GaugeElement pur_standby = icon(4672, 108, 15, [](const GaugeElement*) HOSTAPI -> double { return lamp_standby(); });
constexpr GaugeElement pur_failure = icon(4688, 164, 15, [](const GaugeElement*) HOSTAPI -> double { return lamp_failure(); });
constexpr GaugeElement pur_battery =
    icon(4736, 164, 91, [](const GaugeElement*) HOSTAPI -> double { return lamp_battery_low(); });
// Both of these lamps read the same function, which is separate from the standby, failure and
// battery conditions.
constexpr GaugeElement pur_test_a = icon(4704, 136, 53, [](const GaugeElement*) HOSTAPI -> double { return lamp_test_only(); });
constexpr GaugeElement pur_test_b = icon(4720, 108, 91, [](const GaugeElement*) HOSTAPI -> double { return lamp_test_only(); });
// Mode 3 gives 3 × 30 = 90 degrees, and the range 0..4 covers 0..120. The second needle uses the
// same centre and formula, so a change to one must be made to both or the two bitmaps drift apart.
constexpr GaugeElement pur_switch_a = needle(4656, 308, 65, [](const GaugeElement*) HOSTAPI -> double {
    return unit.mode_switch * mode_switch_deg_per_step;
});
constexpr GaugeElement pur_switch_b = needle(4640, 308, 65, [](const GaugeElement*) HOSTAPI -> double {
    return unit.mode_switch * mode_switch_deg_per_step;
});
constexpr const GaugeElement* pur_children[] = {&pur_standby, &pur_failure,  &pur_battery,  &pur_test_a,
                                                &pur_test_b,  &pur_switch_a, &pur_switch_b, nullptr};
constexpr GaugeElement pur_root = panel(bitmap_pur_panel, pur_children);

// The two mode areas flank the switch centre at x = 308: 277..307 steps down and 311..341 steps
// up.
constexpr MouseArea pur_mouse[] = {
    group_all(),
    click(311, 40, 30, 50, on_click<mode_up>),
    click(277, 40, 30, 50, on_click<mode_down>),
    click(51, 78, 30, 30, on_click<mode_panel_lamp_test>),
    group_end(),
    list_end(),
};

void HOSTAPI pur_callback(GaugeHeader*, int32_t service, uintptr_t) {
    if (service == GAUGE_SERVICE_PRE_UPDATE) {
        mode_panel_update();
    }
}

// ---------------------------------------------------------------------------------------------
// Kirsa_SYS: the invisible logic gauge

constexpr GaugeElement sys_root = panel(0, nullptr);
// Shared by the gauges without controls, Kirsa_SYS and DigTest. The empty group and the terminator
// still give the host a well-formed list.
constexpr MouseArea no_mouse[] = {group_all(), group_end(), list_end()};

// Ties the module's life in the host to this one gauge: names are published at install, the other
// unit is bound at the later initialize, and the names are withdrawn before the gauge is killed. A
// panel without this gauge gets no frame_step from here, even if the visible gauges are loaded.
void HOSTAPI sys_callback(GaugeHeader*, int32_t service, uintptr_t) {
    switch (service) {
        case GAUGE_SERVICE_INSTALL: publish_variables(); break;
        case GAUGE_SERVICE_INITIALIZE: bind_other_unit(); break;
        case GAUGE_SERVICE_PRE_UPDATE: frame_step(); break;
        case GAUGE_SERVICE_PRE_KILL: unpublish_variables(); break;
        case GAUGE_SERVICE_CONNECT_TO_WINDOW:
            // Connecting to a window just raises two flags; the callback itself reads no file.
            // Setting a flag that is already 1 changes nothing, so repeated connections before the
            // requests are served collapse into one.
            file_requests.read_settings = 1;
            file_requests.read_file = 1;
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Kirsa_def_AP_Key

constexpr double steering_switch_on_state = 2.0;
// The bitmap set holds three pictures, but the callback returns just 0 for off or 2 for on, so the
// middle picture is not shown. The count must stay 3 for index 2 to be valid.
constexpr int32_t steering_switch_pictures = 3;
constexpr GaugeElement ap_key_switch = icon(
    4773, 0, 0, [](const GaugeElement*) HOSTAPI -> double { return steering_on ? steering_switch_on_state : 0.0; },
    steering_switch_pictures);
constexpr const GaugeElement* ap_key_children[] = {&ap_key_switch, nullptr};
constexpr GaugeElement ap_key_root = panel(0, ap_key_children);
constexpr MouseArea ap_key_mouse[] = {group_all(), click(0, 0, 30, 65, on_click<steering_toggle>), group_end(),
                                      list_end()};

void HOSTAPI ap_key_callback(GaugeHeader*, int32_t service, uintptr_t) {
    // Steering is updated from this gauge's own pre-update and not through sys_callback, so its
    // place relative to frame_step depends on the order in which the host serves the gauges.
    if (service == GAUGE_SERVICE_PRE_UPDATE) {
        steering_update();
    }
}

// ---------------------------------------------------------------------------------------------
// Koord_i, Koord_s, DigTest

const char* shown_text(const CheckDisplay& d, const char* t) {
    // The choice is made at each draw. The element and its click area stay in place while the
    // display is hidden, so a click can still bring the text back.
    return d.shown ? t : "";
}

constexpr GaugeElement koord_i_lat =
    text(10, 40, [](const GaugeElement*) HOSTAPI -> const char* { return shown_text(koord_true, koord_true.lat); });
constexpr GaugeElement koord_i_lon =
    text(10, 65, [](const GaugeElement*) HOSTAPI -> const char* { return shown_text(koord_true, koord_true.lon); });
constexpr const GaugeElement* koord_i_children[] = {&koord_i_lat, &koord_i_lon, nullptr};
constexpr GaugeElement koord_i_root = panel(bitmap_check_panel, koord_i_children);

constexpr GaugeElement koord_s_lat =
    text(10, 40, [](const GaugeElement*) HOSTAPI -> const char* { return shown_text(koord_unit, koord_unit.lat); });
constexpr GaugeElement koord_s_lon =
    text(10, 65, [](const GaugeElement*) HOSTAPI -> const char* { return shown_text(koord_unit, koord_unit.lon); });
constexpr const GaugeElement* koord_s_children[] = {&koord_s_lat, &koord_s_lon, nullptr};
constexpr GaugeElement koord_s_root = panel(bitmap_check_panel, koord_s_children);

// The area ends at y = 35, just above the first text line at y = 40. It stays active whether or
// not the text is shown.
constexpr MouseArea koord_i_mouse[] = {group_all(), click(10, 10, 100, 25, on_click<toggle_koord_true>),
                                       group_end(), list_end()};
constexpr MouseArea koord_s_mouse[] = {group_all(), click(10, 10, 100, 25, on_click<toggle_koord_unit>),
                                       group_end(), list_end()};

// Each display has its own callback and refreshes its own data, so koord_true is updated from here
// and koord_unit from its own gauge. The update does not depend on whether the text is shown.
void HOSTAPI koord_i_callback(GaugeHeader*, int32_t service, uintptr_t) {
    if (service == GAUGE_SERVICE_PRE_UPDATE) {
        koord_true_update();
    }
}
void HOSTAPI koord_s_callback(GaugeHeader*, int32_t service, uintptr_t) {
    if (service == GAUGE_SERVICE_PRE_UPDATE) {
        koord_unit_update();
    }
}

// The rows are 25 pixels apart and follow the index of dig_test_text: errors of latitude and
// longitude at 0 and 1, then their factors at 2 and 3. A reordering must be matched in
// dig_test_update, or values appear in the wrong row.
constexpr GaugeElement dig_lat_err = text(10, 10, [](const GaugeElement*) HOSTAPI -> const char* { return dig_test_text[0]; });
constexpr GaugeElement dig_lon_err = text(10, 35, [](const GaugeElement*) HOSTAPI -> const char* { return dig_test_text[1]; });
constexpr GaugeElement dig_lat_factor =
    text(10, 60, [](const GaugeElement*) HOSTAPI -> const char* { return dig_test_text[2]; });
constexpr GaugeElement dig_lon_factor =
    text(10, 85, [](const GaugeElement*) HOSTAPI -> const char* { return dig_test_text[3]; });
constexpr const GaugeElement* dig_children[] = {&dig_lat_err, &dig_lon_err, &dig_lat_factor, &dig_lon_factor,
                                                nullptr};
constexpr GaugeElement dig_root = panel(bitmap_check_panel, dig_children);

void HOSTAPI dig_test_callback(GaugeHeader*, int32_t service, uintptr_t) {
    if (service == GAUGE_SERVICE_PRE_UPDATE) {
        dig_test_update();
    }
}

// Default widths in millimetres.
constexpr int32_t width_uvi = 160;
constexpr int32_t width_pur = 140;
constexpr int32_t width_sys = 20;
constexpr int32_t width_dig_test = 120;
constexpr int32_t width_ap_key = 15;
constexpr int32_t width_koord = 120;

}  // namespace

// The headers stand outside the unnamed namespace so that other source files can link to them.
// They are given pointers to the trees, mouse lists and callbacks above, which therefore need
// static storage. The quoted name is what a panel configuration refers to, so renaming it breaks
// existing panels.
GaugeHeader gauge_header_Kirsa_UVI = make_gauge_header("Kirsa_UVI", &uvi_root, width_uvi, uvi_mouse, uvi_callback);
GaugeHeader gauge_header_Kirsa_PUR = make_gauge_header("Kirsa_PUR", &pur_root, width_pur, pur_mouse, pur_callback);
GaugeHeader gauge_header_Kirsa_SYS = make_gauge_header("Kirsa_SYS", &sys_root, width_sys, no_mouse, sys_callback);
GaugeHeader gauge_header_DigTest =
    make_gauge_header("DigTest", &dig_root, width_dig_test, no_mouse, dig_test_callback);
GaugeHeader gauge_header_Kirsa_def_AP_Key =
    make_gauge_header("Kirsa_def_AP_Key", &ap_key_root, width_ap_key, ap_key_mouse, ap_key_callback);
GaugeHeader gauge_header_Koord_i =
    make_gauge_header("Koord_i", &koord_i_root, width_koord, koord_i_mouse, koord_i_callback);
GaugeHeader gauge_header_Koord_s =
    make_gauge_header("Koord_s", &koord_s_root, width_koord, koord_s_mouse, koord_s_callback);

}  // namespace kirsa
