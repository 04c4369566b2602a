// The barometric altimeters UVO and UVF: the drum counters and their odometer roll, the frame
// routines with and without air data, the setting knobs' bounds, hold steps and host event,
// and UVF's altitude in the host's two unit settings.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/altimeter_knobs.h"
#include "core/tests/fake_host.h"
#include "core/tests/gauge_test_support.h"
#include "instruments/altimeter_uvf.h"
#include "instruments/altimeter_uvo.h"
#include "instruments/drum_counter.h"
#include "systems/air_data.h"

namespace {

constexpr int32_t down_x = 250, up_x = 270, knob_y = 250;

// The altimeter state lives in globals that outlast a test, so SetUp gives each one a known value
// before the start routines run.
struct Altimeters : testing::Test {
    FakeHost host;
    void SetUp() override {
        air_data_ok = 1;
        air_data_2_ok = 1;
        alt_indicated = 0;
        baro_setting_mmhg = 760;
        uvf_setting_hpa = 1013;
        uvf_alt_ft = 0;
        uvo_knob_recent = uvf_knob_recent = 0;
        uvo_knob_run = uvf_knob_run = 0;
        uvo_knob_gain = uvf_knob_gain = 1;
        uvo_pressure_drums = uvo_alt_drums = uvf_pressure_drums = uvf_alt_drums = DrumCounter{};
        uvo_start();
        uvf_start();
        // Both start routines send a host event, so the list is emptied to let a test see only
        // what it causes itself.
        host.events.clear();
    }
    void TearDown() override {
        air_data_ok = air_data_2_ok = 0;
        alt_indicated = 0;
        baro_setting_mmhg = 760;
        uvf_setting_hpa = 1013;
    }
    // Reads the named variables stem1 to stem<count>; the names count from 1, so out[0] is drum 1.
    std::vector<double> vars(const char* stem, int count) {
        std::vector<double> out;
        for (int k = 1; k <= count; ++k) out.push_back(host.var(std::string(stem) + std::to_string(k)));
        return out;
    }
};

// One reading and its expected drums. The value times scale is the drum number: 1234.5 × 10 =
// 12345 puts 345 on drum 1, and the higher digits 2, 1 and 0 appear as 200, 100 and 0 on drums 2
// to 4.
struct DrumCase {
    double value, scale;
    int count;
    std::vector<int32_t> shown;
};

// A drum starts to roll when the one below it passes 900. For 759.50 the number is 75950: drum 1
// stands at 950, which is 50 past 900, so drum 2 shows 500 + 50. A negative value wraps round from
// the top, and NaN gives zeros.
TEST(DrumCounter, ShownDrums) {
    const DrumCase cases[] = {
        {760.00, 100, 3, {0, 600, 700}},
        {759.50, 100, 3, {950, 550, 700}},        // drum 2 rolls with drum 1
        {1013, 100, 4, {300, 100, 0, 100}},
        {1234.5, 10, 4, {345, 200, 100, 0}},
        {-10, 10, 4, {900, 900, 900, 900}},       // just below 100 000
        {9995, 10, 4, {950, 950, 950, 50}},       // drums 3 and 4 roll too while 2 and 3 are at 900
        {99995, 10, 4, {950, 950, 950, 950}},
        {NAN, 10, 4, {0, 0, 0, 0}},
    };
    for (const DrumCase& c : cases) {
        DrumCounter d;
        drums_set(d, drum_number(c.value, c.scale));
        for (int k = 0; k < c.count; ++k) EXPECT_EQ(d.shown[k], c.shown[k]) << c.value << " drum " << k + 1;
    }
}

TEST_F(Altimeters, UvoDrumsNeedleAndFlag) {
    alt_indicated = 1234.5;
    baro_setting_mmhg = 759.5;
    uvo_update();
    EXPECT_EQ(vars("uvo_alt_cyfr_", 4), (std::vector<double>{345, 200, 100, 0}));
    EXPECT_EQ(vars("uvo_koh_zad_cyfr_", 3), (std::vector<double>{950, 550, 700}));
    EXPECT_NEAR(host.var("uvo_str"), 234.5, 1e-9);
    EXPECT_EQ(host.var("uvo_blenk"), 0);
    // Background, drums 4..1, pressure drums 3..1, overlay, flag, needle.
    EXPECT_EQ(gauge_test::element_value("UVO", 4), 345) << "altitude drum 1";
    // The needle turns 0.36 degrees per unit from -90, using the whole altitude: 1234.5 × 0.36 -
    // 90 = 354.42.
    EXPECT_NEAR(gauge_test::element_value("UVO", 10), 354.42, 1e-9);
    EXPECT_EQ(gauge_test::element_value("UVO", 9), -1) << "flag hidden with air data";

    // The altitude changes together with the loss of air data, so the old drum values prove a
    // freeze while the needle shows the new 2000.
    air_data_ok = 0;
    alt_indicated = 2000;
    uvo_update();
    EXPECT_EQ(vars("uvo_alt_cyfr_", 4), (std::vector<double>{345, 200, 100, 0})) << "counters freeze";
    EXPECT_EQ(host.var("uvo_blenk"), 1);
    EXPECT_EQ(gauge_test::element_value("UVO", 9), 0) << "flag shown";
    EXPECT_NEAR(gauge_test::element_value("UVO", 10), 2000 * 0.36 - 90, 1e-9) << "the needle follows";
}

TEST_F(Altimeters, StartSetsTheHostAltimeterUvoFirst) {
    host.events.clear();
    uvo_start();
    uvf_start();
    ASSERT_EQ(host.events_of(event_kohlsman_set).size(), 2u);
    // The event carries hectopascals in sixteenths, cut to a whole number: 760 × 1.333224 × 16 is
    // just above 16212. UVF's setting is already in hectopascals, so it is only multiplied by 16.
    EXPECT_EQ(host.events[0].value, static_cast<int32_t>(760 * 1.333224 * 16));
    EXPECT_EQ(host.events[1].value, 1013 * 16);
}

struct KnobCase {
    double start;
    int32_t x;
    double after;
    int32_t event;  // −1: none
};

// One click moves the setting by 0.5 within 525 to 810. The setting may leave the host's range,
// and then no event goes out; a click that is held at 810 still sends one.
TEST_F(Altimeters, UvoSettingBoundsAndEvent) {
    const KnobCase cases[] = {
        {525, down_x, 525, -1},      // held at the limit, below the host's range
        {711.5, up_x, 712, -1},      // 712 is outside
        {712, up_x, 712.5, 15198},   // 712.5 × 1.333224 × 16 = 15198.75
        {810, up_x, 810, 17278},     // held at 810, inside the host's range
        {811.9, up_x, 810, 17278},   // a restored value beyond the limit is brought back
    };
    for (const KnobCase& c : cases) {
        baro_setting_mmhg = c.start;
        host.events.clear();
        EXPECT_EQ(gauge_test::click("UVO", c.x, knob_y, MOUSE_LEFTSINGLE), 1);
        EXPECT_DOUBLE_EQ(baro_setting_mmhg, c.after) << c.start;
        const auto sent = host.events_of(event_kohlsman_set);
        if (c.event < 0) {
            EXPECT_TRUE(sent.empty()) << c.start;
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.start;
            EXPECT_EQ(sent[0].value, c.event) << c.start;
        }
    }
    uvf_setting_hpa = 693;
    host.events.clear();
    gauge_test::click("UVF", down_x, knob_y, MOUSE_LEFTSINGLE);
    gauge_test::click("UVF", up_x, knob_y, MOUSE_LEFTSINGLE);
    // The final 693.5 proves the lower limit: without it the down and up clicks would cancel and
    // leave 693.
    EXPECT_EQ(uvf_setting_hpa, 693.5) << "held at 693, then raised";
    EXPECT_TRUE(host.events.empty()) << "UVF's knob sends nothing";
}

// Clicks repeated every frame: 0.5 while the run is up to 90 frames, then 2.5; a pause of ten
// frames starts over at 0.5.
TEST_F(Altimeters, KnobHoldSteps) {
    // The whole run lowers the setting by 91 × 0.5 + 4 × 2.5 = 55.5, from 1013 to 957.5, so the
    // limit at 693 never shortens a step.
    std::vector<double> steps;
    for (int i = 0; i < 95; ++i) {
        const double before = uvf_setting_hpa;
        gauge_test::click("UVF", down_x, knob_y, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT);
        steps.push_back(before - uvf_setting_hpa);
        // The frame routine must run after each click, since the hold and the pause are measured
        // in frames.
        uvf_update();
    }
    for (int i = 0; i < 91; ++i) EXPECT_DOUBLE_EQ(steps[static_cast<size_t>(i)], 0.5) << "click " << i + 1;
    for (int i = 91; i < 95; ++i) EXPECT_DOUBLE_EQ(steps[static_cast<size_t>(i)], 2.5) << "click " << i + 1;
    // The run stands at 91 after 95 clicks, so it stops counting once the large step is reached.
    EXPECT_EQ(uvf_knob_run, 91);
    // Ten frames without a click bring back both the gain and the run, which the single click
    // below confirms with a step of 0.5.
    for (int i = 0; i < 10; ++i) uvf_update();
    EXPECT_EQ(uvf_knob_gain, 1);
    EXPECT_EQ(uvf_knob_run, 0);
    const double before = uvf_setting_hpa;
    gauge_test::click("UVF", up_x, knob_y, MOUSE_LEFTSINGLE);
    EXPECT_DOUBLE_EQ(uvf_setting_hpa - before, 0.5);
}

struct UvfCase {
    double units, host_setting, baro_alt, setting, feet;
};

// The altitude is the host's, converted to feet if needed, plus 29.527559 ft for each hectopascal
// by which UVF's setting exceeds the host's. In the first case 1013 - 1013.25 = -0.25 takes about
// 7.38 ft off 3280.84.
TEST_F(Altimeters, UvfAltitudeInBothUnitSettings) {
    const UvfCase cases[] = {
        {2, 1013.25, 1000, 1013, -0.25 * 29.527559 + 3280.84},  // host in metres: ≈ 3273.46
        {0, 1013.25, 1000, 1013, -0.25 * 29.527559 + 1000},     // host in feet
        {2, 1013.0, 0, 1023, 10 * 29.527559},
    };
    for (const UvfCase& c : cases) {
        host.set_token(HOST_TOKEN_UNITS_SETTING, c.units);
        host.set_token(HOST_TOKEN_ALTIMETER_SETTING, c.host_setting);
        host.set_token(HOST_TOKEN_BARO_ALTITUDE, c.baro_alt);
        uvf_setting_hpa = c.setting;
        uvf_update();
        EXPECT_NEAR(uvf_alt_ft, c.feet, 1e-6);
        EXPECT_NEAR(host.var("uvf_alt"), below_thousand(c.feet), 1e-6);
    }
    // From here on the test uses what the last case left behind: setting 1023 and an altitude of
    // 10 × 29.527559 ft. The drum number 102300 gives 300, 200, 0 and 100.
    EXPECT_NEAR(uvf_alt_ft, 295.27559, 1e-6);
    EXPECT_EQ(vars("uvf_koh_zad_cyfr_", 4), (std::vector<double>{300, 200, 0, 100}));
    air_data_ok = 0;
    // A new host altitude is set so that an unchanged result can only mean that the calculation
    // was skipped.
    host.set_token(HOST_TOKEN_BARO_ALTITUDE, 5000);
    uvf_update();
    EXPECT_NEAR(uvf_alt_ft, 295.27559, 1e-6) << "not recomputed without air data";
    EXPECT_EQ(host.var("uvf_blenk"), 1);
}

TEST_F(Altimeters, TooltipsAndAreas) {
    // The assertion stops the test on a missing gauge, because the next line dereferences the
    // pointer.
    GaugeHeader* uvo = gauge_test::find_gauge("UVO");
    ASSERT_NE(uvo, nullptr);
    const auto counts = gauge::count_mouse_list(uvo->mouse_areas);
    EXPECT_TRUE(counts.well_formed);
    EXPECT_EQ(counts.click_areas, 2);
    EXPECT_EQ(counts.tooltips, 1);
    EXPECT_EQ(counts.up_arrow, 1);
    EXPECT_EQ(counts.down_arrow, 1);
}

}  // namespace
