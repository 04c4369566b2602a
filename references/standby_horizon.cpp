/*
 * Turns the standby horizon's computed attitude into what the panel shows, and feeds mouse clicks
 * back as knob and cage settings. agr72_start must run first, because it obtains the ids under
 * which agr72_update publishes its three values. The gauge's draw callbacks read the same shared
 * state directly, not the named variables. After a knob click the drawn knob therefore follows
 * agr_knob at once, while the horizon bar waits for the next agr72_update to recompute
 * agr_sprite_y.
 */
#include "references/standby_horizon.h"

#include <algorithm>

#include "core/gauge_elements.h"
#include "core/gauge_list.h"
#include "core/gauge_routines.h"
#include "core/panel_services.h"
#include "references/gyro_verticals.h"

int32_t agr72_sprite_y_id = named_var_none;
int32_t agr72_sprite_z_id = named_var_none;
int32_t agb_blenk_id = named_var_none;

void agr72_start() {
    agr72_sprite_y_id = named_var_ensure("agr72_sprite_y");
    agr72_sprite_z_id = named_var_ensure("agr72_sprite_z");
    agb_blenk_id = named_var_ensure("agb_blenk");
}

void agr72_update() {
    // With the bar at 10° and the knob at 2, the offset is 8 × 2.5 = 20 pixels. The clamp holds
    // the bar from a difference of 45.2° on, in either direction.
    agr_sprite_y =
        std::clamp((agr_display_pitch - agr_knob) * agr_sprite_px_per_deg, -agr_sprite_limit_px, agr_sprite_limit_px);
    // The offset is stored before this exit because bar_offset draws from it; without panel
    // services only the named variables stop being updated.
    if (panel_services == nullptr) return;
    panel_services->named_var_set(agr72_sprite_y_id, agr_sprite_y);
    panel_services->named_var_set(agr72_sprite_z_id, agr.shown_bank);
    panel_services->named_var_set(agb_blenk_id, agr_flag);
}

// Held down, each repeat restarts the 18 frames of the cage.
int32_t HOSTAPI agr_cage_click(const PixelPoint*, uint32_t) {
    agr_cage_timer = agr_cage_frames;
    agr_caged = 1;
    return 1;
}

int32_t HOSTAPI agr_knob_down_click(const PixelPoint*, uint32_t) {
    // One step down moves the bar offset by +1.25 pixels, since the knob is subtracted from the
    // pitch.
    agr_knob = std::max(agr_knob - agr_knob_step, -agr_knob_limit);
    return 1;
}

int32_t HOSTAPI agr_knob_up_click(const PixelPoint*, uint32_t) {
    agr_knob = std::min(agr_knob + agr_knob_step, agr_knob_limit);
    return 1;
}

namespace {

using namespace gauge;

namespace bitmap_id {
// Two names here, agr_knob and agr_flag, also exist as global state, so the bitmaps need the
// bitmap_id:: qualifier.
inline constexpr int32_t agr_case = 28200;
inline constexpr int32_t agr_card = 28201;
inline constexpr int32_t agr_horizon = 28202;
inline constexpr int32_t agr_knob = 28203;
inline constexpr int32_t agr_flag = 28204;
inline constexpr int32_t agr_glass = 28205;
}  // namespace bitmap_id

constexpr double card_offset_deg = 90.0;     // the card's needle points up at wings level
// The full setting range of −20..20 turns the drawn knob from +60° to −60°.
constexpr double knob_deg_per_step = -3.0;   // the knob turns 3° per unit of setting
constexpr double flag_travel_px = -70.0;     // the flag drops into view

double HOSTAPI card_angle(const GaugeElement*) { return agr.shown_bank + card_offset_deg; }
double HOSTAPI bank(const GaugeElement*) { return agr.shown_bank; }
double HOSTAPI zero(const GaugeElement*) { return 0.0; }
double HOSTAPI bar_offset(const GaugeElement*) { return agr_sprite_y; }
double HOSTAPI knob_angle(const GaugeElement*) { return agr_knob * knob_deg_per_step; }
double HOSTAPI flag_offset(const GaugeElement*) { return agr_flag * flag_travel_px; }

constexpr int32_t centre = 150;  // of the 300-pixel face
constexpr int32_t knob_x = 232, knob_y = 234;
constexpr int32_t flag_x = 40, flag_y = 150;

constexpr GaugeElement agr_elements[] = {
    sprite(bitmap_id::agr_horizon, centre, centre, bar_offset, zero, bank),  // horizon bar: offset, roll
    needle(bitmap_id::agr_card, centre, centre, card_angle),                  // bank card
    needle(bitmap_id::agr_knob, knob_x, knob_y, knob_angle),                  // pitch knob
    moving(bitmap_id::agr_flag, flag_x, flag_y, zero, flag_offset),           // failure flag
    static_image(bitmap_id::agr_glass, 0, 0),
};
// A new entry in agr_elements must also be added here, ahead of the closing nullptr.
constexpr const GaugeElement* agr_children[] = {&agr_elements[0], &agr_elements[1], &agr_elements[2],
                                                &agr_elements[3], &agr_elements[4], nullptr};
constexpr GaugeElement tree_AGR_72 = static_image(bitmap_id::agr_case, 0, 0, agr_children);

constexpr int32_t cage_size = 48;
constexpr int32_t knob_area_y = 206, knob_area_w = 25, knob_area_h = 57;
constexpr int32_t knob_down_x = 206, knob_up_x = 233;
// The two knob areas cover x 206..230 and 233..257, either side of the knob's centre at 232.
constexpr MouseArea mouse_AGR_72[] = {
    begin_group(),
    hand(0, 0, cage_size, cage_size, left_repeat, agr_cage_click),
    click(knob_down_x, knob_area_y, knob_area_w, knob_area_h, MOUSE_CURSOR_DOWNARROW, left_repeat, agr_knob_down_click),
    click(knob_up_x, knob_area_y, knob_area_w, knob_area_h, MOUSE_CURSOR_UPARROW, left_repeat, agr_knob_up_click),
    end_group(),
    end_list()};

}  // namespace

GaugeHeader gauge_header_AGR_72 = make_gauge_header("AGR_72", &tree_AGR_72, 150, mouse_AGR_72, nullptr);
