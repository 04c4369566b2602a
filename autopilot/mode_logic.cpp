/*
 * Turns power, sensor validity and crew requests into the engaged sets and modes of the autopilot,
 * the APS and the autothrottle, and into their lamps. The supplies step works out which sets may
 * run; the requests step consumes the request flags and handles switching off, take-overs and
 * drops; the knob step matches the modes to the engaged axes and refreshes the lamps. That order
 * matters: take-overs judge by fresh availability, and the requests step can leave a lateral mode
 * without a bank set, which the knob step clears. The state lies in plain globals that Axis groups
 * by reference.
 */
#include "autopilot/mode_logic.h"

#include <algorithm>
#include <cmath>

#include "autopilot/autopilot_laws.h"
#include "autopilot/autopilot_laws.h"
#include "autopilot/autothrottle.h"
#include "nav_computer/nv_computer.h"
#include "radio_nav/kurs_mp.h"
#include "radio_nav/nav_link.h"
#include "radio_nav/radio_power.h"
#include "autopilot/control_panels.h"
#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "instruments/aoa_indicator.h"
#include "radio_nav/adf_receivers.h"
#include "radio_nav/kurs_mp.h"
#include "references/gyro_units.h"
#include "systems/air_data.h"

int32_t sau27_main = 0, sau27_backup = 0;
int32_t sau36_main = 0, sau36_backup = 0;
int32_t sau115_main = 0, sau115_backup = 0;
int32_t ap_power_any = 0;
int32_t sau_main = 0, sau_backup = 0;
int32_t aps_supply_main = 0, aps_supply_backup = 0;
int32_t at_supply_main = 0, at_supply_backup = 0;

int32_t bank_main_avail = 0, bank_backup_avail = 0;
int32_t pitch_main_avail = 0, pitch_backup_avail = 0;
int32_t yaw_main_avail = 0, yaw_backup_avail = 0;

int32_t bank_main = 0, bank_backup = 0;
int32_t pitch_main = 0, pitch_backup = 0;
int32_t yaw_main = 0, yaw_backup = 0;
int32_t aps_main = 0, aps_backup = 0;
int32_t at_main = 0, at_backup = 0;

int32_t bank_main_failed = 0, bank_backup_failed = 0;
int32_t pitch_main_failed = 0, pitch_backup_failed = 0;
int32_t yaw_main_failed = 0, yaw_backup_failed = 0;
int32_t aps_main_failed = 0, aps_backup_failed = 0;
int32_t at_main_failed = 0, at_backup_failed = 0;

// Requests are one-shot flags. The requests step clears each one whether or not the conditions
// allow the action, so a refused request does not fire later.
int32_t req_ap_on = 0, req_ap_off = 0;
int32_t req_bank_on_main = 0, req_bank_on_backup = 0, req_bank_off = 0;
int32_t req_pitch_on_main = 0, req_pitch_on_backup = 0, req_pitch_off = 0;
int32_t req_yaw_on_main = 0, req_yaw_on_backup = 0, req_yaw_off = 0;
int32_t req_aps_on_main = 0, req_aps_on_backup = 0, req_aps_off = 0;
int32_t req_at_on_main = 0, req_at_on_backup = 0, req_at_off = 0;
int32_t req_alt_hold = 0, req_speed_hold = 0, req_mach_hold = 0;
int32_t req_horiz = 0, req_vertic = 0, req_heading_knob_mode = 0;
int32_t go_around_request = 0;

double bank_knob = 0;
int32_t bank_knob_active = 0;
double pitch_set = 0;
double selected_heading = 0;
double at_speed_set = 0;
int8_t nav_key = nav_key_apr;
int32_t heading_knob_mode = 0;
int32_t loc_lost_flag = 0;
int32_t glide_lost_flag = 0;
// The steps here only raise this event; within this logic sau_modes_start alone puts it back to 0.
int32_t ap_disconnect_event = 0;
int32_t ap_sound_reset = 0;
int32_t sau_failure_event = 0;

SauLamps sau_lamps{};

namespace {

// Modes of the laws this logic sets.
constexpr int32_t lat_off = 0, lat_stab = 1, lat_heading = 2, lat_nvpb = 3, lat_approach = 4;
// The order counts: sau_pitch_step treats every value above vert_pitch as a mode to be left when
// the pitch wheel turns.
constexpr int32_t vert_off = 0, vert_pitch = 1, vert_alt = 2, vert_speed = 3, vert_mach = 4, vert_glide = 5,
                  vert_go_around = 6;
constexpr int32_t at_off = 0, at_speed = 1, at_go_around = 3;

constexpr double aps_speed_limit_kmh = 450;
constexpr double aps_gear_down_min = 100;  // of 16384, second gear leg
constexpr int32_t receiver_blank_frames = 18;

// Gyro units of the two sets.
constexpr int gyro_main = 0, gyro_backup = 2;

// The situation indicators' display selectors (radio_nav): what each shows.
constexpr uint8_t hsi_none = 0, hsi_ils = 2, hsi_nv = 3;

// Previous-frame values of the logic.
int8_t nav_key_prev = nav_key_apr;
int32_t master_switch_prev = 0;
int32_t turn_handle_prev = 0;

// One servo or trim axis with its two sets.
struct Axis {
    // The references bind to the globals above, so writing through an Axis changes what the laws
    // and panels read. At most one of main and backup should be 1; code that sets one directly
    // must clear the other.
    int32_t& main;
    int32_t& backup;
    int32_t& main_failed;
    int32_t& backup_failed;
    const int32_t& main_avail;
    const int32_t& backup_avail;

    bool engaged() const { return main != 0 || backup != 0; }
    bool can_engage_main() const { return main_avail != 0 && main_failed == 0; }
    bool can_engage_backup() const { return backup_avail != 0 && backup_failed == 0; }
    void release() { main = backup = 0; }
    // A request for the main (backup) set: engages it and releases the other one.
    void request_main() {
        // A refused request changes nothing: if the main set cannot start, a running backup set
        // stays engaged.
        if (main == 0 && can_engage_main()) {
            main = 1;
            backup = 0;
        }
    }
    void request_backup() {
        if (backup == 0 && can_engage_backup()) {
            backup = 1;
            main = 0;
        }
    }
    // A set that lost its availability while running: latched failed, the other takes over
    // unless it has failed too (then the failure tone, when `tone`).
    void take_over(bool tone) {
        // The backup is switched on without looking at its availability, because the second block
        // checks it in the same call. With both sets unavailable and main running: main 1 to 0 and
        // latched, backup 0 to 1, then backup back to 0 and latched, and the tone is raised.
        if (main != 0 && main_avail == 0) {
            main = 0;
            main_failed = 1;
            if (backup_failed != 0) {
                if (tone) sau_failure_event = 1;
            } else {
                backup = 1;
            }
        }
        if (backup != 0 && backup_avail == 0) {
            backup = 0;
            backup_failed = 1;
            if (main_failed != 0) {
                if (tone) sau_failure_event = 1;
            } else {
                // If main is unavailable too, the next call finds it in the first block, latches
                // it and raises the tone then.
                main = 1;
            }
        }
    }
    bool both_failed() const { return main_failed != 0 && backup_failed != 0; }
};

Axis bank_axis{bank_main, bank_backup, bank_main_failed, bank_backup_failed, bank_main_avail, bank_backup_avail};
Axis pitch_axis{pitch_main, pitch_backup, pitch_main_failed, pitch_backup_failed, pitch_main_avail, pitch_backup_avail};
Axis yaw_axis{yaw_main, yaw_backup, yaw_main_failed, yaw_backup_failed, yaw_main_avail, yaw_backup_avail};
// The APS and the autothrottle have no separate availability flags; their supplies serve instead.
// These do not include the master switch, unlike the availability of the three servo axes.
Axis aps_axis{aps_main, aps_backup, aps_main_failed, aps_backup_failed, aps_supply_main, aps_supply_backup};
Axis at_axis{at_main, at_backup, at_main_failed, at_backup_failed, at_supply_main, at_supply_backup};

int32_t flag(bool b) { return b ? 1 : 0; }
bool on(int32_t v) { return v != 0; }
// Consumes a request flag: true when it was set.
bool take(int32_t& request) {
    const bool was = request != 0;
    request = 0;
    return was;
}

// ---------------------------------------------------------------------------------------------
// Switching off

bool any_mode_on() {
    return ap_lat_mode != 0 || ap_vert_mode != 0 || ap_yaw_mode != 0 || at_mode != 0 || bank_axis.engaged() ||
           pitch_axis.engaged() || yaw_axis.engaged() || aps_axis.engaged() || at_axis.engaged();
}

void switch_off() {
    // The edge is found against last frame's switch, so sau_requests_step may update
    // master_switch_prev only after this function has run.
    const bool just_off = master_switch == 0 && master_switch_prev != 0;
    const bool ap_off = take(req_ap_off);
    // With the switch on, only an explicit off request goes further. With it off, everything below
    // repeats each frame, which holds the modes at zero and keeps ap_sound_reset raised.
    if (master_switch != 0 && !ap_off) return;
    // Tested before the modes are cleared; afterwards any_mode_on would be false and the
    // disconnect would go unreported.
    if ((just_off || ap_off) && any_mode_on()) ap_disconnect_event = 1;
    ap_sound_reset = 1;
    ap_lat_mode = ap_vert_mode = ap_yaw_mode = 0;
    at_mode = at_off;
    for (Axis* a : {&bank_axis, &pitch_axis, &yaw_axis, &aps_axis, &at_axis}) {
        a->release();
        // Besides the start routine, this is the only place that clears the failure latches, so a
        // failed set can be engaged again only after the autopilot has been switched off.
        a->main_failed = a->backup_failed = 0;
    }
    glide_captured = 0;
    loc_lost_flag = glide_lost_flag = 0;
    heading_knob_mode = 0;
}

// ---------------------------------------------------------------------------------------------
// Requests

bool any_pitch() { return pitch_axis.engaged(); }

void engage_at_main() {
    // The master switch is tested here because the autothrottle supplies do not depend on it.
    if (at_supply_main != 0 && at_main == 0 && at_main_failed == 0 && master_switch != 0) {
        // Speed hold is chosen only when neither set was running. Changing from one set to the
        // other keeps the present mode, for instance go-around.
        if (!at_axis.engaged()) at_mode = at_speed;
        at_main = 1;
        at_backup = 0;
    }
}
void engage_at_backup() {
    if (at_supply_backup != 0 && at_backup == 0 && at_backup_failed == 0 && master_switch != 0) {
        if (!at_axis.engaged()) at_mode = at_speed;
        at_backup = 1;
        at_main = 0;
    }
}

bool aps_conditions() {
    return any_pitch() && nav_key == nav_key_apr && at_ias_smooth < aps_speed_limit_kmh &&
           sens_gear_2 > aps_gear_down_min;
}

void axis_requests(Axis& a, int32_t& on_main, int32_t& on_backup, int32_t& off, bool may_engage) {
    // take comes first in the condition so that the flag is consumed even when engaging is barred.
    // The order also settles requests of the same frame: backup overrides main if it can engage,
    // and off overrides both.
    if (take(on_main) && may_engage) a.request_main();
    if (take(on_backup) && may_engage) a.request_backup();
    if (take(off)) a.release();
}

void crew_requests() {
    if (take(req_ap_on)) {
        for (Axis* a : {&bank_axis, &pitch_axis, &yaw_axis}) {
            // Axes already running keep their set. Bank is left out while the bank knob or turn
            // handle is active, as it is for the single bank requests below.
            if (a->engaged() || (a == &bank_axis && bank_knob_active != 0)) continue;
            if (a->can_engage_main()) {
                a->main = 1;
            } else if (a->can_engage_backup()) {
                a->backup = 1;
            }
        }
    }
    axis_requests(yaw_axis, req_yaw_on_main, req_yaw_on_backup, req_yaw_off, true);
    axis_requests(bank_axis, req_bank_on_main, req_bank_on_backup, req_bank_off, bank_knob_active == 0);
    axis_requests(pitch_axis, req_pitch_on_main, req_pitch_on_backup, req_pitch_off, true);

    // Of several vertical requests in one frame the last accepted one wins: Mach, then speed, then
    // altitude, and the glide path further down over all three. Mach hold needs the main pitch set
    // with the first air data source.
    if (take(req_mach_hold) && air_data_1_ok != 0 && pitch_main != 0) ap_vert_mode = vert_mach;
    // Each pitch set is paired with its own air data source, main with the first and backup with
    // the second; a valid source of the other set does not count.
    const bool air_data_pitch = (air_data_1_ok != 0 && pitch_main != 0) || (air_data_2_ok != 0 && pitch_backup != 0);
    if (take(req_speed_hold) && air_data_pitch) ap_vert_mode = vert_speed;
    if (take(req_alt_hold) && air_data_pitch) ap_vert_mode = vert_alt;

    if (take(req_horiz)) {
        // The selector decides which lateral mode the one button gives. If the matching signal is
        // not valid, the mode in force stays as it was.
        if (nav_key == nav_key_head) {
            ap_lat_mode = lat_heading;
        } else if (nav_key == nav_key_nvpb && nav_steer_valid != 0) {
            ap_lat_mode = lat_nvpb;
        } else if (nav_key == nav_key_apr && loc_valid != 0) {
            ap_lat_mode = lat_approach;
            hsi_source[1] = hsi_source[2] = hsi_ils;
        }
    }
    if (take(req_heading_knob_mode) && nav_key == nav_key_apr) {
        ap_lat_mode = lat_heading;
        heading_knob_mode = 1;
    }

    // The direct APS requests must meet aps_conditions: a pitch set engaged, the selector on
    // approach, below 450 km/h and the second gear leg above 100 of 16384, which is about 0.6
    // percent of travel.
    if (take(req_aps_on_main) && aps_supply_main != 0 && aps_main == 0 && aps_main_failed == 0 && aps_conditions()) {
        aps_main = 1;
        aps_backup = 0;
    }
    if (take(req_aps_on_backup) && aps_supply_backup != 0 && aps_backup == 0 && aps_backup_failed == 0 &&
        aps_conditions()) {
        aps_backup = 1;
        aps_main = 0;
    }
    if (take(req_aps_off)) aps_axis.release();

    if (take(req_vertic) && nav_key == nav_key_apr && glide_valid != 0) ap_vert_mode = vert_glide;

    if (take(req_at_on_main)) engage_at_main();
    if (take(req_at_on_backup)) engage_at_backup();
    if (take(req_at_off)) {
        at_mode = at_off;
        at_axis.release();
    }

    // The APS may not run without pitch control, so it is released in the same frame in which the
    // pitch axis was switched off.
    if (!any_pitch()) aps_axis.release();
}

// The go-around action: only in a captured approach.
void go_around() {
    if (!take(go_around_request)) return;
    // The request has already been consumed, so one made before glide capture is lost, not kept
    // for later.
    if (ap_lat_mode != lat_approach || ap_vert_mode != vert_glide || glide_captured == 0) return;
    ap_vert_mode = vert_go_around;
    if (at_mode == at_off) {
        engage_at_main();
        // The backup is tried only if main did not start. Engaging sets speed hold first, which
        // the next line replaces with go-around; if neither set starts, the autothrottle stays off
        // and the pitch part still goes ahead.
        if (at_main == 0) engage_at_backup();
        if (at_axis.engaged()) at_mode = at_go_around;
    } else {
        at_mode = at_go_around;
    }
    // The APS is engaged here without the speed, gear and selector conditions. drops() runs later
    // in the same step and releases it if the speed is above 450 km/h, the gear leg is below 100
    // or the selector has left approach.
    if (aps_axis.engaged() || !any_pitch()) return;
    if (aps_supply_main != 0 && aps_main_failed == 0) {
        aps_main = 1;
    } else if (aps_supply_backup != 0 && aps_backup_failed == 0) {
        aps_backup = 1;
    }
}

void selector_change() {
    // This runs after the crew requests, so turning the selector replaces a lateral mode requested
    // in the same frame with stabilisation. The mode is set even with no bank set engaged; the
    // knob step then clears it.
    if (nav_key == nav_key_prev) return;
    nav_key_prev = nav_key;
    ap_lat_mode = lat_stab;
    heading_knob_mode = 0;
    const uint8_t shown = nav_key == nav_key_apr ? hsi_ils : nav_key == nav_key_head ? hsi_none : hsi_nv;
    hsi_source[1] = hsi_source[2] = shown;
}

void take_overs() {
    // An axis whose mode is still 0 is passed over; the knob step gives an engaged axis its mode.
    if (ap_lat_mode != 0) bank_axis.take_over(true);
    if (ap_vert_mode != 0) pitch_axis.take_over(true);
    if (ap_yaw_mode == 1) yaw_axis.take_over(true);
    if (ap_vert_mode != 0) aps_axis.take_over(true);
    if (at_mode != at_off) {
        at_axis.take_over(false);
        // With no tone for the autothrottle, losing both sets shows through the mode going off and
        // the failure latches.
        if (!at_axis.engaged()) at_mode = at_off;
    }
}

void drops() {
    // The limits are strict on both sides: at exactly 450 km/h a running APS stays on, although it
    // could not be engaged there.
    if (ap_vert_mode != 0 && aps_axis.engaged() &&
        (nav_key != nav_key_apr || at_ias_smooth > aps_speed_limit_kmh || sens_gear_2 < aps_gear_down_min)) {
        aps_axis.release();
    }
    if (ap_vert_mode == vert_alt || ap_vert_mode == vert_speed) {
        if (pitch_main != 0 && air_data_1_ok == 0) {
            // Losing an air data source moves pitch to the other set if that set and its source
            // are good, and the hold goes on. Example: main running, first source lost, second
            // valid, backup available gives pitch_main 0, pitch_backup 1. No failure is latched,
            // since the set itself did not fail. Otherwise the mode falls back to pitch hold.
            if (air_data_2_ok != 0 && pitch_axis.can_engage_backup()) {
                pitch_main = 0;
                pitch_backup = 1;
            } else {
                ap_vert_mode = vert_pitch;
            }
        } else if (pitch_backup != 0 && air_data_2_ok == 0) {
            if (air_data_1_ok != 0 && pitch_axis.can_engage_main()) {
                pitch_backup = 0;
                pitch_main = 1;
            } else {
                ap_vert_mode = vert_pitch;
            }
        }
    }
    // Mach hold lives on the main pitch set only, so a take-over by the backup earlier in this
    // step ends it at once.
    if (ap_vert_mode == vert_mach && ((pitch_main != 0 && air_data_1_ok == 0) || pitch_backup != 0)) {
        ap_vert_mode = vert_pitch;
    }
    if (ap_lat_mode == lat_nvpb && nav_steer_valid == 0) ap_lat_mode = lat_stab;
    if (ap_lat_mode != lat_heading) heading_knob_mode = 0;
    // A missing glide signal matters only after capture; before it the mode keeps waiting. With
    // autoland non-zero, neither this nor the localiser loss below changes the mode.
    if (ap_vert_mode == vert_glide && glide_captured != 0 && glide_valid == 0 && autoland == 0) {
        glide_lost_flag = 1;
        ap_vert_mode = vert_pitch;
        kmp_blank_frames = receiver_blank_frames;
    }
    // Unlike the glide path, the approach mode is dropped as soon as the localiser is invalid,
    // with no capture needed.
    if (ap_lat_mode == lat_approach && loc_valid == 0 && autoland == 0) {
        loc_lost_flag = 1;
        ap_lat_mode = lat_stab;
    }
}

void lamps() {
    SauLamps& l = sau_lamps;
    l.ap = flag(bank_axis.engaged() || pitch_axis.engaged() || yaw_axis.engaged());
    // Heading mode lights one of two lamps: goriz when it came from the selector, heading_knob
    // when it came from the knob mode.
    l.goriz = flag((ap_lat_mode == lat_heading || ap_lat_mode == lat_nvpb || ap_lat_mode == lat_approach) &&
                   heading_knob_mode == 0);
    l.heading_knob = flag(heading_knob_mode != 0);
    l.vertic = flag(ap_vert_mode == vert_glide);
    // The altitude lamp also burns while the glide mode waits for capture, together with vertic;
    // at capture it goes out.
    l.h = flag(ap_vert_mode == vert_alt || (ap_vert_mode == vert_glide && glide_captured == 0));
    l.m = flag(ap_vert_mode == vert_mach);
    // One lamp serves two functions, speed hold by pitch and speed hold by the autothrottle, so it
    // goes out only when both have ended.
    l.v = flag(ap_vert_mode == vert_speed || at_mode == at_speed);
    l.at = flag(at_axis.engaged());
    l.aps = flag(aps_axis.engaged());
    const Axis* rows[] = {&yaw_axis, &bank_axis, &pitch_axis, &aps_axis, &at_axis};
    for (int r = 0; r < 5; ++r) {
        l.row[r][0] = rows[r]->main;
        l.row[r][1] = rows[r]->backup;
        // The third column is the failure lamp: both sets latched failed, and 27 V present on at
        // least one of them.
        l.row[r][2] = flag(rows[r]->both_failed() && ap_power_any != 0);
    }
}

}  // namespace

void sau_modes_start() {
    // The autopilot start closes the breakers of its group and the switches it relies on.
    for (int32_t* sw : {&AZS27_SAU_OSN, &AZS27_SAU_DUBL, &AZS36_SAU_OSN, &AZS36_SAU_DUBL, &AZS115_SAU_OSN,
                        &AZS115_SAU_DUBL, &AZS27_APS_O, &AZS27_APS_D, &AZS36_APS_O, &AZS36_APS_D, &AZS27_AT_O,
                        &AZS27_AT_D, &AZS36_AT_O, &AZS36_AT_D, &AZS115_AT_O, &AZS115_AT_D, &AZS_AT_Muft_1,
                        &AZS_AT_Muft_2, &AZS_AT_Muft_3, &AZS_AT_Muft_4, &AZS27_Ruchn_RMT, &AZS27_AvarOtklRM,
                        &AZS27_SignalNavSyst, &AZS115_RuchnTrimRV, &AZS36_UkazatZakr}) {
        *sw = 1;
    }
    for (Axis* a : {&bank_axis, &pitch_axis, &yaw_axis, &aps_axis, &at_axis}) {
        a->release();
        a->main_failed = a->backup_failed = 0;
    }
    bank_knob = pitch_set = selected_heading = at_speed_set = 0;
    bank_knob_active = heading_knob_mode = loc_lost_flag = glide_lost_flag = 0;
    ap_disconnect_event = ap_sound_reset = sau_failure_event = 0;
    // The previous values take the present positions so that the first frame sees no false change
    // of selector, switch or handle.
    nav_key_prev = nav_key;
    master_switch_prev = master_switch;
    turn_handle_prev = turn_handle_held;
    sau_lamps = SauLamps{};
}

void sau_supplies_step() {
    sau27_main = flag(on(AZS27_SAU_OSN) && on(bus27_main));
    sau27_backup = flag(on(AZS27_SAU_DUBL) && on(bus27_backup));
    sau36_main = flag(on(AZS36_SAU_OSN) && on(bus36_main));
    sau36_backup = flag(on(AZS36_SAU_DUBL) && on(bus36_backup));
    sau115_main = flag(on(AZS115_SAU_OSN) && on(bus115));
    sau115_backup = flag(on(AZS115_SAU_DUBL) && on(bus115));
    ap_power_any = flag(on(sau27_main) || on(sau27_backup));
    // The product of 0/1 flags acts as a logical and: 1 x 1 x 0 = 0, so a set missing one of its
    // three supplies is off. Both sets hang on the same bus115, whose loss therefore stops them
    // together.
    sau_main = sau27_main * sau36_main * sau115_main;
    sau_backup = sau27_backup * sau36_backup * sau115_backup;
    aps_supply_main = flag(on(AZS36_APS_O) && on(bus36_main) && on(AZS27_APS_O) && on(bus27_main));
    aps_supply_backup = flag(on(AZS36_APS_D) && on(bus36_backup) && on(AZS27_APS_D) && on(bus27_backup));
    at_supply_main = flag(on(bus27_main) && on(AZS27_AT_O) && on(bus36_main) && on(AZS36_AT_O) && on(bus115) &&
                          on(AZS115_AT_O));
    at_supply_backup = flag(on(bus27_backup) && on(AZS27_AT_D) && on(bus36_backup) && on(AZS36_AT_D) &&
                            on(bus115) && on(AZS115_AT_D));

    // Either warning takes pitch away from both sets at once. If pitch was running, take_over then
    // latches both as failed, and pitch stays unavailable to the crew after the warning ends until
    // the autopilot is switched off.
    const bool pitch_blocked = mach_over_09 != 0 || aoa_warning_long != 0;
    const int32_t on_main = sau_main * flag(on(master_switch));
    const int32_t on_backup = sau_backup * flag(on(master_switch));
    const int32_t ready_main = flag(on(ikv_attitude_ready[gyro_main]));
    const int32_t ready_backup = flag(on(ikv_attitude_ready[gyro_backup]));
    bank_main_avail = bank_excess_latch != 0 ? 0 : on_main * ready_main;
    bank_backup_avail = bank_excess_latch != 0 ? 0 : on_backup * ready_backup;
    pitch_main_avail = pitch_blocked ? 0 : on_main * ready_main;
    pitch_backup_avail = pitch_blocked ? 0 : on_backup * ready_backup;
    // Yaw needs no attitude, so neither the gyros' readiness nor the bank and pitch blocks affect
    // it.
    yaw_main_avail = on_main;
    yaw_backup_avail = on_backup;
}

void sau_requests_step() {
    // Switching off has to come before take_overs. The master switch going off has already zeroed
    // the axes' availability, and sets still engaged at that point would be latched as failed.
    switch_off();
    master_switch_prev = master_switch;
    crew_requests();
    go_around();
    selector_change();
    take_overs();
    drops();
}

void sau_knob_step() {
    // Letting go of the turn handle centres the bank command, so the frame that sees the release
    // also ends the knob's activity.
    if (turn_handle_prev != 0 && turn_handle_held == 0) bank_knob = 0;
    turn_handle_prev = turn_handle_held;
    const int32_t active = flag(turn_handle_held != 0 || bank_knob != 0);
    // Only the start of knob activity changes the mode. The crew then steers from stabilisation,
    // and any heading, NV or approach mode is given up.
    if (active != 0 && bank_knob_active == 0) ap_lat_mode = lat_stab;
    if (active == 0 && bank_knob_active != 0) bank_knob = 0;
    bank_knob_active = active;

    // From here modes and axes are made to agree: an axis without a running set has mode 0, and an
    // engaged axis with mode 0 gets its basic mode. This is how a newly engaged channel receives
    // stabilisation or pitch hold.
    if (!bank_axis.engaged()) {
        ap_lat_mode = lat_off;
    } else if (ap_lat_mode == lat_off) {
        ap_lat_mode = lat_stab;
    }
    if (!pitch_axis.engaged()) {
        ap_vert_mode = vert_off;
    } else if (ap_vert_mode == vert_off) {
        ap_vert_mode = vert_pitch;
    }
    if (!yaw_axis.engaged()) {
        ap_yaw_mode = 0;
    } else if (ap_yaw_mode == 0) {
        ap_yaw_mode = 1;
    }
    if (ap_lat_mode != lat_heading) heading_knob_mode = 0;  // also when the defaults took it off
    lamps();
}

void sau_take_restored_switches() {
    // Without this, a restored selector position would look like a turn of the selector and drop
    // the lateral mode to stabilisation, and a restored off switch like a fresh switch-off.
    nav_key_prev = nav_key;
    master_switch_prev = master_switch;
}

void sau_after_restore() {
    // The APS sets are among the restored slots but are not resumed; the crew has to engage the
    // APS again.
    aps_axis.release();
    sau_take_restored_switches();
    lamps();
}

namespace {
constexpr double heading_full_turn_deg = 360.0;
constexpr double heading_top_deg = 359.999;
constexpr double pitch_set_min_deg = -20, pitch_set_max_deg = 10;

double wrap_knob(double h) {
    if (!std::isfinite(h)) return 0;
    // One turn is corrected at most: 359.5 + 1 = 360.5 becomes 0.5, and -1 becomes 359. A value
    // just under 360, such as 359.9995, becomes -0.0005 and is clamped to 0. A larger overshoot
    // ends at a limit: 725 gives 365, then 360.
    if (h < 0) h += heading_full_turn_deg;
    if (h > heading_top_deg) h -= heading_full_turn_deg;
    return std::clamp(h, 0.0, heading_full_turn_deg);
}
}  // namespace

void sau_heading_step(double step_deg) {
    heading_knob = wrap_knob(heading_knob + step_deg);
    // The knob itself turns even without power, but the selected heading follows only when powered
    // and with the selector off NV-PB. The two can therefore drift apart, each wrapping on its
    // own.
    if (ap_power_any != 0 && master_switch != 0 && (sau36_main != 0 || sau36_backup != 0) && nav_key != nav_key_nvpb) {
        selected_heading = wrap_knob(selected_heading + step_deg);
    }
}

void sau_pitch_step(double step_deg) {
    pitch_set = std::clamp(pitch_set + step_deg, pitch_set_min_deg, pitch_set_max_deg);
    // Any turn of the pitch wheel takes over from altitude, speed, Mach, glide and go-around, even
    // when the set pitch is already at its limit and does not move.
    if (ap_vert_mode > vert_pitch) ap_vert_mode = vert_pitch;
}

void sau_at_speed_step(double step_kmh, bool whole, double low_kmh, double high_kmh) {
    if (at_mode != at_speed) return;
    double v = at_speed_set + step_kmh;
    // The fraction is cut after the step: 300.7 + 1 = 301.7 becomes 301.
    if (whole) v = std::trunc(v);
    // Each direction stops at its own limit: a speed the rocker set above the panel's top is
    // stepped down from where it stands, not pulled to that top.
    at_speed_set = step_kmh > 0 ? std::min(v, high_kmh) : std::max(v, low_kmh);
}

namespace {
// std_slot and sti_slot rows are numbered separately: 416 is pitch_set in the first kind and
// bank_knob_active in the second. The failure latches have no row, so loading this table does not
// change them.
constexpr StateSlot state_slot_rows[] = {
    std_slot(400, bank_knob, apply_load, "bank_knob"),
    std_slot(416, pitch_set, apply_load, "pitch_set"),
    std_slot(424, at_speed_set, apply_load, "at_speed_set"),
    sti_slot(392, nav_key, apply_load, "nav_key"),
    sti_slot(416, bank_knob_active, apply_load_staged, "bank_knob_active"),
    sti_slot(420, req_ap_off, apply_load_staged, "req_ap_off"),
    sti_slot(424, bank_main, apply_load_staged, "bank_main"),
    sti_slot(428, yaw_main, apply_load_staged, "yaw_main"),
    sti_slot(432, pitch_main, apply_load_staged, "pitch_main"),
    sti_slot(436, bank_backup, apply_load_staged, "bank_backup"),
    sti_slot(440, yaw_backup, apply_load_staged, "yaw_backup"),
    sti_slot(444, pitch_backup, apply_load_staged, "pitch_backup"),
    sti_slot(448, aps_main, apply_load_staged, "aps_main"),
    sti_slot(452, aps_backup, apply_load_staged, "aps_backup"),
    sti_slot(456, bank_main_avail, apply_load_staged, "bank_main_avail"),
    sti_slot(460, bank_backup_avail, apply_load_staged, "bank_backup_avail"),
    sti_slot(464, pitch_main_avail, apply_load_staged, "pitch_main_avail"),
    sti_slot(468, pitch_backup_avail, apply_load_staged, "pitch_backup_avail"),
    sti_slot(472, yaw_main_avail, apply_load_staged, "yaw_main_avail"),
    sti_slot(476, yaw_backup_avail, apply_load_staged, "yaw_backup_avail"),
    sti_slot(480, aps_supply_main, apply_load, "aps_supply_main"),
    sti_slot(484, aps_supply_backup, apply_load, "aps_supply_backup"),
    sti_slot(568, at_main, apply_load_staged, "at_main"),
    sti_slot(572, at_backup, apply_load_staged, "at_backup"),
    sti_slot(576, at_supply_main, apply_load_staged, "at_supply_main"),
    sti_slot(580, at_supply_backup, apply_load_staged, "at_supply_backup"),
    sti_slot(660, heading_knob_mode, apply_load_staged, "heading_knob_mode"),
};
}  // namespace
const StateSlotTable mode_logic_state_slots{"autopilot", state_slot_rows};
