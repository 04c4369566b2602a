// The air-speed and Mach indicator USIM and the Mach meter UM_S: the Mach followers and the
// counter's floor, the index knobs' limits and pushes, an index moved through its named
// variable, visibility and the service overlay.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "autopilot/autopilot_laws.h"
#include "core/gauge_elements.h"
#include "core/tests/fake_host.h"
#include "core/tests/gauge_test_support.h"
#include "instruments/mach_meter.h"
#include "instruments/speed_indicator.h"
#include "systems/air_data.h"

namespace {

using Indices = std::array<double, usim_index_count>;

// The values set here are globals that outlive a test, so the same reset runs before each test and
// again after it.
struct SpeedIndicators : testing::Test {
    FakeHost host;
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    void reset() {
        // With the half-widths of 5 set below, neighbours need centres 10 apart. These starting
        // values are at least 30 apart, so a single knob step pushes nothing.
        const Indices start{230, 260, 290, 550};
        for (int i = 0; i < usim_index_count; ++i) {
            usim_index[i] = usim_index_last[i] = start[static_cast<size_t>(i)];
            usim_index_visible[i] = 1;
            usim_index_half[i] = 5;
        }
        usim_service = 0;
        usim_mach = 0;
        usim_mach_flag = 1;
        ums_mach = 0;
        ums_flag = 0;
        mach_air_data = 0;
        air_data_ok = air_data_1_ok = 0;
        speed_index = at_speed_set = 0;
        tas = 0;
    }
    void frame() {
        usim_update();
        ums_update();
    }
    Indices indices() const { return {usim_index[0], usim_index[1], usim_index[2], usim_index[3]}; }
    // Writes straight into the globals, past the knobs' limits and pushes, so a case can start
    // from whatever arrangement it needs.
    void set(const Indices& v) {
        for (int i = 0; i < usim_index_count; ++i) usim_index[i] = v[static_cast<size_t>(i)];
    }
};

// Knob areas of indices 1..4, left to right on the gauge: 4, 3, 2, 1.
constexpr int32_t knob_x[usim_index_count] = {280, 200, 120, 40};
constexpr int32_t knob_y = 40;

TEST_F(SpeedIndicators, MachCounterFollowsAndFloors) {
    usim_start();
    ums_start();
    air_data_1_ok = 1;
    mach_air_data = 0.75;
    for (int i = 0; i < 200; ++i) frame();
    // Each drum carries its digit times 100: for 0.750, drum 3 has 7, drum 2 has 5 and drum 1 has
    // 0.
    EXPECT_EQ(host.var("usim_m_ind_cyfr_1"), 0);
    EXPECT_EQ(host.var("usim_m_ind_cyfr_2"), 500);
    EXPECT_EQ(host.var("usim_m_ind_cyfr_3"), 700);
    EXPECT_EQ(host.var("usim_m_blenk"), 0);

    mach_air_data = 0.80;
    for (int i = 0; i < 50; ++i) frame();
    ASSERT_EQ(usim_mach, 0.80);
    mach_air_data = 0.85;
    int frames = 0;
    double last = usim_mach;
    // The rise of 0.05 at 0.004 a frame leaves 0.006 after 11 frames and 0.002 after 12, so the
    // closing step may differ from the others and has its own bound. The follower ends exactly on
    // its target, which lets the loop compare for equality; the limit of 50 frames stops it if
    // that fails.
    while (usim_mach != 0.85 && frames < 50) {
        frame();
        ++frames;
        const double step = usim_mach - last;
        if (usim_mach != 0.85) EXPECT_NEAR(step, 0.004, 1e-12) << "frame " << frames;
        else EXPECT_LE(step, 0.006 + 1e-12);
        last = usim_mach;
    }
    EXPECT_GE(frames, 11);
    EXPECT_LE(frames, 13);
    EXPECT_EQ(ums_mach, 0.85);

    // Only the USIM counter has the floor: both instruments get 0.3, and UM_S goes all the way
    // down to it.
    mach_air_data = 0.3;
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_EQ(usim_mach, 0.5) << "the counter stops at 0.5";
    EXPECT_EQ(ums_mach, 0.3);
    EXPECT_EQ(host.var("um_s_mach"), 0.3);
    air_data_1_ok = 0;
    frame();
    EXPECT_EQ(host.var("usim_m_blenk"), 1);
    EXPECT_EQ(host.var("um_s_blenk"), 1);
}

struct PushCase {
    Indices before;
    int index;       // 0..3
    bool up;
    Indices after;
};

// A wheel step is 5, and a push keeps centres the two half-widths apart, 5 + 5 = 10 here. Raising
// index 1 from 290 to 295 thus takes 2 to 305, 3 to 315 and 4 to 325; lowering index 2 from 240 to
// 235 takes 1 from 232 to 225. A gap of exactly 10 pushes nothing, and a pushed index may pass its
// own knob's limit.
TEST_F(SpeedIndicators, IndexLimitsAndPush) {
    const PushCase cases[] = {
        {{585, 600, 610, 620}, 0, true, {590, 600, 610, 620}},
        {{590, 600, 610, 620}, 0, true, {590, 600, 610, 620}},   // at its limit
        {{232, 240, 290, 550}, 1, false, {225, 235, 290, 550}},  // pushes index 1 down
        {{290, 300, 310, 320}, 0, true, {295, 305, 315, 325}},   // pushes 2, 3 and 4 up
        {{100, 130, 150, 160}, 3, false, {100, 130, 150, 160}},  // 4 at its lower limit
        {{100, 130, 150, 165}, 3, false, {100, 130, 150, 160}},
        {{100, 120, 140, 170}, 2, false, {100, 120, 140, 170}},  // 3 held at 140: nothing pushed
        {{580, 605, 610, 640}, 1, true, {580, 610, 620, 640}},   // 2 up to 610 pushes 3 past its limit
        {{230, 260, 290, 550}, 0, false, {225, 260, 290, 550}},  // lowering 1 pushes nothing
        {{230, 260, 290, 550}, 3, true, {230, 260, 290, 555}},   // raising 4 pushes nothing
    };
    for (const PushCase& c : cases) {
        set(c.before);
        const uint32_t wheel = c.up ? MOUSE_WHEEL_UP : MOUSE_WHEEL_DOWN;
        EXPECT_EQ(gauge_test::click("USIM", knob_x[c.index], knob_y, wheel), 1);
        EXPECT_EQ(indices(), c.after) << "index " << c.index + 1 << (c.up ? " up" : " down");
    }
}

TEST_F(SpeedIndicators, WiderIndicesPushFurtherInService) {
    usim_start();
    set({230, 260, 345, 360});
    gauge_test::click("USIM", 190, 190, MOUSE_LEFTSINGLE);
    EXPECT_EQ(usim_service, 1);
    // This update, with the overlay on, gives index 4 its half-width of 10, so it has to come
    // before the knob. With the reset's 5, index 3 at 350 would need only 360, where index 4
    // already is, and nothing would be pushed.
    usim_update();
    EXPECT_EQ(usim_index_half[3], 10);
    EXPECT_EQ(usim_index_half[2], 5);
    gauge_test::click("USIM", knob_x[2], knob_y, MOUSE_WHEEL_UP);
    EXPECT_EQ(usim_index[3], 365) << "3 at 350 pushes 4 to 350 + 5 + 10";
    gauge_test::click("USIM", 190, 190, MOUSE_LEFTSINGLE);
    set({230, 260, 290, 300});
    usim_update();
    EXPECT_EQ(usim_index_half[3], 10) << "half-widths keep their values outside the service overlay";
    EXPECT_EQ(host.var("usim_serv_vis"), 0);
}

TEST_F(SpeedIndicators, ClickTogglesVisibilityOnly) {
    usim_start();
    // Both flags arrive in one event and only the visibility changes; a wheel step would have left
    // index 1 at 235.
    gauge_test::click("USIM", knob_x[0], knob_y, MOUSE_LEFTSINGLE | MOUSE_WHEEL_UP);
    EXPECT_EQ(usim_index_visible[0], 0);
    EXPECT_EQ(usim_index[0], 230) << "the left click comes first";
    usim_update();
    EXPECT_EQ(host.var("usim_ind_v1_vis"), 0);
    gauge_test::frame("USIM");
    // Background, overlay, icon, flag, drums 1-3, Mach flag, fixed, airspeed, AT, 3, 2, 1, 4.
    const auto list = gauge_test::elements(gauge_test::find_gauge("USIM"));
    ASSERT_GE(list.size(), 15u);
    EXPECT_NE(list[13]->image_flags & GAUGE_IMAGE_HIDDEN, 0) << "index 1 hidden";
    EXPECT_EQ(list[12]->image_flags & GAUGE_IMAGE_HIDDEN, 0) << "index 2 shown";
    gauge_test::click("USIM", knob_x[0], knob_y, MOUSE_LEFTSINGLE);
    gauge_test::frame("USIM");
    EXPECT_EQ(list[13]->image_flags & GAUGE_IMAGE_HIDDEN, 0);
}

TEST_F(SpeedIndicators, IndexMovedThroughItsVariable) {
    usim_start();
    EXPECT_EQ(host.var("usim_ind_v2_pos"), 260) << "written at start";
    // Stands for another gauge writing the variable. The next update takes 700 as it is, though
    // that is above index 3 and above the 610 the knob allows.
    host.set_var("usim_ind_v2_pos", 700);
    usim_update();
    EXPECT_EQ(usim_index[1], 700) << "no limit";
    EXPECT_EQ(usim_index[2], 290) << "no push";
    gauge_test::click("USIM", knob_x[1], knob_y, MOUSE_WHEEL_DOWN);
    usim_update();
    EXPECT_EQ(usim_index[1], 610) << "the knob brings it back within its limits";
    EXPECT_EQ(host.var("usim_ind_v2_pos"), 610);
    host.set_var("usim_ind_v3_pos", NAN);
    usim_update();
    EXPECT_EQ(usim_index[2], 290) << "a value that is not a number is ignored";
}

// Knob moves in consecutive frames: the frame's own value of the frame before is not taken for
// another gauge's.
TEST_F(SpeedIndicators, KnobMovesInConsecutiveFramesStay) {
    usim_start();
    usim_update();
    for (int i = 0; i < 3; ++i) {
        gauge_test::click("USIM", knob_x[3], knob_y, MOUSE_WHEEL_DOWN);
        usim_update();
    }
    // One more update without a click shows that the last move is not undone a frame later; three
    // steps of 5 take 550 to 535.
    usim_update();
    EXPECT_EQ(usim_index[3], 535);
    EXPECT_EQ(host.var("usim_ind_v4_pos"), 535);
}

TEST_F(SpeedIndicators, NeedlesAndNamedVariables) {
    usim_start();
    ums_start();
    speed_index = 900;
    at_speed_set = 20;
    air_data_ok = 1;
    tas = 800;
    frame();
    // Values off the scale are published at its ends: 900 is held at 820, and a set speed of 20 is
    // raised to 60.
    EXPECT_EQ(host.var("usim_str"), 820);
    EXPECT_EQ(host.var("usim_ind_at"), 60);
    EXPECT_EQ(host.var("svs_v_got"), 1);
    EXPECT_EQ(host.var("svs_v_ist"), 800);
    EXPECT_NEAR(gauge_test::element_value("UM_S", 4), 800 * 0.36 - 90, 1e-9);
    const auto counts = gauge::count_mouse_list(gauge_test::find_gauge("USIM")->mouse_areas);
    EXPECT_TRUE(counts.well_formed);
    // Matches the spots these tests click: the four knobs and the service overlay's at 190, 190.
    EXPECT_EQ(counts.click_areas, 5);
    EXPECT_EQ(counts.hand, 5);
}

}  // namespace
