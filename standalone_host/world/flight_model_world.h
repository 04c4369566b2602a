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
#include "sim_autopilot.h"
#include "turbulence.h"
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
//   turbulence = off|light|moderate, turbulence_seed = N (Dryden gusts; seed 1 unless given;
//                a seed alone means light)
//   ils = AERODROME RUNWAY MHZ [IDENT] (repeatable): an ILS added on that runway end of the
//                world data, or replacing the table's there
// A faulty file is refused with its reason and leaves the world as it was. Each key is a row of
// scenario_keys() in flight_model_world.cpp; the world a scenario makes replaces this one whole.

// The folder of the shipped world data and scenarios, and the shipped world (the globe).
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
    bool failed(std::string& why) const override;
    std::string save_state() const override;
    bool load_state(const std::string& text, std::string& error) override;
    bool load_scenario(const std::string& path, std::string& error) override;
    bool take_message(std::string& message) override;
    void finish() override;
    std::string track_plot_path() const override { return plot_path_; }
    bool events_not_acted_on(std::vector<IgnoredEvent>& out) const override;
    std::vector<std::string> run_notes() const override;
    bool wants_panel_values() const override { return log_.active(); }
    void set_panel_columns(const std::vector<std::string>& names) override;
    void set_panel_values(const double* values, size_t count) override;

    // For tests, tools and benchmarks.
    FlightModel& model() { return fm_; }
    const FlightModel& model() const { return fm_; }
    const WorldData& world_data() const { return *world_; }
    // The ILS of this world: the table's, with those a scenario added or overrode.
    const std::vector<Ils>& ils() const { return ils_; }
    Radios& radios() { return radios_; }
    bool load_world_data(const std::string& path, std::string& error);
    bool battery_master() const { return battery_master_; }
    double local_time_s() const;
    double magnetic_variation_deg() const { return magvar_deg_; }
    double gyro_drift_deg() const { return gyro_drift_deg_; }
    const SimAutopilot& sim_autopilot() const { return ap_; }
    Turbulence& turbulence() { return turbulence_; }
    // The look direction of the host's view (0 ahead, clockwise), set by the view events.
    double view_direction_deg() const { return view_direction_deg_; }
    bool host_sound_on() const { return host_sound_on_; }
    // Identification audio of the receivers (VOR 1, VOR 2, DME 1, DME 2, ADF 1, ADF 2) and the
    // marker audio; the transmitting COM set (0, 1) and whether both COM sets are heard.
    enum Ident { kIdentVor1, kIdentVor2, kIdentDme1, kIdentDme2, kIdentAdf1, kIdentAdf2, kIdents };
    bool ident_audio(int which) const { return ident_audio_[static_cast<size_t>(which)]; }
    bool marker_audio() const { return marker_audio_; }
    int com_transmit() const { return com_transmit_; }
    bool com_receive_all() const { return com_receive_all_; }
    bool autothrottle_armed() const { return autothrottle_armed_; }

private:
    bool act_on_event(uint32_t event_id, int32_t value);
    void note_ignored(uint32_t event_id);
    void run_autopilot();
    void refresh_environment();
    bool apply_scenario(const ScenarioSettings& s, const FlightModelWorld& from, const std::string& folder, std::string& why);
    // A payload written by the modules: taken as it is, with a message when the aircraft leaves
    // its structural limits.
    void check_structural_limits();
    void log_sample();
    double baro_altitude_m() const;

    FlightModelOptions options_;
    FlightModel fm_;
    std::shared_ptr<const WorldData> world_;
    std::vector<Ils> ils_;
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
    // The simulator's autopilot and the crew's positions it takes over while it acts.
    SimAutopilot ap_;
    Turbulence turbulence_;
    bool ap_lateral_ = false, ap_vertical_ = false;
    double crew_aileron_ = 0.0, crew_elevator_ = 0.0;
    // Host states the events set that the aircraft itself does not fly with.
    double view_direction_deg_ = 0.0;
    bool host_sound_on_ = true;
    std::array<bool, kIdents> ident_audio_{};
    bool marker_audio_ = true;
    int com_transmit_ = 0;
    bool com_receive_all_ = false;
    bool autothrottle_armed_ = false;
    // Automatic-landing events: how often and when they came (the simulator only logs them).
    struct LoggedEvent {
        uint32_t id = 0;
        uint64_t count = 0;
        double first_s = 0.0, last_s = 0.0;
        double first_ground_speed_kmh = 0.0;
    };
    std::array<LoggedEvent, 2> autoland_log_{};
    // Events not acted on, a fixed table (the frame allocates nothing).
    static constexpr size_t kIgnoredKept = 64;
    std::array<IgnoredEvent, kIgnoredKept> ignored_{};
    size_t ignored_count_ = 0;
    uint64_t ignored_overflow_ = 0;
    bool over_structural_limit_ = false;
    std::vector<std::string> messages_;  // for the host's log
    std::string fault_;                  // why the world stopped, empty while it flies
};

std::unique_ptr<volmar_host::World> make_flight_model_world(const FlightModelOptions& options = {});

}  // namespace volmar_world
