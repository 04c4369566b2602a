// The embedded world of the standalone host: the flight model, the world data around it, the
// radios, clocks and electrical supply, behind the host's World interface. It turns the key
// events and client-library writes of the modules into controls and tank quantities, and hands
// back every token and simulation variable the modules read, in the host's forms.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "flight_model.h"
#include "radios.h"
#include "standalone_host/world_interface.h"
#include "track_log.h"
#include "world_data.h"

namespace volmar_world {

struct ScenarioSettings;

struct FlightModelOptions {
    // World data file; empty: the region shipped with the build (default_world_data_path()).
    std::string world_data_path;
    // Track log (CSV); the plot goes next to it (TrackLog::plot_path_for). Empty: no log.
    std::string track_log_path;
    double track_log_interval_s = 1.0;
    // The pair of track-log columns the plot draws over time (none when either is empty).
    std::string track_plot_first, track_plot_second;
};

// Scenario files (load_scenario): "key = value" lines, '#' starts a comment. Keys:
//   world_data = FILE                   world data file, relative to the scenario's folder
//   aerodrome = ICAO, runway = END       start on that runway (distance_from_threshold_m, 60)
//   position = LAT LON                   degrees; heading = TRUE_DEG
//   altitude_m | altitude_ft = H         a start in flight, trimmed level with
//   ias_kt | ias_kmh | mach = V          the speed; on_ground = on|off
//   flaps = 0..3, gear = up|down, spoilers = 0..1, throttle = 0..1 (on the ground)
//   fuel_kg = M (group tanks, then external, then centre) and tank_<name>_kg = M per tank
//   payload_kg = M (half per station) or payload_station1_kg / payload_station2_kg; a station
//                                       holds what the load panel sets, the whole aircraft
//                                       stays within its maximum zero-fuel and take-off mass
//   local_time = HH:MM[:SS], qnh_hpa, altimeter_hpa, isa_deviation_c
//   wind = FROM_DEG KT, wind_layer = ALT_M FROM_DEG KT (repeatable, interpolated)
//   units = metres|feet, engines = running|off, battery, parking_brake, ground_power = on|off
//   nav1, nav2 = MHz, nav1_course, nav2_course = deg, adf1, adf2 = kHz, com1, com2 = MHz
// A faulty file is refused with its reason and leaves the world as it was. Each key is a row of
// scenario_keys() in flight_model_world.cpp; the world a scenario makes replaces this one whole.

// The folder of the shipped world data and scenarios, and the shipped region's file.
std::string default_data_folder();
std::string default_world_data_path();

class FlightModelWorld : public volmar_host::World {
public:
    explicit FlightModelWorld(const FlightModelOptions& options = {});

    void advance(double dt_s) override;
    void set_paused(bool paused) override { paused_ = paused; }
    bool paused() const override { return paused_; }
    double simulation_time_s() const override { return fm_.time_s(); }
    void set_simulation_rate(double rate) override { sim_rate_ = rate > 0.0 ? rate : 1.0; }
    bool token(int32_t token_id, double& value) const override;
    int32_t sim_var_id(std::string_view name) const override;
    const char* sim_var_units(int32_t id) const override;
    double sim_var(int32_t id, int32_t index) const override;
    bool set_sim_var(int32_t id, int32_t index, double value) override;
    void key_event(uint32_t event_id, int32_t value) override;
    std::string save_state() const override;
    bool load_state(const std::string& text, std::string& error) override;
    bool load_scenario(const std::string& path, std::string& error) override;
    bool take_message(std::string& message) override;
    void finish() override;
    std::string track_plot_path() const override { return plot_path_; }
    bool wants_panel_values() const override { return log_.active(); }
    void set_panel_columns(const std::vector<std::string>& names) override;
    void set_panel_values(const double* values, size_t count) override;

    // For tests, tools and benchmarks.
    FlightModel& model() { return fm_; }
    const FlightModel& model() const { return fm_; }
    const WorldData& world_data() const { return world_; }
    Radios& radios() { return radios_; }
    bool load_world_data(const std::string& path, std::string& error);
    bool battery_master() const { return battery_master_; }
    double local_time_s() const;
    double magnetic_variation_deg() const { return magvar_deg_; }
    double gyro_drift_deg() const { return gyro_drift_deg_; }

private:
    void refresh_environment();
    bool apply_scenario(const ScenarioSettings& s, const FlightModelWorld& from, const std::string& folder, std::string& why);
    // A payload written by the modules: taken as it is, with a message when the aircraft leaves
    // its structural limits.
    void check_structural_limits();
    void log_sample();
    double baro_altitude_m() const;

    FlightModelOptions options_;
    FlightModel fm_;
    WorldData world_;
    Radios radios_;
    TrackLog log_;
    std::array<double, kPanelColumns> panel_values_{};
    std::string plot_path_;
    bool paused_ = false;
    double sim_rate_ = 1.0;
    double step_remainder_s_ = 0.0;
    double frame_clock_s_ = 0.0;       // host frames, also while paused (tick counter)
    double start_local_time_s_ = 12.0 * 3600.0;
    double next_log_s_ = 0.0;
    double env_timer_s_ = 0.0;
    double magvar_deg_ = 0.0;
    // The host's directional gyro, a free gyro that holds its direction in space: its error
    // (reading minus true heading, degrees within ±180) grows as the Earth and the aircraft's
    // eastward motion turn the meridian under it, (Ω + dλ/dt) sin φ.
    double gyro_drift_deg_ = 0.0;
    double altimeter_setting_hpa_ = 1013.25;
    int units_setting_ = 2;            // 2: metres
    bool battery_master_ = true;
    bool ground_power_ = false;
    bool landing_lights_ = false, beacon_light_ = false, taxi_light_ = false, nav_lights_ = false;
    bool panel_lights_ = false, pitot_heat_ = false;
    double exits_pct_[4] = {0, 0, 0, 0};
    double canopy_pct_ = 0.0;
    bool over_structural_limit_ = false;
    std::vector<std::string> messages_;  // for the host's log
};

std::unique_ptr<volmar_host::World> make_flight_model_world(const FlightModelOptions& options = {});

}  // namespace volmar_world
