// The central verticals in a sustained coordinated turn flown in the world: the one whose cut-off
// unit is unsupplied erects toward the apparent vertical and so acquires the turn error, the
// one whose unit cuts its correction off holds. The heading system flown for a simulated hour,
// its gyro channel against the world's true heading: northbound across 52° N (the latitude its Earth-rate compensation
// assumes) only its random rate drifts it; northbound across the equator the uncompensated
// Earth rate adds 15 sin 52° ≈ 11.8° an hour. A flight loaded at another place (a longitude
// jump above 5°) leaves the channel as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "bridge/sensor_layer.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "references/gyro_verticals.h"
#include "standalone_host/world/flight_model_world.h"
#include "test_support/world_panel.h"

namespace {

constexpr double frame_s = 1.0 / 18.0;
// Northbound at Mach 0.7 the aircraft covers 7° of latitude an hour: it starts 3.5° short of
// the latitude it is measured at, so that the hour is centred on it.
constexpr double half_hour_of_latitude = 3.5;

// A start in flight; `flight` gives the altitude and the speed.
std::string scenario(const std::string& name, double lat, double lon, double heading,
                     const char* flight = "altitude_m = 9000\nmach = 0.7\n") {
    const std::string path = std::string(VOLMAR_BINARY_DIR) + "/" + name;
    std::ofstream(path) << "position = " << lat << " " << lon << "\nheading = " << heading << "\n" << flight
                        << "fuel_kg = 40000\npayload_kg = 10000\nqnh_hpa = 1013.25\nunits = metres\n"
                           "engines = running\nbattery = on\n";
    return path;
}

double wrap_180(double deg) { return std::remainder(deg, 360.0); }

// A world and the systems in their order in the tick, from a fresh start (the tick counter at 0
// seeds the same errors each time).
struct FlownWorld {
    volmar_world::FlightModelWorld world;
    test_support::WorldPanel panel{world};

    explicit FlownWorld(const std::string& path) {
        std::string error;
        EXPECT_TRUE(world.load_scenario(path, error)) << error;
        sensor_start();
        verticals_start();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.advance(frame_s);
            sensor_update();
            power_supply_update();
            verticals_tick();
        }
    }
    double channel_error() const { return wrap_180(tks_gyro_heading - sens_heading_true); }
};

double drift_in_an_hour(double lat) {
    FlownWorld w(scenario("tks_flown.scn", lat - half_hour_of_latitude, 37.0, 0.0));
    w.frames(18);
    const double before = w.channel_error();
    w.frames(18 * 3600);
    EXPECT_NEAR(sens_latitude, lat + half_hour_of_latitude, 0.5);
    return w.channel_error() - before;
}

}  // namespace

TEST(FlownHeadingSystem, EarthRateAt52NorthAndAtTheEquator) {
    const double random_per_hour = -0.0008 * 600;  // the seed of a tick counter at 0, a step each 6 s
    const double at_52 = drift_in_an_hour(52.0);
    const double at_equator = drift_in_an_hour(0.0);
    EXPECT_NEAR(at_52, random_per_hour, 0.1);
    EXPECT_NEAR(at_equator, random_per_hour + 15.0 * std::sin(52.0 / 57.29578), 0.15);
}

TEST(FlownHeadingSystem, LongitudeJumpLeavesTheChannel) {
    FlownWorld w(scenario("tks_jump_a.scn", 55.0, 37.0, 80.0));
    w.frames(18 * 10);
    const double before = w.channel_error();
    std::string error;
    ASSERT_TRUE(w.world.load_scenario(scenario("tks_jump_b.scn", 55.0, 45.0, 80.0), error)) << error;
    w.frames(1);
    EXPECT_NEAR(w.channel_error(), before, 1e-6);
    // Six minutes eastbound in the same flight: the meridian convergence, −sin 55° per degree of
    // longitude flown, and about 60 drift steps of the random and the uncompensated Earth rate
    // (the convergence is taken in steps of 0.05°, so up to sin 55° × 0.05 may be still to come).
    w.frames(18 * 60 * 6);
    const double step = -0.0008 + (std::sin(52.0 / 57.29578) - std::sin(55.0 / 57.29578)) * 0.025;
    EXPECT_NEAR(w.channel_error() - before, -std::sin(55.0 / 57.29578) * (sens_longitude - 45.0) + 60 * step, 0.045);
}

// A pilot holds 36.6° of right bank at about 490 km/h and level flight with the ailerons and the
// elevator (the world's aircraft does not keep a bank by itself): a turn of close to 3°/s. The
// left vertical's cut-off unit is unsupplied, the right one's works.
TEST(FlownVerticals, TurnErrorAndTheCutOff) {
    constexpr double target_bank = -36.6;           // host bank: left positive
    constexpr double aileron_per_deg = 2000.0;      // axis units per degree of bank error
    constexpr double elevator_per_ms = 300.0;       // per m/s of vertical speed, plus its sum
    constexpr double elevator_sum_per_ms = 2.0;
    constexpr double axis_limit = 16000.0;
    constexpr uint32_t aileron_axis = 65695, elevator_axis = 65762;
    FlownWorld w(scenario("turn_flown.scn", 55.5, 37.5, 0.0, "altitude_m = 3000\nias_kmh = 430\n"));
    AZS36_VK53_left = 0;
    double elevator_sum = 0.0;
    auto fly = [&](int n, double bank) {
        for (int i = 0; i < n; ++i) {
            w.frames(1);
            const double aileron = std::clamp(-aileron_per_deg * (sens_bank - bank), -axis_limit, axis_limit);
            elevator_sum = std::clamp(elevator_sum + elevator_sum_per_ms * sens_vertical_speed, -axis_limit, axis_limit);
            const double elevator = std::clamp(elevator_sum + elevator_per_ms * sens_vertical_speed, -axis_limit, axis_limit);
            w.panel.key_event_send(aileron_axis, static_cast<int32_t>(aileron));
            w.panel.key_event_send(elevator_axis, static_cast<int32_t>(elevator));
        }
    };
    fly(18 * 20, 0.0);
    for (GyroVertical* v : {&cgv_left, &cgv_right}) v->pitch_error = v->bank_error = 0.0;
    fly(18 * 30, target_bank);  // rolled in and settled; the right cut-off has engaged
    EXPECT_NEAR(sens_bank, target_bank, 1.5);
    EXPECT_GT(sens_turn_rate, 2.5 * 128);
    EXPECT_NEAR(apparent_bank, 0.0, 2.0);  // coordinated: the apparent vertical is the airframe's
    EXPECT_EQ(vk53_right, 0);
    EXPECT_EQ(vk53_left, 1);
    const double left0 = cgv_left.bank_error, right0 = cgv_right.bank_error;
    fly(18 * 180, target_bank);
    // Three minutes: 3240 frames of 0.0023° less the left vertical's own drift of 0.0001°.
    EXPECT_NEAR(cgv_left.bank_error - left0, 3240 * (erection_step_deg + cgv_left.drift_rate), 0.3);
    EXPECT_NEAR(cgv_right.bank_error - right0, 3240 * cgv_right.drift_rate, 0.05);
    // Rolled out, the right one's correction returns once the turn rate has stayed below 0.12°/s
    // for 40 frames.
    fly(18 * 60, 0.0);
    EXPECT_LT(std::fabs(sens_turn_rate), 15.0);
    EXPECT_EQ(vk53_right, 1);
}
