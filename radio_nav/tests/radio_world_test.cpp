// The radio sets in the standalone host's world: an ADF on an NDB of the region, a VOR radial
// and DME range, and the localiser, glide slope and markers of an ILS approach, each against the
// test's own geometry from where the world has the aircraft.
#include <gtest/gtest.h>

#include <iomanip>
#include <numbers>
#include <sstream>

#include "instruments/course_indicator.h"
#include "core/switch_states.h"
#include "standalone_host/world/world_data.h"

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

// The captain's course indicator on the ADF and on the VOR: each needle shows the station's
// bearing from the nose, within 2° of the test's own geometry once settled.
TEST(RadioWorld, CourseIndicatorNeedlesPointAtTheTunedStations) {
    WorldRig rig;
    rig.scenario("position = 55.75 37.10\nheading = 300\naltitude_m = 2000\nias_kmh = 450\n");
    rig.start();
    rig.frame();
    adf_preset[1][0] = {6, 8, 0, 0, 0};  // NDB BP, 680.0 kHz
    adf_on[1] = 1;
    nav_freq_panel[2] = 1460;  // VOR MR, 114.60 MHz
    nav_send_req[2] = 1;
    AZS27_RMI_1 = 1;   // the captain's indicator supplied
    iku_start();
    iku.switch_1 = 0;  // needle 1 on ADF 1
    iku.switch_2 = 1;  // needle 2 on VOR 2
    int checked = 0;
    for (int s = 0; s < 60; ++s) {
        for (int f = 0; f < 18; ++f) {  // the radio steps, then the indicator's step of the frame
            rig.frame();
            iku_update();
        }
        if (s < 15) continue;  // tuned and settled
        const double to_ndb = angle_diff(bearing_deg(sens_latitude, sens_longitude, ndb_lat, ndb_lon), sens_heading_true);
        const double to_vor = angle_diff(bearing_deg(sens_latitude, sens_longitude, vor_lat, vor_lon), sens_heading_true);
        EXPECT_LT(std::fabs(angle_diff(iku.needle_1, to_ndb)), 2.0) << s << " s: needle 1 " << iku.needle_1;
        EXPECT_LT(std::fabs(angle_diff(iku.needle_2, to_vor)), 2.0) << s << " s: needle 2 " << iku.needle_2;
        ++checked;
    }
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

// Sheremetyevo 24L: metres along the landing course from the threshold and to the right of it,
// from the threshold's place in the world data; the installation of the world's
// ILS table: localiser beyond the far end, glide slope beside the touchdown zone, 3° path.
struct Runway24L {
    double lat0 = 0, lon0 = 0, course = 0, length = 0, elevation = 0;
    static constexpr double metres_per_deg = 40007000.0 / 360.0;
    // Along and across the great circle of the runway's course through its threshold.
    void to_plane(double lat, double lon, double& along, double& cross) const {
        constexpr double sphere_m = 40007000.0 / (2 * std::numbers::pi);  // the host's sphere
        const double d = distance_on(sphere_m, lat0, lon0, lat, lon) / sphere_m;
        const double off = (bearing_deg(lat0, lon0, lat, lon) - course) * rad;
        const double xt = std::asin(std::sin(d) * std::sin(off));
        cross = xt * sphere_m;
        along = std::acos(std::clamp(std::cos(d) / std::cos(xt), -1.0, 1.0)) * sphere_m * (std::cos(off) < 0 ? -1.0 : 1.0);
    }
    static double distance_on(double radius_m, double lat1, double lon1, double lat2, double lon2) {
        return distance_m(lat1, lon1, lat2, lon2) / earth_radius_m * radius_m;
    }
    void to_geo(double along, double cross, double& lat, double& lon) const {
        const double north = along * std::cos(course * rad) - cross * std::sin(course * rad);
        const double east = along * std::sin(course * rad) + cross * std::cos(course * rad);
        lat = lat0 + north / metres_per_deg;
        lon = lon0 + east / (metres_per_deg * std::cos(lat0 * rad));
    }
    // Needle units (±127): the localiser's angle from its antenna over its sector's half width,
    // left of the centreline flying right; the glide slope's elevation angle above 3° over 0.7°
    // (positive above the path, as the needle token runs).
    double localiser(double along, double cross) const {
        using namespace volmar_world;
        const double loc_along = length + kLocaliserBeyondEndM;
        const double half_width = std::min(std::atan(kLocaliserHalfWidthAtThresholdM / loc_along) / rad, kLocaliserMaxHalfWidthDeg);
        return std::clamp(std::atan2(-cross, loc_along - along) / rad / half_width * 127.0, -127.0, 127.0);
    }
    double glide(double along, double cross, double height) const {
        using namespace volmar_world;
        const double path = kThresholdCrossingM / std::tan(kGlidePathDeg * rad);
        const double gs_along = std::sqrt(path * path - kGlideSlopeOffsetM * kGlideSlopeOffsetM);
        const double seen = std::atan2(height, std::hypot(along - gs_along, cross - kGlideSlopeOffsetM)) / rad;
        return std::clamp((seen - kGlidePathDeg) / 0.7 * 127.0, -127.0, 127.0);
    }
};

// Down the ILS of Sheremetyevo 24L (110.10 MHz, tuned on the panel) on the simulator's
// autopilot: with the situation indicator on the ILS source the receiver's localiser and glide
// deviations follow the geometry, and the marker flags come outer, middle, inner.
TEST(RadioWorld, IlsApproachLocaliserGlideAndMarkers) {
    WorldRig rig;
    const volmar_world::Runway* r = rig.world.world_data().runway("UUEE", "24L");
    const volmar_world::Aerodrome* a = rig.world.world_data().aerodrome("UUEE");
    ASSERT_NE(r, nullptr);
    ASSERT_NE(a, nullptr);
    const Runway24L rwy{r->lat_deg, r->lon_deg, r->course_true_deg, r->length_m, a->elevation_m};
    const double start_height = 14000 * std::tan(volmar_world::kGlidePathDeg * rad) + 15.0 + 60.0;
    double lat = 0, lon = 0;
    rwy.to_geo(-14000, -150, lat, lon);
    std::ostringstream scn;
    scn << std::setprecision(10) << "position = " << lat << " " << lon << "\nheading = " << rwy.course
        << "\naltitude_m = " << rwy.elevation + start_height << "\nias_kt = 150\nflaps = 2\ngear = down\n"
        << "fuel_kg = 20000\npayload_kg = 10000\nnav1 = 108.00\n";
    rig.scenario(scn.str());
    rig.start();
    rig.frame();
    nav_freq_panel[1] = 1010;
    nav_send_req[1] = 1;
    hsi_source[1] = 2;
    const double course_mag = std::fmod(rwy.course - rig.world.magnetic_variation_deg() + 360.0, 360.0);
    rig.world.key_event(volmar_host::sim_event_heading_bug_set, static_cast<int32_t>(std::lround(course_mag)));
    rig.world.key_event(volmar_host::sim_event_ap_hdg_hold, 0);
    rig.world.key_event(volmar_host::sim_event_ap_alt_var_set_metric, static_cast<int32_t>(rwy.elevation + start_height));
    rig.world.key_event(volmar_host::sim_event_ap_alt_hold, 0);
    rig.world.key_event(volmar_host::sim_event_ap_master, 0);
    std::vector<int> markers;
    double worst_loc = 0, worst_glide = 0;
    int loc_frames = 0, glide_frames = 0;
    for (int frame = 0; frame < 18 * 400; ++frame) {
        double along = 0, cross = 0;
        rwy.to_plane(sens_latitude, sens_longitude, along, cross);
        if (along > -volmar_world::kInnerMarkerM + 60.0) break;  // past the inner marker
        if (frame % 18 == 0) {  // the selected altitude stepped down the path, 8 s ahead
            const double ahead = along + 8.0 * sens_speed_long / 3.6;
            const double target = -ahead * std::tan(volmar_world::kGlidePathDeg * rad) + volmar_world::kThresholdCrossingM;
            if (target < start_height - 60.0) {
                rig.world.key_event(volmar_host::sim_event_ap_alt_var_set_metric,
                                    static_cast<int32_t>(std::lround(rwy.elevation + std::max(target, 20.0))));
            }
        }
        rig.frame();
        if (frame < 36) continue;  // tuned
        rwy.to_plane(sens_latitude, sens_longitude, along, cross);
        const double height = sens_altitude - rwy.elevation;
        ASSERT_EQ(loc_tuned[1], 1) << frame;
        ASSERT_EQ(vor_valid[1], 1) << frame;
        worst_loc = std::max(worst_loc, std::fabs(hsi_course_dev[1] - rwy.localiser(along, cross)));
        ++loc_frames;
        if (gs_flag[1] != 0) {
            worst_glide = std::max(worst_glide, std::fabs(hsi_glide_dev[1] - rwy.glide(along, cross, height)));
            ++glide_frames;
        }
        for (int m = 0; m < 3; ++m) {
            if (marker_flags[m] != 0 && (markers.empty() || markers.back() != m + 1)) markers.push_back(m + 1);
        }
    }
    EXPECT_GT(loc_frames, 18 * 100);
    EXPECT_GT(glide_frames, 18 * 100);
    EXPECT_LT(worst_loc, 1.0) << "needle units of 127";
    EXPECT_LT(worst_glide, 1.0) << "needle units of 127";
    EXPECT_EQ(markers, (std::vector<int>{1, 2, 3})) << "outer, middle, inner";
    EXPECT_EQ(sens_nav_freq_1, 1010) << "tuned on the panel";
}

}  // namespace
