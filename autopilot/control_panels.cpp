/*
 * Draws the three SAU panels and the speed key, and turns mouse clicks into settings or mode
 * requests. Click handlers change the knobs, switches and counters kept here, call the mode
 * logic's step functions, or raise request flags; the picture callbacks read the same values back
 * at drawing time. Five of the values are also mirrored in named variables, which
 * sau_panels_update reads before it writes. sau_panels_start has to run first, since it obtains
 * the variable ids.
 */
#include "autopilot/control_panels.h"

#include <algorithm>
#include <cmath>

#include "autopilot/autopilot_laws.h"
#include "autopilot/digit_drums.h"
#include "bridge/flight_state.h"
#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/panel_services.h"

int32_t master_switch = 0;
// While this is 1, master_switch is held at 1: latch_to sets both, and neither a left click nor
// the named variable can then switch it off.
int32_t master_latch = 0;
double heading_knob = 0;
double altitude_counter = 0;
int32_t turn_handle_held = 0;
// Draws left before the rocker springs back, counted down by at_key_callback.
int32_t at_key_hold = 0;
int32_t at_key_position = at_key_centre;

namespace {

constexpr double bank_knob_limit_deg = 30;
// A left click turns the wheel by 0.028° and a right click by three times that, 0.084°.
constexpr double pitch_wheel_step_deg = 0.028;
constexpr double altitude_counter_max_m = 13000;
constexpr double altitude_step_m = 5;
constexpr double altitude_mark_below_m = 582;
// Left click one step, right click five (the pitch wheel: three).
constexpr double right_click_steps = 5;
constexpr double pitch_right_click_steps = 3;
constexpr double speed_step_kmh = 1;

double steps(uint32_t flags, double right = right_click_steps) { return gauge::is_right_click(flags) ? right : 1.0; }

// The five named variables shared with the virtual cockpit, and the values read last time.
enum SyncVar { sync_tang, sync_kurs, sync_kren, sync_keypit_k, sync_keypit, sync_count };
// The order must match SyncVar, because the enumerator indexes the names, the ids and the last
// values alike.
constexpr const char* sync_names[sync_count] = {"zad_tang_pos", "zad_kurs_pos", "zad_kren_pos", "saupult_keypit_k",
                                                "saupult_keypit"};
int32_t sync_ids[sync_count] = {named_var_none, named_var_none, named_var_none, named_var_none, named_var_none};
// Holds what was last read or written for each variable, so that only a change made from outside
// counts as new.
double sync_last[sync_count] = {};

// The pitch variable has the opposite sign to pitch_set; adopt turns it back, so the two must be
// changed together.
double sync_value(int v) {
    switch (v) {
    case sync_tang: return -pitch_set;
    case sync_kurs: return heading_knob;
    case sync_kren: return bank_knob;
    case sync_keypit_k: return master_latch;
    default: return master_switch;
    }
}

// Releasing the latch leaves master_switch at 1; switching off takes a separate action.
void latch_to(int32_t latch) {
    master_latch = latch != 0 ? 1 : 0;
    if (master_latch != 0) master_switch = 1;
}

// Takes a value written from outside into the panel's own state, limited to the control's range.
// For pitch the sign is turned before the limits apply: 15 gives pitch_set -15, while -30 becomes
// 30 and is cut to 10. A value that is not finite is ignored, and the write-back in
// sau_panels_update then replaces it.
void adopt(int v, double value) {
    if (!std::isfinite(value)) return;
    switch (v) {
    case sync_tang: pitch_set = std::clamp(-value, -20.0, 10.0); break;
    case sync_kurs: heading_knob = std::clamp(value, 0.0, 360.0); break;
    case sync_kren: bank_knob = std::clamp(value, -bank_knob_limit_deg, bank_knob_limit_deg); break;
    case sync_keypit_k: latch_to(value != 0 ? 1 : 0); break;
    default:
        // The latch is adopted before the switch because of its place in SyncVar, so when both
        // change in one frame this test already sees the new latch.
        if (master_latch == 0) master_switch = value != 0 ? 1 : 0;
        break;
    }
}

}  // namespace

// Each step refills the hold count, so a key held down with repeat stays deflected until the
// clicks stop. The speed moves by 1 km/h within the key's own limits, which are passed separately
// from those of the SAU panel.
void at_speed_key_step(int direction) {
    at_key_hold = at_key_hold_frames;
    at_key_position = direction > 0 ? at_key_up : at_key_down;
    sau_at_speed_step(direction > 0 ? speed_step_kmh : -speed_step_kmh, false, at_speed_key_min_kmh,
                      at_speed_key_max_kmh);
}

void sau_panels_start() {
    for (int v = 0; v < sync_count; ++v) {
        sync_ids[v] = named_var_ensure(sync_names[v]);
        // The present value becomes the baseline, so a value left in the variable from before is
        // not adopted as a change; the first update overwrites it with the panel's own.
        sync_last[v] = panel_services != nullptr && sync_ids[v] != named_var_none
                           ? panel_services->named_var_get(sync_ids[v])
                           : 0.0;
    }
    at_key_hold = 0;
    at_key_position = at_key_centre;
}

// The first pass adopts outside changes and the second publishes the resulting state, so a limited
// or refused value is corrected outside in the same call. Writing 45 to zad_kren_pos sets
// bank_knob to 30, and 30 goes back to the variable. If a click and an outside write both changed
// a value since the last call, the outside write wins.
void sau_panels_update() {
    if (panel_services == nullptr) return;
    for (int v = 0; v < sync_count; ++v) {
        if (sync_ids[v] == named_var_none) continue;
        const double value = panel_services->named_var_get(sync_ids[v]);
        if (value != sync_last[v]) {
            sync_last[v] = value;
            adopt(v, value);
        }
    }
    for (int v = 0; v < sync_count; ++v) {
        if (sync_ids[v] == named_var_none) continue;
        const double value = sync_value(v);
        panel_services->named_var_set(sync_ids[v], value);
        // Recording the written value keeps the next call from taking this write for an outside
        // change.
        sync_last[v] = value;
    }
}

// ---------------------------------------------------------------------------------------------
// Mouse handlers

namespace {

// A right click toggles the latch, a left click toggles the switch unless latched. From off, a
// right click gives latch 1 and switch 1, a second one releases the latch with the switch still
// on, and a left click then turns it off.
int32_t HOSTAPI power_switch_click(const PixelPoint*, uint32_t flags) {
    if (gauge::is_right_click(flags)) {
        latch_to(master_latch == 0 ? 1 : 0);
    } else if (master_latch == 0) {
        master_switch = master_switch == 0 ? 1 : 0;
    }
    return 1;
}

template <int Direction>
int32_t HOSTAPI bank_knob_click(const PixelPoint*, uint32_t flags) {
    // A right click moves five degrees, so from 28 an upward one reaches 33 and is cut to 30.
    bank_knob = std::clamp(bank_knob + Direction * steps(flags), -bank_knob_limit_deg, bank_knob_limit_deg);
    return 1;
}
int32_t HOSTAPI bank_knob_zero_click(const PixelPoint*, uint32_t) {
    bank_knob = 0;
    return 1;
}
template <int Direction>
int32_t HOSTAPI heading_knob_click(const PixelPoint*, uint32_t flags) {
    sau_heading_step(Direction * steps(flags));
    return 1;
}
// Direction +1 turns the wheel nose-down.
template <int Direction>
int32_t HOSTAPI pitch_wheel_click(const PixelPoint*, uint32_t flags) {
    sau_pitch_step(Direction * pitch_wheel_step_deg * steps(flags, pitch_right_click_steps));
    return 1;
}

// The request flag is a template argument because a handler receives only the click point and
// flags; each flag thus gets a function of its own. The flag is only raised here, so repeated
// clicks add nothing until its reader clears it.
template <int32_t* Request>
int32_t HOSTAPI request_click(const PixelPoint*, uint32_t) {
    *Request = 1;
    return 1;
}
int32_t HOSTAPI at_button_click(const PixelPoint*, uint32_t flags) {
    (gauge::is_right_click(flags) ? req_at_off : req_at_on_main) = 1;
    return 1;
}

// The selector's two areas: one step toward HEAD, one step toward APR.
int32_t HOSTAPI selector_toward_head(const PixelPoint*, uint32_t) {
    if (nav_key == nav_key_apr) {
        nav_key = nav_key_nvpb;
    } else if (nav_key == nav_key_nvpb) {
        nav_key = nav_key_head;
    }
    return 1;
}
// Mirrors selector_toward_head: HEAD goes to NV-PB, NV-PB to APR, and APR stays.
int32_t HOSTAPI selector_toward_apr(const PixelPoint*, uint32_t) {
    if (nav_key == nav_key_head) {
        nav_key = nav_key_nvpb;
    } else if (nav_key == nav_key_nvpb) {
        nav_key = nav_key_apr;
    }
    return 1;
}

// Uses the panel's speed limits, not the rocker key's, and a right click moves 5 km/h instead of
// 1.
template <int Direction>
int32_t HOSTAPI panel_speed_click(const PixelPoint*, uint32_t flags) {
    sau_at_speed_step(Direction * speed_step_kmh * steps(flags), true, at_speed_panel_min_kmh, at_speed_panel_max_kmh);
    return 1;
}
// The right-click step is 100 m here, not the usual five steps. From 12950 m a right click upward
// stops at the 13000 m limit.
template <int Direction>
int32_t HOSTAPI altitude_click(const PixelPoint*, uint32_t flags) {
    const double step = gauge::is_right_click(flags) ? 100.0 : altitude_step_m;
    altitude_counter = std::clamp(altitude_counter + Direction * step, 0.0, altitude_counter_max_m);
    return 1;
}

template <int Direction>
int32_t HOSTAPI at_key_click(const PixelPoint*, uint32_t) {
    at_speed_key_step(Direction);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Elements

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t pult1_face = 28800;
inline constexpr int32_t pult1_switch = 28801;  // 0 off, 1 on, 2 held on
inline constexpr int32_t pult1_bank_knob = 28802;
inline constexpr int32_t pult1_heading_knob = 28803;
inline constexpr int32_t pult1_pitch_wheel = 28804;
inline constexpr int32_t pult2_face = 28810;
inline constexpr int32_t pult2_lamp = 28811;
inline constexpr int32_t pult2_selector = 28812;
inline constexpr int32_t pult2_drum = 28813;  // the digits 0..9 and 0 again, rolled by the drum value
inline constexpr int32_t pult2_mark = 28814;
inline constexpr int32_t pult3_face = 28820;
inline constexpr int32_t pult3_lamp = 28821;
inline constexpr int32_t at_key = 28830;
}  // namespace bitmap_id

// Needle angles of the selector for APR, HEAD, NV-PB.
constexpr double selector_angle_deg[3] = {180, 30, 150};
// At the bank knob's limit of 30 the pointer stands at 90°.
constexpr double knob_deg_per_bank_deg = 3.0;   // the bank knob's pointer
// Over the range adopt allows, -20 to 10, the ribs travel from -80 to 40 pixels.
constexpr double wheel_px_per_deg = 4.0;        // the pitch wheel's ribs

// The latch is tested first because a latched switch also has master_switch at 1, which would show
// picture 1.
double HOSTAPI switch_picture(const GaugeElement*) { return master_latch != 0 ? 2 : master_switch != 0 ? 1 : 0; }
double HOSTAPI bank_knob_angle(const GaugeElement*) { return bank_knob * knob_deg_per_bank_deg; }
double HOSTAPI heading_knob_angle(const GaugeElement*) { return heading_knob; }
double HOSTAPI pitch_wheel_offset(const GaugeElement*) { return pitch_set * wheel_px_per_deg; }
// Fills the axis along which the pitch wheel does not move.
double HOSTAPI zero(const GaugeElement*) { return 0.0; }
// The limit keeps an unexpected nav_key from reading outside the three angles.
double HOSTAPI selector_angle(const GaugeElement*) { return selector_angle_deg[std::clamp<int>(nav_key, 0, 2)]; }
double HOSTAPI lamp_value(const GaugeElement* e) { return lamp_icon(e); }
// Shown strictly below 582 m; at exactly 582 the mark is already hidden.
double HOSTAPI altitude_mark(const GaugeElement*) { return altitude_counter < altitude_mark_below_m ? 0 : hidden; }
double HOSTAPI at_key_picture(const GaugeElement*) { return at_key_position; }

// A drum's position: its digit plus the fraction of its roll to the next.
template <int Drum>
double HOSTAPI speed_drum(const GaugeElement*) {
    // drum_value works in hundredths of a digit, so 350 becomes 3.5: the drum halfway between 3
    // and 4.
    return drum_value(at_speed_set, Drum) / 100.0;
}
template <int Drum>
double HOSTAPI altitude_drum(const GaugeElement*) {
    return drum_value(altitude_counter, Drum) / 100.0;
}

// SAU_Pult_1
constexpr GaugeElement pult1_elements[] = {
    icon(bitmap_id::pult1_switch, 127, 16, switch_picture, nullptr, 3),
    needle(bitmap_id::pult1_bank_knob, 100, 138, bank_knob_angle),
    needle(bitmap_id::pult1_heading_knob, 100, 138, heading_knob_angle),
    moving(bitmap_id::pult1_pitch_wheel, 239, 65, zero, pitch_wheel_offset),
};
// The list ends at nullptr, and an element takes part in the panel only if its address is listed
// here.
constexpr const GaugeElement* pult1_children[] = {&pult1_elements[0], &pult1_elements[1], &pult1_elements[2],
                                                  &pult1_elements[3], nullptr};
constexpr GaugeElement tree_SAU_Pult_1 = static_image(bitmap_id::pult1_face, 0, 0, pult1_children);

// The bank and heading knobs share one centre, so their click areas are nested: the inner pair
// turns the bank knob and the outer pair the heading knob. Only the heading areas also accept the
// mouse wheel. The upper half of the pitch wheel passes +1, the lower half -1.
constexpr MouseArea mouse_SAU_Pult_1[] = {
    begin_group(),
    hand(127, 16, 77, 33, left_right, power_switch_click),
    click(69, 110, 27, 57, MOUSE_CURSOR_DOWNARROW, left_right_repeat, bank_knob_click<-1>),
    click(104, 110, 27, 57, MOUSE_CURSOR_UPARROW, left_right_repeat, bank_knob_click<+1>),
    hand(75, 64, 50, 30, left_repeat, bank_knob_zero_click),
    click(36, 110, 27, 57, MOUSE_CURSOR_DOWNARROW, left_right_repeat_wheel, heading_knob_click<-1>),
    click(137, 110, 27, 57, MOUSE_CURSOR_UPARROW, left_right_repeat_wheel, heading_knob_click<+1>),
    click(239, 65, 40, 62, MOUSE_CURSOR_UPARROW, left_right_repeat, pitch_wheel_click<+1>),
    click(239, 139, 40, 62, MOUSE_CURSOR_DOWNARROW, left_right_repeat, pitch_wheel_click<-1>),
    end_group(),
    end_list()};

// SAU_Pult_2: nine lamps (AP, AT, APS, GORIZ, heading knob, VERTIC, H, M, V), the selector,
// four speed drums (up to 1000 km/h), five altitude drums and the altitude mark.
constexpr GaugeElement pult2_elements[] = {
    icon(bitmap_id::pult2_lamp, 16, 26, lamp_value, &sau_lamps.ap, 1, image_lit),
    icon(bitmap_id::pult2_lamp, 16, 91, lamp_value, &sau_lamps.at, 1, image_lit),
    icon(bitmap_id::pult2_lamp, 16, 158, lamp_value, &sau_lamps.aps, 1, image_lit),
    icon(bitmap_id::pult2_lamp, 77, 176, lamp_value, &sau_lamps.goriz, 1, image_lit),
    icon(bitmap_id::pult2_lamp, 136, 176, lamp_value, &sau_lamps.heading_knob, 1, image_lit),
    icon(bitmap_id::pult2_lamp, 193, 175, lamp_value, &sau_lamps.vertic, 1, image_lit),
    icon(bitmap_id::pult2_lamp, 254, 26, lamp_value, &sau_lamps.h, 1, image_lit),
    icon(bitmap_id::pult2_lamp, 254, 92, lamp_value, &sau_lamps.m, 1, image_lit),
    icon(bitmap_id::pult2_lamp, 254, 158, lamp_value, &sau_lamps.v, 1, image_lit),
    needle(bitmap_id::pult2_selector, 153, 106, selector_angle),
    drum_image(bitmap_id::pult2_drum, 375, 60, speed_drum<3>),
    drum_image(bitmap_id::pult2_drum, 395, 60, speed_drum<2>),
    drum_image(bitmap_id::pult2_drum, 415, 60, speed_drum<1>),
    drum_image(bitmap_id::pult2_drum, 435, 60, speed_drum<0>),
    drum_image(bitmap_id::pult2_drum, 480, 60, altitude_drum<4>),
    drum_image(bitmap_id::pult2_drum, 500, 60, altitude_drum<3>),
    drum_image(bitmap_id::pult2_drum, 520, 60, altitude_drum<2>),
    drum_image(bitmap_id::pult2_drum, 540, 60, altitude_drum<1>),
    drum_image(bitmap_id::pult2_drum, 560, 60, altitude_drum<0>),
    icon(bitmap_id::pult2_mark, 585, 60, altitude_mark, nullptr, 1),
};
// Lists all twenty elements: nine lamps, the selector, nine drums and the mark. An element added
// to the array also needs its pointer here, ahead of nullptr.
constexpr const GaugeElement* pult2_children[] = {
    &pult2_elements[0],  &pult2_elements[1],  &pult2_elements[2],  &pult2_elements[3],  &pult2_elements[4],
    &pult2_elements[5],  &pult2_elements[6],  &pult2_elements[7],  &pult2_elements[8],  &pult2_elements[9],
    &pult2_elements[10], &pult2_elements[11], &pult2_elements[12], &pult2_elements[13], &pult2_elements[14],
    &pult2_elements[15], &pult2_elements[16], &pult2_elements[17], &pult2_elements[18], &pult2_elements[19],
    nullptr};
constexpr GaugeElement tree_SAU_Pult_2 = static_image(bitmap_id::pult2_face, 0, 0, pult2_children);

// Each lamp doubles as its mode's button, so the areas repeat the lamps' coordinates and must move
// with them. The AT area alone among them accepts the right button, which at_button_click turns
// into a request to switch off. The selector areas have no repeat, so a held button moves it by
// one position only.
constexpr MouseArea mouse_SAU_Pult_2[] = {
    begin_group(),
    hand(16, 26, 35, 35, left_repeat, request_click<&req_ap_on>),
    hand(16, 91, 35, 35, left_right_repeat, at_button_click),
    hand(16, 158, 35, 35, left_repeat, request_click<&req_aps_on_main>),
    hand(77, 176, 35, 35, left_repeat, request_click<&req_horiz>),
    hand(136, 176, 35, 35, left_repeat, request_click<&req_heading_knob_mode>),
    hand(193, 175, 35, 35, left_repeat, request_click<&req_vertic>),
    hand(254, 26, 35, 35, left_repeat, request_click<&req_alt_hold>),
    hand(254, 92, 35, 35, left_repeat, request_click<&req_mach_hold>),
    hand(254, 158, 35, 35, left_repeat, request_click<&req_speed_hold>),
    hand(113, 76, 35, 60, left, selector_toward_head),
    hand(158, 76, 35, 60, left, selector_toward_apr),
    click(338, 100, 30, 50, MOUSE_CURSOR_DOWNARROW, left_right_repeat, panel_speed_click<-1>),
    click(373, 100, 30, 50, MOUSE_CURSOR_UPARROW, left_right_repeat, panel_speed_click<+1>),
    click(543, 91, 30, 50, MOUSE_CURSOR_DOWNARROW, left_right_repeat, altitude_click<-1>),
    click(580, 91, 30, 50, MOUSE_CURSOR_UPARROW, left_right_repeat, altitude_click<+1>),
    end_group(),
    end_list()};

// SAU_Pult_3: the 5 x 3 grid of buttons, each row with its three lamps.
constexpr int32_t pult3_column_x[3] = {62, 112, 162};
// Indexed by the sau_row constants, as are the lamps in sau_lamps, so those must stay within 0 to
// 4. Rows lie 45 pixels apart and the buttons are 35 high, which leaves a gap of 10.
constexpr int32_t pult3_row_y[5] = {28, 73, 118, 163, 208};
constexpr int32_t pult3_button = 35;

// Lamps 0 and 1 of a row sit left of the buttons at x 12 and 22, lamp 2 to their right at 212.
#define VOLMAR_PULT3_ROW(r) \
    icon(bitmap_id::pult3_lamp, 12, pult3_row_y[r], lamp_value, &sau_lamps.row[r][0], 1, image_lit), \
    icon(bitmap_id::pult3_lamp, 22, pult3_row_y[r], lamp_value, &sau_lamps.row[r][1], 1, image_lit), \
    icon(bitmap_id::pult3_lamp, 212, pult3_row_y[r], lamp_value, &sau_lamps.row[r][2], 1, image_lit)
// Five rows of three give the fifteen elements that pult3_children points to one by one.
constexpr GaugeElement pult3_elements[] = {
    VOLMAR_PULT3_ROW(sau_row_yaw), VOLMAR_PULT3_ROW(sau_row_bank), VOLMAR_PULT3_ROW(sau_row_pitch),
    VOLMAR_PULT3_ROW(sau_row_aps), VOLMAR_PULT3_ROW(sau_row_at)};
#undef VOLMAR_PULT3_ROW
constexpr const GaugeElement* pult3_children[] = {
    &pult3_elements[0],  &pult3_elements[1],  &pult3_elements[2],  &pult3_elements[3],  &pult3_elements[4],
    &pult3_elements[5],  &pult3_elements[6],  &pult3_elements[7],  &pult3_elements[8],  &pult3_elements[9],
    &pult3_elements[10], &pult3_elements[11], &pult3_elements[12], &pult3_elements[13], &pult3_elements[14],
    nullptr};
constexpr GaugeElement tree_SAU_Pult_3 = static_image(bitmap_id::pult3_face, 0, 0, pult3_children);

// Keeps the column order the same in every row: on with the main set, on with the backup set, off.
// The flags go in by name because request_click needs their addresses at compile time.
#define VOLMAR_PULT3_BUTTONS(row, on_main, on_backup, off)                                                    \
    hand(pult3_column_x[0], pult3_row_y[row], pult3_button, pult3_button, left, request_click<&on_main>),     \
    hand(pult3_column_x[1], pult3_row_y[row], pult3_button, pult3_button, left, request_click<&on_backup>),   \
    hand(pult3_column_x[2], pult3_row_y[row], pult3_button, pult3_button, left, request_click<&off>)
constexpr MouseArea mouse_SAU_Pult_3[] = {
    begin_group(),
    VOLMAR_PULT3_BUTTONS(sau_row_yaw, req_yaw_on_main, req_yaw_on_backup, req_yaw_off),
    VOLMAR_PULT3_BUTTONS(sau_row_bank, req_bank_on_main, req_bank_on_backup, req_bank_off),
    VOLMAR_PULT3_BUTTONS(sau_row_pitch, req_pitch_on_main, req_pitch_on_backup, req_pitch_off),
    VOLMAR_PULT3_BUTTONS(sau_row_aps, req_aps_on_main, req_aps_on_backup, req_aps_off),
    VOLMAR_PULT3_BUTTONS(sau_row_at, req_at_on_main, req_at_on_backup, req_at_off),
    end_group(),
    end_list()};
#undef VOLMAR_PULT3_BUTTONS

// AT_SpeedKey: the rocker's picture; its draw step brings it back to the centre.
constexpr GaugeElement at_key_elements[] = {icon(bitmap_id::at_key, 0, 0, at_key_picture, nullptr, 3)};
constexpr const GaugeElement* at_key_children[] = {&at_key_elements[0], nullptr};
constexpr GaugeElement tree_AT_SpeedKey = static_image(bitmap_id::at_key, 0, 0, at_key_children);

// The two halves leave four pixels between them, from 66 to 70, where a click does nothing.
constexpr MouseArea mouse_AT_SpeedKey[] = {
    begin_group(),
    click(0, 0, 46, 66, MOUSE_CURSOR_UPARROW, left_repeat, at_key_click<+1>),
    click(0, 70, 46, 66, MOUSE_CURSOR_DOWNARROW, left_repeat, at_key_click<-1>),
    end_group(),
    end_list()};

// Counts draws of this gauge, not autopilot ticks, so the spring-back takes at_key_hold_frames
// draws after the last step. The count is lowered before the test: with 1 left, the rocker is
// centred in this very draw.
void HOSTAPI at_key_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code != GAUGE_SERVICE_PRE_DRAW) return;
    if (at_key_hold > 0) --at_key_hold;
    if (at_key_hold == 0) at_key_position = at_key_centre;
}

}  // namespace

GaugeHeader gauge_header_SAU_Pult_1 = make_gauge_header("SAU_Pult_1", &tree_SAU_Pult_1, 150, mouse_SAU_Pult_1, nullptr);
GaugeHeader gauge_header_SAU_Pult_2 = make_gauge_header("SAU_Pult_2", &tree_SAU_Pult_2, 330, mouse_SAU_Pult_2, nullptr);
GaugeHeader gauge_header_SAU_Pult_3 = make_gauge_header("SAU_Pult_3", &tree_SAU_Pult_3, 110, mouse_SAU_Pult_3, nullptr);
// The only one of the four gauges with a callback, which its rocker needs to return to the centre.
GaugeHeader gauge_header_AT_SpeedKey =
    make_gauge_header("AT_SpeedKey", &tree_AT_SpeedKey, 15, mouse_AT_SpeedKey, at_key_callback);

namespace {
// heading_knob is bound to two slots, 184 and 408, so a change to how it is stored has to cover
// both rows. master_latch has no row in this table.
constexpr StateSlot state_slot_rows[] = {
    std_slot(184, heading_knob, apply_load, "heading_knob"),
    std_slot(408, heading_knob, apply_load, "heading_knob"),
    sti_slot(384, master_switch, apply_load_staged, "master_switch"),
};
}  // namespace
const StateSlotTable control_panels_state_slots{"autopilot", state_slot_rows};
