// The radio sets in the standalone host's world: an ADF on an NDB of the region, a VOR radial
// and DME range, each against the test's own geometry from where the world has the aircraft.
#include <gtest/gtest.h>

#include "radio_nav/tests/world_rig.h"

using namespace radio_world;

namespace {

// NDB BP, Chelobityevo, 680 kHz (OurAirports navaids).
constexpr double ndb_lat = 55.900002, ndb_lon = 37.683300;
// VOR-DME MR, Sheremetyevo, 114.60 MHz, magnetic variation 9.41° east.
constexpr double vor_lat = 55.961700, vor_lon = 37.348301, vor_elevation_m = 199.9, vor_magvar = 9.41;

TEST(RadioWorld, AdfTunedOnThePanelPointsAtTheNdb) {
    WorldRig rig;
    rig.scenario("position = 55.70 37.35\nheading = 20\naltitude_m = 1500\nias_kmh = 420\n");
    rig.start();
    adf_preset[1][0] = {6, 8, 0, 0, 0};  // 680.0 kHz on preset 1
    adf_on[1] = 1;
    int checked = 0;
    for (int s = 0; s < 60; ++s) {
        rig.seconds(1.0);
        if (s < 10) continue;  // tuned and settled
        const double relative = angle_diff(bearing_deg(sens_latitude, sens_longitude, ndb_lat, ndb_lon), sens_heading_true);
        EXPECT_LT(std::fabs(angle_diff(adf_needle[1], relative)), 2.0) << "at " << s << " s: needle " << adf_needle[1];
        ++checked;
    }
    EXPECT_EQ(adf_host_freq[1], 6800) << "the host took the panel's frequency";
    EXPECT_GT(checked, 0);
}

TEST(RadioWorld, VorRadialAndDmeRangeMatchTheGeometry) {
    WorldRig rig;
    rig.scenario("position = 55.75 37.10\nheading = 300\naltitude_m = 2000\nias_kmh = 450\n");
    rig.start();
    rig.frame();
    nav_freq_panel[1] = 1460;  // 114.60 MHz
    nav_send_req[1] = 1;
    for (int s = 0; s < 60; ++s) {
        rig.seconds(1.0);
        if (s < 15) continue;
        ASSERT_EQ(vor_valid[1], 1) << s;
        ASSERT_EQ(dme_valid[1], 1) << s;
        const double radial = bearing_deg(vor_lat, vor_lon, sens_latitude, sens_longitude);
        const double ground = distance_m(vor_lat, vor_lon, sens_latitude, sens_longitude);
        const double slant = std::hypot(ground, sens_altitude - vor_elevation_m);
        EXPECT_LT(std::fabs(angle_diff(vor_radial_true[1] + vor_magvar, radial)), 1.0) << s << " s";
        EXPECT_LT(std::fabs(dme_filt[1] - slant), 0.005 * slant) << s << " s";
        EXPECT_LT(std::fabs(dme_ground_range[1] - ground), 0.01 * ground) << s << " s";
    }
    EXPECT_EQ(sens_nav_freq_1, 1460);
}

}  // namespace
