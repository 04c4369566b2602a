// A leg flown in the world: the standalone host's flight model flies a cross-wind leg, steered
// here off the leg and back; the NV dead-reckons from the world's ground speed and drift and
// from the heading of a gyro that holds its direction over the ground, and its S and Z stay
// within 0.5 % of the distance flown of the along-track and cross-track distances that
// spherical trigonometry gives on the world's own sphere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "nav_computer/card_reader_panel.h"
#include "nav_computer/nv_computer.h"
#include "nav_computer/packed_coordinate.h"
#include "standalone_host/world/flight_model_world.h"

namespace {

constexpr double frame_s = 1.0 / 18.0;
constexpr double deg = 180.0 / 3.14159265358979323846;

struct LatLon {
    double lat, lon;  // degrees
};

// Along-track and cross-track distances of p from the great circle a → b on a sphere of
// radius r: cross = asin(sin(d_ap)·sin(θ_ap − θ_ab))·r (positive right), along =
// acos(cos(d_ap)/cos(cross/r))·r.
struct Track {
    double along_m, cross_m;
};
double central_angle(LatLon a, LatLon b) {
    const double h = std::pow(std::sin((b.lat - a.lat) / deg / 2), 2) +
                     std::cos(a.lat / deg) * std::cos(b.lat / deg) * std::pow(std::sin((b.lon - a.lon) / deg / 2), 2);
    return 2 * std::asin(std::sqrt(h));
}
double bearing(LatLon a, LatLon b) {
    const double y = std::sin((b.lon - a.lon) / deg) * std::cos(b.lat / deg);
    const double x = std::cos(a.lat / deg) * std::sin(b.lat / deg) -
                     std::sin(a.lat / deg) * std::cos(b.lat / deg) * std::cos((b.lon - a.lon) / deg);
    return std::atan2(y, x);
}
Track track_of(LatLon a, LatLon b, LatLon p, double r) {
    const double d = central_angle(a, p);
    const double cross = std::asin(std::sin(d) * std::sin(bearing(a, p) - bearing(a, b)));
    const double along = std::acos(std::clamp(std::cos(d) / std::cos(cross), -1.0, 1.0));
    return {along * r, cross * r};
}

double to_pm180(double a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

}  // namespace

TEST(NvWorldLeg, SAndZAgainstTheGreatCircle) {
    using namespace volmar_world;
    FlightModelWorld world;
    const std::string scenario = std::string(VOLMAR_BINARY_DIR) + "/nv_world_leg.scn";
    std::ofstream(scenario) << "position = 55.5 37.0\nheading = 60\naltitude_m = 3000\nias_kmh = 550\n"
                               "fuel_kg = 30000\npayload_kg = 10000\nwind = 330 50\n";
    std::string error;
    ASSERT_TRUE(world.load_scenario(scenario, error)) << error;

    // The leg: from the start, 250 km on 60°, both ends as the card holds them.
    const auto& body = world.model().body();
    const LatLon start{body.lat * deg, body.lon * deg};
    NvRouteEntry& a = nv_route[1];
    NvRouteEntry& b = nv_route[2];
    a.lat = degrees_to_packed(start.lat);
    a.lon = degrees_to_packed(start.lon);
    const double a_lat = packed_to_degrees(a.lat), a_lon = packed_to_degrees(a.lon);
    b.lat = degrees_to_packed(gc_dest_lat(a_lat, a_lon, 60.0, 250000.0));
    b.lon = degrees_to_packed(gc_dest_lon(a_lat, a_lon, 60.0, 250000.0));
    const LatLon pa{a_lat, a_lon};
    const LatLon pb{packed_to_degrees(b.lat), packed_to_degrees(b.lon)};

    nv_in = {};
    nv_in.bus27_main = nv_in.bus115 = nv_in.breaker_pult = nv_in.breaker_cvm = 1;
    nv_in.realism_level = 2;
    nv_in.sim_rate = 1.0;
    nv_in.time_advanced = 1;
    nv_in.radio_height_m = 3000.0;
    nv_mode = 1;
    nv_working = 1;
    nv_counting = 1;
    nv_direct = 0;
    nv_first_point = 1;
    nv_last_point = 2;
    nv_active_point = 2;
    nv_zpu = gc_course(pa.lat, pa.lon, pb.lat, pb.lon);
    nv_zpu_back = gc_course(pb.lat, pb.lon, pa.lat, pa.lon);
    nv_leg_length = gc_distance(pa.lat, pa.lon, pb.lat, pb.lon);
    const Track at_start = track_of(pa, pb, start, kEarthRadiusM);
    nv_s = at_start.along_m - nv_leg_length;
    nv_z = at_start.cross_m;
    const double s0 = nv_s;
    nv_dt = frame_s;

    // The gyro heading: a directional gyro compensated for the Earth's rotation holds its
    // direction over the ground, so it falls behind the true heading by the convergence of the
    // meridians crossed, the integral of dλ/dt · sin φ; on it a great-circle leg keeps one course.
    double convergence_deg = 0.0;
    double last_lon = start.lon;
    double flown_m = 0.0;
    double worst_s = 0.0, worst_z = 0.0, largest_z = 0.0;
    int checks = 0;
    const double e0 = world.model().controls().elevator;
    for (int f = 0; f < 18 * 60 * 16; ++f) {
        const auto& out = world.model().outputs();
        const LatLon here{body.lat * deg, body.lon * deg};
        // Steering: 6° right of the leg for five minutes, then back onto it.
        const Track now = track_of(pa, pb, here, kEarthRadiusM);
        const double leg_here = bearing(here, pb) * deg;
        const double wanted = f < 18 * 300 ? leg_here + 6.0 : leg_here - std::clamp(now.cross_m / 100.0, -20.0, 20.0);
        const double bank_cmd = std::clamp(2.0 * to_pm180(wanted - out.track * deg), -20.0, 20.0);
        auto& controls = world.model().controls();
        controls.aileron = std::clamp(-0.05 * (bank_cmd - out.bank * deg) + 0.5 * body.omega.x, -1.0, 1.0);
        controls.elevator = std::clamp(e0 + 0.02 * out.vertical_speed, -1.0, 1.0);

        convergence_deg += (here.lon - last_lon) * std::sin(here.lat / deg);
        last_lon = here.lon;
        nv_in.heading = std::fmod(out.heading * deg - convergence_deg + 720.0, 360.0);
        nv_in.w_kmh = out.ground_speed * 3.6;
        nv_in.drift_deg = to_pm180((out.track - out.heading) * deg);
        nv_in.latitude = here.lat;
        nv_in.longitude = here.lon;
        nv_in.ias_kmh = 550.0;
        nv_in.tick = f;
        nv_compute();
        flown_m += out.ground_speed * frame_s * kEarthRadiusM / (kEarthRadiusM + body.alt);
        world.advance(frame_s);

        if (f % (18 * 30) == 0 && flown_m > 20000.0) {
            const Track ref = track_of(pa, pb, LatLon{body.lat * deg, body.lon * deg}, kEarthRadiusM);
            const double ds = (nv_s - s0) - (ref.along_m - at_start.along_m);
            worst_s = std::max(worst_s, std::fabs(ds) / flown_m);
            worst_z = std::max(worst_z, std::fabs(nv_z - ref.cross_m) / flown_m);
            largest_z = std::max(largest_z, std::fabs(ref.cross_m));
            ++checks;
        }
    }
    EXPECT_GT(checks, 20);
    EXPECT_GT(flown_m, 150000.0);
    EXPECT_GT(largest_z, 4000.0) << "the leg was flown off its line and back";
    EXPECT_LT(worst_s, 0.005);
    EXPECT_LT(worst_z, 0.005);
    EXPECT_EQ(nv_active_point, 2);
    RecordProperty("worst_s_per_mille", static_cast<int>(worst_s * 1000 * 100));
    std::printf("flown %.0f m, worst S %.4f %%, worst Z %.4f %%, largest Z %.0f m\n", flown_m, worst_s * 100,
                worst_z * 100, largest_z);
}
