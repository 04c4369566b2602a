// The radio sets flown in the standalone host's world, in process: panel services that answer
// from the world's tokens and simulation variables and hand it the key events, and a frame that
// runs the sensor layer and the radio steps the way the tick does. The checks compute what the
// instruments should show with their own spherical geometry, not with the world's code.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bridge/sensor_layer.h"
#include "core/host_tokens.h"
#include "core/panel_services.h"
#include "core/power_supply.h"
#include "core/tests/gauge_test_support.h"
#include "radio_nav/adf_receivers.h"
#include "radio_nav/awaited_inputs.h"
#include "radio_nav/dme.h"
#include "radio_nav/kurs_mp.h"
#include "radio_nav/radio_power.h"
#include "radio_nav/rsbn.h"
#include "standalone_host/world/flight_model_world.h"
#include "test_support/panel_double.h"

namespace radio_world {

class WorldServices : public test_support::PanelDouble {
public:
    explicit WorldServices(volmar_world::FlightModelWorld& w) : world(w) { panel_services = this; }
    ~WorldServices() override { panel_services = nullptr; }

    void key_event_send(uint32_t id, int32_t value) override { pending.emplace_back(id, value); }
    void token_var_read(TokenVar& record) override {
        double v = 0.0;
        if (!world.token(record.id, v)) v = 0.0;
        record.value = 0.0;
        if (host_token_integer_coded(record.id)) {
            const int32_t i = static_cast<int32_t>(v);
            std::memcpy(&record.value, &i, sizeof i);
        } else {
            record.value = v;
        }
    }
    int32_t sim_var_lookup(const char* name) override { return world.sim_var_id(name); }
    double sim_var_read(int32_t variable, int32_t, int32_t index) override {
        return variable < 0 ? 0.0 : world.sim_var(variable, index);
    }
    int32_t named_var_find(const char* name) override {
        auto it = named.find(name);
        return it == named.end() ? named_var_none : it->second;
    }
    int32_t named_var_create(const char* name) override {
        const auto id = static_cast<int32_t>(named.size());
        named[name] = id;
        return id;
    }

    volmar_world::FlightModelWorld& world;
    std::vector<std::pair<uint32_t, int32_t>> pending;
    std::map<std::string, int32_t> named;
};

inline constexpr double frame_s = 1.0 / 18.0;

struct WorldRig {
    volmar_world::FlightModelWorld world;
    WorldServices services{world};

    // A scenario written beside the test's temporary folder; the world data of the build.
    void scenario(const std::string& lines) {
        const std::string path = testing::TempDir() + "radio_world.scn";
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
    // One frame: the events of the last one reach the world, the world moves, the sensor layer
    // and the radio steps run and the tuning panels are served.
    void frame() {
        for (auto [id, value] : services.pending) world.key_event(id, value);
        services.pending.clear();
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
inline constexpr double rad = M_PI / 180.0;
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
