// The radio sets flown in the standalone host's world, in process: the world's panel services
// (test_support/world_panel) and a frame that runs the sensor layer and the radio steps the way
// the tick does. The checks compute what the
// instruments should show with their own spherical geometry, not with the world's code.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <fstream>
#include <string>

#include <unistd.h>

#include "bridge/sensor_layer.h"
#include "core/power_supply.h"
#include "core/tests/gauge_test_support.h"
#include "radio_nav/adf_receivers.h"
#include "nav_computer/nv_computer.h"
#include "systems/air_data.h"
#include "radio_nav/dme.h"
#include "radio_nav/kurs_mp.h"
#include "radio_nav/radio_power.h"
#include "radio_nav/rsbn.h"
#include "standalone_host/world/flight_model_world.h"
#include "test_support/world_panel.h"

namespace radio_world {

inline constexpr double frame_s = 1.0 / 18.0;

struct WorldRig {
    volmar_world::FlightModelWorld world;
    test_support::WorldPanel services{world};

    // A scenario written in the tests' temporary folder under a name of this process's own (the
    // tests run side by side); the world data of the build.
    void scenario(const std::string& lines) {
        const std::string path = testing::TempDir() + "radio_world_" + std::to_string(::getpid()) + ".scn";
        std::ofstream(path) << "world_data = " << volmar_world::default_world_data_path() << "\n" << lines;
        std::string error;
        ASSERT_TRUE(world.load_scenario(path, error)) << error;
    }
    void start() {
        bus27_main = bus27_backup = bus36_main = bus36_backup = bus115 = 1;
        sensor_start();
        radio_nav_start();
        rsbn_start();
    }
    // One frame: the world moves, the sensor layer and the radio steps run and the tuning panels
    // are served (their events reach the world at once).
    void frame() {
        world.advance(frame_s);
        sensor_update();
        alt_indicated = sens_altitude;  // the air-data system's part, standing in
        radio_nav_update();
        rsbn_update();
        for (const char* g : {"KursMP_Pult_1", "KursMP_Pult_2", "RadikalPult"}) gauge_test::frame(g);
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / frame_s); ++i) frame();
    }
};

// Spherical geometry of the checks (mean Earth radius).
inline constexpr double earth_radius_m = 6371008.8;
inline constexpr double rad = std::numbers::pi / 180.0;
inline double bearing_deg(double lat1, double lon1, double lat2, double lon2) {
    const double p1 = lat1 * rad, p2 = lat2 * rad, dl = (lon2 - lon1) * rad;
    const double b = std::atan2(std::sin(dl) * std::cos(p2), std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
    return std::fmod(b / rad + 360.0, 360.0);
}
inline double distance_m(double lat1, double lon1, double lat2, double lon2) {
    const double p1 = lat1 * rad, p2 = lat2 * rad;
    const double a = std::pow(std::sin((p2 - p1) / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin((lon2 - lon1) * rad / 2), 2);
    return 2 * earth_radius_m * std::asin(std::sqrt(a));
}
inline double angle_diff(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace radio_world
