// The turn indicators, the gear lamps, the flap, control-surface and brake-pressure indicators:
// their values from the host's quantities, their power rules and what they publish.
#include <gtest/gtest.h>

#include "bridge/sensor_layer.h"
#include "core/annunciators.h"
#include "core/host_tokens.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "core/tests/fake_host.h"
#include "instruments/brake_indicators.h"
#include "instruments/flap_indicator.h"
#include "instruments/gear_lamps.h"
#include "instruments/surface_indicator.h"
#include "instruments/turn_indicator.h"

namespace {

struct IndicatorFixture : testing::Test {
    FakeHost host;
    void SetUp() override {
        bus27_main = bus27_backup = bus115 = 1;
        AZS_EUP_Left = AZS_EUP_Right = 1;
        AZS36_UkazatZakr = 1;
        lamp_test = 0;
        eup_start();
    }
};

}  // namespace

// The ball within ±80 token units: published and shown; the turn needle with the left breaker
// and 27 V main, else centred and 0 published.
TEST_F(IndicatorFixture, CaptainsTurnIndicator) {
    struct Case {
        double ball, turn;
        int32_t breaker, b27;
        double skol_x, skol_z, ball_x, r_str, needle;
    };
    for (const Case& c : {Case{100.0, 1000.0, 1, 1, 80.0, 12.1212, 40.0, 700.0, -55.0},
                          Case{-30.0, 1000.0, 0, 1, -30.0, -4.54545, -15.0, 0.0, -90.0},
                          Case{0.0, -200.0, 1, 1, 0.0, 0.0, 0.0, -200.0, -100.0},
                          Case{0.0, 1000.0, 1, 0, 0.0, 0.0, 0.0, 0.0, -90.0}}) {
        host.set_token(HOST_TOKEN_TURN_BALL, c.ball);
        host.set_token(HOST_TOKEN_TURN_RATE, c.turn);
        AZS_EUP_Left = c.breaker;
        bus27_main = c.b27;
        eup_update();
        EXPECT_DOUBLE_EQ(host.var("eup_skol_x"), c.skol_x) << c.ball;
        EXPECT_NEAR(host.var("eup_skol_z"), c.skol_z, 1e-4) << c.ball;
        EXPECT_DOUBLE_EQ(eup_ball_x, c.ball_x) << c.ball;
        EXPECT_NEAR(eup_ball_z, c.skol_z, 1e-4) << c.ball;
        EXPECT_NEAR(host.var("eup_r_str"), c.r_str, 1e-9) << c.turn << " " << c.breaker;
        EXPECT_NEAR(eup_turn, c.needle, 1e-9) << c.turn << " " << c.breaker;
    }
}

// The co-pilot's needle: past the left stop at −125, the right end held at 35, centred without
// its breaker or 27 V backup; its ball as the captain's; nothing published.
TEST_F(IndicatorFixture, CopilotsTurnIndicator) {
    struct Case {
        double turn;
        int32_t breaker, backup;
        double needle;
    };
    for (const Case& c : {Case{-1000.0, 1, 1, -125.0}, Case{1000.0, 1, 1, -55.0}, Case{-700.0, 1, 1, -125.0},
                          Case{200.0, 1, 1, -80.0}, Case{-1000.0, 0, 1, -90.0}, Case{-1000.0, 1, 0, -90.0}}) {
        host.set_token(HOST_TOKEN_TURN_RATE, c.turn);
        AZS_EUP_Right = c.breaker;
        bus27_backup = c.backup;
        EXPECT_NEAR(eup_p_needle(), c.needle, 1e-9) << c.turn << " " << c.breaker << " " << c.backup;
    }
    host.set_token(HOST_TOKEN_TURN_BALL, -100.0);
    EXPECT_DOUBLE_EQ(eup_p_ball_x(), -40.0);
    EXPECT_NEAR(eup_p_ball_z(), -12.1212, 1e-4);
    EXPECT_EQ(host.var("eup_r_str"), 0.0);
}

// Gear lamps: all down with 27 V, four green and no red; the nose locked, a main leg moving
// shows no red; moving gear with the nose unlocked shows red; no 27 V, all dark, even in the
// lamp test; the lamp test lights all with either 27 V.
TEST_F(IndicatorFixture, GearLamps) {
    struct Case {
        const char* what;
        double nose, left, right;
        int32_t b27, backup, test;
        int32_t lamps[gear_lamp_count];  // nose, left, centre, right: green, red
    };
    const Case cases[] = {
        {"all down", 16384, 16384, 16384, 1, 0, 0, {0, -1, 0, -1, 0, -1, 0, -1}},
        {"nose locked, right moving", 16384, 16384, 8000, 1, 0, 0, {0, -1, 0, -1, -1, -1, -1, -1}},
        {"all moving", 8000, 8000, 8000, 0, 1, 0, {-1, 0, -1, 0, -1, 0, -1, 0}},
        {"all up", 0, 0, 0, 1, 1, 0, {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"no 27 V", 16384, 16384, 16384, 0, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"no 27 V, lamp test", 0, 0, 0, 0, 0, 1, {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"lamp test", 0, 0, 0, 0, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        sens_gear_1 = c.nose;
        sens_gear_2 = c.left;
        sens_gear_3 = c.right;
        bus27_main = c.b27;
        bus27_backup = c.backup;
        lamp_test = c.test;
        gear_lamps_update();
        for (int i = 0; i < gear_lamp_count; ++i) EXPECT_EQ(gear_lamp[i], c.lamps[i]) << c.what << " lamp " << i;
    }
}

// Flaps fully out with 115 V and the indicator's breaker at 149.9995; either missing, 150.
TEST_F(IndicatorFixture, FlapIndicator) {
    sens_flaps = 16383.0;
    EXPECT_NEAR(flaps_ind_value(), 149.9995, 1e-4);
    sens_flaps = 0.0;
    EXPECT_DOUBLE_EQ(flaps_ind_value(), 0.0);
    bus115 = 0;
    EXPECT_DOUBLE_EQ(flaps_ind_value(), 150.0);
    bus115 = 1;
    AZS36_UkazatZakr = 0;
    EXPECT_DOUBLE_EQ(flaps_ind_value(), 150.0);
}

// The control-surface sliders while powered, the spoilers' stop, and the rest values unpowered.
TEST_F(IndicatorFixture, SurfaceIndicator) {
    sens_rudder_defl = 13.5;
    sens_elevator_trim = 10.0;
    sens_spoiler_right = 5000.0;
    sens_spoiler_left = 16383.0;
    sens_aileron_defl = 11.0;
    sens_elevator_pos = 40.0;
    const double powered[rul_ind_slider_count] = {-18.0, -9.0, -17.44, -35.0, 17.5, -17.5, 40.0 * 1.88 * -25.0 / 100.0 - 2.0};
    for (int s = 0; s < rul_ind_slider_count; ++s) EXPECT_NEAR(rul_ind_value(s), powered[s], 1e-9) << s;
    AZS36_UkazatZakr = 0;
    const double rest[rul_ind_slider_count] = {41, 20, 38, 38, 38, 38, 28};
    for (int s = 0; s < rul_ind_slider_count; ++s) EXPECT_DOUBLE_EQ(rul_ind_value(s), rest[s]) << s;
}

// Brake pressures: held within their scales, 150° at none.
TEST_F(IndicatorFixture, BrakePressureNeedles) {
    struct Case {
        double pressure, main, standby;
    };
    for (const Case& c : {Case{12.0, 402.0, 402.0}, Case{0.0, 150.0, 150.0}, Case{-1.0, 150.0, 150.0},
                          Case{5.0, 270.0, 300.0}, Case{9.0, 366.0, 402.0}}) {
        brake_pressure_l = brake_pressure_p = brake_pressure_s = c.pressure;
        EXPECT_DOUBLE_EQ(brake_needle_l(), c.main) << c.pressure;
        EXPECT_DOUBLE_EQ(brake_needle_p(), c.main) << c.pressure;
        EXPECT_DOUBLE_EQ(brake_needle_s(), c.standby) << c.pressure;
    }
}
