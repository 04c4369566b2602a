// The gyro verticals: seeding, erection, the turn error and its cut-off, the comparator with its
// test switch and lamps, the standby horizon's flag, cage and indication, the magnetic sensor
// and the heading system's drift, convergence and gimbal error.
#include <gtest/gtest.h>

#include <cmath>

#include "bridge/sensor_layer.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "core/tests/fake_host.h"
#include "references/gyro_verticals.h"
#include "references/standby_horizon.h"

namespace {

constexpr double frame_s = 1.0 / 18.0;

// A press of Arret_CGV_K.
void arret_press() {
    cgv_k_caged = 1;
    cgv_k_cage_timer = cgv_k_cage_frames;
}

struct VerticalsFixture : testing::Test {
    FakeHost host;
    void SetUp() override {
        bus27_main = bus27_backup = bus36_main = bus36_backup = bus115 = 1;
        bus_power_ok = pt125_running = 1;
        for (int32_t* breaker :
             {&AZS_CGV_Left, &AZS_CGV_Right, &AZS27_CGV_K, &AZS36_1_CGV_K, &AZS36_2_CGV_K, &AZS36_AGB_3, &AZS27_L_SNP,
              &AZS27_P_SNP, &AZS27_L_BKK, &AZS27_P_BKK, &AZS36_P_BKK, &AZS36_P_1_BKK, &AZS27_P_CGV_P, &AZS36_VK53_left,
              &AZS36_VK53_right, &AZS36_VK53_rezerv, &AZS27_VK53_left, &AZS27_VK53_right, &AZS27_VK53_rezerv,
              &AZS_TKS_Right, &AZS_Signal_AG_2, &AZS_BKK_vkl}) {
            *breaker = 1;
        }
        bkk_test = test_switch_neutral;
        cgv_k_caged = 0;
        cgv_k_cage_timer = 0;
        host.set_token(1, 0);
        verticals_start();
        agr72_start();
        sens_tick = 0;
        sens_sim_time = 0.0;
        sens_time_advanced = 1;
        sens_bank = sens_pitch = 0.0;
        sens_heading_true = sens_heading_mag = 90.0;
        sens_latitude = 52.0;
        sens_longitude = 0.0;
        sens_speed_long = 800.0;
        sens_speed_lat = 0.0;
        sens_turn_rate = sens_turn_rate_filtered = 0.0;
        sens_long_accel = 0.0;
    }
    // One frame in which the host's time moved.
    void frame() {
        ++sens_tick;
        sens_sim_time += frame_s;
        verticals_tick();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Puts a vertical on the aircraft's attitude with no error and no drift.
    static void level(GyroVertical& v) {
        v.shown_pitch = v.shown_bank = v.pitch_error = v.bank_error = 0.0;
        v.drift_rate = 0.0;
    }
    void all_level() {
        for (GyroVertical* v : {&agr, &cgv_left, &cgv_right, &cgv_control}) level(*v);
    }
};

}  // namespace

// The errors, drift rates and heading-system values seeded from the tick counter.
TEST_F(VerticalsFixture, SeedsFromTheTickCounter) {
    struct Case {
        double tick;
        double agr_p, agr_b, left_p, left_b, right_p, right_b, control_p, control_b;
        double agr_drift, left_drift, tks, random;
    };
    for (const Case& c : {Case{1000, 24, -54, -7, 40, -1, -16, -7, -31, -0.00031, 0.0001, 43, 0.0006},
                          Case{0, -46, -55, -47, -51, -44, -53, -23, -37, 0.00039, -0.0001, 0, -0.0008}}) {
        host.set_token(1, c.tick);
        verticals_start();
        EXPECT_EQ(sens_tick, static_cast<int32_t>(c.tick));
        EXPECT_DOUBLE_EQ(agr.shown_pitch, c.agr_p);
        EXPECT_DOUBLE_EQ(agr.bank_error, c.agr_b);
        EXPECT_DOUBLE_EQ(cgv_left.pitch_error, c.left_p);
        EXPECT_DOUBLE_EQ(cgv_left.shown_bank, c.left_b);
        EXPECT_DOUBLE_EQ(cgv_right.shown_pitch, c.right_p);
        EXPECT_DOUBLE_EQ(cgv_right.bank_error, c.right_b);
        EXPECT_DOUBLE_EQ(cgv_control.pitch_error, c.control_p);
        EXPECT_DOUBLE_EQ(cgv_control.shown_bank, c.control_b);
        EXPECT_DOUBLE_EQ(agr.drift_rate, c.agr_drift);
        EXPECT_DOUBLE_EQ(cgv_left.drift_rate, c.left_drift);
        EXPECT_DOUBLE_EQ(cgv_right.drift_rate, c.left_drift > 0 ? -0.00009 : 0.00009);
        EXPECT_DOUBLE_EQ(cgv_control.drift_rate, c.left_drift > 0 ? 0.00008 : -0.00008);
        EXPECT_DOUBLE_EQ(agr_display_pitch, c.agr_p / 2.0);
        EXPECT_DOUBLE_EQ(tks_gyro_heading, c.tks);
        EXPECT_DOUBLE_EQ(tks_drift, c.tks);
        EXPECT_NEAR(tks_random_rate, c.random, 1e-15);
    }
}

// A vertical 30° off in bank erects at 0.0023° per advancing frame: about 13 000 frames; nothing
// moves while the host is paused (no time advanced) or its tick stands.
TEST_F(VerticalsFixture, ErectsSlowlyAndNotWhilePaused) {
    all_level();
    cgv_left.bank_error = cgv_left.shown_bank = 30.0;
    cgv_left.pitch_error = cgv_left.shown_pitch = -3.0;
    sens_time_advanced = 0;
    frames(1000);
    EXPECT_DOUBLE_EQ(cgv_left.bank_error, 30.0);
    sens_time_advanced = 1;
    for (int i = 0; i < 1000; ++i) verticals_tick();  // the tick counter stands
    EXPECT_DOUBLE_EQ(cgv_left.bank_error, 30.0);
    int n = 0;
    while (cgv_left.bank_error > erection_step_deg && n < 20000) {
        frame();
        ++n;
    }
    EXPECT_NEAR(n, 30.0 / erection_step_deg, 2.0);
    EXPECT_NEAR(cgv_left.pitch_error, 0.0, erection_step_deg);
    frames(100);  // it then hunts about the vertical within a step
    EXPECT_LE(std::fabs(cgv_left.shown_bank), 2 * erection_step_deg);
}

// A turn at 500 km/h with a filtered rate of 3°/s (raw 384): the turn bank is 36.6°. The
// uncut vertical drifts toward it at 0.0023° per frame; the cut-off one holds after 171 frames.
TEST_F(VerticalsFixture, TurnErrorAndTheCutOff) {
    EXPECT_NEAR(vertical_apparent_bank(500.0, 0.0, 384.0, 0.0), 36.6, 0.1);
    EXPECT_DOUBLE_EQ(vertical_apparent_bank(500.0, 0.0, 384.0, 60.0), 80.0);  // limited
    EXPECT_DOUBLE_EQ(vertical_apparent_bank(0.0, 0.0, 384.0, -10.0), -10.0);
    all_level();
    AZS36_VK53_left = 0;  // the left channel's cut-off unit unsupplied: never cuts off
    sens_speed_long = 500.0;
    sens_turn_rate = sens_turn_rate_filtered = 384.0;
    sens_bank = -36.6;  // coordinated right turn (host bank: left positive)
    frames(171);
    EXPECT_EQ(vk53_right, 0);
    EXPECT_EQ(vk53_left, 1);
    const double left0 = cgv_left.bank_error, right0 = cgv_right.bank_error;
    frames(1000);
    EXPECT_NEAR(cgv_left.bank_error - left0, 1000 * erection_step_deg, 1e-6);
    EXPECT_NEAR(cgv_right.bank_error - right0, 0.0, 1e-9);
}

// The counters: cut off after 171 (verticals) and 251 (standby horizon) turning frames; at their
// limits 210 and 375 they need 40 and 125 quiet frames to give the correction back.
TEST_F(VerticalsFixture, CutOffCountersHoldAtTheirLimits) {
    sens_turn_rate = 16.0;  // 256 > 225 but not > 450: only the central cut-off counts up
    frames(300);
    EXPECT_EQ(vk53_count, vk53_count_max);
    EXPECT_EQ(agr_cutoff_count, 0);
    vk53_count = 0;
    sens_turn_rate = 0.0;
    frame();
    sens_turn_rate = 30.0;
    int n = 0;
    while (vk53_control == 1 && n < 1000) {
        frame();
        ++n;
    }
    EXPECT_EQ(n, 171);
    n = 0;
    while (agr_correction_on == 1 && n < 1000) {
        frame();
        ++n;
    }
    EXPECT_EQ(n, 251 - 171);
    frames(500);
    EXPECT_EQ(vk53_count, 210);
    EXPECT_EQ(agr_cutoff_count, 375);
    sens_turn_rate = 0.0;
    frames(39);
    EXPECT_EQ(vk53_left, 0);
    frame();
    EXPECT_EQ(vk53_left, 1);
    frames(84);
    EXPECT_EQ(agr_correction_on, 0);
    frame();
    EXPECT_EQ(agr_correction_on, 1);
    // Without the unit's supply the correction is never cut off.
    sens_turn_rate = 30.0;
    AZS27_VK53_right = 0;
    frames(300);
    EXPECT_EQ(vk53_right, 1);
    EXPECT_EQ(vk53_left, 0);
}

// The comparator on the previous frame's attitudes: one vertical 5° off is flagged alone and
// two remain; every pair disagreeing flags all three; the test switch at 0 and caging clear.
TEST_F(VerticalsFixture, ComparatorFlagsTheVerticalThatDisagrees) {
    struct Case {
        double left_bank, right_bank, control_pitch;
        int32_t left_failed, right_failed, control_failed, ok;
    };
    for (const Case& c : {Case{5, 0, 0, 1, 0, 0, 1}, Case{0, 0, 4.5, 0, 0, 1, 1}, Case{0, 3.9, 0, 0, 0, 0, 1},
                          Case{5, -5, 0, 1, 1, 1, 0}, Case{178, -179, 0, 0, 0, 0, 1}}) {
        SetUp();
        all_level();
        bkk_latch = cgv_left_failed = cgv_right_failed = cgv_control_failed = 0;
        cgv_left.bank_error = cgv_left.shown_bank = c.left_bank;
        cgv_right.bank_error = cgv_right.shown_bank = c.right_bank;
        cgv_control.pitch_error = cgv_control.shown_pitch = c.control_pitch;
        if (c.left_bank > 170) cgv_control.bank_error = cgv_control.shown_bank = 179.0;  // across ±180
        frame();
        EXPECT_EQ(cgv_left_failed, c.left_failed) << c.left_bank << " " << c.right_bank;
        EXPECT_EQ(cgv_right_failed, c.right_failed) << c.left_bank << " " << c.right_bank;
        EXPECT_EQ(cgv_control_failed, c.control_failed) << c.left_bank << " " << c.right_bank;
        EXPECT_EQ(verticals_ok, c.ok) << c.left_bank << " " << c.right_bank;
    }
    // The latch holds after the vertical agrees again...
    SetUp();
    all_level();
    cgv_left.bank_error = cgv_left.shown_bank = 5.0;
    frame();
    ASSERT_EQ(cgv_left_failed, 1);
    cgv_left.bank_error = 0.0;
    frames(3);
    EXPECT_EQ(cgv_left_failed, 1);
    EXPECT_EQ(tks_bank_from_right, 0);
    // ...and a second disagreement among the remaining two flags all three.
    cgv_right.bank_error = 5.0;
    frames(2);
    EXPECT_EQ(cgv_right_failed + cgv_control_failed, 2);
    EXPECT_EQ(verticals_ok, 0);
    EXPECT_EQ(tks_bank_from_right, 0);
    frame();
    EXPECT_EQ(tks_bank_from_right, 1);  // the control vertical failed: bank from the right one
    cgv_right.bank_error = 0.0;
    frame();
    bkk_test = test_switch_down;
    frame();
    EXPECT_EQ(bkk_latch + cgv_left_failed + cgv_right_failed + cgv_control_failed, 0);
    bkk_test = test_switch_neutral;
    // Caging the control vertical clears it too.
    cgv_left.bank_error = 5.0;
    frames(2);
    ASSERT_EQ(cgv_left_failed, 1);
    arret_press();
    frame();
    EXPECT_EQ(cgv_left_failed, 0);
    // Without the comparison's 27 V nothing is flagged.
    AZS27_CGV_K = 0;
    AZS27_P_CGV_P = 0;
    cgv_k_caged = 0;
    cgv_k_cage_timer = 0;
    frames(3);
    EXPECT_EQ(cgv_left_failed, 0);
}

// The test switch lights Tablo_bkk with the comparator supplied and Tablo_bsg with the control
// vertical and the comparison supplied; neutral darkens both.
TEST_F(VerticalsFixture, TestSwitchLamps) {
    struct Case {
        int32_t position;
        int32_t* cut;
        int32_t bkk, bsg;
    };
    for (const Case& c : {Case{test_switch_up, nullptr, 1, 1}, Case{test_switch_up, &AZS_BKK_vkl, 0, 1},
                          Case{test_switch_up, &AZS27_CGV_K, 1, 1}, Case{test_switch_up, &AZS36_1_CGV_K, 1, 1},
                          Case{test_switch_down, nullptr, 1, 0}, Case{test_switch_neutral, nullptr, 0, 0}}) {
        SetUp();
        bkk_test = test_switch_neutral;
        frame();
        AZS_BKK_vkl = AZS27_CGV_K = AZS36_1_CGV_K = 1;
        if (c.cut != nullptr) *c.cut = 0;
        bkk_test = c.position;
        frames(2);
        EXPECT_EQ(bkk_lamp, c.bkk) << c.position;
        EXPECT_EQ(bsg_lamp, c.bsg) << c.position;
        bkk_test = test_switch_neutral;
        frame();
        EXPECT_EQ(bkk_lamp + bsg_lamp, 0);
        AZS_BKK_vkl = AZS27_CGV_K = AZS36_1_CGV_K = 1;
    }
    // With both comparison breakers open Tablo_bsg no longer lights.
    AZS27_CGV_K = AZS27_P_CGV_P = 0;
    bkk_test = test_switch_up;
    frames(2);
    EXPECT_EQ(bsg_lamp, 0);
    // The comparator switch off lights the BKK-off lamp.
    AZS_BKK_vkl = 0;
    frame();
    EXPECT_EQ(bkk_off_lamp, 1);
}

// The control vertical's switch-over to the backup bus when its main feed goes.
TEST_F(VerticalsFixture, ControlVerticalSwitchesOverToBackup) {
    frame();
    EXPECT_EQ(cgv_control.powered, 1);
    EXPECT_EQ(cgv_k_from_backup, 0);
    AZS36_1_CGV_K = 0;
    frame();
    EXPECT_EQ(cgv_k_from_backup, 1);
    frame();
    EXPECT_EQ(cgv_control.powered, 1);
    AZS36_2_CGV_K = 0;
    frame();
    EXPECT_EQ(cgv_control.powered, 0);
    EXPECT_EQ(tks_bank_from_right, 1);
}

// An unpowered vertical freezes its display and, powered again, continues from it.
TEST_F(VerticalsFixture, UnpoweredVerticalFreezes) {
    all_level();
    frame();
    bus36_main = 0;
    sens_bank = 20.0;
    sens_pitch = -5.0;
    frames(10);
    EXPECT_EQ(cgv_left.powered, 0);
    EXPECT_DOUBLE_EQ(cgv_left.shown_bank, 0.0);
    EXPECT_DOUBLE_EQ(cgv_left.shown_pitch, 0.0);
    EXPECT_DOUBLE_EQ(cgv_left.bank_error, -20.0);
    bus36_main = 1;
    frames(2);
    EXPECT_NEAR(cgv_left.shown_bank, 0.0, 0.01);
    EXPECT_NEAR(cgv_right.shown_bank, 20.0, 0.01);
}

// Caging the control vertical takes its error out at 0.75° per frame down to 1.5°.
TEST_F(VerticalsFixture, CagedControlVerticalErectsFast) {
    all_level();
    cgv_control.bank_error = cgv_control.shown_bank = 10.0;
    cgv_control.pitch_error = cgv_control.shown_pitch = -4.0;
    arret_press();
    frames(2);
    EXPECT_NEAR(cgv_control.bank_error, 10.0 - 2 * (0.75 + erection_step_deg), 1e-9);
    frames(16);
    EXPECT_EQ(cgv_k_caged, 0);  // released after 18 frames
    EXPECT_LE(std::fabs(cgv_control.bank_error), 1.5 + 0.75);
    EXPECT_LE(std::fabs(cgv_control.pitch_error), 1.5 + 0.75);
}

// The standby horizon: caged, it shows the airframe's attitude (0, 0) with its flag; released,
// it erects from there; unpowered, the flag shows; the named variables follow each frame.
TEST_F(VerticalsFixture, StandbyHorizonCageFlagAndIndication) {
    sens_bank = 10.0;
    sens_pitch = -4.0;
    agr_cage_click(nullptr, MOUSE_LEFTSINGLE);
    frame();
    agr72_update();
    EXPECT_DOUBLE_EQ(agr.shown_bank, 0.0);
    EXPECT_DOUBLE_EQ(agr.shown_pitch, 0.0);
    EXPECT_EQ(agr_flag, 1);
    EXPECT_EQ(host.var("agb_blenk"), 1.0);
    frames(17);
    EXPECT_EQ(agr_caged, 0);
    frame();
    EXPECT_EQ(agr_flag, 0);
    EXPECT_NEAR(agr.shown_bank, 0.0, 0.01);
    frames(1000);
    agr72_update();
    EXPECT_NEAR(agr.shown_bank, 1000 * (erection_step_deg + agr.drift_rate), 0.05);
    EXPECT_DOUBLE_EQ(host.var("agr72_sprite_z"), agr.shown_bank);
    EXPECT_DOUBLE_EQ(host.var("agr72_sprite_y"), std::clamp((agr_display_pitch - agr_knob) * 2.5, -113.0, 113.0));
    // The knob in half steps, within ±20; the bar follows at 1° per frame beyond ±2°.
    for (int i = 0; i < 50; ++i) agr_knob_up_click(nullptr, MOUSE_LEFTSINGLE);
    EXPECT_DOUBLE_EQ(agr_knob, 20.0);
    const double before = agr_display_pitch;
    frame();
    EXPECT_DOUBLE_EQ(agr_display_pitch, before + 1.0);
    for (int i = 0; i < 100; ++i) agr_knob_down_click(nullptr, MOUSE_LEFTSINGLE);
    EXPECT_DOUBLE_EQ(agr_knob, -20.0);
    // The inverter stops: the horizon goes to the backup bus; without its breaker it is
    // unpowered and shows the flag; the lamps tell which feed it has.
    EXPECT_EQ(pt125_lamp, 1);
    pt125_running = 0;
    frame();
    EXPECT_EQ(pt125_off_lamp, 1);
    EXPECT_EQ(pt125_lamp, 0);
    frame();
    EXPECT_EQ(agr.powered, 1);
    AZS36_AGB_3 = 0;
    frame();
    EXPECT_EQ(agr_flag, 1);
    // Without any supply the flag keeps its value.
    bus27_main = bus27_backup = bus_power_ok = 0;
    AZS36_AGB_3 = 1;
    frame();
    EXPECT_EQ(agr_flag, 1);
    EXPECT_EQ(pt125_lamp + pt125_off_lamp, 0);
}

// Level, unaccelerated flight: the sensor reads the magnetic heading; a tilt brings in the
// vertical field (the error vanishes on north and south headings at zero pitch tilt).
TEST(MagneticSensor, LevelFlightReadsTheMagneticHeading) {
    for (double lat : {52.0, 0.0, -33.0, 80.0}) {
        for (double hdg : {0.0, 45.0, 90.0, 135.0, 200.0, 270.0, 359.0}) {
            if (lat == 0.0 && (hdg == 0.0 || hdg == 180.0)) continue;
            EXPECT_NEAR(magnetic_sensor_heading(lat, hdg, 10.0, 10.0, 0.0), hdg, 1e-9) << lat << " " << hdg;
        }
    }
    EXPECT_GT(std::fabs(magnetic_sensor_heading(52.0, 90.0, 0.0, 0.0, 5.0) - 90.0), 1.0);
    EXPECT_GT(std::fabs(magnetic_sensor_heading(52.0, 45.0, 10.0, 0.0, 0.0) - 45.0), 1.0);
    EXPECT_NEAR(magnetic_sensor_heading(0.0, 0.0, 0.0, 0.0, 0.0), 0.0, 1e-9);  // R = 0: γ taken as 0
    EXPECT_TRUE(std::isfinite(magnetic_sensor_heading(0.0, 180.0, 5.0, 0.0, 0.0)));
}

// The pendulum settles on the bank in level flight, and the sensor then reads the host's heading.
TEST_F(VerticalsFixture, PendulumSettles) {
    sens_bank = 8.0;
    sens_heading_mag = 123.0;
    frames(200);
    EXPECT_NEAR(sensor_pendulum_bank, 8.0, 1e-6);
    EXPECT_NEAR(mag_sensor_heading, 123.0, 1e-4);
}

// The gimbal error: 0 at 0° and 180°, a few hundredths at 90° and 270°, 4.1° at 45° and 30° bank.
TEST(HeadingSystem, GimbalError) {
    struct Case {
        double heading, bank, error, tol;
    };
    const double e45 = 45.0 - std::atan(std::tan(45.0 / 57.3) * std::cos(30.0 / 57.3)) * 57.3;
    for (const Case& c : {Case{0.0, 30.0, 0.0, 1e-12}, Case{180.0, 30.0, 0.0, 1e-12}, Case{45.0, 30.0, -e45, 1e-9},
                          Case{135.0, 30.0, e45, 1e-9}, Case{225.0, 30.0, -e45, 1e-9}, Case{315.0, 30.0, e45, 1e-9},
                          Case{90.0, 30.0, 0.03, 0.03}, Case{270.0, 30.0, 0.03, 0.03}, Case{60.0, 0.0, 0.0, 1e-12}}) {
        EXPECT_NEAR(tks_gimbal_error(c.heading, c.bank), c.error, c.tol) << c.heading;
    }
    EXPECT_NEAR(e45, 4.1, 0.05);
}

// The Earth-rate drift over an hour of simulated time: none at 52° N (only the random rate),
// 15 sin 52° ≈ 11.8° at the equator.
TEST_F(VerticalsFixture, EarthRateDriftOverAnHour) {
    struct Case {
        double latitude, per_hour;
    };
    for (const Case& c : {Case{52.0, 0.0}, Case{0.0, 15.0 * std::sin(52.0 / 57.29578)}, Case{70.0, -2.28}}) {
        SetUp();
        tks_random_rate = 0.0;
        sens_latitude = c.latitude;
        frame();
        const double start = tks_gyro_heading;
        frames(18 * 3600);
        double change = tks_gyro_heading - start;
        if (change > 180.0) change -= 360.0;
        if (change < -180.0) change += 360.0;
        EXPECT_NEAR(change, c.per_hour, 0.25) << c.latitude;
    }
    // The random rate alone at 52° N: one step about every 6 s.
    SetUp();
    tks_random_rate = 0.0005;
    frame();
    const double start = tks_drift;
    frames(18 * 600);
    EXPECT_NEAR(tks_drift - start, 0.0005 * 99, 0.0005 * 2);
}

// Convergence: 1° of longitude at 60° moves the heading by −0.87°; a jump above 5° leaves it.
TEST_F(VerticalsFixture, LongitudeConvergenceAndJumps) {
    sens_latitude = 60.0;
    sens_longitude = 30.0;
    frame();  // the first position is a jump from 0
    const double h0 = tks_gyro_heading;
    sens_longitude = 31.0;
    frame();
    EXPECT_NEAR(tks_gyro_heading - h0, -0.866, 0.001);
    const double h1 = tks_gyro_heading;
    sens_longitude = 37.0;
    frame();
    EXPECT_NEAR(tks_gyro_heading, h1, 1e-9);
    sens_longitude = 37.04;  // below 0.05°: waits
    frame();
    EXPECT_NEAR(tks_gyro_heading, h1, 1e-9);
    sens_longitude = 37.1;
    frame();
    EXPECT_NEAR(tks_gyro_heading - h1, -std::sin(60.0 / 57.29578) * 0.1, 1e-6);
    // Across the date line the step is the short way round.
    sens_longitude = 179.9;
    frame();
    const double h2 = tks_gyro_heading;
    sens_longitude = -179.9;
    frame();
    EXPECT_NEAR(tks_gyro_heading - h2, -std::sin(60.0 / 57.29578) * 0.2, 1e-6);
}

// Unpowered, the heading system freezes its heading while the aircraft turns.
TEST_F(VerticalsFixture, HeadingSystemFreezesWithoutPower) {
    all_level();
    frame();
    const double h = tks_heading;
    AZS_TKS_Right = 0;
    sens_heading_true = 200.0;
    frames(5);
    EXPECT_NEAR(tks_heading, h, 1e-6);
    AZS_TKS_Right = 1;
    frame();
    EXPECT_NEAR(tks_heading, h, 1e-6);
    sens_heading_true = 210.0;
    frame();
    EXPECT_NEAR(tks_heading, std::fmod(h + 10.0, 360.0), 1e-6);
}

// The gimbal error reaches the heading only with the vertical's bank signal switched off.
TEST_F(VerticalsFixture, GimbalErrorNeedsTheSignalSwitchOff) {
    all_level();
    tks_drift = 0.0;
    sens_heading_true = 45.0;
    sens_bank = 30.0;
    frames(2);
    EXPECT_NEAR(tks_heading, 45.0, 0.05);
    AZS_Signal_AG_2 = 0;
    frame();
    EXPECT_NEAR(tks_heading, 45.0 - 4.1, 0.1);
}
