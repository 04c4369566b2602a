// The attitude director PKP and the situation indicators PNP: settling, indices and their
// limits, the needle slew, the digit drums, the wrap of angles and the heading-select errors.
#include <gtest/gtest.h>

#include "autopilot/attitude_director.h"
#include "autopilot/autopilot_laws.h"
#include "autopilot/autopilot_laws.h"
#include "autopilot/autothrottle.h"
#include "nav_computer/nv_computer.h"
#include "radio_nav/kurs_mp.h"
#include "radio_nav/nav_link.h"
#include "radio_nav/radio_power.h"
#include "autopilot/control_panels.h"
#include "autopilot/digit_drums.h"
#include "autopilot/mode_logic.h"
#include "autopilot/situation_indicator.h"
#include "bridge/sensor_layer.h"
#include "core/gauge_elements.h"
#include "core/lifecycle.h"
#include "core/panel_services.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "core/tests/gauge_test_support.h"
#include "instruments/radio_altimeter.h"
#include "radio_nav/adf_receivers.h"
#include "radio_nav/kurs_mp.h"
#include "references/gyro_units.h"
#include "systems/air_data.h"
#include "test_support/panel_double.h"

namespace {

// A host that knows no named variable yet: the displays create theirs at start.
class WithPanel : public ::testing::Test {
protected:
    // The previous host is kept and put back in TearDown, since panel_services is shared by every
    // test in the program. The double must be in place before a display starts, so a derived SetUp
    // calls this one first.
    void SetUp() override {
        saved_ = panel_services;
        panel_services = &host_;
    }
    void TearDown() override { panel_services = saved_; }

private:
    test_support::PanelDouble host_;
    PanelServices* saved_ = nullptr;
};
class AttitudeDirector : public WithPanel {};

TEST_F(AttitudeDirector, SettlesInTwentyFramesFromItsRestingBank) {
    // With the counter at 0 the resting bank is 0 mod 61 - 30 = -30, the value the first update
    // must show while the gyro is not ready.
    frame_count = 0;  // the resting bank: counter mod 61 - 30
    ikv_attitude_ready[0] = 0;
    pkp_start();
    pkp_update();
    EXPECT_EQ(pkp_out.sprite_0, -30);
    EXPECT_EQ(pkp_out.ag_blenk, 0);
    ikv_attitude_ready[0] = 1;
    ikv_bank[0] = 0;
    // The pitch input equals the resting pitch, 0 mod 39 - 5 = -5, so only the bank has a way to
    // go.
    ikv_pitch[0] = -5;  // the resting pitch: counter mod 39 - 5
    // The bank closes 30° at 1.5° a frame: 19 updates leave -1.5 and the 20th reaches 0. The
    // ag_blenk output changes to 1 once it has settled.
    for (int i = 0; i < 19; ++i) pkp_update();
    EXPECT_NEAR(pkp_out.sprite_0, -1.5, 1e-9);
    pkp_update();
    EXPECT_NEAR(pkp_out.sprite_0, 0, 1e-9);
    EXPECT_EQ(pkp_out.ag_blenk, 1);
}

TEST_F(AttitudeDirector, IndicesAndTheirLimits) {
    pkp_start();
    nav_key = nav_key_apr;
    struct Case {
        double glide, loc;
        double glis_ind, kurs_x;
    };
    // A deviation of 50 gives 28 and -26.5, factors of 0.56 and -0.53. At 127 these would be 71.12
    // and -67.31, so both indices stop at 65; the course index moves against its deviation.
    for (const Case c : {Case{127, 127, 65, -65}, Case{-127, -127, -65, 65}, Case{50, 50, 28, -26.5}}) {
        glide_deviation = c.glide;
        loc_deviation = c.loc;
        pkp_update();
        EXPECT_NEAR(pkp_out.glis_ind, c.glis_ind, 1e-9);
        EXPECT_NEAR(pkp_out.kurs_x, c.kurs_x, 1e-9);
    }
    nav_key = nav_key_head;  // the deviations only with the selector at APR
    pkp_update();
    EXPECT_EQ(pkp_out.glis_ind, 0);
    EXPECT_EQ(pkp_out.kurs_x, 0);
    // The inputs are globals that outlive the test, so they go back to 0 for the tests that
    // follow.
    glide_deviation = loc_deviation = 0;
}

// The radio-altimeter flag: below 820 m of the aircraft's altitude it shows the first radio
// altimeter's validity, above it only its power.
TEST_F(AttitudeDirector, RadioAltimeterFlagByAltitude) {
    pkp_start();
    struct Case {
        double altitude_m, radio_height_m;
        int32_t powered, valid;
        double flag;
    };
    // The two heights are set on opposite sides of 820 m in every row, so a flag switched by radio
    // height instead of altitude would fail. Below 820 m power without validity gives 0; above it
    // power alone gives 1.
    for (const Case c : {Case{500, 1500, 1, 0, 0}, Case{500, 1500, 1, 1, 1}, Case{1500, 500, 1, 0, 1},
                         Case{1500, 500, 0, 0, 0}}) {
        sens_altitude = c.altitude_m;
        sens_radio_height = c.radio_height_m;
        rv1_powered = c.powered;
        rv1_valid = c.valid;
        pkp_update();
        EXPECT_EQ(pkp_out.bl_rv, c.flag) << c.altitude_m << " " << c.powered << c.valid;
    }
    sens_altitude = sens_radio_height = 0;
    rv1_powered = rv1_valid = 0;
}

TEST_F(AttitudeDirector, SpeedIndexOnlyWithTheAutothrottle) {
    pkp_start();
    speed_index = 400;
    // With the autothrottle off the index stays at 0 for every set speed, even 1000, which would
    // otherwise run to the limit.
    for (double set : {0.0, 420.0, 1000.0}) {
        at_speed_set = set;
        at_mode = 0;
        pkp_update();
        EXPECT_EQ(pkp_out.speed_ind, 0) << set;
    }
    at_mode = 1;
    at_speed_set = 420;
    pkp_update();
    // The index moves 1.12 per unit of speed difference: (420 - 400) * 1.12 = 22.4. A set speed of
    // 1000 would give 672 and stops at 65.
    EXPECT_NEAR(pkp_out.speed_ind, 22.4, 1e-9);
    at_speed_set = 1000;
    pkp_update();
    EXPECT_EQ(pkp_out.speed_ind, 65);
    at_mode = 0;
    speed_index = 0;
}

TEST_F(AttitudeDirector, DirectorBarsOnlyAtApr) {
    pkp_start();
    fd_pitch_bar = 20;
    fd_bank_bar = 10;
    nav_key = nav_key_apr;
    heading_knob_mode = 0;
    pkp_update();
    EXPECT_EQ(pkp_out.director_on, 1);
    EXPECT_EQ(pkp_out.direct_0, 20);
    EXPECT_EQ(pkp_out.direct_y, 20);
    fd_pitch_bar = 80;  // beyond 74: off, and the bar at 0
    pkp_update();
    // The pitch bar alone switches the director off here: the bank bar is still at the 10 that was
    // accepted before.
    EXPECT_EQ(pkp_out.director_on, 0);
    EXPECT_EQ(pkp_out.direct_y, 0);
    fd_pitch_bar = fd_bank_bar = 0;
    nav_key = nav_key_head;
}

// A powered left indicator on a ready, operating gyro unit 1 at heading 0.
class SituationIndicator : public WithPanel {
protected:
    // The base SetUp comes first because pnp_start needs the host. Power, gyro state and sources
    // are set before the start, and three updates then let the indicator take them up, so each
    // test begins with the needle at 0.
    void SetUp() override {
        WithPanel::SetUp();
        for (int u = 0; u < 3; ++u) {
            ikv_power[u] = ikv_operating[u] = ikv_attitude_ready[u] = ikv_valid[u] = 1;
            ikv_heading[u] = 0;
        }
        azs36_ikv72_kurs_1 = azs36_ikv72_kurs_3 = 1;
        bus36_main = bus36_backup = 1;
        hsi_source[1] = hsi_source[2] = 0;
        nav_course[1] = nav_course[2] = 0;
        nav_steer_valid = 0;
        nav_steer_s = nav_steer_z = nav_steer_track = 0;
        heading_knob_mode = 0;
        diss_drift = 0;
        pnp_start();
        for (int i = 0; i < 3; ++i) pnp_update();
    }
};

TEST_F(SituationIndicator, NeedleSlewsThreeDegreesAFrame) {
    ASSERT_EQ(pnp[1].needle, 0);
    nav_course[1] = nav_course[2] = 90;
    // 28 frames at 3° give 84, with 6° still to go. Frame 29 gives 87, and as the remaining 3° lie
    // inside the 4° band, the next frame goes straight to 90.
    for (int i = 0; i < 28; ++i) pnp_update();
    EXPECT_NEAR(pnp[1].needle, 84, 1e-9);  // still outside the 4-degree band
    pnp_update();
    EXPECT_NEAR(pnp[1].needle, 87, 1e-9);  // 29 frames: inside it
    pnp_update();
    EXPECT_EQ(pnp[1].needle, 90);
    EXPECT_EQ(pnp[2].needle, 90);
}

TEST_F(SituationIndicator, NoServoWithoutPower) {
    // The course is moved after the breaker is opened: without power the needle must keep its
    // place instead of starting towards 90.
    azs36_ikv72_kurs_1 = 0;
    nav_course[1] = 90;
    pnp_update();
    EXPECT_EQ(pnp_power[1], 0);
    EXPECT_EQ(pnp[1].needle, 0);
}

TEST_F(SituationIndicator, RangeDigitsStopAt999) {
    hsi_source[1] = 3;
    nav_steer_valid = 1;
    // The distance is in metres and negative before the leg's end: -1234000 is 1234 km, which the
    // three digits cannot show, so 999 is held. Each drum counts 100 per digit, hence 900 on all
    // three.
    nav_steer_s = -1234000;
    pnp_update();
    EXPECT_EQ(pnp[1].range_km, 999);
    EXPECT_EQ(pnp_view::range_drum(pnp[1], 0), 900);
    EXPECT_EQ(pnp_view::range_drum(pnp[1], 1), 900);
    EXPECT_EQ(pnp_view::range_drum(pnp[1], 2), 900);
    EXPECT_EQ(pnp[1].shutter_left, 0);
    nav_steer_s = 5000;  // past the leg's end
    pnp_update();
    EXPECT_EQ(pnp[1].range_km, 0);
}

TEST_F(SituationIndicator, DeviationBarsAreLimited) {
    hsi_source[1] = 2;
    vor_valid[1] = loc_tuned[1] = gs_flag[1] = 1;
    // Both bars move against their deviation and stop at 52: 127 gives -52 and -127 gives 52.
    hsi_glide_dev[1] = 127;
    hsi_course_dev[1] = -127;
    pnp_update();
    EXPECT_EQ(pnp[1].glide_flag, 0);
    EXPECT_EQ(pnp[1].course_flag, 0);
    EXPECT_EQ(pnp_view::glide_bar(pnp[1]), -52);
    EXPECT_EQ(pnp_view::course_bar(pnp[1]), 52);
    hsi_glide_dev[1] = -127;
    pnp_update();
    EXPECT_EQ(pnp_view::glide_bar(pnp[1]), 52);
    hsi_source[1] = 1;  // VOR selected while tuned to a localizer: nothing shown
    pnp_update();
    EXPECT_EQ(pnp[1].course_bar, 0);
    EXPECT_EQ(pnp[1].course_flag, 1);
    EXPECT_EQ(pnp[1].glide_flag, 1);
    // The fixture's SetUp does not touch these inputs, so the test clears them itself.
    vor_valid[1] = loc_tuned[1] = gs_flag[1] = 0;
    hsi_glide_dev[1] = hsi_course_dev[1] = 0;
}

TEST_F(SituationIndicator, HeadingSelectErrors) {
    ikv_heading[0] = ikv_heading[1] = 10;
    diss_drift = 2;
    nav_course[1] = nav_course[2] = 350;
    for (int i = 0; i < 10; ++i) pnp_update();
    // The raw difference is -338; adding 360 brings it to 22, the short way round.
    EXPECT_NEAR(pnp_heading_error[1], 22, 1e-9);  // 10 + 2 - 350, wrapped
    EXPECT_NEAR(pnp_heading_error[2], 22, 1e-9);
    hsi_source[1] = 3;
    // With source 3 the error comes from the voted heading, 40 + 2 - 30 = 12, and the selected
    // course of 350 no longer plays a part.
    voted_heading = 40;
    pnp_update();
    EXPECT_NEAR(pnp_heading_error[1], 12, 1e-9);  // voted + drift - 30
    hsi_source[1] = 0;
    voted_heading = 0;
}

TEST(PnpWrap, ThreeSixtyStaysThreeSixty) {
    struct Case {
        double in, out;
    };
    // Exactly 360 is kept, since a course display shows north as 360 rather than 0, while an input
    // of 0 stays 0. Larger values lose whole turns: 725 - 720 = 5.
    for (const Case c : {Case{360, 360}, Case{360.5, 0.5}, Case{-0.5, 359.5}, Case{0, 0}, Case{725, 5}}) {
        EXPECT_NEAR(pnp_wrap360(c.in), c.out, 1e-9) << c.in;
    }
    // 360 on the drums: 3, 6, 0.
    EXPECT_EQ(drum_value(360, 0), 0);
    EXPECT_EQ(drum_value(360, 1), 600);
    EXPECT_EQ(drum_value(360, 2), 300);
}

TEST(DigitDrums, HigherDrumsRollThroughTheLastTenth) {
    struct Case {
        double value;
        double d0, d1, d2;
    };
    // A drum counts 100 per digit, and the units drum turns continuously: 123.45 gives 345. A
    // higher drum moves only while every drum below it passes from 9 to 0: 99.5 puts the tens at
    // 950 and the hundreds at 50, but 89.5 leaves the hundreds at 0 because the tens digit is 8. A
    // negative value shows zeros.
    for (const Case c : {Case{123.45, 345, 200, 100}, Case{9.5, 950, 50, 0}, Case{99.5, 950, 950, 50},
                         Case{89.5, 950, 850, 0}, Case{-3, 0, 0, 0}}) {
        EXPECT_NEAR(drum_value(c.value, 0), c.d0, 1e-6) << c.value;
        EXPECT_NEAR(drum_value(c.value, 1), c.d1, 1e-6) << c.value;
        EXPECT_NEAR(drum_value(c.value, 2), c.d2, 1e-6) << c.value;
    }
}

}  // namespace

// The autopilot's gauges hold their click areas, no tooltips, and every area answers.
TEST(AutopilotGauges, MouseAreaCounts) {
    struct Case {
        const char* name;
        int areas, up, down, width_mm;
    };
    for (const Case c : {Case{"SAU_Pult_1", 8, 3, 3, 150}, Case{"SAU_Pult_2", 15, 2, 2, 330},
                         Case{"SAU_Pult_3", 15, 0, 0, 110}, Case{"AT_SpeedKey", 2, 1, 1, 15}, Case{"PKP_L", 2, 1, 1, 300},
                         Case{"PNP_L", 2, 1, 1, 300}, Case{"PNP_P", 2, 1, 1, 300}}) {
        // Gauges are looked up by name, and a missing one ends the test before its header is read.
        GaugeHeader* g = gauge_test::find_gauge(c.name);
        ASSERT_NE(g, nullptr) << c.name;
        EXPECT_EQ(g->width_mm, c.width_mm) << c.name;
        const gauge::MouseListCounts counts = gauge::count_mouse_list(g->mouse_areas);
        EXPECT_TRUE(counts.well_formed) << c.name;
        EXPECT_EQ(counts.click_areas, c.areas) << c.name;
        EXPECT_EQ(counts.tooltips, 0) << c.name;
        EXPECT_EQ(counts.up_arrow, c.up) << c.name;
        EXPECT_EQ(counts.down_arrow, c.down) << c.name;
        // Areas that are neither up nor down arrows must show the hand: 8 - 3 - 3 = 2 on
        // SAU_Pult_1, and all 15 on SAU_Pult_3.
        EXPECT_EQ(counts.hand, c.areas - c.up - c.down) << c.name;
    }
}

// The SAU panels' areas repeat while held, except the power switch and the selector's two
// steps; the two heading-knob areas also take the wheel.
TEST(AutopilotGauges, PanelAreasRepeatWhileHeld) {
    struct Case {
        const char* name;
        int32_t x, y;
        uint32_t flags;
    };
    // The coordinates are the exact top left corner of an area, not a point inside it, so moving
    // an area in the gauge means changing its row here. The rows without a repeat flag are the
    // power switch and the two selector steps.
    for (const Case c : {Case{"SAU_Pult_1", 127, 16, gauge::left_right}, Case{"SAU_Pult_1", 75, 64, gauge::left_repeat},
                         Case{"SAU_Pult_1", 36, 110, gauge::left_right_repeat_wheel},
                         Case{"SAU_Pult_1", 69, 110, gauge::left_right_repeat},
                         Case{"SAU_Pult_2", 16, 26, gauge::left_repeat}, Case{"SAU_Pult_2", 16, 91, gauge::left_right_repeat},
                         Case{"SAU_Pult_2", 254, 158, gauge::left_repeat}, Case{"SAU_Pult_2", 113, 76, gauge::left},
                         Case{"SAU_Pult_2", 158, 76, gauge::left}}) {
        GaugeHeader* g = gauge_test::find_gauge(c.name);
        ASSERT_NE(g, nullptr) << c.name;
        const MouseArea* found = nullptr;
        // The list carries no length; it ends at the MOUSE_AREA_END entry. Entries of other kinds
        // are passed over even when they share the corner.
        for (const MouseArea* a = g->mouse_areas; a->kind != MOUSE_AREA_END; ++a) {
            if (a->kind == MOUSE_AREA_CLICK && a->x == c.x && a->y == c.y) found = a;
        }
        ASSERT_NE(found, nullptr) << c.name << " " << c.x << "," << c.y;
        EXPECT_EQ(found->mouse_flags, c.flags) << c.name << " " << c.x << "," << c.y;
    }
}
