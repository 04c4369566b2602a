// The inertial navigation unit No. 2: its module-wide state, the frame step that the logic
// gauge `Kirsa_SYS` runs once per host update, and the start of the module.
#pragma once

#include <cstdint>

namespace kirsa {

// ---------------------------------------------------------------------------------------------
// Settings (section SYS of kirsa_ppm.cfg); the built-in values hold until the first read.

struct Settings {
    double kp = 60.0;           // steering gain on the cross-track deviation, per metre
    double kd = 100.0;          // steering gain on the cross-track speed, per km/h
    double bank_time_s = 3.5;   // roll-in time of the turn anticipation
    int32_t vibr_kontrol = 0;   // vibration check during alignment, 0 off
    double perc_pogr = 0.23;    // permitted dead-reckoning error, percent of distance flown
};
extern Settings settings;

// ---------------------------------------------------------------------------------------------
// Route

inline constexpr int route_points = 10;       // waypoints 0..9; 0 is the start point
inline constexpr double unset_lat = 99.0;     // a waypoint not entered
inline constexpr double unset_lon = 999.0;
inline constexpr int32_t first_from = 1;
inline constexpr int32_t first_to = 2;

struct Waypoint {
    double lat = unset_lat;
    double lon = unset_lon;
};

struct ActiveRoute {
    Waypoint point[route_points];
    int32_t from = first_from;
    int32_t to = first_to;
};
extern ActiveRoute route;

inline bool lat_entered_value(double lat) { return lat != unset_lat; }
inline bool lon_entered_value(double lon) { return lon != unset_lon; }
// Both coordinates entered (from the keypad or the waypoint file).
inline bool waypoint_entered(const Waypoint& w) { return lat_entered_value(w.lat) && lon_entered_value(w.lon); }

// The waypoint after `index` on the route: index + 1, or 1 after 9.
int32_t next_waypoint(int32_t index);

// A new leg from `from` to `to` (0..9); a "from" of 0 makes waypoint 0 the present position.
void set_leg(int32_t from, int32_t to);

// Stored routes of kirsa_ppm.cfg, indexed by the key number (route × 10 + waypoint, 1..39).
inline constexpr int store_entries = 40;
struct WaypointStore {
    double lat[store_entries] = {};
    double lon[store_entries] = {};
};
extern WaypointStore store;

// ---------------------------------------------------------------------------------------------
// Unit state

inline constexpr int32_t battery_capacity_frames = 10800;
inline constexpr int32_t warm_frames = 180;
inline constexpr int32_t align_count_start = 5500;
inline constexpr int32_t readiness_start = 90;
inline constexpr int32_t quick_align_count = 500;   // the service button's short alignment

enum WorkMode : int32_t { work_none = 0, work_align = 2, work_navigate = 3 };
inline constexpr int32_t mode_switch_max = 4;

struct UnitState {
    int32_t mode_switch = 0;        // 0 off, 1 standby, 2 alignment, 3 navigation, 4 hold
    int32_t work_mode = work_none;
    int32_t navigating = 0;
    int32_t bus_powered = 0;
    int32_t battery_charge = battery_capacity_frames;
    int32_t battery_capacity = battery_capacity_frames;
    int32_t on_battery = 0;
    int32_t unit_powered = 0;
    int32_t unit_on = 0;
    int32_t warm_up = 0;
    int32_t align_count = align_count_start;
    int32_t readiness = readiness_start;
    int32_t aligning = 0;
    int32_t align_enabled = 1;
    int32_t align_done = 0;
    int32_t lat_entered = 0;
    int32_t lon_entered = 0;
    int32_t fail_lat = 0;
    int32_t fail_lon = 0;
    int32_t fail_vib = 0;
    int32_t align_failed = 0;
    double vibration = 0.0;
    double present_lat = 0.0;
    double present_lon = 0.0;
    double lat_factor = 1.0;
    double lon_factor = 1.0;
    double lat_err = 0.0;
    double lon_err = 0.0;
    double clock_minutes = 0.0;
    int32_t clock_set = 0;
    double true_airspeed = 0.0;     // km/h, entered by the crew
    int32_t auto_change = 1;        // waypoint change: 1 automatic, 0 manual

    // Lamps of the mode panel and the control-display unit, as the logic drives them.
    int32_t standby_lamp = 0;
    int32_t battery_low_lamp = 0;
    int32_t alert_lamp = 0;         // the waypoint lamp
    int32_t change_in_progress = 0;
};
extern UnitState unit;

// ---------------------------------------------------------------------------------------------
// Host inputs of the frame, in the unit's units

struct HostInputs {
    double true_lat = 0.0;          // degrees
    double true_lon = 0.0;
    double true_heading = 0.0;      // 0..360
    double vn = 0.0;                // velocity north, km/h
    double ve = 0.0;                // velocity east, km/h
    double dt_s = 0.0;              // frame time
    int32_t sim_running = 0;        // simulation time moved since the previous frame
    double sim_rate = 1.0;
    double bus_volts = 0.0;
    double engine_percent[4] = {};
};
extern HostInputs inputs;

// ---------------------------------------------------------------------------------------------
// Navigation values (angles in degrees 0..360 unless said, distances km, speeds km/h)

struct NavValues {
    double ground_speed = 0.0;
    double track = 0.0;
    double drift_angle = 0.0;        // ±180
    double convergence = 0.0;        // ±180
    double track_ref = 0.0;
    double desired_track = 0.0;
    double track_error = 0.0;        // ±180
    double remaining_dist = 0.0;
    double cross_track = 0.0;        // right of the desired track positive
    double cross_track_rate = 0.0;
    double along_track_speed = 0.0;
    double turn_angle = 0.0;
    double turn_lead = 0.0;
    double time_to_go = 0.0;         // minutes
    double eta = 0.0;                // hours 0..24
    double wind_dir = 0.0;
    double wind_speed = 0.0;
};
extern NavValues nav;

// ---------------------------------------------------------------------------------------------
// Published variables (addresses handed to the host with var_publish)

struct Published {
    double lbu = 0.0;        // Kirsa_N2_LBU, metres
    double lbu_dif = 0.0;    // Kirsa_N2_LBU_DIF, km/h
    double pu_delta = 0.0;   // Kirsa_N2_PU_DELTA, degrees
    // Kirsa_N2_GOT, Kirsa_N2_HOOK and Kirsa_N2_OST_IND are published straight from
    // unit.navigating, cdu.capture_on and cdu.hold_active.
};
extern Published published;

// Type codes of the host for published variables.
inline constexpr int32_t var_type_double = 0x21;
inline constexpr int32_t var_type_bool32 = 0x22;

// ---------------------------------------------------------------------------------------------
// Routines

// Module start (after the host binding): settings to the built-in values, the route unset, the
// file path built, the keyboard hook installed.
void module_start();
// Module stop: the hook removed and any name still published withdrawn.
void module_stop();

// The frame step of `Kirsa_SYS` (service 6).
void frame_step();
// Frame steps since module start: gauges that the host may serve more than once in a frame
// (in the view and in an open window) count their frames by it.
uint32_t frame_steps_run();

// Kirsa_SYS services 2, 4 and 12.
void publish_variables();
void bind_other_unit();
void unpublish_variables();

// Whether the module's variables are published now.
bool variables_published();

}  // namespace kirsa
