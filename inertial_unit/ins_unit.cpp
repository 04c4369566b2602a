#include "inertial_unit/ins_unit.h"

#include <algorithm>
#include <cmath>

#include "core/host_tokens.h"
#include "core/panel_services.h"
#include "inertial_unit/check_displays.h"
#include "inertial_unit/control_display.h"
#include "inertial_unit/great_circle.h"
#include "inertial_unit/mode_panel.h"
#include "inertial_unit/ppm_file.h"
#include "inertial_unit/steering_output.h"
#include "platform/hires_counter.h"

namespace kirsa {

Settings settings;
ActiveRoute route;
WaypointStore store;
UnitState unit;
HostInputs inputs;
NavValues nav;
Published published;

namespace {

// ---------------------------------------------------------------------------------------------
// Host inputs

TokenVar tok_lat{HOST_TOKEN_LATITUDE, nullptr, 0, 0.0, 0.0};
TokenVar tok_lon{HOST_TOKEN_LONGITUDE, nullptr, 0, 0.0, 0.0};
TokenVar tok_true_heading{HOST_TOKEN_TRUE_HEADING, nullptr, 0, 0.0, 0.0};
TokenVar tok_vn{HOST_TOKEN_VELOCITY_NORTH, nullptr, 0, 0.0, 0.0};
TokenVar tok_ve{HOST_TOKEN_VELOCITY_EAST, nullptr, 0, 0.0, 0.0};
TokenVar tok_sim_time{HOST_TOKEN_SIM_TIME, nullptr, 0, 0.0, 0.0};
TokenVar tok_sim_rate{HOST_TOKEN_SIM_RATE, nullptr, 0, 0.0, 0.0};
TokenVar tok_bus_volts{HOST_TOKEN_BUS_VOLTAGE, nullptr, 0, 0.0, 0.0};
TokenVar tok_engine[4] = {{HOST_TOKEN_ENGINE1_RPM, nullptr, 0, 0.0, 0.0},
                          {HOST_TOKEN_ENGINE2_RPM, nullptr, 0, 0.0, 0.0},
                          {HOST_TOKEN_ENGINE3_RPM, nullptr, 0, 0.0, 0.0},
                          {HOST_TOKEN_ENGINE4_RPM, nullptr, 0, 0.0, 0.0}};

// The other unit's capture flag, bound by name.
TokenVar other_unit_hook{0, nullptr, 0, 0.0, 0.0};
constexpr const char* other_unit_hook_name = "Kirsa_N1_HOOK";

constexpr double lat_deg_per_metre = 360.0 / host_token_meridian_m;
constexpr double lon_deg_per_count = 360.0 / host_token_longitude_full;
constexpr double kmh_per_fps = 1.09728;
constexpr double sim_rate_scale = host_token_sim_rate_scale;
constexpr double engine_percent_per_count = 100.0 / host_token_engine_rpm_full;
constexpr double engine_stopped_percent = 6.0;
constexpr double bus_powered_volts = 20.0;
constexpr double longest_frame_s = 1.0;
constexpr double substitute_frame_s = 0.055;

int64_t previous_counter = 0;
bool have_previous_counter = false;
double previous_sim_time = 0.0;

// ---------------------------------------------------------------------------------------------
// Computation constants

constexpr double vibration_per_engine_percent = 0.001;
constexpr double vibration_max = 500.0;
constexpr int32_t vibration_readiness_low = 11;
constexpr double vibration_fail = 100.0;
constexpr int32_t vibration_fail_readiness = 30;
constexpr double lat_entry_tolerance_deg = 0.166;
constexpr int32_t lat_check_readiness = 60;
constexpr int32_t lat_entered_readiness = 80;
constexpr int32_t lon_entered_readiness = 5;
constexpr int32_t count_per_readiness_step = 50;  // below 1501: readiness = count / 50 + 1

// km/h × s into degrees: 111.1306 km per degree of latitude, 111.2418 km per degree of
// longitude at the equator.
constexpr double lat_deg_per_kmh_s = 2.4995625765503532e-6;
constexpr double lon_deg_per_kmh_s = 2.497063013973803e-6;
// The longitude rate is divided by cos(latitude); held above this near the poles.
constexpr double min_cos_latitude = 0.01;

constexpr double convergence_min_dlon_deg = 0.016667;  // one minute of arc
constexpr double max_turn_angle_deg = 110.0;
constexpr double kmh_per_mps = 3.6;
// Turn radius in metres at 25° of bank: gs² (km/h) / 3.6² / (g tan 25°).
constexpr double turn_radius_per_kmh2 = 0.016863406408094434;
constexpr double track_min_speed = 1.0;
constexpr double drift_min_speed = 10.0;
constexpr double time_min_speed = 100.0;
constexpr double max_time_to_go_min = 1000.0;
constexpr double minutes_per_day = 1440.0;
constexpr double hours_per_day = 24.0;
constexpr double wind_min_speed = 100.0;

constexpr int32_t error_model_frames = 90;
constexpr double error_model_max_rel = 0.05;
constexpr double error_model_gain = 0.05;
constexpr double error_factor_gain = 0.8;
constexpr double error_factor_min = 0.995;
constexpr double error_factor_max = 1.005;
constexpr double error_apply_fraction = 0.01;    // perc_pogr percent
constexpr double error_release_fraction = 0.007;

constexpr double change_margin_km = 1.0;
constexpr int32_t change_lockout_frames = 90;
constexpr double on_track_km = 1.0;
constexpr double alert_time_to_go_min = 2.0;
constexpr int32_t alert_blink_frames = 720;
constexpr int32_t blinker_period = 19;
constexpr int32_t blinker_lit_from = 10;

int32_t error_frames = 0;
bool error_reference_valid = false;
double ref_present_lat = 0.0;
double ref_present_lon = 0.0;
double ref_true_lat = 0.0;
double ref_true_lon = 0.0;

int32_t change_armed = 0;
int32_t change_lockout = 0;
uint32_t frame_steps = 0;
int32_t alert_blinking = 0;
int32_t alert_counter = 0;
int32_t blinker_phase = 0;

bool published_now = false;

struct PublishedName {
    const char* name;
    void* address;
    int32_t type;
};
const PublishedName published_names[] = {
    {"Kirsa_N2_LBU", &published.lbu, var_type_double},
    {"Kirsa_N2_LBU_DIF", &published.lbu_dif, var_type_double},
    {"Kirsa_N2_PU_DELTA", &published.pu_delta, var_type_double},
    {"Kirsa_N2_GOT", &unit.navigating, var_type_bool32},
    {"Kirsa_N2_HOOK", &cdu.capture_on, var_type_bool32},
    {"Kirsa_N2_OST_IND", &cdu.hold_active, var_type_bool32},
};

// ---------------------------------------------------------------------------------------------
// Frame step parts

void read_inputs() {
    for (TokenVar* t : {&tok_lat, &tok_lon, &tok_true_heading, &tok_vn, &tok_ve, &tok_sim_time, &tok_sim_rate,
                        &tok_bus_volts, &tok_engine[0], &tok_engine[1], &tok_engine[2], &tok_engine[3]}) {
        panel_services->token_var_read(*t);
    }
    inputs.true_lat = tok_lat.value * lat_deg_per_metre;
    inputs.true_lon = wrap_180(tok_lon.value * lon_deg_per_count);
    inputs.true_heading = wrap_360(tok_true_heading.value);
    inputs.vn = tok_vn.value * kmh_per_fps;
    inputs.ve = tok_ve.value * kmh_per_fps;

    const int64_t now = hires_counter_now();
    double dt = -1.0;
    if (have_previous_counter) {
        dt = static_cast<double>(now - previous_counter) / static_cast<double>(hires_counter_frequency());
    }
    previous_counter = now;
    have_previous_counter = true;
    // A long pause (or the first frame, or a counter that went back) counts as one normal frame.
    inputs.dt_s = (dt > longest_frame_s || dt < 0.0) ? substitute_frame_s : dt;

    inputs.sim_running = tok_sim_time.value != previous_sim_time ? 1 : 0;
    previous_sim_time = tok_sim_time.value;
    const double rate = tok_sim_rate.value / sim_rate_scale;
    inputs.sim_rate = std::isfinite(rate) && rate > 0.0 ? rate : 0.0;
    inputs.bus_volts = tok_bus_volts.value;
    for (int i = 0; i < 4; ++i) {
        const double percent = tok_engine[i].value * engine_percent_per_count;
        inputs.engine_percent[i] = percent < engine_stopped_percent ? 0.0 : percent;
    }
    unit.bus_powered = inputs.bus_volts > bus_powered_volts ? 1 : 0;
}

void battery() {
    if (unit.bus_powered) {
        unit.battery_charge = std::min(unit.battery_charge + 1, unit.battery_capacity);
        unit.on_battery = 0;
    } else if (unit.mode_switch != 0) {
        unit.on_battery = 1;
        unit.battery_charge = std::max(unit.battery_charge - 1, 0);
    }
    unit.unit_powered = (unit.bus_powered || unit.battery_charge > 0) ? 1 : 0;
    unit.unit_on = (unit.unit_powered && unit.mode_switch != 0) ? 1 : 0;
    unit.battery_low_lamp =
        (unit.on_battery && unit.mode_switch != 0 && unit.battery_charge < unit.battery_capacity / 2) ? 1 : 0;
}

void vibration() {
    if (unit.work_mode == work_align) {
        if (unit.readiness > vibration_readiness_low && unit.readiness < readiness_start) {
            double sum = 0.0;
            for (double p : inputs.engine_percent) {
                sum += p;
            }
            unit.vibration = std::min(unit.vibration + vibration_per_engine_percent * sum, vibration_max);
        }
    } else {
        unit.vibration = 0.0;
    }
}

void warm_up() {
    unit.warm_up = std::min(unit.warm_up + 1, warm_frames);
    const bool warm = unit.warm_up >= warm_frames;
    unit.standby_lamp = (unit.unit_powered && warm && !unit.navigating) ? 1 : 0;
    if (unit.mode_switch == 2 && warm && unit.unit_powered && unit.align_enabled) {
        unit.work_mode = work_align;
        unit.aligning = 1;
        unit.align_enabled = 0;
    }
}

int32_t readiness_of(int32_t count) {
    if (count >= 4501) return 90;
    if (count >= 3501) return 80;
    if (count >= 3001) return 70;
    if (count >= 2501) return 60;
    if (count >= 2001) return 50;
    if (count >= 1501) return 40;
    return count / count_per_readiness_step + 1;  // 31 down to 1, 0 at -50
}

void alignment_countdown() {
    if (!unit.aligning) {
        return;
    }
    --unit.align_count;
    unit.readiness = readiness_of(unit.align_count);
    if (unit.vibration > vibration_fail && unit.readiness < vibration_fail_readiness) {
        unit.fail_vib = settings.vibr_kontrol;
    }
    if (std::fabs(unit.present_lat - inputs.true_lat) > lat_entry_tolerance_deg && unit.readiness < lat_check_readiness) {
        unit.fail_lat = 1;
    }
    if (!unit.lat_entered && unit.readiness < lat_entered_readiness) {
        unit.fail_lat = 1;
    }
    if (!unit.lon_entered && unit.readiness < lon_entered_readiness) {
        unit.fail_lon = 1;
    }
    if (unit.fail_lat || unit.fail_lon || unit.fail_vib) {
        unit.align_failed = 1;
        unit.aligning = 0;
        return;
    }
    if (unit.readiness == 0) {
        unit.align_done = 1;
        unit.align_count = 0;
        unit.aligning = 0;
    }
}

void full_reset() {
    unit.warm_up = 0;
    unit.align_done = 0;
    unit.work_mode = work_none;
    unit.navigating = 0;
    unit.aligning = 0;
    unit.align_count = align_count_start;
    unit.align_enabled = 1;
    unit.fail_lat = unit.fail_lon = unit.fail_vib = unit.align_failed = 0;
    unit.lat_entered = unit.lon_entered = 0;
    if (unit.bus_powered) {
        unit.battery_charge = unit.battery_capacity;
    }
    for (Waypoint& w : route.point) {
        w = Waypoint{};
    }
}

void mode_logic() {
    const int32_t ms = unit.mode_switch;
    if (unit.align_done && ms == 3) {
        unit.navigating = 1;
        unit.work_mode = work_navigate;
    } else if (ms == 2) {
        unit.navigating = 0;
    } else if (ms == 0 || ms == 1) {
        unit.navigating = 0;
        unit.work_mode = work_none;
        unit.align_done = 0;
    }
    // Positions 3 and 4 stop a running alignment and forbid a new one until the switch passes
    // through 0; position 0 and a loss of power reset everything and allow it again.
    if (ms == 3 || ms == 4 || !unit.unit_powered) {
        unit.aligning = 0;
        unit.align_enabled = 0;
        unit.lat_entered = unit.lon_entered = 0;
    }
    if (ms == 0 || !unit.unit_powered) {
        full_reset();
    }
}

void dead_reckoning() {
    if (!unit.navigating) {
        return;
    }
    const double k = inputs.dt_s * inputs.sim_running * inputs.sim_rate;
    unit.present_lat += inputs.vn * k * unit.lat_factor * lat_deg_per_kmh_s;
    const double cos_lat = std::max(std::cos(inputs.true_lat * deg_to_rad), min_cos_latitude);
    unit.present_lon = wrap_180(unit.present_lon + inputs.ve * k * unit.lon_factor * lon_deg_per_kmh_s / cos_lat);
}

void geometry() {
    const Waypoint& f = route.point[std::clamp(route.from, 0, route_points - 1)];
    const Waypoint& t = route.point[std::clamp(route.to, 0, route_points - 1)];
    const Waypoint& n = route.point[next_waypoint(route.to)];
    const double plat = unit.present_lat;
    const double plon = unit.present_lon;
    const double previous_ground_speed = nav.ground_speed;

    const double gs = std::hypot(inputs.vn, inputs.ve);
    nav.ground_speed = gs;
    if (gs > track_min_speed) {
        const double a = std::asin(std::clamp(inputs.ve / gs, -1.0, 1.0)) * rad_to_deg;
        nav.track = wrap_360(inputs.vn < 0.0 ? 180.0 - a : a);
    }
    nav.drift_angle = gs > drift_min_speed ? wrap_180(nav.track - inputs.true_heading) : 0.0;

    if (std::fabs(wrap_180(plon - f.lon)) >= convergence_min_dlon_deg) {
        nav.convergence = wrap_180(gc_course(f.lat, f.lon, plat, plon) -
                                   gc_course(plat, plon, f.lat, f.lon, zero_dlon_back_bearing_deg) - 180.0);
    } else {
        nav.convergence = 0.0;
    }
    nav.track_ref = wrap_360(nav.track + nav.convergence);
    nav.desired_track = gc_course(f.lat, f.lon, t.lat, t.lon);
    nav.track_error = wrap_180(nav.track_ref - nav.desired_track);

    const double d = gc_distance_km(plat, plon, t.lat, t.lon);
    const double course_tf = gc_course(t.lat, t.lon, f.lat, f.lon);
    const double a = wrap_180(gc_course(t.lat, t.lon, plat, plon) - course_tf) * deg_to_rad;
    nav.remaining_dist = std::cos(a) * d;
    nav.cross_track = -std::sin(a) * d;

    nav.turn_angle = std::min(std::fabs(wrap_180(gc_course(t.lat, t.lon, n.lat, n.lon) - (course_tf + 180.0))),
                              max_turn_angle_deg);
    nav.turn_lead = (settings.bank_time_s * previous_ground_speed / kmh_per_mps +
                     std::tan(nav.turn_angle / 2.0 * deg_to_rad) * previous_ground_speed * previous_ground_speed *
                         turn_radius_per_kmh2) /
                    1000.0;

    const double e = nav.track_error * deg_to_rad;
    nav.cross_track_rate = std::sin(e) * gs;
    nav.along_track_speed = std::cos(e) * gs;

    if (unit.navigating) {
        published.lbu = nav.cross_track * 1000.0;
        if (gs > track_min_speed) {
            published.pu_delta = nav.track_error;
            published.lbu_dif = nav.cross_track_rate;
        }
    }
}

void clock_and_times() {
    unit.clock_minutes += inputs.sim_running * inputs.sim_rate * inputs.dt_s / 60.0;
    if (unit.clock_minutes > minutes_per_day) {
        unit.clock_minutes -= minutes_per_day;
    }
    const double gs = nav.ground_speed;
    if (gs > time_min_speed) {
        double ttg = nav.remaining_dist / gs * 60.0;
        ttg = ttg < 0.0 ? 0.0 : std::min(ttg, max_time_to_go_min);
        nav.time_to_go = ttg;
        double eta = (unit.clock_minutes + ttg) / 60.0;
        if (eta > hours_per_day) {
            eta -= hours_per_day;
        }
        nav.eta = eta;
    } else {
        nav.time_to_go = 0.0;
        nav.eta = 0.0;
    }
}

void wind() {
    if (unit.true_airspeed > wind_min_speed && nav.ground_speed > wind_min_speed) {
        const double h = inputs.true_heading * deg_to_rad;
        const double north = inputs.vn - std::cos(h) * unit.true_airspeed;
        const double east = inputs.ve - std::sin(h) * unit.true_airspeed;
        const double speed = std::hypot(north, east);
        nav.wind_speed = speed;
        if (speed > 0.0) {
            const double a = std::asin(std::clamp(east / speed, -1.0, 1.0)) * rad_to_deg;
            nav.wind_dir = wrap_360(north < 0.0 ? 180.0 - a : a);
        } else {
            nav.wind_dir = 0.0;
        }
    } else {
        nav.wind_dir = 0.0;
        nav.wind_speed = 0.0;
    }
}

// One axis of the error model: the relative error of the dead-reckoned change against the true
// change over the interval, filtered, and the velocity factor that corrects it.
void error_axis(double present_change, double true_change, double& err, double& factor) {
    double e = true_change != 0.0 ? (present_change - true_change) / true_change : 0.0;
    if (!std::isfinite(e) || std::fabs(e) > error_model_max_rel) {
        e = 0.0;
    }
    err += (e - err) * error_model_gain;
    if (std::fabs(err) > settings.perc_pogr * error_apply_fraction) {
        factor = 1.0 - error_factor_gain * err;
    }
    factor = std::clamp(factor, error_factor_min, error_factor_max);
    if (std::fabs(err) < settings.perc_pogr * error_release_fraction) {
        factor = 1.0;
    }
}

void error_model() {
    if (++error_frames < error_model_frames) {
        return;
    }
    error_frames = 0;
    if (inputs.sim_running && unit.navigating && nav.ground_speed > time_min_speed) {
        if (error_reference_valid) {
            error_axis(unit.present_lat - ref_present_lat, inputs.true_lat - ref_true_lat, unit.lat_err,
                       unit.lat_factor);
            error_axis(wrap_180(unit.present_lon - ref_present_lon), wrap_180(inputs.true_lon - ref_true_lon),
                       unit.lon_err, unit.lon_factor);
        }
    } else if (!unit.navigating || nav.ground_speed < time_min_speed) {
        unit.lat_err = unit.lon_err = 0.0;
        unit.lat_factor = unit.lon_factor = 1.0;
    }
    ref_present_lat = unit.present_lat;
    ref_present_lon = unit.present_lon;
    ref_true_lat = inputs.true_lat;
    ref_true_lon = inputs.true_lon;
    error_reference_valid = true;
}

// The unit never changes onto a waypoint that was not entered: after the last entered waypoint
// it stays on the last leg and flies over that waypoint as the end of the route.
void waypoint_change() {
    if (change_lockout > 0) {
        --change_lockout;
    }
    if (unit.navigating && nav.remaining_dist > nav.turn_lead + change_margin_km && change_lockout == 0) {
        change_armed = 1;
    }
    const bool next_entered = waypoint_entered(route.point[next_waypoint(route.to)]);
    if (unit.auto_change && unit.navigating && change_armed && next_entered && nav.remaining_dist < nav.turn_lead) {
        route.from = route.to;
        route.to = next_waypoint(route.to);
        unit.change_in_progress = 1;
        change_lockout = change_lockout_frames;
        change_armed = 0;
    }
    if (unit.change_in_progress &&
        ((change_lockout == 0 && std::fabs(nav.cross_track) < on_track_km) || !unit.auto_change)) {
        unit.change_in_progress = 0;
    }
}

void alert_lamp() {
    blinker_phase = (blinker_phase + 1) % blinker_period;
    if (unit.auto_change) {
        alert_blinking = 0;
        unit.alert_lamp = unit.change_in_progress;
        return;
    }
    if (nav.time_to_go > 0.0 && nav.time_to_go < alert_time_to_go_min) {
        alert_blinking = 1;
        alert_counter = alert_blink_frames;
    } else if (alert_blinking && std::fabs(nav.cross_track) < on_track_km) {
        if (--alert_counter <= 0) {
            alert_blinking = 0;
        }
    }
    unit.alert_lamp = (alert_blinking && blinker_phase >= blinker_lit_from) ? 1 : 0;
}

int32_t other_unit_capture() {
    // The other unit's module may be loaded after this one: the binding is retried until it
    // holds.
    if (other_unit_hook.pointer == nullptr) {
        panel_services->var_bind(other_unit_hook, other_unit_hook_name);
    }
    return other_unit_hook.pointer != nullptr ? *static_cast<const int32_t*>(other_unit_hook.pointer) : 0;
}

}  // namespace

int32_t next_waypoint(int32_t index) {
    return (index >= route_points - 1 || index < 0) ? 1 : index + 1;
}

void set_leg(int32_t from, int32_t to) {
    route.from = std::clamp(from, 0, route_points - 1);
    route.to = std::clamp(to, 0, route_points - 1);
    if (route.from == 0) {
        route.point[0].lat = unit.present_lat;
        route.point[0].lon = unit.present_lon;
    }
    change_armed = 0;
}

uint32_t frame_steps_run() {
    return frame_steps;
}

void frame_step() {
    if (panel_services == nullptr) {
        return;
    }
    ++frame_steps;
    cdu_consume_input(other_unit_capture());   // 1
    read_inputs();                              // 2
    battery();                                  // 3
    vibration();                                // 4
    warm_up();                                  // 5, 6
    alignment_countdown();                      // 7
    mode_logic();                               // 8
    dead_reckoning();                           // 9
    geometry();                                 // 10
    clock_and_times();                          // 11, 12
    wind();                                     // 13
    error_model();                              // 14
    waypoint_change();                          // 15
    alert_lamp();
    cdu_count_capture();
}

void publish_variables() {
    if (panel_services == nullptr) {
        return;
    }
    for (const PublishedName& p : published_names) {
        panel_services->var_publish(p.address, p.type, p.name);
    }
    published_now = true;
}

void bind_other_unit() {
    if (panel_services != nullptr) {
        panel_services->var_bind(other_unit_hook, other_unit_hook_name);
    }
}

void unpublish_variables() {
    if (panel_services == nullptr || !published_now) {
        return;
    }
    for (const PublishedName& p : published_names) {
        panel_services->var_unpublish(p.name);
    }
    published_now = false;
}

bool variables_published() {
    return published_now;
}

void module_start() {
    settings = Settings{};
    route = ActiveRoute{};
    store = WaypointStore{};
    unit = UnitState{};
    inputs = HostInputs{};
    nav = NavValues{};
    published = Published{};
    have_previous_counter = false;
    previous_sim_time = 0.0;
    other_unit_hook.pointer = nullptr;
    error_frames = 0;
    error_reference_valid = false;
    change_armed = change_lockout = 0;
    frame_steps = 0;
    alert_blinking = alert_counter = blinker_phase = 0;
    published_now = false;
    file_requests = FileRequests{};
    cdu_reset();
    mode_panel_reset();
    steering_reset();
    check_displays_reset();
    build_config_path();
    cdu_install_keyboard_hook();
}

void module_stop() {
    cdu_remove_keyboard_hook();
    // A host that stops the module without killing its gauges must not keep pointers into a
    // library that is about to be unloaded.
    unpublish_variables();
}

}  // namespace kirsa
