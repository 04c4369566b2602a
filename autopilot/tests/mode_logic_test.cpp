// The autopilot's mode logic: requests and their conditions, the state machine, take-over and
// the failure latches, go-around, switching off, the bank knob and the crew's references.
#include <gtest/gtest.h>

#include "autopilot/autopilot_laws.h"
#include "autopilot/autopilot_laws.h"
#include "autopilot/autothrottle.h"
#include "nav_computer/nv_computer.h"
#include "radio_nav/kurs_mp.h"
#include "radio_nav/nav_link.h"
#include "radio_nav/radio_power.h"
#include "autopilot/control_panels.h"
#include "autopilot/mode_logic.h"
#include "bridge/sensor_layer.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "instruments/aoa_indicator.h"
#include "radio_nav/adf_receivers.h"
#include "radio_nav/kurs_mp.h"
#include "references/gyro_units.h"
#include "systems/air_data.h"

namespace {

// Every test drives the logic through shared globals: it sets inputs or req_ flags, runs one tick,
// and reads back the engaged sets, mode numbers, lamps and events. SetUp restores a powered
// aircraft with working air data, no modes, the selector at HEAD and the bank and yaw channels
// free to engage. A test that needs two changes seen one after the other has to put a tick between
// them.
class ModeLogic : public ::testing::Test {
protected:
    void SetUp() override {
        bus27_main = bus27_backup = bus36_main = bus36_backup = bus115 = 1;
        ikv_attitude_ready[0] = ikv_attitude_ready[2] = 1;
        air_data_1_ok = air_data_2_ok = 1;
        mach_over_09 = 0;
        aoa_warning_long = 0;
        ap_lat_mode = ap_vert_mode = ap_yaw_mode = at_mode = 0;
        glide_captured = autoland = loc_valid = glide_valid = nav_steer_valid = 0;
        bank_excess_latch = 0;
        at_ias_smooth = 300;
        sens_gear_2 = 16384;
        turn_handle_held = 0;
        nav_key = nav_key_head;
        master_switch = 1;
        // The inputs above are in place before the start, and the tick then works out what is
        // available from them, so a request in a test's first tick already finds its channels
        // ready.
        sau_modes_start();
        tick();
        // Events from the start or the first tick are cleared, so an event found later belongs to
        // the test's own steps.
        sau_failure_event = ap_disconnect_event = ap_sound_reset = 0;
    }
    // The supplies come first, so requests are judged on the availability of the same tick. A lost
    // set and its take-over therefore show after a single tick.
    static void tick() {
        sau_supplies_step();
        sau_requests_step();
        sau_knob_step();
    }
    // Leaves all three channels on their main sets, which needs the bank knob centred. The ASSERT
    // returns from this helper only; the calling test carries on after a failure.
    static void engage_all() {
        req_ap_on = 1;
        tick();
        ASSERT_EQ(bank_main + pitch_main + yaw_main, 3);
    }
};

TEST_F(ModeLogic, ApOnWithTheBankKnobOffCentreLeavesBankOff) {
    bank_knob = 5;
    tick();
    req_ap_on = 1;
    tick();
    EXPECT_EQ(pitch_main, 1);
    EXPECT_EQ(yaw_main, 1);
    EXPECT_EQ(bank_main + bank_backup, 0);
    EXPECT_EQ(ap_vert_mode, 1);
    EXPECT_EQ(ap_yaw_mode, 1);
    EXPECT_EQ(ap_lat_mode, 0);
    EXPECT_EQ(req_ap_on, 0);
    // Centring the knob does not bring the bank channel in by itself; it takes a fresh request,
    // which then adds bank to the channels already on.
    bank_knob = 0;
    tick();
    EXPECT_EQ(bank_main, 0);
    req_ap_on = 1;
    tick();
    EXPECT_EQ(bank_main, 1);
    EXPECT_EQ(ap_lat_mode, 1);
}

// A set that loses its supply while engaged is latched as failed. The first loss passes to the
// backup without a failure event; the second leaves no set, so the event is raised and the lateral
// and vertical modes fall to 0.
TEST_F(ModeLogic, FailedSetsStayLockedOutUntilTheSauIsSwitchedOff) {
    engage_all();
    AZS36_SAU_OSN = 0;  // the main set loses its 36 V
    tick();
    EXPECT_EQ(bank_main, 0);
    EXPECT_EQ(bank_backup, 1);
    EXPECT_EQ(bank_main_failed, 1);
    EXPECT_EQ(pitch_backup, 1);
    EXPECT_EQ(yaw_backup, 1);
    EXPECT_EQ(sau_failure_event, 0);
    AZS36_SAU_DUBL = 0;
    tick();
    EXPECT_EQ(bank_backup, 0);
    EXPECT_EQ(bank_backup_failed, 1);
    EXPECT_EQ(sau_failure_event, 1);
    EXPECT_EQ(ap_lat_mode, 0);
    EXPECT_EQ(ap_vert_mode, 0);
    EXPECT_EQ(sau_lamps.row[sau_row_bank][2], 1);
    // Both supplies are back, so only the latches can be refusing these requests.
    AZS36_SAU_OSN = AZS36_SAU_DUBL = 1;
    req_bank_on_main = req_bank_on_backup = req_ap_on = 1;
    tick();
    EXPECT_EQ(bank_main + bank_backup, 0);
    EXPECT_EQ(req_bank_on_main + req_bank_on_backup, 0);  // dropped, not kept
    // Switching the master switch off clears the latches, after which the main set engages again.
    master_switch = 0;
    tick();
    EXPECT_EQ(bank_main_failed + bank_backup_failed, 0);
    EXPECT_EQ(ap_sound_reset, 1);
    master_switch = 1;
    req_bank_on_main = 1;
    tick();
    EXPECT_EQ(bank_main, 1);
}

// The counterpart of the latch test: the latch needs the set to be engaged when the supply goes,
// so here the main set is usable as soon as power returns.
TEST_F(ModeLogic, ASetLosingItsSupplyWhileOffIsNotMarkedFailed) {
    AZS36_SAU_OSN = 0;
    tick();
    AZS36_SAU_OSN = 1;
    tick();
    EXPECT_EQ(bank_main_failed + pitch_main_failed + yaw_main_failed, 0);
    req_ap_on = 1;
    tick();
    EXPECT_EQ(bank_main, 1);
}

TEST_F(ModeLogic, MachHoldOnlyOnTheMainPitchChannel) {
    engage_all();
    req_pitch_on_backup = 1;
    tick();
    // Refused on the backup set: the vertical mode stays at 1. The same request is accepted once
    // pitch is back on main.
    req_mach_hold = 1;
    tick();
    EXPECT_EQ(ap_vert_mode, 1);
    req_pitch_on_main = 1;
    tick();
    req_mach_hold = 1;
    tick();
    EXPECT_EQ(ap_vert_mode, 4);
    EXPECT_EQ(sau_lamps.m, 1);
    req_pitch_on_backup = 1;  // moving to the backup set drops it to pitch hold
    tick();
    EXPECT_EQ(pitch_backup, 1);
    EXPECT_EQ(ap_vert_mode, 1);
}

TEST_F(ModeLogic, AltitudeHoldFollowsAWorkingAirDataSystem) {
    engage_all();
    req_alt_hold = 1;
    tick();
    EXPECT_EQ(ap_vert_mode, 2);
    // Losing the first air data system moves pitch to the backup set, and altitude hold survives
    // because the second still works. With both gone it drops to pitch hold.
    air_data_1_ok = 0;
    tick();
    EXPECT_EQ(pitch_backup, 1);
    EXPECT_EQ(ap_vert_mode, 2);
    air_data_2_ok = 0;
    tick();
    EXPECT_EQ(ap_vert_mode, 1);
    req_speed_hold = 1;
    tick();
    EXPECT_EQ(ap_vert_mode, 1);  // no valid air data: refused
}

TEST_F(ModeLogic, HorizontalRequestByTheSelector) {
    engage_all();
    struct Case {
        int8_t key;
        int32_t steer_valid, loc;
        int32_t lateral;
    };
    // Each case gives the selector position, the steering and localizer validity, and the lateral
    // mode expected. NV-PB without valid steering stays in 1 and with it goes to 3; APR needs the
    // localizer to reach 4.
    for (const Case c : {Case{nav_key_head, 0, 0, 2}, Case{nav_key_nvpb, 0, 0, 1}, Case{nav_key_nvpb, 1, 0, 3},
                         Case{nav_key_apr, 0, 0, 1}, Case{nav_key_apr, 0, 1, 4}}) {
        nav_key = c.key;
        nav_steer_valid = c.steer_valid;
        loc_valid = c.loc;
        tick();  // the selector change first: stabilization
        EXPECT_EQ(ap_lat_mode, 1);
        req_horiz = 1;
        tick();
        EXPECT_EQ(ap_lat_mode, c.lateral) << int(c.key) << c.steer_valid << c.loc;
        // Back to HEAD, so that the next case begins with a selector change even when it uses the
        // same key, as the two NV-PB cases do.
        nav_key = nav_key_head;
        tick();
    }
}

TEST_F(ModeLogic, SelectorChangeEndsHeadingSelect) {
    engage_all();
    req_horiz = 1;
    tick();
    ASSERT_EQ(ap_lat_mode, 2);
    nav_key = nav_key_apr;
    tick();
    EXPECT_EQ(ap_lat_mode, 1);
    EXPECT_EQ(hsi_source[1], 2);
    // The knob mode gives heading select with the selector away from HEAD, without lighting the
    // horizontal lamp. Returning the selector to HEAD ends it.
    req_heading_knob_mode = 1;
    tick();
    EXPECT_EQ(ap_lat_mode, 2);
    EXPECT_EQ(heading_knob_mode, 1);
    EXPECT_EQ(sau_lamps.goriz, 0);
    nav_key = nav_key_head;
    tick();
    EXPECT_EQ(heading_knob_mode, 0);
    EXPECT_EQ(hsi_source[1], 0);
}

TEST_F(ModeLogic, NoHeadingKnobModeWithoutABankChannel) {
    nav_key = nav_key_apr;
    tick();
    req_heading_knob_mode = 1;
    tick();
    EXPECT_EQ(ap_lat_mode, 0);
    EXPECT_EQ(heading_knob_mode, 0);
    EXPECT_EQ(sau_lamps.heading_knob, 0);
}

TEST_F(ModeLogic, GoAroundOnlyInACapturedApproach) {
    engage_all();
    go_around_request = 1;
    tick();
    // A refused request is consumed too, so it cannot take effect later when the conditions are
    // met.
    EXPECT_EQ(go_around_request, 0);
    EXPECT_EQ(ap_vert_mode, 1);
    EXPECT_EQ(at_main + aps_main, 0);

    nav_key = nav_key_apr;
    loc_valid = glide_valid = 1;
    tick();
    req_horiz = req_vertic = 1;
    tick();
    ASSERT_EQ(ap_lat_mode, 4);
    ASSERT_EQ(ap_vert_mode, 5);
    go_around_request = 1;  // glide slope not captured yet
    tick();
    EXPECT_EQ(ap_vert_mode, 5);
    // Capture is the only condition changed since the refusal above. The accepted go-around also
    // engages the autothrottle in mode 3 and the APS.
    glide_captured = 1;
    go_around_request = 1;
    tick();
    EXPECT_EQ(ap_vert_mode, 6);
    EXPECT_EQ(at_main, 1);
    EXPECT_EQ(at_mode, 3);
    EXPECT_EQ(aps_main, 1);
}

TEST_F(ModeLogic, SwitchingOffClearsEverythingWithTheDisconnectTone) {
    engage_all();
    req_at_on_main = 1;
    tick();
    EXPECT_EQ(at_mode, 1);
    req_ap_off = 1;
    tick();
    EXPECT_EQ(ap_disconnect_event, 1);
    EXPECT_EQ(bank_main + pitch_main + yaw_main + at_main, 0);
    EXPECT_EQ(at_mode + ap_lat_mode + ap_vert_mode + ap_yaw_mode, 0);
    // Cleared by hand to show that the master switch raises no second disconnect event when
    // nothing is engaged.
    ap_disconnect_event = 0;
    master_switch = 0;
    tick();
    EXPECT_EQ(ap_disconnect_event, 0);  // nothing was on
}

TEST_F(ModeLogic, AutothrottleGoesOverWithoutTheToneAndOffWithoutASet) {
    req_at_on_main = 1;
    tick();
    AZS27_AT_O = 0;
    tick();
    EXPECT_EQ(at_backup, 1);
    EXPECT_EQ(at_mode, 1);
    // Losing the last set ends the autothrottle mode but raises no failure event, unlike the loss
    // of both bank sets.
    AZS27_AT_D = 0;
    tick();
    EXPECT_EQ(at_main + at_backup, 0);
    EXPECT_EQ(at_mode, 0);
    EXPECT_EQ(sau_failure_event, 0);
}

TEST_F(ModeLogic, ApsConditionsAndReleases) {
    engage_all();
    req_aps_on_main = 1;  // selector at HEAD
    tick();
    EXPECT_EQ(aps_main, 0);
    nav_key = nav_key_apr;
    tick();
    req_aps_on_main = 1;
    tick();
    EXPECT_EQ(aps_main, 1);
    // The APS engaged at 300 and is released at 460, so the speed limit lies between them. Falling
    // back to 300 permits a new request.
    at_ias_smooth = 460;
    tick();
    EXPECT_EQ(aps_main, 0);
    at_ias_smooth = 300;
    req_aps_on_backup = 1;
    tick();
    EXPECT_EQ(aps_backup, 1);
    // Switching the pitch channel off takes the APS with it.
    req_pitch_off = 1;
    tick();
    EXPECT_EQ(aps_backup, 0);
}

TEST_F(ModeLogic, LostSignalsDropTheApproachModes) {
    engage_all();
    nav_key = nav_key_apr;
    loc_valid = glide_valid = 1;
    tick();
    req_horiz = req_vertic = 1;
    tick();
    glide_captured = 1;
    glide_valid = 0;
    tick();
    EXPECT_EQ(ap_vert_mode, 1);
    EXPECT_EQ(glide_lost_flag, 1);
    EXPECT_EQ(kmp_blank_frames, 18);
    loc_valid = 0;
    // During the automatic landing a lost localizer leaves lateral mode 4 in place; once autoland
    // is 0, the next tick drops it to 1 and sets the lost flag.
    autoland = 1;  // not in the automatic landing
    tick();
    EXPECT_EQ(ap_lat_mode, 4);
    autoland = 0;
    tick();
    EXPECT_EQ(ap_lat_mode, 1);
    EXPECT_EQ(loc_lost_flag, 1);
}

TEST_F(ModeLogic, TurnHandleCommandsTheBankAndReleasesTheKnob) {
    engage_all();
    req_horiz = 1;
    tick();
    ASSERT_EQ(ap_lat_mode, 2);
    turn_handle_held = 1;
    bank_knob = -20;
    tick();
    EXPECT_EQ(bank_knob_active, 1);
    EXPECT_EQ(ap_lat_mode, 1);
    // Releasing the handle recentres the knob: the logic, not the test, brings it from -20 to 0.
    turn_handle_held = 0;
    tick();
    EXPECT_EQ(bank_knob, 0);
    EXPECT_EQ(bank_knob_active, 0);
}

TEST_F(ModeLogic, PitchChannelsStandDownOnALastingAngleOfAttackWarning) {
    engage_all();
    aoa_warning_long = 1;
    tick();
    EXPECT_EQ(pitch_main_avail, 0);
    EXPECT_EQ(pitch_backup_avail, 0);
    EXPECT_EQ(pitch_main + pitch_backup, 0);  // both sets lost: off, with the failure tone
    EXPECT_EQ(sau_failure_event, 1);
    EXPECT_EQ(bank_main, 1);
    // The warning is removed first, so the Mach condition alone accounts for the pitch channel
    // being unavailable. Yaw is not affected by it.
    aoa_warning_long = 0;
    mach_over_09 = 1;
    tick();
    EXPECT_EQ(pitch_main_avail, 0);
    EXPECT_EQ(yaw_main_avail, 1);
}

// The step functions are called directly, without ticks, so each result comes from the step alone.
TEST_F(ModeLogic, TheCrewsReferencesKeepTheirRanges) {
    at_mode = 0;
    at_speed_set = 300;
    sau_at_speed_step(5, true, 0, 800);
    EXPECT_EQ(at_speed_set, 300);  // only in speed hold
    at_mode = 1;
    // Half a step down from 300 ends at 299, not 299.5.
    sau_at_speed_step(-0.5, true, 0, 800);
    EXPECT_EQ(at_speed_set, 299);
    // Three steps up from 998 give 999, 1000 and 1000: the last is held at the top.
    at_speed_set = 998;
    at_speed_key_step(+1);
    at_speed_key_step(+1);
    at_speed_key_step(+1);
    EXPECT_EQ(at_speed_set, 1000);
    EXPECT_EQ(at_key_position, at_key_up);
    at_speed_set = 126;
    at_speed_key_step(-1);
    at_speed_key_step(-1);
    EXPECT_EQ(at_speed_set, 125);
    // Each direction has its own limit: the panel steps down from above its top of 800, the
    // rocker steps up from below its bottom of 125.
    at_speed_set = 900;
    sau_at_speed_step(-1, true, at_speed_panel_min_kmh, at_speed_panel_max_kmh);
    EXPECT_EQ(at_speed_set, 899);
    // A step up from above the panel's top does not add to the value but brings it down to the
    // limit, 899 to 800.
    sau_at_speed_step(+1, true, at_speed_panel_min_kmh, at_speed_panel_max_kmh);
    EXPECT_EQ(at_speed_set, 800);
    at_speed_set = 50;
    at_speed_key_step(+1);
    EXPECT_EQ(at_speed_set, 51);
    at_mode = 0;

    // Both values wrap at 360 and move separately: 359.5 + 1 becomes 0.5, while 0.5 + 1 is 1.5.
    heading_knob = 359.5;
    selected_heading = 0.5;
    sau_heading_step(1);
    EXPECT_NEAR(heading_knob, 0.5, 1e-9);
    EXPECT_NEAR(selected_heading, 1.5, 1e-9);
    nav_key = nav_key_nvpb;
    sau_heading_step(-1);
    EXPECT_NEAR(heading_knob, 359.5, 1e-9);
    EXPECT_NEAR(selected_heading, 1.5, 1e-9);  // NV-PB: the selected heading stays

    // Moving the pitch reference leaves vertical mode 3 for pitch hold, and 9.99 + 0.084 = 10.074
    // is cut to 10.
    ap_vert_mode = 3;
    pitch_set = 9.99;
    sau_pitch_step(0.084);
    EXPECT_EQ(pitch_set, 10);
    EXPECT_EQ(ap_vert_mode, 1);
}

}  // namespace
