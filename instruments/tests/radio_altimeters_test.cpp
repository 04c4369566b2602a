// The radio altimeters: the decision-height knob, the bank limit, warm-up and the ground
// calibration, the alert latch, the tone's length, the 830 m / 3000 m failure rules, and set 2
// computed only while its gauge is served.
#include <gtest/gtest.h>

#include <cmath>

#include "bridge/sensor_layer.h"
#include "core/gauge_elements.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "core/tests/fake_host.h"
#include "core/tests/gauge_test_support.h"
#include "instruments/radio_altimeter.h"

namespace {

struct RadioAltimeters : testing::Test {
    FakeHost host;
    int32_t tick = 0;
    void SetUp() override {
        rv1 = RadioAltimeter{};
        rv2 = RadioAltimeter{};
        AZS_RV_5_1 = AZS_RV_5_2 = 1;
        AZS27_RV_5_1 = AZS27_RV_5_2 = AZS115_RV_5_1 = AZS115_RV_5_2 = 1;
        bus27_main = 1;
        bus115 = 1;
        sens_altitude = 0;
        rv1_start();
    }
    void TearDown() override {
        rv1 = RadioAltimeter{};
        rv2 = RadioAltimeter{};
        AZS_RV_5_1 = AZS_RV_5_2 = 0;
        bus27_main = bus115 = 0;
    }
    // A frame of set 1 at a raw height, one host tick per frame.
    void frame(double raw_m, bool on_ground = false) {
        host.set_token(HOST_TOKEN_TICK, ++tick);
        host.set_token(HOST_TOKEN_ON_GROUND, on_ground ? 1 : 0);
        host.set_token(HOST_TOKEN_RADIO_HEIGHT, raw_m);
        rv1_update();
    }
    // Set 1 warmed up, with no antenna offset, in the air.
    void warm() {
        rv1.warmup = 0;
        rv1.offset = 0;
    }
};

struct DhCase {
    double start;
    bool up;
    double after;
};

TEST(RadioAltimeterKnob, DecisionHeightSteps) {
    const DhCase cases[] = {
        {100, false, 97.5}, {97.5, true, 100}, {740, true, 750}, {750, true, 750}, {0, false, 0},
        {110, false, 100},  {2.5, false, 0},   {100, true, 110}, {NAN, true, 210},  {5000, true, 750},
    };
    for (const DhCase& c : cases) {
        double dh = c.start;
        c.up ? rv_dh_increase(dh) : rv_dh_decrease(dh);
        EXPECT_DOUBLE_EQ(dh, c.after) << c.start << (c.up ? " up" : " down");
    }
}

TEST_F(RadioAltimeters, KnobAreasSetTheirSet) {
    gauge_test::click("RV_5M_1", 240, 260, MOUSE_LEFTSINGLE);
    EXPECT_EQ(rv1.dh, 190);
    gauge_test::click("RV_5M_2_1", 280, 260, MOUSE_LEFTSINGLE);
    EXPECT_EQ(rv2.dh, 210);
    const auto counts = gauge::count_mouse_list(gauge_test::find_gauge("RV_5M_2")->mouse_areas);
    EXPECT_TRUE(counts.well_formed);
    EXPECT_EQ(counts.up_arrow, 1);
    EXPECT_EQ(counts.down_arrow, 1);
}

struct BankCase {
    double bank, pitch, raw, height;
};

TEST_F(RadioAltimeters, BankLimit) {
    const double c89 = std::max(std::cos(89 / 57.3), 0.01);
    const BankCase cases[] = {
        {90, 0, 2, 850},                 // inverted range: 850 at once
        {270, 0, 2, 850},
        {89, 0, 2, 2 / c89},             // computes, the cosine near its floor
        {0, -10, 100, 100 / std::cos(10 / 57.3)},
        {-90, 0, 10, 850},               // cos floored at 0.01: 1000 m, held at 850
        {0, 0, -5, 0},
    };
    warm();
    for (const BankCase& c : cases) {
        host.set_token(HOST_TOKEN_BANK, c.bank);
        host.set_token(HOST_TOKEN_PITCH, c.pitch);
        host.set_token(HOST_TOKEN_RADIO_HEIGHT, c.raw);
        rv_radio_height(rv1, 1);
        EXPECT_NEAR(rv1.height, c.height, 1e-9) << "bank " << c.bank;
    }
    rv_radio_height(rv1, 0);
    EXPECT_EQ(rv1.height, 0) << "switch off";
}

// Powered on the ground: pegged at 850, then down by 4 m a frame from the 4000 m warm-up; the
// first five powered frames take the antenna offset, so the reading settles at 0.
TEST_F(RadioAltimeters, GroundSettle) {
    frame(3.2, true);
    EXPECT_EQ(rv1.height, 850);
    EXPECT_EQ(host.var("rv_a031_num1_str"), 850);
    for (int i = 1; i < 800; ++i) frame(3.2, true);
    EXPECT_NEAR(rv1.height, 3.2 - 3.2 + 800, 1e-9);
    frame(3.2, true);
    EXPECT_NEAR(rv1.height, 796, 1e-9);
    for (int i = 0; i < 300; ++i) frame(3.2, true);
    EXPECT_EQ(rv1.offset, 3.2);
    EXPECT_EQ(rv1.height, 0);
    EXPECT_EQ(rv1.valid, 1);
    // A raw height above 10 m gives the fixed 2.5 m candidate.
    AZS27_RV_5_1 = 0;
    frame(12, true);
    AZS27_RV_5_1 = 1;
    for (int i = 0; i < 8; ++i) frame(12, true);
    EXPECT_EQ(rv1.offset, 2.5);
}

// The alert latches only after the set has been above the decision height + 2 m and 32 m, fires
// once on the way down, and clears below 18 m.
TEST_F(RadioAltimeters, AlertLatch) {
    warm();
    rv1.dh = 60;
    for (double h : {55.0, 50.0, 40.0}) frame(h);
    frame(40);
    EXPECT_EQ(rv1.alert, 0) << "not armed after start";
    EXPECT_EQ(rv1.below, 1);
    int rises = 0, last = 0;
    for (double h = 300; h > 10; h -= 1) {
        frame(h);
        if (rv1.alert == 1 && last == 0) {
            ++rises;
            EXPECT_NEAR(h, 59, 1.01) << "fires at the set height";
        }
        last = rv1.alert;
    }
    EXPECT_EQ(rises, 1);
    EXPECT_EQ(rv1.alert, 0) << "cleared below 18 m";
    frame(61);
    frame(61);
    frame(50);
    frame(50);
    EXPECT_EQ(rv1.alert, 0) << "61 m is not above 60 + 2";
}

// The tone sounds for 76 host ticks after the height falls below the decision height, then only
// again after the set has been above it.
TEST_F(RadioAltimeters, ToneLength) {
    warm();
    for (int i = 0; i < 5; ++i) frame(300);
    int on = 0;
    for (int i = 0; i < 200; ++i) {
        frame(100);
        on += rv1.tone;
    }
    EXPECT_EQ(on, 76);
    EXPECT_EQ(host.var("rv_a031_num1_lamp"), 1);
    frame(300);
    frame(300);
    EXPECT_EQ(rv1.tone, 0);
    on = 0;
    for (int i = 0; i < 200; ++i) {
        frame(100);
        on += rv1.tone;
    }
    EXPECT_EQ(on, 76);
}

struct FailCase {
    double height, altitude;
    bool powered;
    int32_t fail;
    double height_ap;
};

TEST_F(RadioAltimeters, FailureRules) {
    const FailCase cases[] = {
        {829, 1000, true, 0, 829},
        {830, 1000, true, 1, 3000},
        {850, 3001, true, 0, 850},   // above 3000 m the flag stays away
        {100, 1000, false, 1, 3000}, // unpowered
        {100, 3001, false, 0, 100},
    };
    rv1.dh = 5000;  // from a damaged saved flight
    rv_update_set(rv1, AZS_RV_5_1, AZS27_RV_5_1, AZS115_RV_5_1);
    EXPECT_EQ(rv1.dh, 750);
    rv1.dh = NAN;
    rv_update_set(rv1, AZS_RV_5_1, AZS27_RV_5_1, AZS115_RV_5_1);
    EXPECT_EQ(rv1.dh, 200);
    for (const FailCase& c : cases) {
        rv1.height = c.height;
        sens_altitude = c.altitude;
        AZS115_RV_5_1 = c.powered ? 1 : 0;
        rv_update_set(rv1, AZS_RV_5_1, AZS27_RV_5_1, AZS115_RV_5_1);
        EXPECT_EQ(rv1.fail, c.fail) << c.height << " m at " << c.altitude;
        EXPECT_EQ(rv1.valid, 1 - c.fail);
        EXPECT_EQ(rv1.height_ap, c.height_ap);
    }
}

// Set 2 works only while its gauge is served; connecting the gauge restarts its warm-up.
TEST_F(RadioAltimeters, SetTwoRunsWhenServed) {
    host.set_token(HOST_TOKEN_RADIO_HEIGHT, 100);
    rv2.warmup = 0;
    rv2.offset = 0;
    rv1_update();
    EXPECT_EQ(rv2.powered, 0);
    EXPECT_EQ(rv2.height, 0);
    gauge_test::frame("RV_5M_2");
    EXPECT_EQ(rv2.powered, 1);
    EXPECT_EQ(gauge_test::element_value("RV_5M_2", 2), 100 * 300.0 / 850 - 150) << "the height element";
    EXPECT_EQ(rv2.height, 100);
    GaugeHeader* g = gauge_test::find_gauge("RV_5M_2");
    g->callback(g, GAUGE_SERVICE_CONNECT_TO_WINDOW, 0);
    EXPECT_EQ(rv2.warmup, 4000);
    EXPECT_EQ(gauge_test::element_value("RV_5M_2_1", 4), -1) << "the second dial: set 2 valid, no flag";
    AZS115_RV_5_2 = 0;
    gauge_test::frame("RV_5M_2");
    EXPECT_EQ(gauge_test::element_value("RV_5M_2_1", 4), 0) << "failure flag shown";
}

}  // namespace
