// The control laws' edge cases, each a table of inputs and the output the laws must give.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "autopilot/ap_coefficients.h"
#include "autopilot/ap_warnings.h"
#include "autopilot/autopilot_laws.h"
#include "autopilot/autothrottle.h"
#include "autopilot/control_panels.h"
#include "autopilot/situation_indicator.h"
#include "bridge/sensor_layer.h"
#include "core/panel_services.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "instruments/radio_altimeter.h"
#include "radio_nav/adf_receivers.h"
#include "references/gyro_units.h"
#include "systems/air_data.h"
#include "test_support/panel_double.h"

namespace {

// The events the laws send: the last value and the count of each.
class EventPanel final : public test_support::PanelDouble {
public:
    // The host double installs itself as the panel on construction, so the laws' key_event_send
    // calls land in the two maps below. As a member of the fixture it lives for one whole test,
    // across repeated SetUp calls, and the destructor leaves no dangling pointer in
    // panel_services.
    EventPanel() { panel_services = this; }
    ~EventPanel() override { panel_services = nullptr; }
    void key_event_send(uint32_t id, int32_t value) override {
        last[id] = value;
        ++count[id];
    }
    // Reading with [] creates a missing entry as 0, so an event that was never sent reads as value
    // 0 and count 0.
    std::map<uint32_t, int32_t> last;
    std::map<uint32_t, int> count;
};

class Laws : public ::testing::Test {
protected:
    // Tests with a table of cases call this again at the top of each row, so it has to put back
    // whatever a row may have changed. Coefficients go back through ap_coef_start and law state
    // through ap_laws_reset. The event maps are emptied last, so that a row sees its own events
    // only.
    void SetUp() override {
        ap_coef_start();
        ap_laws_reset();
        ap_lat_mode = ap_vert_mode = ap_yaw_mode = at_mode = 0;
        bank_main = pitch_main = 1;
        bank_backup = pitch_backup = aps_main = aps_backup = 0;
        bank_knob_active = heading_knob_mode = 0;
        bank_knob = 0;
        nav_key = 1;  // HEAD: each channel on its own gyro unit
        glide_captured = 0;
        for (int i = 0; i < 3; ++i) {
            ikv_bank[i] = ikv_pitch[i] = ikv_heading[i] = 0.0;
            ikv_attitude_ready[i] = 1;
            vor_valid[i] = loc_tuned[i] = gs_flag[i] = 0;
            pnp_heading_error[i] = 0.0;
        }
        // The laws move on only while this is 1; the pause test clears it.
        sens_time_advanced = 1;
        sens_sim_time = 100.0;
        sens_tick = 1000;
        sens_pitch = sens_bank = sens_heading_true = sens_vertical_velocity = 0.0;
        sens_on_ground = 0;
        sens_radio_height = 1000.0;
        sens_nav_gs_dev_1 = sens_nav_course_dev_1 = 0.0;
        rv1_valid = rv2_valid = 0;
        alt_std = 3000.0;
        events.last.clear();
        events.count.clear();
    }
    // One frame of the laws, with the host's clock moving on.
    void frame(int n = 1) {
        // One step is 1/18 s of simulated time and one tick, so 18 frames make a second. Time,
        // tick and law call advance together; a test that must hold the clock calls ap_laws_frame
        // directly instead.
        for (int i = 0; i < n; ++i) {
            sens_sim_time += 1.0 / 18.0;
            ++sens_tick;
            ap_laws_frame();
        }
    }
    EventPanel events;
};

// In the elevator event a negative value is nose up, matching the pitch sign used here, where -5
// is 5° nose up.
constexpr uint32_t ev_elevator = 65762, ev_rudder = 65696;

TEST_F(Laws, PitchErrorGrowsInABank) {
    struct Case { double bank, error; };
    // The expected errors fit 2.4 * |sin(bank)|: 2.4 * 0.5 = 1.2 at 30° to either side and 2.4 at
    // 90°. The reference equals the present pitch, so the bank alone makes the error.
    for (const Case c : {Case{0, 0.0}, Case{30, 1.2}, Case{-30, 1.2}, Case{90, 2.4}}) {
        SetUp();
        ikv_pitch[0] = -5.0;  // 5° nose up
        ikv_bank[0] = c.bank;
        ap_vert_mode = 1;
        frame();  // entering pitch hold takes the pitch of that moment
        EXPECT_DOUBLE_EQ(pitch_set, -5.0);
        EXPECT_NEAR(ap_law.pitch_error, c.error, 1e-3) << c.bank;
        if (c.error > 0) {
            EXPECT_LT(events.last[ev_elevator], 0) << "more nose-up in the turn";
        }
    }
}

TEST_F(Laws, ElevatorNeverBeyondNoseDownLimit) {
    struct Case { double rv_ogr, pitch, set; int32_t sent; };
    // Nose up may reach rv_ogr percent of 16384: 100 gives -16384 and 60 gives -9830 (9830.4 cut).
    // Nose down stays at 60 percent, 9830, even with rv_ogr at 100, and a negative rv_ogr still
    // yields that same 9830.
    for (const Case c : {Case{100, -20, 10, 9830}, Case{100, 10, -20, -16384}, Case{60, 10, -20, -9830},
                         Case{60, -20, 10, 9830}, Case{-100, -20, 10, 9830}}) {
        SetUp();
        rv_ogr = c.rv_ogr;
        ikv_pitch[0] = c.pitch;
        ap_vert_mode = 1;
        frame();
        // The reference is set after the first frame because entering pitch hold overwrites it
        // with the current pitch. The second frame then sees an error of 30° and runs into the
        // limit.
        pitch_set = c.set;
        frame();
        EXPECT_EQ(events.last[ev_elevator], c.sent) << c.rv_ogr << " " << c.set;
    }
}

TEST_F(Laws, NoNaNReachesAServo) {
    ap_vert_mode = 1;
    ap_lat_mode = 1;
    // A first frame with good inputs enters both holds with finite references, so the bad values
    // arrive in running laws and their integrators rather than at engagement.
    frame();
    ikv_pitch[0] = std::numeric_limits<double>::quiet_NaN();
    ikv_bank[0] = std::numeric_limits<double>::infinity();
    frame(3);
    EXPECT_TRUE(std::isfinite(elev_cmd));
    EXPECT_TRUE(std::isfinite(ap_law.aileron));
}

TEST_F(Laws, HeadingHoldTakesTheHeadingOf108FramesLater) {
    ap_lat_mode = 1;
    double heading_at_108 = 0;
    // The heading turns 0.1° a frame from 10°, so the 108th frame, k = 107, has 10 + 10.7 = 20.7°.
    // The loop runs on to 29.9° to show that the reference, once taken, no longer follows.
    for (int k = 0; k < 200; ++k) {
        ikv_heading[0] = 10.0 + 0.1 * k;
        frame();
        if (k == 107) heading_at_108 = ikv_heading[0];
    }
    EXPECT_NEAR(ap_law.heading_ref, heading_at_108, 1e-9);
    EXPECT_NEAR(heading_at_108, 20.7, 1e-9);
}

TEST_F(Laws, HeadingLawBankLimits) {
    struct Case { double error; int vert; double out; };
    // An error of 2 gives 8, a gain of 4, so 90 would ask for 360 and meets the limit: 20 with
    // vertical mode 1, only 4.5 with vertical mode 6. Both signs are limited alike.
    for (const Case c : {Case{90, 1, 20}, Case{-90, 1, -20}, Case{90, 6, 4.5}, Case{-90, 6, -4.5}, Case{2, 1, 8}}) {
        SetUp();
        ap_lat_mode = 2;
        ap_vert_mode = c.vert;
        pnp_heading_error[1] = c.error;
        frame();
        EXPECT_NEAR(ap_law.heading_out, c.out, 1e-9) << c.error << " " << c.vert;
    }
}

TEST_F(Laws, HeadingIntegralLimitedAndBankIntegralFrozenOnGround) {
    ap_lat_mode = 2;
    // The huge gain drives the integral to its limit within a few frames; it has to stop at
    // exactly 5.
    ap_kurs_ki = 1e6;
    pnp_heading_error[1] = 90;
    frame(10);
    EXPECT_DOUBLE_EQ(ap_law.heading_integral, 5.0);
    ap_lat_mode = 1;
    sens_on_ground = 1;
    ikv_bank[0] = 10;
    // One frame passes before the value is noted, so that anything the change of mode does to the
    // integral stays out of the comparison. Then 50 frames on the ground with a 10° bank must not
    // move it, while the first airborne frame must.
    frame();
    const double on_ground = ap_law.bank_integral;
    frame(50);
    EXPECT_DOUBLE_EQ(ap_law.bank_integral, on_ground);
    sens_on_ground = 0;
    frame();
    EXPECT_NE(ap_law.bank_integral, on_ground);
}

TEST_F(Laws, NvPbDeviationClampedTo15Km) {
    struct Case { double z, out; };
    // With the gain at 0.1 the output is 0.1 per km of deviation: 10 km gives 1.0 and 15 km gives
    // 1.5. 30 km still gives 1.5, as the deviation is clamped before the gain.
    for (const Case c : {Case{30000, 1.5}, Case{15000, 1.5}, Case{-30000, -1.5}, Case{10000, 1.0}}) {
        SetUp();
        ap_nvpb_kp = 0.1;
        ap_lat_mode = 3;
        nav_steer_z = c.z;
        nav_steer_z_rate = 0;
        // The track equals heading plus drift, and the deviation rate is 0, so only the deviation
        // itself is left in the output.
        nav_steer_track = voted_heading + diss_drift;
        frame();
        EXPECT_NEAR(ap_law.nvpb_out, c.out, 1e-9) << c.z;
    }
}

TEST_F(Laws, AltitudeHoldLimits) {
    struct Case { double off_m, wanted; };
    // The wanted vertical speed is -0.05 m/s per metre above the reference: 40 m gives -2, and
    // 1000 m would give -50 but is held at -5. The limit is thus reached 100 m off the altitude.
    for (const Case c : {Case{1000, -5}, Case{-1000, 5}, Case{40, -2}}) {
        SetUp();
        ap_vert_mode = 1;
        frame();
        ap_vert_mode = 2;
        frame();  // the reference is the altitude at engagement
        alt_std += c.off_m;
        // The sensor value is in km/h, hence the 3.6. The speed runs 100 m/s the wrong way and
        // never changes, so the error keeps its sign and 2000 frames wind the integrator to one
        // end.
        sens_vertical_velocity = c.off_m > 0 ? 100 * 3.6 : -100 * 3.6;  // far from what it asks
        frame(2000);
        EXPECT_NEAR(ap_law.wanted_vs, c.wanted, 1e-9);
        EXPECT_GE(ap_law.alt_cmd, -20.0);
        EXPECT_LE(ap_law.alt_cmd, 10.0);
        // Exact equality is meant: the integrator must rest on a limit, -20 or 10, and not merely
        // lie between them.
        EXPECT_TRUE(ap_law.alt_cmd == -20.0 || ap_law.alt_cmd == 10.0) << "the integrator stops at its limits";
    }
}

TEST_F(Laws, GlideCaptureBelow15NeedleUnitsAndPushOver) {
    struct Case { double dev; int captured; };
    // The bound is strict and takes the absolute value: 14.9 captures on either side, 15.0 does
    // not.
    for (const Case c : {Case{15.0, 0}, Case{-15.0, 0}, Case{14.9, 1}, Case{-14.9, 1}, Case{60, 0}}) {
        SetUp();
        ap_gl_ki = 0;  // the reference then moves by the push-over alone
        nav_key = 0;
        gs_flag[1] = 1;
        ikv_pitch[0] = -2.0;
        sens_nav_gs_dev_1 = 100;
        frame(300);  // before capture the reference follows the pitch
        sens_nav_gs_dev_1 = c.dev;
        frame();
        EXPECT_EQ(glide_captured, c.captured) << c.dev;
        if (c.captured) {
            // The push-over adds 2.9° in 72 equal steps, about 0.0403° a frame, so one frame after
            // capture the reference is near -1.96°. The 80 further frames below outlast the 72,
            // and the total must stop at 2.9°.
            EXPECT_NEAR(ap_law.glide_ref, -2.0 + 2.9 / 72, 1e-9);
            EXPECT_NEAR(ap_law.glide_wanted_vs, -4.5 * 0.99, 1e-9);  // set, then one step toward 0 m/s
            frame(80);
            EXPECT_NEAR(ap_law.glide_ref, -2.0 + 2.9, 1e-9);
        }
    }
}

TEST_F(Laws, FlareCommand) {
    // This is about 0.638, the unit of the expected offsets: -2 * l is -1.277 and -2.7 * l is
    // -1.723. A negative offset is nose up.
    constexpr double l = 3.0 / 4.7;
    struct Case { double h; double offset; };  // command − reference; NAN: holds the previous
    nav_key = 0;
    gs_flag[1] = 1;
    ikv_pitch[0] = -1.0;
    ap_gl_ki = 0;
    // The deviation is 0 after SetUp, so capture comes at once, and 100 frames cover the 72 of the
    // push-over. The reference then stands still and offsets can be measured against it.
    frame(100);  // captured at once; the push-over done
    ASSERT_EQ(glide_captured, 1);
    ap_law.glide_angle = 3.0;
    rv1_valid = 1;
    frame();
    double previous = ap_law.glide_cmd;
    // The rows build on each other and must keep their order, with no SetUp between them. After 4
    // m the command is held even when the height goes back to 8 and 10, although 9 and 7 had moved
    // it on the way down.
    for (const Case c : {Case{20, 0.0}, Case{9, -2 * l}, Case{7, -2.7 * l}, Case{4, NAN}, Case{8, NAN}, Case{10, NAN}}) {
        rv1_height_ap = c.h;
        sens_radio_height = c.h + 3.518;  // the host's height, above the wheels by the antenna's offset
        frame(2);
        if (std::isnan(c.offset)) {
            EXPECT_DOUBLE_EQ(ap_law.glide_cmd, previous) << c.h;
        } else {
            EXPECT_NEAR(ap_law.glide_cmd - ap_law.glide_ref, c.offset, 1e-9) << c.h;
        }
        previous = ap_law.glide_cmd;
    }
    EXPECT_NEAR(2 * l, 1.2766, 1e-4);
    // The held command moves again here: at 2 m, sinking 2 m/s, the offset grows to -3 * l, about
    // -1.915.
    rv1_height_ap = 2.0;
    sens_radio_height = 2.0 + 3.518;
    sens_vertical_velocity = -2.0 * 3.6;
    frame(2);
    EXPECT_NEAR(ap_law.glide_cmd - ap_law.glide_ref, -3 * l, 1e-9);
}

TEST_F(Laws, RollOutRudderFadesInOver54Frames) {
    ap_lat_mode = 4;
    ap_vert_mode = 5;
    ap_yaw_mode = 1;
    at_mode = 1;
    nav_key = 0;
    glide_captured = 1;
    // The landing state is set by hand, so the roll-out law starts at its first frame without an
    // approach being flown.
    autoland = touchdown = 1;
    ap_law.runway_heading_error = 1.0;
    sens_on_ground = 1;
    sens_speed_long = 50;  // no touchdown event again
    struct Case { int frames; double fade; };
    int done = 0;
    // The fade starts at 0.1 and gains 0.016667 a frame: 0.1 + 53 * 0.016667 = 0.983351. Frame 54
    // would give 1.000018 and is held at 1. The frame counts are totals since the start, so each
    // pass runs only the difference.
    for (const Case c : {Case{1, 0.116667}, Case{53, 0.983351}, Case{54, 1.0}, Case{80, 1.0}}) {
        frame(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(ap_law.rollout_fade, c.fade, 1e-6) << c.frames;
        EXPECT_EQ(events.last[ev_rudder], static_cast<int32_t>(ap_law.rollout_fade * ap_law.rollout_rudder));
    }
}

TEST_F(Laws, AutothrottleErrorLimitedOnTheSlowSideOnly) {
    struct Case { double ias_minus_set; double increment; };
    // Being slow by 80 counts as 50, while being fast by 80 counts in full. From half travel,
    // 8191.5, the first row gives 8241.5, sent as 8241, and the third gives 8111.
    for (const Case c : {Case{-80, 50}, Case{-50, 50}, Case{80, -80}, Case{-10, 10}}) {
        SetUp();
        at_v_kd = 0;
        AZS_AT_Muft_1 = AZS_AT_Muft_2 = AZS_AT_Muft_3 = AZS_AT_Muft_4 = 1;
        sens_ias = 500;
        // The smoothed speed starts equal to the measured one, and the derivative gain is 0, so
        // the increment is the speed error alone.
        at_ias_smooth = 500;
        sens_throttle_1 = sens_throttle_2 = sens_throttle_3 = sens_throttle_4 = 0.5;
        at_mode = 1;
        at_speed_set = 500 - c.ias_minus_set;
        frame();
        EXPECT_EQ(events.last[65820], static_cast<int32_t>(0.5 * 16383 + c.increment)) << c.ias_minus_set;
        EXPECT_EQ(events.count[65823], 1);
    }
    SetUp();
    AZS_AT_Muft_1 = 1;
    sens_throttle_1 = 0.0;
    at_mode = 1;
    sens_ias = at_ias_smooth = 500;
    at_speed_set = 300;
    frame();
    // The aircraft is 200 too fast with the lever already at 0, yet the commanded lever does not
    // go below 0.02.
    EXPECT_DOUBLE_EQ(throttle_lever[0], 0.02);
}

TEST_F(Laws, SsosModeB) {
    struct Case { double h, v; int warn; };
    EXPECT_NEAR(ssos_sink_limit(100), -8.17, 0.01);
    // At 100 m the limit is about -8.17 m/s, so -8.2 warns and -8.1 does not. At 40 m and 700 m
    // even a steep sink gives nothing: those heights lie outside the band of this mode.
    for (const Case c : {Case{100, -8.2, 1}, Case{100, -8.1, 0}, Case{40, -20, 0}, Case{500, -14.0, 1}, Case{700, -30, 0}}) {
        SetUp();
        sens_gear_1 = sens_gear_2 = sens_gear_3 = 16384;
        bus27_main = bus36_main = bus115 = 1;
        rv1_powered = rv1_valid = 1;
        air_data_2_ok = 1;
        AZS36_SSOS = 1;
        rv1_height_ap = c.h;
        sens_vertical_velocity = c.v * 3.6;
        // The warning has to stay off through frame 215 and may come only with frame 216, so the
        // boundary is tested to the frame.
        frame(215);
        EXPECT_EQ(ssos_warning, 0) << "the radio altimeter valid for 216 frames first";
        frame();
        EXPECT_EQ(ssos_warning, c.warn) << c.h << " " << c.v;
    }
}

TEST_F(Laws, ApproachMonitorLocalizerLimits) {
    EXPECT_DOUBLE_EQ(approach_loc_limit(30), 20.0);
    EXPECT_DOUBLE_EQ(approach_loc_limit(150), 40.0);
    struct Case { double h, dev; int alarm; };
    // The limit grows from 20 at 30 m to 40 at 150 m, so at 90 m it is 20 + 20 * 60 / 120 = 30: 31
    // alarms on either side and 29 does not. At 160 m and 25 m even 100 gives no alarm.
    for (const Case c : {Case{90, 31, 1}, Case{90, 29, 0}, Case{90, -31, 1}, Case{160, 100, 0}, Case{25, 100, 0}}) {
        SetUp();
        nav_key = 0;
        ap_lat_mode = 4;
        ap_vert_mode = 5;
        vor_valid[1] = loc_tuned[1] = 1;
        bank_main_avail = 1;
        rv1_valid = 1;
        rv1_height_ap = c.h;
        sens_nav_course_dev_1 = c.dev;
        frame(2);
        EXPECT_EQ(approach_loc_alarm, c.alarm) << c.h << " " << c.dev;
    }
}

TEST_F(Laws, PausedSendsFrozenOutputs) {
    ap_vert_mode = 1;
    ikv_pitch[0] = -3.0;
    frame();
    // The reference is moved 3° off the pitch, so the law has a standing error when the pause
    // begins and any integration during it would show.
    pitch_set = -6.0;
    frame(5);
    const int32_t before = events.last[ev_elevator];
    const double trim = elev_trim_units, shown = elev_cmd_shown;
    sens_time_advanced = 0;
    // ap_laws_frame is called directly because frame() would move the clock on. Trim and shown
    // command are compared exactly: 50 paused calls may not add even a rounding step.
    for (int i = 0; i < 50; ++i) ap_laws_frame();
    EXPECT_EQ(events.last[ev_elevator], before);
    EXPECT_EQ(elev_trim_units, trim);
    EXPECT_EQ(elev_cmd_shown, shown);
}

}  // namespace
