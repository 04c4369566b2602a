// An hour of cruise in the flight model with the real main module: the fuel system moves fuel
// from the centre and external tanks into the group tanks through the client library and feeds
// each engine from its own group. The world's fuel at the end is its fuel at the start less
// what its engines burned (the transfers make and lose nothing), every engine draws from its
// group tank, and no tank is ever below 0 or above its capacity. The tank quantities are
// plotted to build/<preset>/test_output/fuel_cruise.svg.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "standalone_host/host.h"
#include "standalone_host/world/flight_model_world.h"

using namespace volmar_host;
namespace a = volmar_world::aircraft;
namespace fs = std::filesystem;

namespace {

constexpr double cruise_s = 3600.0;
constexpr int frames_per_sample = 18 * 30;  // a point of the plot every 30 s
constexpr int32_t check_display_window = 12600;
constexpr double module_kg_per_litre = 0.8028;  // the fuel system's fixed density

// The tanks the fuel system uses, with their names in the plot.
struct TankRow {
    int tank;
    const char* name;
    const char* colour;
};
constexpr TankRow tank_rows[] = {
    {a::kLeftTip, "left tip (group 1)", "#1f77b4"},   {a::kLeftAux, "left aux (group 2)", "#ff7f0e"},
    {a::kRightAux, "right aux (group 3)", "#2ca02c"}, {a::kRightTip, "right tip (group 4)", "#d62728"},
    {a::kExternal1, "external 1", "#9467bd"},         {a::kExternal2, "external 2", "#8c564b"},
    {a::kCenter, "centre", "#17becf"},
};
constexpr size_t tank_row_count = std::size(tank_rows);
using Sample = std::array<double, tank_row_count + 1>;  // time, then each tank's kg

// Each engine's group tank as the host's selector code.
constexpr int group_selector[a::kEngines] = {volmar_world::kSelectorLeftTip, volmar_world::kSelectorLeftAux,
                                             volmar_world::kSelectorRightAux, volmar_world::kSelectorRightTip};

std::string svg_plot(const std::vector<Sample>& samples) {
    constexpr double w = 760, h = 420, left = 60, right = 200, top = 30, bottom = 40;
    double max_kg = 1000.0;
    for (const Sample& s : samples) {
        for (size_t i = 1; i < s.size(); ++i) max_kg = std::max(max_kg, s[i]);
    }
    const double t_end = samples.empty() ? 1.0 : std::max(samples.back()[0], 1.0);
    auto x = [&](double t) { return left + (w - left - right) * t / t_end; };
    auto y = [&](double kg) { return top + (h - top - bottom) * (1.0 - kg / max_kg); };
    std::ostringstream o;
    o << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h << "'>\n"
      << "<rect width='100%' height='100%' fill='white'/>\n"
      << "<text x='" << left << "' y='18' font-family='sans-serif' font-size='14'>Tank quantities in an hour of cruise, kg</text>\n"
      << "<line x1='" << left << "' y1='" << y(0) << "' x2='" << x(t_end) << "' y2='" << y(0) << "' stroke='black'/>\n"
      << "<line x1='" << left << "' y1='" << y(0) << "' x2='" << left << "' y2='" << y(max_kg) << "' stroke='black'/>\n";
    for (int kg = 0; kg <= static_cast<int>(max_kg); kg += 2000) {
        o << "<text x='" << left - 8 << "' y='" << y(kg) + 4 << "' font-family='sans-serif' font-size='10' text-anchor='end'>" << kg
          << "</text>\n";
    }
    for (int minute = 0; minute <= static_cast<int>(t_end / 60.0); minute += 10) {
        o << "<text x='" << x(minute * 60.0) << "' y='" << h - bottom + 16
          << "' font-family='sans-serif' font-size='10' text-anchor='middle'>" << minute << " min</text>\n";
    }
    for (size_t i = 0; i < tank_row_count; ++i) {
        o << "<polyline fill='none' stroke='" << tank_rows[i].colour << "' stroke-width='1.5' points='";
        for (const Sample& s : samples) o << x(s[0]) << "," << y(s[i + 1]) << " ";
        o << "'/>\n<text x='" << w - right + 10 << "' y='" << top + 16.0 * static_cast<double>(i + 1)
          << "' font-family='sans-serif' font-size='11' fill='" << tank_rows[i].colour << "'>" << tank_rows[i].name << "</text>\n";
    }
    o << "</svg>\n";
    return o.str();
}

}  // namespace

TEST(FuelCruise, AnHourOfCruiseBurnsWhatTheEnginesUseAndFeedsEachEngineFromItsGroup) {
    const fs::path out = fs::path(VOLMAR_BINARY_DIR) / "test_output";
    fs::create_directories(out);
    const fs::path scenario = out / "fuel_cruise.scn";
    std::ofstream(scenario) << "position = 56.20 35.40\nheading = 100\naltitude_m = 10650\nmach = 0.78\n"
                               "payload_kg = 14000\nengines = running\nbattery = on\n"
                               "tank_left_tip_kg = 3000\ntank_right_tip_kg = 3200\n"
                               "tank_left_aux_kg = 7000\ntank_right_aux_kg = 7000\n"
                               "tank_external1_kg = 2500\ntank_external2_kg = 2500\ntank_center_kg = 6000\n";
    std::ostringstream log;
    HostOptions options;
    options.sim_root = VOLMAR_SIM_ROOT;
    auto world_owner = std::make_unique<volmar_world::FlightModelWorld>();
    volmar_world::FlightModelWorld& world = *world_owner;
    std::string error;
    ASSERT_TRUE(world.load_scenario(scenario.string(), error)) << error;
    Host host(options, std::move(world_owner), log);
    ASSERT_TRUE(host.start()) << log.str();
    volmar_world::FlightModel& fm = world.model();
    // The check display DigTest_2 shows the module's centre and external tank masses.
    ASSERT_TRUE(host.set_window(check_display_window, 1));
    size_t check_display = 0;
    ASSERT_TRUE(host.find_gauge("DigTest_2", check_display, error)) << error;
    double worst_mass_kg = 0.0;
    auto compare_masses = [&]() {
        const GaugeInstance& g = host.instances()[check_display];
        const int tanks[] = {a::kCenter, a::kExternal1, a::kExternal2};
        for (size_t i = 0; i < std::size(tanks); ++i) {
            const double module_kg = g.values[(i + 1) * GAUGE_ELEMENT_MAX_VALUES];
            const double world_kg = fm.tank_kg(tanks[i]) * module_kg_per_litre / a::kFuelKgPerLitre;
            worst_mass_kg = std::max(worst_mass_kg, std::fabs(module_kg - world_kg));
        }
    };
    // Start from selectors the fuel system has to change.
    for (int& s : fm.controls().selector) s = volmar_world::kSelectorAll;

    const double start_kg = fm.fuel_total_kg();
    const double dt = host.frame_period_s();
    const auto frames = static_cast<int64_t>(cruise_s / dt);
    double burned_kg = 0.0, lowest_kg = 1e9, most_over_capacity_kg = -1e9;
    int wrong_feed_frames = 0;
    std::vector<Sample> samples;
    auto sample = [&]() {
        Sample s{};
        s[0] = fm.time_s();
        for (size_t i = 0; i < tank_row_count; ++i) s[i + 1] = fm.tank_kg(tank_rows[i].tank);
        samples.push_back(s);
    };
    sample();
    const double start_time = fm.time_s();
    for (int64_t f = 0; f < frames; ++f) {
        double flow_kg_h = 0.0;
        for (const auto& e : fm.engines()) flow_kg_h += e.fuel_flow_kg_h;
        host.run_frame();
        burned_kg += flow_kg_h * dt / 3600.0;
        for (int t = 0; t < a::kTanks; ++t) {
            lowest_kg = std::min(lowest_kg, fm.tank_kg(t));
            most_over_capacity_kg = std::max(most_over_capacity_kg, fm.tank_kg(t) - fm.tank_capacity_kg(t));
        }
        // After the shut-off valves have opened and the first feed choice (within 4 s).
        if (f > 4 * 18) {
            for (int e = 0; e < a::kEngines; ++e) wrong_feed_frames += fm.controls().selector[e] != group_selector[e] ? 1 : 0;
        }
        if ((f + 1) % frames_per_sample == 0) {
            sample();
            compare_masses();
        }
    }
    const double end_kg = fm.fuel_total_kg();
    host.shutdown();

    std::ofstream(out / "fuel_cruise.svg") << svg_plot(samples);
    RecordProperty("burned_kg", std::to_string(burned_kg));
    RecordProperty("world_fuel_used_kg", std::to_string(start_kg - end_kg));
    RecordProperty("worst_mass_difference_kg", std::to_string(worst_mass_kg));

    EXPECT_NEAR(fm.time_s() - start_time, cruise_s, 1.0);
    for (const auto& e : fm.engines()) EXPECT_TRUE(e.running) << "an engine starved";
    EXPECT_GT(burned_kg, 5000.0) << "four engines in cruise for an hour";
    // The world's fuel is its start less its engines' burn: the transfers made and lost nothing.
    EXPECT_NEAR(start_kg - end_kg, burned_kg, 1.0) << "start " << start_kg << " end " << end_kg;
    EXPECT_EQ(wrong_feed_frames, 0);
    // The module's masses are the world's at the fuel system's fixed density, but for the
    // frame's own transfer, written after the module took them (the centre tank gives 12 t/h
    // at most: 0.185 kg a frame).
    EXPECT_LT(worst_mass_kg, 0.25);
    EXPECT_GE(lowest_kg, 0.0);
    EXPECT_LE(most_over_capacity_kg, 1e-6);
    // The centre tank emptied into the groups and the external tanks into groups 1 and 4.
    const Sample& last = samples.back();
    EXPECT_LT(last[7], 1000.0) << "centre tank";
    EXPECT_LT(last[5], 2400.0) << "external tank 1";
    EXPECT_LT(last[6], 2400.0) << "external tank 2";
}
