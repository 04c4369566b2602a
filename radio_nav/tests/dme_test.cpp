// The DME channels: the smoothing filter, the true radial and ground range from the station,
// and the range indicators in kilometres, nautical miles and RSBN.
#include <gtest/gtest.h>

#include <cmath>

#include "bridge/sensor_layer.h"
#include "nav_computer/nv_computer.h"
#include "systems/air_data.h"
#include "radio_nav/tests/radio_rig.h"

using namespace radio_test;

namespace {

struct DmeFixture : testing::Test {
    RadioHost host;
    void SetUp() override {
        power_everything();
        radio_power_update();
        sens_time_advanced = 1;
        sens_speed_long = 0.0;
        alt_indicated = 0.0;
    }
    // The filter settled on a standing aircraft's distance.
    void settle(int n, double metres) {
        (n == 1 ? sens_dme_1 : sens_dme_2) = metres;
        for (int i = 0; i < 40; ++i) dme_update();
    }
    std::vector<double> windows(const char* gauge) {
        std::vector<double> w;
        for (const GaugeElement* e : gauge_test::elements(gauge_test::find_gauge(gauge))) {
            if (e->value_count > 0) w.push_back(gauge_test::value(e));
        }
        return w;  // four windows (tenths first), then the km and nm lamps
    }
};

// 12 355 m is 12.4 km (55 > 49 in the last two digits) and 6.7 nm (6671 -> 6771).
TEST_F(DmeFixture, RangeWindowsRoundToTheTenth) {
    EXPECT_EQ(range_windows(12355).digit[0], 4);
    const RangeWindows km = range_windows(12355), nm = range_windows(12355 / 1.852);
    EXPECT_EQ(std::vector<int32_t>(km.digit, km.digit + 4), (std::vector<int32_t>{4, 2, 1, 0}));
    EXPECT_EQ(std::vector<int32_t>(nm.digit, nm.digit + 4), (std::vector<int32_t>{7, 6, 0, 0}));
    const RangeWindows top = range_windows(5e6), low = range_windows(-3);
    EXPECT_EQ(std::vector<int32_t>(top.digit, top.digit + 4), (std::vector<int32_t>{0, 9, 9, 9}));
    EXPECT_EQ(std::vector<int32_t>(low.digit, low.digit + 4), (std::vector<int32_t>{0, 0, 0, 0}));

    settle(1, 12355);
    EXPECT_NEAR(dme_filt[1], 12355, 1e-6);
    isd_km[1] = 1;
    EXPECT_EQ(windows("ISD_1"), (std::vector<double>{4, 2, 1, 0, 0, -1}));
    gauge_test::click("KursMP_Pult_1", 190, 140, gauge_test::left);  // the km/nm switch
    EXPECT_EQ(isd_km[1], 0);
    EXPECT_EQ(windows("ISD_1"), (std::vector<double>{7, 6, 0, 0, -1, 0}));
}

TEST_F(DmeFixture, LostDmeShowsDashesAndFreezesUnpoweredHides) {
    settle(1, 5000);
    sens_dme_1 = -1.0;
    dme_update();
    EXPECT_EQ(dme_valid[1], 0);
    EXPECT_NEAR(dme_filt[1], 5000, 1e-6) << "the filtered value freezes";
    EXPECT_EQ(windows("ISD_1"), (std::vector<double>{10, 10, 10, 10, 0, -1}));
    AZS27_KursMP_1 = 0;
    radio_power_update();
    dme_update();
    EXPECT_EQ(windows("ISD_1"), (std::vector<double>{-1, -1, -1, -1, -1, -1}));
    AZS27_KursMP_1 = 1;
}

// ISD_2 shows the RSBN slant range in metres whatever its switch, with the km lamp.
TEST_F(DmeFixture, SecondIndicatorShowsRsbnWhenChosen) {
    settle(2, 12355);
    isd_km[2] = 0;
    isd2_source = 1;
    rsbn_valid = 1;
    rsbn_slant_range = 230000;
    EXPECT_EQ(windows("ISD_2"), (std::vector<double>{0, 0, 3, 2, 0, -1}));
    rsbn_valid = 0;
    EXPECT_EQ(windows("ISD_2"), (std::vector<double>{10, 10, 10, 10, 0, -1}));
    isd2_source = 0;
    EXPECT_EQ(windows("ISD_2"), (std::vector<double>{7, 6, 0, 0, -1, 0}));
}

// The filter follows a distance that grows steadily as the host reports it.
TEST_F(DmeFixture, FilterTracksAMovingDistance) {
    sens_speed_long = 700.0;
    double d = 20000.0;
    for (int i = 0; i < 200; ++i) {
        d += 10.8;  // 700 km/h at 18 ticks per second, mostly along the line of sight
        sens_dme_1 = d;
        dme_update();
    }
    EXPECT_NEAR(dme_filt[1], d, 25.0);
}

// 10 km north of the station at 55° N on radial 0: true radial 0 and 10 km; on radial 90 the
// true radial is about 90.
TEST_F(DmeFixture, TrueRadialAndGroundRangeFromTheStation) {
    sens_latitude = 55.0 + 10000.0 / 111120.0;
    settle(1, 10000);
    vor_valid[1] = 1;
    struct Case {
        double rho, radial, tolerance;
    } cases[] = {{0.0, 0.0, 1e-9}, {90.0, 90.0, 0.1}, {180.0, 180.0, 0.1}, {270.0, 270.0, 0.1}, {45.0, 45.0, 0.1}};
    for (const Case& c : cases) {
        vor_radial_filt[1] = c.rho;
        dme_update();
        EXPECT_NEAR(vor_radial_true[1], c.radial, c.tolerance) << c.rho;
        EXPECT_NEAR(dme_ground_range[1], 10000.0, 20.0) << c.rho;  // 111 300 m a degree east, 111 120 north
    }
    alt_indicated = 6000.0;  // the height is taken out of the slant range, at most 0.707 of it
    vor_radial_filt[1] = 0.0;
    dme_update();
    EXPECT_NEAR(dme_ground_range[1], 10000.0 * std::sqrt(1 - 0.6 * 0.6), 10.0);
    vor_valid[1] = 0;  // without a station nothing is reconstructed
    dme_ground_range[1] = -5;
    dme_update();
    EXPECT_EQ(dme_ground_range[1], -5);
}

// The radial filter settles on the host's radial and follows it across 360.
TEST_F(DmeFixture, RadialFilterSettlesAndCrossesNorth) {
    sens_nav_word_1 = 1;
    sens_nav_bearing_1 = 10.0;
    sens_nav_freq_1 = 1330;
    sens_nav_radial_1 = 350.0;
    sens_speed_long = 500.0;
    double t = 0.0;
    for (int i = 0; i < 400; ++i) {
        t += 1.0 / 18;
        sens_sim_time = t;
        sens_nav_radial_1 = std::fmod(350.0 + i * 0.05, 360.0);
        radio_nav_update();
    }
    EXPECT_NEAR(vor_radial_filt[1], sens_nav_radial_1, 0.5) << "through 360 to " << sens_nav_radial_1;
}

}  // namespace

namespace {

// The NV takes receiver n's measurements as its entry n − 1, the RSBN's and the supplies too.
TEST(RadioToNv, TheNvReadsTheRadiosByReceiver) {
    vor_valid[2] = dme_valid[2] = 1;
    vor_radial_true[2] = 123.0;
    dme_ground_range[2] = 45000.0;
    vor_valid[1] = dme_valid[1] = 0;
    rsbn_valid = 1;
    rsbn_azimuth = 200.0;
    rsbn_range = 80000.0;
    rsbn_power = 1;
    sdk67_power = 0;
    sd67_power = 1;
    sens_nav_freq_1 = 910;
    sens_nav_freq_2 = 1340;
    nv_read_inputs();
    EXPECT_EQ(nv_in.nav_freq[0], 910);
    EXPECT_EQ(nv_in.nav_freq[1], 1340);
    EXPECT_EQ(nv_in.vor_valid[1], 1);
    EXPECT_EQ(nv_in.dme_valid[1], 1);
    EXPECT_EQ(nv_in.vor_radial_true[1], 123.0);
    EXPECT_EQ(nv_in.dme_ground_range[1], 45000.0);
    EXPECT_EQ(nv_in.vor_valid[0], 0);
    EXPECT_EQ(nv_in.rsbn_valid, 1);
    EXPECT_EQ(nv_in.rsbn_azimuth, 200.0);
    EXPECT_EQ(nv_in.rsbn_range, 80000.0);
    EXPECT_EQ(nv_in.radio_power[0], 1);
    EXPECT_EQ(nv_in.radio_power[1], 0);
    EXPECT_EQ(nv_in.radio_power[2], 1);
}

}  // namespace
