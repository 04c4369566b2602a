// The track log's columns of what the autopilot is set to, read from the panels of the real
// main module flying the flight model: the set speed's drums, the left situation indicator's
// desired track, and the altitude the altitude hold took (empty while its lamp is dark).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/host_tokens.h"
#include "standalone_host/host.h"
#include "standalone_host/instrument_columns.h"
#include "standalone_host/script.h"
#include "standalone_host/world/flight_model_world.h"

using namespace volmar_host;
namespace fs = std::filesystem;

namespace {

size_t column(const char* name) {
    const auto& names = InstrumentColumns::names();
    return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

}  // namespace

TEST(InstrumentColumns, WhatTheAutopilotIsSetTo) {
    const fs::path scenario = fs::path(testing::TempDir()) / "instrument_columns_cruise.scn";
    std::ofstream(scenario) << "position = 55.5 37.5\nheading = 0\naltitude_m = 3000\nias_kmh = 450\nfuel_kg = 30000\n"
                               "payload_kg = 10000\nqnh_hpa = 1013.25\nunits = metres\nengines = running\nbattery = on\n";
    std::ostringstream log, out, err;
    HostOptions options;
    options.sim_root = VOLMAR_SIM_ROOT;
    auto world = std::make_unique<volmar_world::FlightModelWorld>();
    std::string error;
    ASSERT_TRUE(world->load_scenario(scenario.string(), error)) << error;
    Host host(options, std::move(world), log);
    ASSERT_TRUE(host.start()) << log.str();
    ScriptRunner runner(host, out, err);
    runner.set_progress(false);
    auto run = [&](const std::string& text) {
        Script script;
        std::vector<std::string> errors;
        ASSERT_TRUE(parse_script_text(text, "columns.vhs", script, errors)) << errors.front();
        runner.run(script);
        ASSERT_EQ(runner.counters().expects_failed + runner.counters().errors, 0) << err.str();
    };
    InstrumentColumns columns;
    double v[InstrumentColumns::count];
    // The autopilot and its autothrottle on (the speed of that moment set), the course 090 on
    // the situation indicator (5 degrees a right click).
    std::string engage = "seconds 60\nclick SAU_Pult_1 150 30\nframes 2\nclick SAU_Pult_2 20 30\nframes 2\n"
                         "click SAU_Pult_2 30 105\nframes 2\nexpect element SAU_Pult_2 #3 == 0\n";
    for (int i = 0; i < 18; ++i) engage += "click PNP_L 310 100 right\n";
    run(engage + "frames 2\n");
    columns.sample(host, v);
    EXPECT_NEAR(v[column("sau_speed_set_kmh")], 450.0, 1.0);
    EXPECT_NEAR(v[column("ias_kmh")], host.token_value(HOST_TOKEN_INDICATED_AIRSPEED) * 1.852, 1e-9);
    EXPECT_EQ(v[column("pnp_track_set_deg")], 90.0);
    EXPECT_TRUE(std::isnan(v[column("sau_altitude_held_m")]));
    // The speed knob 5 km/h up (the drums read whole km/h).
    run("click SAU_Pult_2 385 120 right\nframes 2\n");
    columns.sample(host, v);
    EXPECT_EQ(v[column("sau_speed_set_kmh")], 455.0);
    // H: the barometric altitude of that moment, kept while the lamp stays lit; the pitch wheel
    // drops the hold and the column is empty again.
    run("click SAU_Pult_2 270 40\nframes 2\nexpect element SAU_Pult_2 #8 == 0\n");
    columns.sample(host, v);
    const double held = v[column("sau_altitude_held_m")];
    EXPECT_NEAR(held, host.token_value(HOST_TOKEN_BARO_ALTITUDE), 1e-9);
    run("set token 74 5000\nframes 1\n");
    columns.sample(host, v);
    EXPECT_EQ(v[column("sau_altitude_held_m")], held);
    run("release token 74\nclick SAU_Pult_1 250 90\nframes 2\nexpect element SAU_Pult_2 #8 == -1\n");
    columns.sample(host, v);
    EXPECT_TRUE(std::isnan(v[column("sau_altitude_held_m")]));
}
