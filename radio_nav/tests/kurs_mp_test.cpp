// The VOR/ILS receivers: tuning in BCD with the knob ends and the NV's frequency, validity,
// the deviation outputs by source, the source buttons, the course drums, markers and the
// selector panel.
#include <gtest/gtest.h>

#include "autopilot/autopilot_laws.h"
#include "autopilot/situation_indicator.h"
#include "nav_computer/nv_computer.h"
#include "radio_nav/tests/radio_rig.h"

using namespace radio_test;

namespace {

struct KmpFixture : testing::Test {
    RadioHost host;
    void SetUp() override {
        power_everything();
        radio_nav_start();
        radio_nav_update();
        host.events.clear();
    }
    std::vector<int32_t> sent(uint32_t id) {
        std::vector<int32_t> v;
        for (auto [e, value] : host.events) {
            if (e == id) v.push_back(value);
        }
        return v;
    }
};

TEST_F(KmpFixture, PanelFrequencyIsSentAsBcd) {
    EXPECT_EQ(kmp_bcd(1330), 0x1330);
    EXPECT_EQ(kmp_bcd(1330), 4912);
    EXPECT_EQ(kmp_bcd(795), 0x0795);
    sens_nav_freq_1 = 1325;
    gauge_test::frame("KursMP_Pult_1");
    EXPECT_EQ(nav_freq_panel[1], 1325) << "the panel takes the host's frequency";
    gauge_test::click("KursMP_Pult_1", 330, 170, gauge_test::left);  // +50 kHz
    EXPECT_EQ(nav_freq_panel[1], 1330);
    gauge_test::frame("KursMP_Pult_1");
    EXPECT_EQ(sent(65708), (std::vector<int32_t>{0x1330}));
    host.events.clear();
    gauge_test::frame("KursMP_Pult_1");
    EXPECT_TRUE(sent(65708).empty()) << "sent once";
}

TEST_F(KmpFixture, KnobEndsDoNothing) {
    struct Case {
        int32_t from;
        int32_t x;
        int32_t to;
    } cases[] = {
        {1795, 80, 1795},   // MHz up at 117.95
        {1700, 80, 1700},   // MHz up at 117.00
        {1695, 80, 1795},
        {800, 40, 800},     // MHz down at 108.00
        {895, 40, 895},     // MHz down at 108.95
        {995, 40, 895},
        {1395, 330, 1395},  // kHz up at .95
        {1390, 330, 1395},
        {1300, 285, 1300},  // kHz down at .00
        {1305, 285, 1300},
    };
    for (const char* gauge : {"KursMP_Pult_1", "KursMP_Pult_2"}) {
        const int n = gauge[12] - '0';
        for (const Case& c : cases) {
            nav_freq_panel[n] = c.from;
            gauge_test::click(gauge, c.x, 170, gauge_test::left);
            EXPECT_EQ(nav_freq_panel[n], c.to) << gauge << " from " << c.from << " at " << c.x;
        }
        nav_auto[n] = 1;
        nav_freq_panel[n] = 1300;
        gauge_test::click(gauge, 330, 170, gauge_test::left);
        EXPECT_EQ(nav_freq_panel[n], 1300) << "knobs rest in automatic";
        nav_auto[n] = 0;
    }
    AZS36_KursMP_2 = 0;
    radio_power_update();
    nav_freq_panel[2] = 1300;
    gauge_test::click("KursMP_Pult_2", 330, 170, gauge_test::left);
    EXPECT_EQ(nav_freq_panel[2], 1300) << "unpowered";
    AZS36_KursMP_2 = 1;
}

// A restored flight's panel frequency is sent once (the restore asks for it), not the host's.
TEST_F(KmpFixture, RestoredFrequencyIsSentOnce) {
    sens_nav_freq_1 = 1000;
    sens_nav_freq_2 = 1000;
    nav_freq_panel[1] = 1460;
    nav_freq_panel[2] = 1090;
    kurs_mp_send_saved_frequencies();
    gauge_test::frame("KursMP_Pult_1");
    gauge_test::frame("KursMP_Pult_2");
    EXPECT_EQ(sent(65708), (std::vector<int32_t>{0x1460}));
    EXPECT_EQ(sent(65709), (std::vector<int32_t>{0x1090}));
    host.events.clear();
    gauge_test::frame("KursMP_Pult_1");
    EXPECT_TRUE(sent(65708).empty());
}

// In automatic the NV's frequency is sent when it changes and when automatic is switched on;
// with no frequency offered nothing is sent; back in manual the panel's is sent again.
TEST_F(KmpFixture, AutomaticTuningFromTheNv) {
    sens_nav_freq_1 = 1000;
    gauge_test::frame("KursMP_Pult_1");
    gauge_test::click("KursMP_Pult_1", 315, 80, gauge_test::left);
    ASSERT_EQ(nav_auto[1], 1);
    nv_tune_nav_mhz = -1;
    host.events.clear();
    gauge_test::frame("KursMP_Pult_1");
    EXPECT_TRUE(sent(65708).empty());
    nv_tune_nav_mhz = 113.30;
    gauge_test::frame("KursMP_Pult_1");
    gauge_test::frame("KursMP_Pult_1");
    EXPECT_EQ(sent(65708), (std::vector<int32_t>{0x1330}));
    nv_tune_nav_mhz = 114.60;
    gauge_test::frame("KursMP_Pult_1");
    EXPECT_EQ(sent(65708).back(), 0x1460);
    host.events.clear();
    gauge_test::click("KursMP_Pult_1", 315, 80, gauge_test::left);  // back to manual
    gauge_test::frame("KursMP_Pult_1");
    EXPECT_EQ(sent(65708), (std::vector<int32_t>{0x1000})) << "the panel's frequency";
    nv_tune_nav_mhz = -1;
}

// Valid with a signal; a bearing of exactly 0 at 116.00 MHz and above is no station.
TEST_F(KmpFixture, ValidityFlagsAndTheBearingZeroRule) {
    struct Case {
        int32_t signal, freq;
        double bearing;
        int32_t valid;
    } cases[] = {
        {1, 1330, 0.0, 1}, {1, 1599, 0.0, 1}, {1, 1600, 0.0, 0}, {1, 1600, 0.5, 1}, {0, 1330, 10.0, 0},
    };
    for (const Case& c : cases) {
        sens_nav_word_1 = c.signal;
        sens_nav_freq_1 = c.freq;
        sens_nav_bearing_1 = c.bearing;
        radio_nav_update();
        EXPECT_EQ(vor_valid[1], c.valid) << c.freq << " bearing " << c.bearing;
    }
    sens_nav_flags_2 = 0x2;
    sens_nav_code_2 = 1;
    sens_nav_word_2 = 1;
    radio_nav_update();
    EXPECT_EQ(loc_tuned[2], 1);
    EXPECT_EQ(gs_flag[2], 1);
    AZS27_KursMP_2 = 0;
    radio_nav_update();
    EXPECT_EQ(loc_tuned[2], 0);
    EXPECT_EQ(gs_flag[2], 0);
    EXPECT_EQ(vor_valid[2], 0);
    AZS27_KursMP_2 = 1;
}

// Source 2 on a localizer shows the course and the glide deviations; source 1 on a localizer
// shows no course deviation; on a VOR source 1 shows it and source 2 does not.
TEST_F(KmpFixture, DeviationOutputsBySource) {
    struct Case {
        uint8_t source;
        int32_t localizer;
        double course, glide;
    } cases[] = {
        {2, 1, 1.5, -0.5}, {1, 1, 0.0, 0.0}, {1, 0, 1.5, 0.0}, {2, 0, 0.0, -0.5}, {3, 1, 0.0, 0.0}, {0, 1, 0.0, 0.0},
    };
    sens_nav_course_dev_1 = sens_nav_course_dev_2 = 1.5;
    sens_nav_gs_dev_1 = sens_adf_value_c = -0.5;
    sens_nav_word_1 = sens_nav_word_2 = 1;
    for (const Case& c : cases) {
        hsi_source[1] = hsi_source[2] = c.source;
        sens_nav_flags_1 = sens_nav_flags_2 = c.localizer != 0 ? 0x2 : 0x1;
        radio_nav_update();
        for (int n = 1; n <= 2; ++n) {
            EXPECT_EQ(hsi_course_dev[n], c.course) << "side " << n << " source " << int(c.source);
            EXPECT_EQ(hsi_glide_dev[n], c.glide) << "side " << n << " source " << int(c.source);
        }
    }
}

// The annunciator's buttons ask for sources 3, 1 and 2; a request is taken while the
// indicator is powered and the lateral mode allows it, and mode 2 holds the source at 0.
TEST_F(KmpFixture, SourceButtonsFollowPowerAndLateralMode) {
    pnp_power[1] = pnp_power[2] = 1;
    struct Case {
        const char* gauge;
        int32_t x;
        int32_t lat_mode;
        uint8_t from, to;
    } cases[] = {
        {"TabloVolmar_PNP", 35, 0, 0, 3},   {"TabloVolmar_PNP", 110, 1, 3, 1}, {"TabloVolmar_PNP", 290, 3, 1, 2},
        {"TabloVolmar_PNP", 35, 4, 2, 2},   {"TabloVolmar_PNP", 290, 4, 1, 2}, {"TabloVolmar_PNP", 110, 5, 3, 3},
        {"TabloVolmar_PNP", 110, 2, 3, 0},  {"TabloVolmar_PNP_P", 110, 0, 0, 1},
    };
    for (const Case& c : cases) {
        const int side = c.gauge[15] == '_' ? 2 : 1;
        hsi_source[side] = c.from;
        ap_lat_mode = c.lat_mode;
        EXPECT_EQ(gauge_test::click(c.gauge, c.x, 25, gauge_test::left), 1);
        radio_nav_update();
        EXPECT_EQ(hsi_source[side], c.to) << c.gauge << " at " << c.x << " in mode " << c.lat_mode;
        EXPECT_EQ(hsi_source_req[side], 0) << "consumed";
    }
    ap_lat_mode = 0;
    pnp_power[1] = 0;
    hsi_source[1] = 1;
    gauge_test::click("TabloVolmar_PNP", 35, 25, gauge_test::left);
    radio_nav_update();
    EXPECT_EQ(hsi_source[1], 1) << "the indicator is unpowered";
}

// The course runs 0..360 with 360 reachable: a left click steps 1, a right click 5, a click
// with both flags does both; each step is sent.
TEST_F(KmpFixture, CourseKnobsStepWrapAndSend) {
    struct Case {
        int32_t course, x;
        uint32_t flags;
        int32_t to;
        std::vector<int32_t> sent;
    } cases[] = {
        {359, 320, gauge_test::left, 360, {360}},
        {360, 320, gauge_test::left, 1, {1}},
        {1, 270, gauge_test::left, 0, {0}},
        {0, 270, gauge_test::left, 359, {359}},
        {2, 270, gauge_test::right, 357, {357}},
        {100, 320, gauge_test::left | gauge_test::right, 106, {101, 106}},
    };
    for (const Case& c : cases) {
        host.events.clear();
        nav_course[2] = c.course;
        gauge_test::click("KursMP_ZPU_2", c.x, 80, c.flags);
        EXPECT_EQ(nav_course[2], c.to) << c.course;
        EXPECT_EQ(sent(65717), c.sent) << c.course;
    }
    sens_nav_int_1 = 275;
    radio_nav_update();
    EXPECT_EQ(nav_course[1], 275) << "the drums show the host's course";
    std::vector<double> drums;
    for (const GaugeElement* e : gauge_test::elements(gauge_test::find_gauge("KursMP_ZPU_1"))) {
        if (e->value_count > 0) drums.push_back(gauge_test::value(e));
    }
    EXPECT_EQ(drums, (std::vector<double>{5, 7, 2}));
}

TEST_F(KmpFixture, MarkerFlagsNeedThe115VBus) {
    for (int state : {0, 1, 2, 3, 4}) {
        sens_adf_value_d = state;
        radio_nav_update();
        for (int m = 0; m < 3; ++m) EXPECT_EQ(marker_flags[m], state == m + 1 ? 1 : 0) << state;
    }
    sens_adf_value_d = 1;
    bus115 = 0;
    radio_nav_update();
    EXPECT_EQ(marker_flags[0], 0);
    bus115 = 1;
}

// KursMP_Selekt: the range-indicator source, the picture-only switch, the panel-light command,
// and four lamps while their receiver is powered.
TEST_F(KmpFixture, SelectorPanel) {
    isd2_source = 0;
    gauge_test::click("KursMP_Selekt", 330, 90, gauge_test::left);
    EXPECT_EQ(isd2_source, 1);
    KursMP_Selekt = 0;
    gauge_test::click("KursMP_Selekt", 75, 90, gauge_test::left);
    EXPECT_EQ(KursMP_Selekt, 1);
    host.events.clear();
    gauge_test::click("KursMP_Selekt", 255, 90, gauge_test::left);
    EXPECT_EQ(sent(65750), (std::vector<int32_t>{0}));
    sens_nav_word_1 = 1;
    sens_nav_code_1 = 0;
    radio_nav_update();
    std::vector<double> lamps;
    for (const GaugeElement* e : gauge_test::elements(gauge_test::find_gauge("KursMP_Selekt"))) {
        if (e->image_flags == gauge::image_lit) lamps.push_back(gauge_test::value(e));
    }
    EXPECT_EQ(lamps, (std::vector<double>{0, -1, -1, -1})) << "receiver 1 valid only";
}

}  // namespace
