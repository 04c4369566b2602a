// Dryden turbulence: the gusts have the model's intensities and no mean, repeat with their
// seed, grow from light to moderate, and the simulator's autopilot still holds its heading and
// altitude in them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/host_tokens.h"
#include "standalone_host/world/flight_model_world.h"

using namespace volmar_world;

namespace {

// Sample mean and standard deviation of each gust component over a long straight run.
struct Stats {
    double mean[3] = {}, sigma[3] = {};
};
Stats run(TurbulenceLevel level, double height_m, double airspeed_ms, int steps) {
    Turbulence t;
    t.configure(level, 12345);
    double s1[3] = {}, s2[3] = {};
    for (int i = 0; i < steps; ++i) {
        const Vec3 g = t.step(kStepS, height_m, airspeed_ms);
        const double c[3] = {g.x, g.y, g.z};
        for (int k = 0; k < 3; ++k) { s1[k] += c[k]; s2[k] += c[k] * c[k]; }
    }
    Stats s;
    for (int k = 0; k < 3; ++k) {
        s.mean[k] = s1[k] / steps;
        s.sigma[k] = std::sqrt(s2[k] / steps - s.mean[k] * s.mean[k]);
    }
    return s;
}

}  // namespace

// At cruise height and on the approach the three components have the model's standard
// deviations within 15 % (a run of some 400 scale lengths) and a mean near zero.
TEST(Turbulence, IntensitiesAreTheModels) {
    const struct { TurbulenceLevel level; double height, speed; } cases[] = {
        {TurbulenceLevel::kLight, 9000.0, 230.0}, {TurbulenceLevel::kModerate, 9000.0, 230.0},
        {TurbulenceLevel::kModerate, 150.0, 75.0}, {TurbulenceLevel::kLight, 60.0, 75.0},
    };
    for (const auto& c : cases) {
        double su, sw, lu, lw;
        Turbulence::parameters(c.level, c.height, su, sw, lu, lw);
        const int steps = static_cast<int>(400.0 * lu / c.speed / kStepS);
        const Stats s = run(c.level, c.height, c.speed, steps);
        SCOPED_TRACE(testing::Message() << "level " << static_cast<int>(c.level) << " height " << c.height);
        EXPECT_NEAR(s.sigma[0], su, 0.15 * su);
        EXPECT_NEAR(s.sigma[1], su, 0.15 * su);
        EXPECT_NEAR(s.sigma[2], sw, 0.15 * sw);
        for (int k = 0; k < 3; ++k) EXPECT_LT(std::fabs(s.mean[k]), 0.2 * (k == 2 ? sw : su));
    }
    // The handbook's figures: 5 and 10 ft/s aloft; 0.1 W20 vertically at low level.
    double su, sw, lu, lw;
    Turbulence::parameters(TurbulenceLevel::kModerate, 9000.0, su, sw, lu, lw);
    EXPECT_NEAR(sw, 10.0 * 0.3048, 1e-9);
    EXPECT_NEAR(lu, 1750.0 * 0.3048, 1e-9);
    Turbulence::parameters(TurbulenceLevel::kLight, 30.0, su, sw, lu, lw);
    EXPECT_NEAR(sw, 0.1 * 15.0 * 0.514444, 1e-9);
    EXPECT_NEAR(lw, 30.0, 1e-9);
    EXPECT_GT(su, sw);
}

// Same seed, same gusts; another seed, others; none on the ground or with the turbulence off.
TEST(Turbulence, SeededAndQuietOnTheGround) {
    Turbulence a, b, c;
    a.configure(TurbulenceLevel::kModerate, 7);
    b.configure(TurbulenceLevel::kModerate, 7);
    c.configure(TurbulenceLevel::kModerate, 8);
    double diff = 0.0;
    for (int i = 0; i < 1000; ++i) {
        const Vec3 ga = a.step(kStepS, 500.0, 100.0), gb = b.step(kStepS, 500.0, 100.0), gc = c.step(kStepS, 500.0, 100.0);
        EXPECT_EQ(ga.z, gb.z);
        diff += std::fabs(ga.z - gc.z);
    }
    EXPECT_GT(diff, 1.0);
    EXPECT_EQ(norm(a.step(kStepS, 0.0, 60.0)), 0.0);
    Turbulence off;
    EXPECT_EQ(norm(off.step(kStepS, 500.0, 100.0)), 0.0);
    // A saved generator and filters go on exactly.
    double state[Turbulence::kStateSize];
    a.save(state);
    Turbulence r;
    r.restore(state);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(r.step(kStepS, 500.0, 100.0).y, a.step(kStepS, 500.0, 100.0).y);
}

// The simulator's autopilot turns from 240 to 330 in moderate turbulence at cruise: the heading
// stays within 3 degrees of the bug once turned (moderate gusts of 3 m/s across a 230 m/s
// flight path swing the nose by about a degree each), the altitude within 30 m, and the gusts
// load the aircraft as moderate turbulence does.
TEST(Turbulence, AutopilotHoldsInRoughAir) {
    FlightModelWorld w;
    const std::string path = std::string(VOLMAR_BINARY_DIR) + "/turbulence_cruise.scn";
    std::ofstream(path) << "position = 56.20 35.40\nheading = " << 240.0 + 9.0 << "\naltitude_m = 10650\nmach = 0.78\n"
                        << "fuel_kg = 42000\npayload_kg = 14000\n";
    std::string error;
    ASSERT_TRUE(w.load_scenario(path, error)) << error;
    w.turbulence().configure(TurbulenceLevel::kModerate, 99);
    const double alt0 = w.model().body().alt;
    w.key_event(volmar_host::sim_event_heading_bug_set, 330);
    w.key_event(volmar_host::sim_event_ap_hdg_hold, 0);
    w.key_event(volmar_host::sim_event_ap_alt_hold, 0);
    w.key_event(volmar_host::sim_event_ap_master, 0);
    double worst_alt = 0.0, nz_min = 10.0, nz_max = 0.0, worst_heading = 0.0;
    for (int f = 0; f < 18 * 240; ++f) {
        w.advance(1.0 / 18.0);
        double v = 0.0;
        w.token(HOST_TOKEN_LOAD_FACTOR, v);
        nz_min = std::min(nz_min, v / 620.0);
        nz_max = std::max(nz_max, v / 620.0);
        worst_alt = std::max(worst_alt, std::fabs(w.model().body().alt - alt0));
        w.token(HOST_TOKEN_MAGNETIC_HEADING, v);
        if (f > 18 * 180) worst_heading = std::max(worst_heading, std::fabs(std::remainder(v - 330.0, 360.0)));
    }
    EXPECT_LE(worst_heading, 3.0);
    EXPECT_LE(worst_alt, 30.0);
    // What crews call moderate turbulence: load changes of about half a g to one g.
    EXPECT_GT(nz_max - nz_min, 0.4);
    EXPECT_LT(nz_max - nz_min, 1.5);
}
