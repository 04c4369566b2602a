// The air data and Doppler systems flown in the world: in a trimmed cruise their outputs hold
// against the flight model's truth (pressure altitude, Mach, true airspeed, ground speed and
// drift), and the crew's pressure setting moves the indicated altitude by 12 m per mm Hg.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bridge/sensor_layer.h"
#include "core/power_supply.h"
#include "references/gyro_verticals.h"
#include "standalone_host/world/flight_model_world.h"
#include "systems/air_data.h"
#include "test_support/world_panel.h"

namespace {

constexpr double frame_s = 1.0 / 18.0;
constexpr double kmh_per_ms = 3.6;
constexpr double deg_per_rad = 57.29577951308232;

struct FlownAirData : testing::Test {
    volmar_world::FlightModelWorld world;
    test_support::WorldPanel panel{world};

    void start(const std::string& scenario) {
        std::string error;
        ASSERT_TRUE(world.load_scenario(std::string(VOLMAR_SOURCE_DIR) + "/standalone_host/world/data/" + scenario, error))
            << error;
        sensor_start();
        verticals_start();
    }
    // One frame of the world and of the systems in their order in the tick.
    void frame() {
        world.advance(frame_s);
        sensor_update();
        power_supply_update();
        verticals_tick();
        air_data_update();
        diss_indicator_update();
    }
    double token(int32_t id) {
        double v = 0.0;
        world.token(id, v);
        return v;
    }
};

}  // namespace

// Ten minutes of the trimmed cruise at FL350: indicated altitude within 1 m of the pressure
// altitude at the standard setting, Mach as the world's, TAS within 1 % (the law takes the
// speed of sound as 20 √T), ground speed within 1 km/h and drift within 0.05°.
TEST_F(FlownAirData, CruiseAgreesWithTheWorld) {
    start("demo_cruise.scn");
    for (int second = 0; second < 600; ++second) {
        for (int i = 0; i < 18; ++i) frame();
        const auto& o = world.model().outputs();
        ASSERT_EQ(air_data_ok, 1);
        const double pressure_altitude = token(74);  // metres at the host's standard setting
        EXPECT_NEAR(alt_indicated, pressure_altitude, 1.0) << second;
        EXPECT_NEAR(alt_std, pressure_altitude, 1.0) << second;
        EXPECT_NEAR(mach_air_data, o.air_data.mach, 1e-3) << second;
        EXPECT_NEAR(tas, o.air_data.tas_ms * kmh_per_ms, 0.01 * o.air_data.tas_ms * kmh_per_ms) << second;
        ASSERT_EQ(diss_valid, 1);
        EXPECT_NEAR(diss_w, o.ground_speed * kmh_per_ms, 1.0) << second;
        EXPECT_NEAR(diss_drift, std::remainder((o.track - o.heading) * deg_per_rad, 360.0), 0.05) << second;
    }
    // The crew's setting 10 mm Hg below standard: 120 m lower, reached by the run-down.
    baro_setting_mmhg = 750.0;
    for (int i = 0; i < 18; ++i) frame();
    EXPECT_NEAR(alt_std - alt_indicated, 120.0, 1.0);
}
