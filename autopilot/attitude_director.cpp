/*
 * Drives the attitude director: turns gyro, approach, altimeter and autothrottle values into one
 * row of output numbers, then draws the instrument from it. pkp_start looks up the named variables
 * and must run before pkp_update, which takes in the knob variable, moves the shown horizon, fills
 * pkp_out and publishes it. The gauge callbacks read pkp_out, pkp_director_on and pkp_knob. Clicks
 * on the knob change pkp_knob, and the next update carries that into the outputs.
 */
#include "autopilot/attitude_director.h"

#include <algorithm>
#include <cmath>

#include "autopilot/autopilot_laws.h"
#include "autopilot/autopilot_laws.h"
#include "autopilot/autothrottle.h"
#include "nav_computer/nv_computer.h"
#include "radio_nav/kurs_mp.h"
#include "radio_nav/nav_link.h"
#include "radio_nav/radio_power.h"
#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/host_tokens.h"
#include "core/lifecycle.h"
#include "core/panel_services.h"
#include "instruments/radio_altimeter.h"
#include "references/gyro_units.h"

PkpOutputs pkp_out{};
double pkp_knob = 0;
double pkp_shown_bank = 0;
double pkp_shown_pitch = 0;
int32_t pkp_director_on = 0;

namespace {

constexpr int gyro_main = 0;
constexpr double deg_per_rad = 57.3;
constexpr double slew_deg_per_frame = 1.5;
constexpr double knob_limit = 10, knob_step = 0.5, knob_scale = 12;
constexpr double sprite_px_per_deg = 3.8, sprite_limit_deg = 45;
constexpr double loc_scale = -0.53, glide_scale = 0.56, index_limit = 65;
constexpr double runway_top = 39, runway_px_per_m = 0.65, runway_below_m = 60;
constexpr double director_x_limit = 80, director_y_low = -60, director_y_high = 32, director_angle_limit = 30;
constexpr double director_bank_scale = 2;
constexpr double director_pitch_bar_max = 74;
constexpr double rv_flag_power_above_m = 820;  // above this altitude the flag shows power only
constexpr double speed_scale = 1.12;
constexpr double ball_scale = 0.1125, ball_limit_deg = 9, ball_arm_px = -92, ball_arc = 53.7;
// The resting positions at start, from the frame counter.
constexpr uint32_t rest_bank_span = 61, rest_pitch_span = 39;
constexpr double rest_bank_offset = 30, rest_pitch_offset = 5;

// The order must match the fields of PkpOutputs, because output_slot finds a field by its
// position; ruchka_index is the place of pkp_l_ruchka in this list.
const char* const output_names[pkp_output_count] = {
    "pkp_l_sprite_y", "pkp_l_sprite_0", "pkp_l_kurs_x",   "pkp_l_kurs_y",    "pkp_l_direct_x",  "pkp_l_direct_y",
    "pkp_l_direct_0", "pkp_l_bl_rv",    "pkp_l_ag_blenk", "pkp_l_bl_kurs",   "pkp_l_bl_glis",   "pkp_l_glis_ind",
    "pkp_l_speed_ind", "pkp_l_skol_0",  "pkp_l_skol_x",   "pkp_l_ruchka",    "pkp_l_director_on"};
constexpr int ruchka_index = 15;
int32_t output_ids[pkp_output_count];
double ruchka_last = 0;

TokenVar turn_ball{HOST_TOKEN_TURN_BALL, nullptr, 0, 0.0, 0.0};

double finite_or_0(double v) { return std::isfinite(v) ? v : 0.0; }
// Brings an angle into -180..180: 350 gives -10 and -190 gives 170. A non-finite angle gives 0.
double wrap180(double d) {
    d = std::fmod(finite_or_0(d), 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
// Moves at most 1.5 degrees per call along the shorter way round. From 179 towards -179 the
// difference of -358 wraps to 2, giving 180.5, which the caller has to wrap for bank.
double slew(double shown, double target) {
    return shown + std::clamp(wrap180(target - shown), -slew_deg_per_frame, slew_deg_per_frame);
}

// Relies on sprite_y being the first field and all fields being doubles. The assertion below
// checks the total size, not the order.
double* output_slot(int i) { return &pkp_out.sprite_y + i; }
static_assert(sizeof(PkpOutputs) == pkp_output_count * sizeof(double), "the outputs are a row of doubles");

}  // namespace

void pkp_start() {
    for (int i = 0; i < pkp_output_count; ++i) output_ids[i] = named_var_ensure(output_names[i]);
    ruchka_last = knob_scale * pkp_knob;
    // The remainder is 0..60, so bank rests between -30 and 30, and pitch, set next, between -5
    // and 33. Frame 100 gives 39 - 30 = 9 and 22 - 5 = 17.
    pkp_shown_bank = static_cast<double>(frame_count % rest_bank_span) - rest_bank_offset;
    pkp_shown_pitch = static_cast<double>(frame_count % rest_pitch_span) - rest_pitch_offset;
    pkp_director_on = 0;
}

void pkp_update() {
    if (panel_services != nullptr && output_ids[ruchka_index] != named_var_none) {
        const double ruchka = panel_services->named_var_get(output_ids[ruchka_index]);
        // An outside write is recognised by differing from what was last published, so this must
        // come before the new value is sent. A click changes pkp_knob alone and is not undone here
        // while the variable is unchanged. A variable of 60 sets the knob to 5, and 150 is limited
        // to 10.
        if (std::isfinite(ruchka) && ruchka != ruchka_last) {
            pkp_knob = std::clamp(ruchka / knob_scale, -knob_limit, knob_limit);
        }
    }
    const bool approach = nav_key == nav_key_apr;
    const double loc = approach ? finite_or_0(loc_deviation) : 0.0;
    const double glide = approach ? finite_or_0(glide_deviation) : 0.0;

    const bool ready = ikv_attitude_ready[gyro_main] != 0;
    if (ready) {
        // A non-finite bank makes the wrapped difference 0 and holds the card still, whereas a
        // non-finite pitch is taken as 0 and the card moves there.
        pkp_shown_bank = wrap180(slew(pkp_shown_bank, ikv_bank[gyro_main]));
        pkp_shown_pitch = slew(pkp_shown_pitch, finite_or_0(ikv_pitch[gyro_main]));
    }

    double pitch_bar = finite_or_0(fd_pitch_bar);
    // The director needs approach mode, a pitch bar below 74 and heading_knob_mode at 0. In the
    // other branch the bar is also zeroed, which brings direct_x and direct_y to 0.
    if (pitch_bar < director_pitch_bar_max && approach) {
        pkp_director_on = heading_knob_mode != 0 ? 0 : 1;
    } else {
        pkp_director_on = 0;
        pitch_bar = 0;
    }

    PkpOutputs& o = pkp_out;
    o.sprite_y = sprite_px_per_deg * std::clamp(pkp_shown_pitch - pkp_knob, -sprite_limit_deg, sprite_limit_deg);
    o.sprite_0 = pkp_shown_bank;
    o.kurs_x = std::clamp(loc_scale * loc, -index_limit, index_limit);
    const double rv_height = finite_or_0(rv1_height_ap);
    const bool rv_good = rv1_powered != 0 && rv1_valid != 0;
    // The offset grows as height falls: 0 at 60 m, 39 - 0.65 * 20 = 26 at 20 m and 39 at zero
    // height. It meets the rest value at 60 m without a jump.
    o.kurs_y = rv_good && rv_height < runway_below_m
                   ? std::clamp(runway_top - runway_px_per_m * rv_height, 0.0, runway_top)
                   : 0.0;
    o.direct_0 = std::clamp(director_bank_scale * finite_or_0(fd_bank_bar), -director_angle_limit, director_angle_limit);
    // Uses direct_0 from the line above and the pitch bar before its own limit. A bank bar of 10
    // gives 20 degrees; with a pitch bar of 40, direct_x is about -13.7 while direct_y stops at
    // 32.
    o.direct_x = std::clamp(-std::sin(o.direct_0 / deg_per_rad) * pitch_bar, -director_x_limit, director_x_limit);
    o.direct_y = std::clamp(pitch_bar, director_y_low, director_y_high);
    o.bl_rv = sens_altitude < rv_flag_power_above_m ? (rv_good ? 1 : 0) : (rv1_powered != 0 ? 1 : 0);
    o.ag_blenk = ready ? 1 : 0;
    // These two have the opposite sense to bl_rv and ag_blenk: nonzero puts the flag in view.
    o.bl_kurs = fd_bank_bar_blank;
    o.bl_glis = fd_pitch_bar_blank;
    o.glis_ind = std::clamp(glide_scale * glide, -index_limit, index_limit);
    o.speed_ind = at_mode != 0 ? std::clamp(speed_scale * (finite_or_0(at_speed_set) - finite_or_0(speed_index)), -index_limit,
                                            index_limit)
                               : 0.0;
    if (panel_services != nullptr) panel_services->token_var_read(turn_ball);
    o.skol_0 = std::clamp(finite_or_0(turn_ball.value) * ball_scale, -ball_limit_deg, ball_limit_deg);
    // A ball value of 40 gives 4.5 degrees and -92 * sin(4.5 / 53.7), about -7.7 pixels. The angle
    // limit of 9 is reached at a value of 80.
    o.skol_x = ball_arm_px * std::sin(o.skol_0 / ball_arc);
    o.ruchka = knob_scale * pkp_knob;
    o.director_on = pkp_director_on;

    // Recorded even without panel services, and before publishing, so the next update does not
    // take its own value for an outside write.
    ruchka_last = o.ruchka;
    if (panel_services == nullptr) return;
    for (int i = 0; i < pkp_output_count; ++i) {
        if (output_ids[i] != named_var_none) panel_services->named_var_set(output_ids[i], *output_slot(i));
    }
}

// ---------------------------------------------------------------------------------------------
// The gauge

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t pkp_case = 28900;
inline constexpr int32_t pkp_horizon = 28901;
inline constexpr int32_t pkp_bank_bar = 28902;
inline constexpr int32_t pkp_pitch_bar = 28903;
inline constexpr int32_t pkp_loc_index = 28904;
inline constexpr int32_t pkp_glide_index = 28905;
inline constexpr int32_t pkp_speed_index = 28906;
inline constexpr int32_t pkp_runway = 28907;
inline constexpr int32_t pkp_ball = 28908;
inline constexpr int32_t pkp_flag = 28909;
inline constexpr int32_t pkp_knob_face = 28910;
inline constexpr int32_t pkp_glass = 28911;
}  // namespace bitmap_id

constexpr double card_offset_deg = 90;
constexpr double flag_travel_px = -60;     // a flag drops into view
constexpr double bars_parked_px = -1000;   // the director bars out of view while off
constexpr double knob_deg_per_unit = 3;

double HOSTAPI zero(const GaugeElement*) { return 0.0; }
double HOSTAPI horizon_y(const GaugeElement*) { return pkp_out.sprite_y; }
double HOSTAPI horizon_angle(const GaugeElement*) { return pkp_out.sprite_0 + card_offset_deg; }
// Tests the flag and not just direct_x, because 0 is also a valid centred position.
double HOSTAPI bars_x(const GaugeElement*) { return pkp_director_on != 0 ? pkp_out.direct_x : bars_parked_px; }
double HOSTAPI bars_angle(const GaugeElement*) { return pkp_out.direct_0; }
double HOSTAPI pitch_bar_y(const GaugeElement*) { return pkp_director_on != 0 ? pkp_out.direct_y : bars_parked_px; }
double HOSTAPI loc_x(const GaugeElement*) { return pkp_out.kurs_x; }
double HOSTAPI runway_y(const GaugeElement*) { return pkp_out.kurs_y; }
double HOSTAPI glide_y(const GaugeElement*) { return pkp_out.glis_ind; }
double HOSTAPI speed_y(const GaugeElement*) { return pkp_out.speed_ind; }
double HOSTAPI ball_x(const GaugeElement*) { return pkp_out.skol_x; }
double HOSTAPI ball_angle(const GaugeElement*) { return pkp_out.skol_0; }
// Flags in view (offset) while their value says bad.
double HOSTAPI attitude_flag(const GaugeElement*) { return pkp_out.ag_blenk != 0 ? 0 : flag_travel_px; }
double HOSTAPI rv_flag(const GaugeElement*) { return pkp_out.bl_rv != 0 ? 0 : flag_travel_px; }
double HOSTAPI bank_bar_flag(const GaugeElement*) { return pkp_out.bl_kurs != 0 ? flag_travel_px : 0; }
double HOSTAPI pitch_bar_flag(const GaugeElement*) { return pkp_out.bl_glis != 0 ? flag_travel_px : 0; }
double HOSTAPI knob_angle(const GaugeElement*) { return pkp_knob * knob_deg_per_unit; }

constexpr int32_t centre = 150;
// The runway shares loc_x with the localizer index, so both move sideways together. One flag
// bitmap serves four flags.
constexpr GaugeElement pkp_elements[] = {
    sprite(bitmap_id::pkp_horizon, centre, centre, zero, horizon_y, horizon_angle),     // #2
    sprite(bitmap_id::pkp_bank_bar, centre, centre, bars_x, zero, bars_angle),          // #3
    slider(bitmap_id::pkp_pitch_bar, 70, centre, zero, pitch_bar_y),                    // #4
    slider(bitmap_id::pkp_loc_index, centre, 250, loc_x, zero),                         // #5
    slider(bitmap_id::pkp_runway, centre, 200, loc_x, runway_y),                        // #6
    slider(bitmap_id::pkp_glide_index, 260, centre, zero, glide_y),                     // #7
    slider(bitmap_id::pkp_speed_index, 30, centre, zero, speed_y),                      // #8
    sprite(bitmap_id::pkp_ball, centre, 280, ball_x, zero, ball_angle),                 // #9
    slider(bitmap_id::pkp_flag, 40, 100, zero, attitude_flag),                          // #10
    slider(bitmap_id::pkp_flag, 40, 200, zero, rv_flag),                                // #11
    slider(bitmap_id::pkp_flag, 240, 60, zero, bank_bar_flag),                          // #12
    slider(bitmap_id::pkp_flag, 240, 240, zero, pitch_bar_flag),                        // #13
    needle(bitmap_id::pkp_knob_face, 332, 297, knob_angle),                                  // #14
    static_image(bitmap_id::pkp_glass, 0, 0),                                           // #15
};
// A new element needs its address added here by hand, before the closing nullptr.
constexpr const GaugeElement* pkp_children[] = {
    &pkp_elements[0], &pkp_elements[1], &pkp_elements[2],  &pkp_elements[3],  &pkp_elements[4],
    &pkp_elements[5], &pkp_elements[6], &pkp_elements[7],  &pkp_elements[8],  &pkp_elements[9],
    &pkp_elements[10], &pkp_elements[11], &pkp_elements[12], &pkp_elements[13], nullptr};
constexpr GaugeElement tree_PKP_L = static_image(bitmap_id::pkp_case, 0, 0, pkp_children);

int32_t HOSTAPI knob_down_click(const PixelPoint*, uint32_t) {
    if (pkp_knob > -knob_limit) pkp_knob = std::max(pkp_knob - knob_step, -knob_limit);
    return 1;
}
int32_t HOSTAPI knob_up_click(const PixelPoint*, uint32_t) {
    if (pkp_knob < knob_limit) pkp_knob = std::min(pkp_knob + knob_step, knob_limit);
    return 1;
}

constexpr MouseArea mouse_PKP_L[] = {
    begin_group(),
    click(306, 277, 23, 50, MOUSE_CURSOR_DOWNARROW, left_repeat, knob_down_click),
    click(335, 272, 23, 50, MOUSE_CURSOR_UPARROW, left_repeat, knob_up_click),
    end_group(),
    end_list()};

}  // namespace

GaugeHeader gauge_header_PKP_L = make_gauge_header("PKP_L", &tree_PKP_L, 300, mouse_PKP_L, nullptr);

namespace {
// Lists the knob alone; the shown bank and pitch are set anew by pkp_start.
constexpr StateSlot state_slot_rows[] = {
    std_slot(168, pkp_knob, apply_load, "pkp_knob"),
};
}  // namespace
const StateSlotTable attitude_director_state_slots{"autopilot", state_slot_rows};
