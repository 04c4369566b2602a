// The radio world of an approach checked against geometry computed here, independently of the
// world's receivers: a flat tangent plane at the runway threshold, the antennas placed by the
// installation rules the world data states, the deviations from the angles seen from them.
// Localiser and glide-slope deviations, flags, DME and markers at points around a runway of the
// ILS table; the back course; reception limits; ADF bearings; and an approach
// flown down the glide path by the simulator autopilot's panel events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>

#include "core/host_tokens.h"
#include "standalone_host/world/flight_model_world.h"

using namespace volmar_world;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kSphereM = 40007000.0 / (2.0 * kPi);   // the host's sphere
constexpr double kFrame = 1.0 / 18.0;
constexpr int kIlsNav1 = 0x1010;                         // 110.10 MHz: UUEE 24L in the table
// Needle units the world may differ from the plane geometry by (its sphere against this
// plane, a few kilometres from the threshold): a tenth of a unit is far below what a needle shows.
constexpr double kNeedleTolerance = 0.1;

double tok(const FlightModelWorld& w, int id) {
    double v = 0.0;
    w.token(id, v);
    return v;
}

// A runway end in the plane tangent at its threshold (the gnomonic projection, in which great
// circles are straight lines): along the course from the threshold, across to the right.
struct Plane {
    double lat0, lon0, course, length, elevation;
    void to_geo(double along, double cross, double& lat, double& lon) const {
        const double y = along * std::cos(course * kDeg) - cross * std::sin(course * kDeg);   // north
        const double x = along * std::sin(course * kDeg) + cross * std::cos(course * kDeg);   // east
        const double rho = std::hypot(x, y), c = std::atan(rho / kSphereM), p0 = lat0 * kDeg;
        if (rho < 1e-9) { lat = lat0; lon = lon0; return; }
        lat = std::asin(std::cos(c) * std::sin(p0) + y * std::sin(c) * std::cos(p0) / rho) / kDeg;
        lon = lon0 + std::atan2(x * std::sin(c), rho * std::cos(p0) * std::cos(c) - y * std::sin(p0) * std::sin(c)) / kDeg;
    }
    void from_geo(double lat, double lon, double& along, double& cross) const {
        const double p0 = lat0 * kDeg, p = lat * kDeg, dl = (lon - lon0) * kDeg;
        const double cos_c = std::sin(p0) * std::sin(p) + std::cos(p0) * std::cos(p) * std::cos(dl);
        const double x = kSphereM * std::cos(p) * std::sin(dl) / cos_c;
        const double y = kSphereM * (std::cos(p0) * std::sin(p) - std::sin(p0) * std::cos(p) * std::cos(dl)) / cos_c;
        along = y * std::cos(course * kDeg) + x * std::sin(course * kDeg);
        cross = -y * std::sin(course * kDeg) + x * std::cos(course * kDeg);
    }
};

// What an ideal receiver shows at (along, cross, height above the runway).
struct Expected {
    double loc_dev, gs_dev, dme_nm;
    bool front;
};
Expected expected_at(const Plane& p, double along, double cross, double height) {
    Expected e{};
    const double loc_along = p.length + kLocaliserBeyondEndM;
    const double half_width = std::min(std::atan(kLocaliserHalfWidthAtThresholdM / loc_along) / kDeg, kLocaliserMaxHalfWidthDeg);
    e.front = along < loc_along;
    // Seen from the antenna, left of the approach (cross < 0) is "fly right", on both sides.
    const double angle = std::atan2(-cross, std::fabs(loc_along - along)) / kDeg;
    e.loc_dev = std::clamp(angle / half_width * 127.0, -127.0, 127.0);
    const double path = kThresholdCrossingM / std::tan(kGlidePathDeg * kDeg);
    const double gs_along = std::sqrt(path * path - kGlideSlopeOffsetM * kGlideSlopeOffsetM);
    const double horizontal = std::hypot(along - gs_along, cross - kGlideSlopeOffsetM);
    const double elevation = std::atan2(height, horizontal) / kDeg;
    e.gs_dev = std::clamp((elevation - kGlidePathDeg) / 0.7 * 127.0, -127.0, 127.0);  // positive above the path
    e.dme_nm = std::hypot(horizontal, height) / 1852.0;
    return e;
}

struct Fixture {
    FlightModelWorld w;
    Plane p{};
    Fixture() {
        const Runway* r = w.world_data().runway("UUEE", "24L");
        const Aerodrome* a = w.world_data().aerodrome("UUEE");
        EXPECT_NE(r, nullptr);
        EXPECT_NE(a, nullptr);
        if (!r || !a) return;
        p = {r->lat_deg, r->lon_deg, r->course_true_deg, r->length_m, a->elevation_m};
        w.key_event(65708, kIlsNav1);
    }
    // Puts the aircraft there (heading the course) and lets the receivers look.
    void place(double along, double cross, double height, double heading_offset = 0.0) {
        double lat = 0, lon = 0;
        p.to_geo(along, cross, lat, lon);
        BodyState& b = w.model().body();
        b.lat = lat * kDeg;
        b.lon = lon * kDeg;
        b.alt = p.elevation + height;
        b.q = quat_from_euler((p.course + heading_offset) * kDeg, 0.0, 0.0);
        w.model().update_outputs();
        w.advance(0.0);
    }
};

}  // namespace

// Around the approach of Sheremetyevo 24L: deviations as the geometry gives them, within a
// tenth of a needle unit; localiser bit and TO flag; glide-slope flag inside its sector; DME
// to the glide-slope antenna.
TEST(Ils, DeviationsMatchTheGeometryAroundTheApproach) {
    Fixture f;
    const struct { double along, cross, height; } points[] = {
        {-10000, 0, 540}, {-10000, -300, 540}, {-10000, 400, 700}, {-6000, 150, 250}, {-3000, -60, 180},
        {-1500, 20, 90},  {-500, -10, 40},     {-8000, -900, 420}, {-15000, 0, 800}, {-4000, 0, 150},
    };
    for (const auto& pt : points) {
        f.place(pt.along, pt.cross, pt.height);
        const Expected e = expected_at(f.p, pt.along, pt.cross, pt.height);
        SCOPED_TRACE(testing::Message() << "along " << pt.along << " cross " << pt.cross << " height " << pt.height);
        EXPECT_NEAR(tok(f.w, HOST_TOKEN_NAV1_DEVIATION), e.loc_dev, kNeedleTolerance);
        EXPECT_EQ(static_cast<int>(tok(f.w, HOST_TOKEN_NAV1_FLAGS)), 1 | 2);   // TO, localiser
        EXPECT_GT(tok(f.w, HOST_TOKEN_NAV1_SIGNAL), 0.0);
        EXPECT_EQ(tok(f.w, HOST_TOKEN_NAV1_GLIDE_FLAG), 1.0);
        EXPECT_NEAR(tok(f.w, HOST_TOKEN_NAV1_GLIDE_DEVIATION), e.gs_dev, kNeedleTolerance);
        EXPECT_NEAR(tok(f.w, HOST_TOKEN_NAV1_DME), e.dme_nm, 0.002);
    }
    // On the centreline and the path: both needles centred (the crossing height holds).
    f.place(0.0, 0.0, kThresholdCrossingM);
    EXPECT_NEAR(tok(f.w, HOST_TOKEN_NAV1_DEVIATION), 0.0, kNeedleTolerance);
    EXPECT_NEAR(tok(f.w, HOST_TOKEN_NAV1_GLIDE_DEVIATION), 0.0, 1.0);
    // Full scale of the localiser is 105 m either side at the threshold.
    f.place(0.0, -kLocaliserHalfWidthAtThresholdM, 15.0);
    EXPECT_NEAR(tok(f.w, HOST_TOKEN_NAV1_DEVIATION), 127.0, 0.5);
    // Receiver 2 on the same ILS shows the same, its glide deviation on token 882.
    f.w.key_event(65709, kIlsNav1);
    f.place(-6000, 150, 250);
    EXPECT_DOUBLE_EQ(tok(f.w, HOST_TOKEN_NAV2_DEVIATION), tok(f.w, HOST_TOKEN_NAV1_DEVIATION));
    EXPECT_DOUBLE_EQ(tok(f.w, HOST_TOKEN_NAV2_GLIDE_DEVIATION), tok(f.w, HOST_TOKEN_NAV1_GLIDE_DEVIATION));
}

// Reception limits: 25 nm inside 10 degrees, 17 nm inside 35, nothing wider; the line of sight
// at low height; no glide slope outside its sector (too low, too high, too far, to the side).
TEST(Ils, ReceptionLimits) {
    Fixture f;
    const double nm = 1852.0;
    // Localiser cases by distance from its antenna and angle off the course line (left).
    const double loc_along = f.p.length + kLocaliserBeyondEndM;
    struct Case { double along, cross, height; bool loc, gs; };
    auto from_antenna = [&](double d, double angle_deg, double height, bool loc) {
        return Case{loc_along - d * std::cos(angle_deg * kDeg), -d * std::sin(angle_deg * kDeg), height, loc, false};
    };
    const Case cases[] = {
        from_antenna(24 * nm, 0, 3000, true),     // inside 25 nm, beyond the glide slope's 10
        from_antenna(26 * nm, 0, 3000, false),    // beyond 25 nm
        from_antenna(16 * nm, 20, 3000, true),    // 20 degrees off, inside 17 nm
        from_antenna(18 * nm, 20, 3000, false),   // 20 degrees off, beyond 17 nm
        from_antenna(5 * nm, 40, 1500, false),    // 40 degrees off: no localiser
        from_antenna(20 * nm, 0, 30, false),      // 20 nm at 30 m: below the line of sight
        {-5000, 0, 50, true, false},              // well below the path (0.5 degree)
        {-5000, 0, 600, true, false},             // well above it (6.6 degrees)
        {-5000, -1500, 270, true, false},         // 16 degrees to the side of the glide slope
        {-5000, 0, 270, true, true},
    };
    for (const auto& c : cases) {
        f.place(c.along, c.cross, c.height);
        SCOPED_TRACE(testing::Message() << "along " << c.along << " cross " << c.cross << " height " << c.height);
        EXPECT_EQ(tok(f.w, HOST_TOKEN_NAV1_SIGNAL) > 0.0, c.loc);
        EXPECT_EQ(tok(f.w, HOST_TOKEN_NAV1_GLIDE_FLAG), c.gs ? 1.0 : 0.0);
        if (!c.gs) { EXPECT_EQ(tok(f.w, HOST_TOKEN_NAV1_GLIDE_DEVIATION), 0.0); }
        if (!c.loc) { EXPECT_EQ(tok(f.w, HOST_TOKEN_NAV1_FLAGS), 0.0); }
    }
    // Nearer the antenna the signal is stronger.
    f.place(-20000, 0, 1500);
    const double far = tok(f.w, HOST_TOKEN_NAV1_SIGNAL);
    f.place(-3000, 0, 1500);
    EXPECT_GT(tok(f.w, HOST_TOKEN_NAV1_SIGNAL), far);
}

// Beyond the localiser antenna the back course: the same lobes on the ground, so flying out
// along the front course a drift to the left still reads "fly right"; FROM, no glide slope.
TEST(Ils, BackCourse) {
    Fixture f;
    const double beyond = f.p.length + kLocaliserBeyondEndM + 6000.0;
    for (double cross : {-200.0, 150.0}) {
        f.place(beyond, cross, 600.0);
        const Expected e = expected_at(f.p, beyond, cross, 600.0);
        ASSERT_FALSE(e.front);
        EXPECT_NEAR(tok(f.w, HOST_TOKEN_NAV1_DEVIATION), e.loc_dev, kNeedleTolerance);
        EXPECT_EQ(tok(f.w, HOST_TOKEN_NAV1_DEVIATION) > 0.0, cross < 0.0);
        EXPECT_EQ(static_cast<int>(tok(f.w, HOST_TOKEN_NAV1_FLAGS)), 2 | 4);   // localiser, FROM
        EXPECT_EQ(tok(f.w, HOST_TOKEN_NAV1_GLIDE_FLAG), 0.0);
    }
    // The radial is the bearing from the antenna, magnetic: the front course out here.
    f.place(beyond, 0.0, 600.0);
    const double bearing = tok(f.w, HOST_TOKEN_NAV1_BEARING) * -180.0 / 32768.0;
    const double radial = std::fmod(tok(f.w, HOST_TOKEN_NAV1_RADIAL) * 180.0 / 32768.0 + bearing + 720.0, 360.0);
    EXPECT_NEAR(radial, std::fmod(f.p.course - f.w.magnetic_variation_deg() + 360.0, 360.0), 0.3);
}

// Markers: over each of the three at approach heights the marker token shows it; beside the
// course or past it, nothing.
TEST(Ils, MarkersInTheirFans) {
    Fixture f;
    const struct { double along, cross, height; int marker; } cases[] = {
        {-kOuterMarkerM, 0, 400, 1},  {-kOuterMarkerM + 250, 0, 400, 1}, {-kOuterMarkerM, 1000, 400, 1},
        {-kOuterMarkerM - 500, 0, 400, 0}, {-kOuterMarkerM, 1500, 400, 0}, {-kMiddleMarkerM, 0, 70, 2},
        {-kInnerMarkerM, 0, 30, 3},   {-kInnerMarkerM + 40, 0, 30, 0},    {-3000, 0, 170, 0},
    };
    for (const auto& c : cases) {
        f.place(c.along, c.cross, c.height);
        EXPECT_EQ(tok(f.w, HOST_TOKEN_MARKER), c.marker) << c.along << " " << c.cross << " " << c.height;
    }
}

// ADF on an NDB: the relative bearing is the course to the beacon less the heading; the
// signal fades out at 100 nm.
TEST(Ils, AdfPointsAtTheNdb) {
    Fixture f;
    const Beacon* ndb = f.w.world_data().tuned(338, false, f.p.lat0, f.p.lon0);
    ASSERT_NE(ndb, nullptr);
    f.w.key_event(66479, 0x03380000);
    const double radial = f.w.sim_var_id("ADF RADIAL"), signal = f.w.sim_var_id("ADF SIGNAL");
    for (double heading_offset : {0.0, 70.0, -130.0}) {
        f.place(-9000, 2000, 600, heading_offset);
        // The beacon in the azimuthal projection centred on the aircraft (azimuths from the
        // centre are true there): its direction north of east.
        double lat = 0, lon = 0;
        f.p.to_geo(-9000, 2000, lat, lon);
        const double p1 = lat * kDeg, p2 = ndb->lat_deg * kDeg, dl = (ndb->lon_deg - lon) * kDeg;
        const double east = std::cos(p2) * std::sin(dl);
        const double north = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
        double expected = std::atan2(east, north) / kDeg - (f.p.course + heading_offset);
        expected = std::remainder(expected, 360.0);
        EXPECT_NEAR(f.w.sim_var(static_cast<int32_t>(radial), 1), expected, 0.05) << heading_offset;
        EXPECT_GT(f.w.sim_var(static_cast<int32_t>(signal), 1), 1.0);
    }
    f.place(-200 * 1852.0, 0, 9000);
    EXPECT_EQ(f.w.sim_var(static_cast<int32_t>(signal), 1), 0.0);
}

// An approach flown by the simulator autopilot's panel events, as a script sends them: heading
// held on the localiser course, the selected altitude stepped down the glide path. All the
// way the receiver's deviations match the geometry at the aircraft's position, the markers come
// outer, middle, inner, and the DME decreases to the threshold.
TEST(Ils, ApproachDownTheGlidePath) {
    Fixture f;
    const double course_mag = std::fmod(f.p.course - f.w.magnetic_variation_deg() + 360.0, 360.0);
    double lat = 0, lon = 0;
    f.p.to_geo(-14000, -150, lat, lon);
    const std::string scn = std::string(VOLMAR_BINARY_DIR) + "/ils_approach.scn";
    const double start_height = 14000 * std::tan(kGlidePathDeg * kDeg) + 15.0 + 100.0;
    std::ofstream(scn) << "position = " << std::setprecision(10) << lat << " " << lon << "\nheading = " << f.p.course
                       << "\naltitude_m = " << f.p.elevation + start_height << "\nias_kt = 150\nflaps = 2\ngear = down\n"
                       << "fuel_kg = 20000\npayload_kg = 10000\nnav1 = 110.10\n";
    std::string error;
    ASSERT_TRUE(f.w.load_scenario(scn, error)) << error;
    f.w.key_event(volmar_host::sim_event_heading_bug_set, static_cast<int32_t>(std::lround(course_mag)));
    f.w.key_event(volmar_host::sim_event_ap_hdg_hold, 0);
    f.w.key_event(volmar_host::sim_event_ap_alt_var_set_metric, static_cast<int32_t>(f.p.elevation + start_height));
    f.w.key_event(volmar_host::sim_event_ap_alt_hold, 0);
    f.w.key_event(volmar_host::sim_event_ap_master, 0);
    std::vector<int> markers;
    double last_dme = 1e9, worst_loc = 0.0, worst_gs = 0.0;
    int decreasing_breaks = 0, frames_on_glide = 0;
    auto where = [&](double& along, double& cross, double& height) {
        const BodyState& b = f.w.model().body();
        f.p.from_geo(b.lat / kDeg, b.lon / kDeg, along, cross);
        height = b.alt - f.p.elevation;
    };
    for (int frame = 0; frame < 18 * 400; ++frame) {
        double along = 0, cross = 0, height = 0;
        where(along, cross, height);
        if (along > -kInnerMarkerM + 60.0) break;   // past the inner marker: the approach is flown
        // Every second a new selected altitude: the path's height 8 s ahead (the autopilot's lag).
        if (frame % 18 == 0) {
            const double ahead = along + 8.0 * f.w.model().outputs().ground_speed;
            const double target = -ahead * std::tan(kGlidePathDeg * kDeg) + kThresholdCrossingM;
            if (target < start_height - 100.0)
                f.w.key_event(volmar_host::sim_event_ap_alt_var_set_metric,
                              static_cast<int32_t>(std::lround(f.p.elevation + std::max(target, 20.0))));
        }
        f.w.advance(kFrame);
        // The receivers looked at where the frame left the aircraft.
        where(along, cross, height);
        const Expected e = expected_at(f.p, along, cross, height);
        worst_loc = std::max(worst_loc, std::fabs(tok(f.w, HOST_TOKEN_NAV1_DEVIATION) - e.loc_dev));
        if (tok(f.w, HOST_TOKEN_NAV1_GLIDE_FLAG) == 1.0) {
            worst_gs = std::max(worst_gs, std::fabs(tok(f.w, HOST_TOKEN_NAV1_GLIDE_DEVIATION) - e.gs_dev));
            if (std::fabs(e.gs_dev) < 40.0) ++frames_on_glide;
        }
        const int m = static_cast<int>(tok(f.w, HOST_TOKEN_MARKER));
        if (m != 0 && (markers.empty() || markers.back() != m)) markers.push_back(m);
        const double dme = tok(f.w, HOST_TOKEN_NAV1_DME);
        if (dme > last_dme + 1e-6) ++decreasing_breaks;
        last_dme = dme;
    }
    EXPECT_LE(worst_loc, kNeedleTolerance);
    EXPECT_LE(worst_gs, kNeedleTolerance);
    EXPECT_EQ(markers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(decreasing_breaks, 0);
    EXPECT_LT(last_dme, 0.5);
    EXPECT_GT(frames_on_glide, 18 * 60);   // flown within a third of full scale of the path for a minute and more
}

// A scenario adds an ILS or moves the table's to another channel; its turbulence is seeded.
TEST(Ils, ScenarioAddsAndOverrides) {
    FlightModelWorld w;
    const std::string path = std::string(VOLMAR_BINARY_DIR) + "/ils_override.scn";
    std::ofstream(path) << "aerodrome = UUEE\nrunway = 24L\nils = UUEE 24L 109.30 IXX\nils = UUWW 06 108.70\n"
                        << "turbulence = moderate\nturbulence_seed = 42\n";
    std::string error;
    ASSERT_TRUE(w.load_scenario(path, error)) << error;
    const size_t table = w.world_data().ils().size();
    EXPECT_EQ(w.ils().size(), table + 1);
    const auto find = [&](const char* ad, const char* end) -> const Ils* {
        for (const Ils& s : w.ils())
            if (s.aerodrome == ad && s.end == end) return &s;
        return nullptr;
    };
    ASSERT_NE(find("UUEE", "24L"), nullptr);
    EXPECT_EQ(find("UUEE", "24L")->frequency_khz, 109300.0);
    EXPECT_EQ(find("UUEE", "24L")->ident, "IXX");
    ASSERT_NE(find("UUWW", "06"), nullptr);
    EXPECT_EQ(find("UUWW", "06")->ident, "I06");
    EXPECT_EQ(w.turbulence().level(), TurbulenceLevel::kModerate);
    EXPECT_EQ(w.turbulence().seed(), 42u);
    // Every ILS of the table stands on a runway of the globe, with a localiser frequency.
    for (const Ils& s : w.world_data().ils()) {
        EXPECT_NE(w.world_data().runway(s.aerodrome, s.end), nullptr) << s.aerodrome << " " << s.end;
        EXPECT_EQ(static_cast<int>(s.frequency_khz) / 100 % 2, 1) << s.aerodrome << " " << s.end;
    }
    EXPECT_GE(w.world_data().ils().size(), 15u);
}

// A VOR-DME against the sphere's geometry computed here: the radial is the station's azimuth
// of the aircraft less the station's variation, the course deviation the angle from the
// selected course (10 degrees full scale, "fly right" positive), TO or FROM by the side, the
// DME the slant range.
TEST(Ils, VorRadialDeviationAndDmeMatchTheGeometry) {
    Fixture f;
    const Beacon* vor = f.w.world_data().tuned(114600, true, f.p.lat0, f.p.lon0);
    ASSERT_NE(vor, nullptr);
    ASSERT_TRUE(vor->has_dme());
    f.w.key_event(65708, 0x1460);
    const struct { double along, cross, height; int course; } cases[] = {
        {-30000, 4000, 3000, 60}, {20000, -15000, 6000, 200}, {-5000, 25000, 2000, 300}, {40000, 0, 8000, 64}};
    for (const auto& c : cases) {
        f.w.key_event(65716, c.course);
        f.place(c.along, c.cross, c.height);
        double lat = 0, lon = 0;
        f.p.to_geo(c.along, c.cross, lat, lon);
        // Azimuth of the aircraft seen from the station, and the great-circle ground range.
        const double p1 = vor->lat_deg * kDeg, p2 = lat * kDeg, dl = (lon - vor->lon_deg) * kDeg;
        const double azimuth = std::atan2(std::cos(p2) * std::sin(dl), std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl)) / kDeg;
        const double ground = kSphereM * std::acos(std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl));
        const double radial = std::fmod(azimuth - vor->magvar_deg + 720.0, 360.0);
        const double from_error = std::remainder(radial - c.course, 360.0);
        const bool to = std::fabs(from_error) > 90.0;
        const double off = to ? std::remainder(radial + 180.0 - c.course, 360.0) : -from_error;
        SCOPED_TRACE(testing::Message() << "along " << c.along << " cross " << c.cross);
        const double bearing = tok(f.w, HOST_TOKEN_NAV1_BEARING) * -180.0 / 32768.0;
        const double got_radial = std::fmod(tok(f.w, HOST_TOKEN_NAV1_RADIAL) * 180.0 / 32768.0 + bearing + 720.0, 360.0);
        EXPECT_NEAR(std::remainder(got_radial - radial, 360.0), 0.0, 0.01);
        EXPECT_NEAR(tok(f.w, HOST_TOKEN_NAV1_DEVIATION), std::clamp(off / 10.0 * 127.0, -127.0, 127.0), 0.2);
        EXPECT_EQ(static_cast<int>(tok(f.w, HOST_TOKEN_NAV1_FLAGS)), to ? 1 : 4);
        const double dh = f.p.elevation + c.height - vor->elevation_m;
        EXPECT_NEAR(tok(f.w, HOST_TOKEN_NAV1_DME), std::hypot(ground, dh) / 1852.0, 0.002);
    }
}
