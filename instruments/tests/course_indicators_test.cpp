// The course indicators IKU and IKU_2P: needle sources and the freezes of an unusable source,
// the wrap into 0..360, the RMI power of each indicator, the co-pilot's indicator computed only
// while its gauge is served, the switch areas and the gauge values.
#include <gtest/gtest.h>

#include "core/gauge_elements.h"
#include "core/tests/fake_host.h"
#include "core/tests/gauge_test_support.h"
#include "instruments/course_indicator.h"
#include "radio_nav/adf_receivers.h"
#include "radio_nav/kurs_mp.h"
#include "radio_nav/radio_power.h"
#include "references/gyro_units.h"

namespace {

// The indicators, receivers and power flags are globals, so they are reset before and after each
// test; iku_start runs on the cleared state.
struct CourseIndicators : testing::Test {
    FakeHost host;
    void SetUp() override {
        reset();
        iku_start();
    }
    void TearDown() override { reset(); }
    static void reset() {
        // A fresh CourseIndicator carries the rest values 30, 99 and 135, which the tests use to
        // recognise a needle or card that has not moved.
        iku = CourseIndicator{};
        iku_2p = CourseIndicator{};
        adf1_power = adf2_power = rmi1_power = rmi2_power = 0;
        // Receivers are numbered 1 and 2 in these arrays; entry 0 is cleared along with them.
        for (int n = 0; n < 3; ++n) {
            adf_on[n] = vor_valid[n] = loc_tuned[n] = 0;
            adf_needle[n] = vor_needle[n] = 0;
        }
        mag_heading1 = mag_heading2 = 0;
    }
};

TEST_F(CourseIndicators, RestUntilTheFirstUpdate) {
    EXPECT_EQ(iku.needle_1, 30);
    EXPECT_EQ(iku.needle_2, 99);
    EXPECT_EQ(iku.card, 135);
    iku_update();
    EXPECT_EQ(iku.needle_1, 30) << "no source usable";
    EXPECT_EQ(host.var("iku_str_2_pos"), 99);
}

struct SourceCase {
    const char* what;
    int32_t switch_1, rmi1, vor_valid_1, loc_1, adf1, adf_on_1;
    double expected;  // needle 1 after the update, from 30
};

// The two sources hold different bearings, so the result shows which was used: 200 for VOR, 270
// for ADF (-90 + 360), and 30 for a freeze. A source that fails is not replaced by the other one.
TEST_F(CourseIndicators, NeedleOneSources) {
    vor_needle[1] = 200;
    adf_needle[1] = -90;
    const SourceCase cases[] = {
        {"VOR", 1, 1, 1, 0, 0, 0, 200},
        {"VOR tuned to a localizer freezes", 1, 1, 1, 1, 0, 0, 30},
        {"VOR without a station freezes", 1, 1, 0, 0, 0, 0, 30},
        {"VOR without RMI power freezes", 1, 0, 1, 0, 0, 0, 30},
        {"VOR position ignores a working ADF", 1, 0, 0, 0, 1, 1, 30},
        {"ADF, wrapped", 0, 0, 0, 0, 1, 1, 270},
        {"ADF switched off freezes", 0, 1, 1, 0, 1, 0, 30},
        {"ADF unpowered freezes", 0, 1, 1, 0, 0, 1, 30},
    };
    for (const SourceCase& c : cases) {
        // Starting again from 30 keeps the bearing of the previous case from passing for a freeze.
        iku = CourseIndicator{};
        iku.switch_1 = c.switch_1;
        rmi1_power = c.rmi1;
        vor_valid[1] = c.vor_valid_1;
        loc_tuned[1] = c.loc_1;
        adf1_power = c.adf1;
        adf_on[1] = c.adf_on_1;
        iku_update();
        EXPECT_EQ(iku.needle_1, c.expected) << c.what;
    }
}

// Needle 2 at ADF with receiver 2 off freezes; on, it takes the bearing wrapped (−90 → 270). At
// VOR the captain's needle 2 depends on RMI 1, not RMI 2.
TEST_F(CourseIndicators, NeedleTwoFreezeWrapAndRmi) {
    adf2_power = 1;
    adf_needle[2] = -90;
    iku_update();
    EXPECT_EQ(iku.needle_2, 99);
    adf_on[2] = 1;
    iku_update();
    EXPECT_EQ(iku.needle_2, 270);
    // The wrapped range includes 0 but not 360.
    adf_needle[2] = 360;
    iku_update();
    EXPECT_EQ(iku.needle_2, 0) << "360 wraps to 0";
    iku.switch_2 = 1;
    vor_valid[2] = 1;
    vor_needle[2] = 45;
    // Only RMI 2 is powered at first, so the needle keeps its 0 until RMI 1 comes on and lets the
    // 45 through.
    rmi2_power = 1;
    iku_update();
    EXPECT_EQ(iku.needle_2, 0) << "RMI 2 does not serve the captain's indicator";
    rmi1_power = 1;
    iku_update();
    EXPECT_EQ(iku.needle_2, 45);
    EXPECT_EQ(host.var("iku_str_2_pos"), 45);
    EXPECT_EQ(host.var("iku_right_key"), 1);
}

TEST_F(CourseIndicators, CoPilotOnlyWhileServed) {
    mag_heading2 = 77;
    rmi2_power = 1;
    vor_valid[1] = 1;
    vor_needle[1] = 10;
    iku_2p.switch_1 = 1;
    // The co-pilot's sources are all usable by now, so the rest values after this call show that
    // iku_update leaves that indicator alone; serving its gauge computes it.
    iku_update();
    EXPECT_EQ(iku_2p.card, 135);
    EXPECT_EQ(iku_2p.needle_1, 30);
    gauge_test::frame("IKU_2P");
    EXPECT_EQ(iku_2p.card, 77);
    EXPECT_EQ(iku_2p.needle_1, 10);
    // Heading 1 is 0 and heading 2 is 77, so a 0 here shows that the co-pilot's card did not reach
    // the variable.
    EXPECT_EQ(host.var("iku_kurs"), 0) << "the captain's card; the co-pilot's publishes nothing";
}

// The left area flips switch 1 and the right area switch 2. Each gauge gets a different click, so
// that both positions of switch 2 can be compared below.
TEST_F(CourseIndicators, SwitchAreasAndGauge) {
    mag_heading1 = 123;
    gauge_test::click("IKU", 30, 280, MOUSE_LEFTSINGLE);
    EXPECT_EQ(iku.switch_1, 1);
    gauge_test::click("IKU_2P", 250, 280, MOUSE_LEFTSINGLE);
    EXPECT_EQ(iku_2p.switch_2, 1);
    iku_update();
    EXPECT_EQ(host.var("iku_kurs"), 123);
    EXPECT_EQ(host.var("iku_left_key"), 1);
    // Background, face, card, pointers 1 and 2, labels 1 and 2, needle 2, needle 1.
    EXPECT_EQ(gauge_test::element_value("IKU", 2, 2), -123);
    // Pointer 1 stands at 45 with its switch at 1. Pointer 2 is at -135 for switch 2 at 0, and at
    // 135 on the co-pilot's gauge, where that switch is 1.
    EXPECT_EQ(gauge_test::element_value("IKU", 3), 45);
    EXPECT_EQ(gauge_test::element_value("IKU", 4), -135);
    EXPECT_EQ(gauge_test::element_value("IKU", 5), 2);
    EXPECT_EQ(gauge_test::element_value("IKU", 6), 1);
    // No source is usable, so the needles keep 99 and 30; they are drawn 90 degrees back, at 9 and
    // -60.
    EXPECT_EQ(gauge_test::element_value("IKU", 7), 99 - 90);
    EXPECT_EQ(gauge_test::element_value("IKU", 8), 30 - 90);
    EXPECT_EQ(gauge_test::element_value("IKU_2P", 4), 135);
    EXPECT_EQ(gauge_test::element_value("IKU_2P", 6), 3);
    const auto counts = gauge::count_mouse_list(gauge_test::find_gauge("IKU")->mouse_areas);
    EXPECT_TRUE(counts.well_formed);
    EXPECT_EQ(counts.hand, 2);
}

}  // namespace
