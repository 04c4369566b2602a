/*
 * Samples the host's state into the sens_ globals, which are how other code gets at these values.
 * sensor_start resolves the names of units and simulation variables to ids once; sensor_update
 * then refreshes the globals in a fixed sequence, first through those ids, then through the static
 * token records, and finally by deriving acceleration and a time-moved flag from the fresh values.
 * sensor_start has to run first, because the ids are -1 until then. The turn-rate filter, the
 * acceleration filter and the remembered times carry over between updates, so results depend on
 * how often sensor_update is called and not only on the current readings.
 */
#include "bridge/sensor_layer.h"

#include <algorithm>
#include <cmath>

#include "core/host_tokens.h"
#include "core/panel_services.h"

// From here to the GPS values the globals are filled by read_sim_vars, mostly in the unit
// requested from the host. They hold zero until the first sensor_update.
double sens_elevator_trim = 0.0;
double sens_aileron_trim = 0.0;
double sens_rudder_trim = 0.0;
double sens_elevator_pos = 0.0;
double sens_aileron_pos = 0.0;
double sens_cg = 0.0;
// 1 only when the exits and the canopy all read exactly zero. It starts at 0, so the doors count
// as not closed until the first update.
int32_t sens_doors_closed = 0;
int32_t sens_battery_master = 0;
double sens_total_weight = 0.0;
double sens_ext1_level = 0.0;
double sens_ext1_capacity = 0.0;
double sens_ext2_level = 0.0;
double sens_ext2_capacity = 0.0;
double sens_fuel_density = 0.0;
double sens_ias_sim = 0.0;
double sens_yaw_rate = 0.0;
double sens_gps_active_wp = 0.0;
double sens_gps_wp_desired_track = 0.0;
double sens_gps_wp_distance = 0.0;
double sens_gps_wp_cross_track = 0.0;

// From here to the radio height the globals are filled by read_tokens, which converts the host's
// token units where a scale is given there and otherwise passes the value through.
int32_t sens_tick = 0;
double sens_bus_voltage = 0.0;
double sens_battery_voltage = 0.0;
double sens_turn_rate = 0.0;
// Both output and memory of the turn-rate filter: each update feeds the previous value back in, so
// writing it from elsewhere shifts the following frames too.
double sens_turn_rate_filtered = 0.0;
double sens_sim_rate = 0.0;
double sens_sim_time = 0.0;
double sens_bank = 0.0;
double sens_pitch = 0.0;
double sens_speed_long = 0.0;
double sens_speed_lat = 0.0;
double sens_world_vx = 0.0;
double sens_world_vz = 0.0;
double sens_vertical_velocity = 0.0;
double sens_heading_true = 0.0;
double sens_latitude = 0.0;
double sens_longitude = 0.0;
double sens_heading_mag = 0.0;
double sens_gyro_drift = 0.0;
double sens_baro_alt = 0.0;
int8_t sens_units_setting = 0;
double sens_altimeter_setting = 0.0;
double sens_aileron_defl = 0.0;
double sens_rudder_defl = 0.0;
double sens_flaps = 0.0;
double sens_spoiler_left = 0.0;
double sens_spoiler_right = 0.0;
double sens_oat = 0.0;
double sens_ias = 0.0;
double sens_mach = 0.0;
int32_t sens_on_ground = 0;
double sens_altitude = 0.0;
double sens_vertical_speed = 0.0;
double sens_aoa = 0.0;
double sens_load_factor = 0.0;
// In spite of the names these come from the brake tokens: 1 is the right brake, 2 the left brake
// and 3 the parking brake, all without scaling.
double sens_pressure_1 = 0.0;
double sens_pressure_2 = 0.0;
double sens_pressure_3 = 0.0;
double sens_nav_course_dev_1 = 0.0;
double sens_nav_course_dev_2 = 0.0;
double sens_nav_gs_dev_1 = 0.0;
int32_t sens_nav_flags_1 = 0;
int32_t sens_nav_flags_2 = 0;
// The word values are the signal tokens kept as raw bits, the code values the glide flags and the
// int values the host's own course setting.
int32_t sens_nav_word_1 = 0;
int32_t sens_nav_word_2 = 0;
int32_t sens_nav_code_1 = 0;
int32_t sens_nav_code_2 = 0;
int32_t sens_nav_int_1 = 0;
int32_t sens_nav_int_2 = 0;
double sens_nav_bearing_1 = 0.0;
double sens_nav_bearing_2 = 0.0;
double sens_nav_radial_1 = 0.0;
double sens_nav_radial_2 = 0.0;
double sens_dme_1 = 0.0;
double sens_dme_2 = 0.0;
int32_t sens_nav_freq_1 = 0;
int32_t sens_nav_freq_2 = 0;
// The four sources are mixed: a is the NAV2 needle, b the NAV1 needle, c the NAV2 glide deviation
// and d the marker. The numbering of a and b runs opposite to the receivers.
double sens_adf_value_a = 0.0;
double sens_adf_value_b = 0.0;
double sens_adf_value_c = 0.0;
double sens_adf_value_d = 0.0;
double sens_throttle_1 = 0.0;
double sens_throttle_2 = 0.0;
double sens_throttle_3 = 0.0;
double sens_throttle_4 = 0.0;
int32_t sens_engine_state_1 = 0;
int32_t sens_engine_state_2 = 0;
int32_t sens_engine_state_3 = 0;
int32_t sens_engine_state_4 = 0;
// Order of the gear values: nose, left, right.
double sens_gear_1 = 0.0;
double sens_gear_2 = 0.0;
double sens_gear_3 = 0.0;
// Levels are in percent of the tank and capacities in litres, so the litres in a tank are level /
// 100 * capacity.
double sens_tank_level_c = 0.0;
double sens_tank_level_la = 0.0;
double sens_tank_level_lt = 0.0;
double sens_tank_level_ra = 0.0;
double sens_tank_level_rt = 0.0;
double sens_tank_capacity_c = 0.0;
double sens_tank_capacity_la = 0.0;
double sens_tank_capacity_lt = 0.0;
double sens_tank_capacity_ra = 0.0;
double sens_tank_capacity_rt = 0.0;
double sens_fuel_flow_1 = 0.0;
double sens_fuel_flow_2 = 0.0;
double sens_fuel_flow_3 = 0.0;
double sens_fuel_flow_4 = 0.0;
double sens_radio_height = 0.0;

// Smoothed acceleration in m/s², kept within ±10. It is also the filter's memory, so the next
// frame starts from the limited value.
double sens_long_accel = 0.0;
double sens_long_accel_g = 0.0;
int32_t sens_time_advanced = 0;

namespace {

// Conversions of the host's units.
constexpr double kmh_per_fps = 1.09728;       // ft/s → km/h
constexpr double kmh_per_knot = 1.852;        // kt → km/h
constexpr double metres_per_nm = 1852.0;      // nautical mile
constexpr double litres_per_gallon = 3.78541;  // US gallon
constexpr double kg_per_pound = 0.453592;
// The latitude token is a distance along the meridian and this is the length of a full turn, so an
// eighth of it converts to 45 degrees.
constexpr double meridian_m = host_token_meridian_m;
constexpr double longitude_full = host_token_longitude_full;
// The token value that stands for 180 degrees; bearings and radials are scaled by 180 / this.
constexpr double angle_token_half = host_token_angle_half;
constexpr double pi_for_deflection = 3.1415926;  // the control-deflection tokens are radians
constexpr double degrees_per_radian = 57.29578;
constexpr double sim_rate_scale = host_token_sim_rate_scale;
constexpr double vertical_speed_scale = host_token_vertical_speed_scale;
// Multiplying by 3.2 / 65536 is the same as dividing by 20480: a token of 16384 gives Mach 0.8.
constexpr double mach_scale = 3.2 / 65536.0;  // MACH: Mach × 20480 (the module's own factor)
constexpr double load_token_per_g = host_token_load_per_g;
constexpr double tank_level_per_percent = 83886.08;  // tank levels: 8 388 608 = 100 %

// Turn-rate filter gains: toward zero at twice the rate of away from zero.
constexpr double turn_filter_away = 0.008;
// Both gains apply per call and not per second, so the filter's time constant follows the frame
// rate.
constexpr double turn_filter_back = 0.016;
// Longitudinal acceleration.
constexpr double kmh_per_mps = 3.6;
// Share of the difference taken over in each frame in which time moved: after one frame 5 % of a
// step has arrived, after two 9.75 %.
constexpr double accel_smoothing = 0.05;
constexpr double accel_limit_mps2 = 10.0;
constexpr double standard_gravity = 9.81;

// Units ids.
struct SensorUnits {
    // -1 marks an id that sensor_start has not filled in yet.
    int32_t percent = -1, boolean = -1, kilogram = -1, gallon = -1, pound_per_gallon = -1, kmh = -1,
            enumeration = -1, degrees = -1, meters = -1;
} units;

// Simulation-variable ids.
struct SensorSimVars {
    // Ids by name, valid only after sensor_start. exit_open is one id for several doors; the door
    // is chosen by the index passed with the read.
    int32_t elevator_trim = -1, aileron_trim = -1, rudder_trim = -1, elevator_pos = -1, aileron_pos = -1,
            cg = -1, exit_open = -1, canopy_open = -1, battery_master = -1, total_weight = -1,
            ext1_level = -1, ext1_capacity = -1, ext2_level = -1, ext2_capacity = -1, fuel_density = -1,
            ias = -1, yaw_rate = -1, gps_active_wp = -1, gps_desired_track = -1, gps_wp_distance = -1,
            gps_cross_track = -1, gps_ground_track = -1, gps_track_error = -1, rudder_position = -1,
            empty_weight = -1, steer_angle = -1, left_main_qty = -1, right_main_qty = -1, taxi_light = -1;
} vars;

constexpr int32_t exit_count = 4;  // "EXIT OPEN" indices 0..3, then the canopy

// One static record per token read here.
struct SensorTokens {
    // A record carries its token id and the result of its last read, so it has to be writable and
    // is kept from frame to frame. Adding a sensor takes a record here, a global above and a line
    // in read_tokens.
    TokenVar tick{HOST_TOKEN_TICK, nullptr, 0, 0.0, 0.0};
    TokenVar bus_voltage{HOST_TOKEN_BUS_VOLTAGE, nullptr, 0, 0.0, 0.0};
    TokenVar battery_voltage{HOST_TOKEN_BATTERY_VOLTAGE, nullptr, 0, 0.0, 0.0};
    TokenVar turn_rate{HOST_TOKEN_TURN_RATE, nullptr, 0, 0.0, 0.0};
    TokenVar sim_rate{HOST_TOKEN_SIM_RATE, nullptr, 0, 0.0, 0.0};
    TokenVar sim_time{HOST_TOKEN_SIM_TIME, nullptr, 0, 0.0, 0.0};
    TokenVar bank{HOST_TOKEN_BANK, nullptr, 0, 0.0, 0.0};
    TokenVar pitch{HOST_TOKEN_PITCH, nullptr, 0, 0.0, 0.0};
    TokenVar speed_long{HOST_TOKEN_SPEED_LONGITUDINAL, nullptr, 0, 0.0, 0.0};
    TokenVar speed_lat{HOST_TOKEN_SPEED_LATERAL, nullptr, 0, 0.0, 0.0};
    TokenVar world_vx{HOST_TOKEN_VELOCITY_NORTH, nullptr, 0, 0.0, 0.0};
    TokenVar world_vz{HOST_TOKEN_VELOCITY_EAST, nullptr, 0, 0.0, 0.0};
    TokenVar world_vy{HOST_TOKEN_VELOCITY_UP, nullptr, 0, 0.0, 0.0};
    TokenVar heading_true{HOST_TOKEN_TRUE_HEADING, nullptr, 0, 0.0, 0.0};
    TokenVar latitude{HOST_TOKEN_LATITUDE, nullptr, 0, 0.0, 0.0};
    TokenVar longitude{HOST_TOKEN_LONGITUDE, nullptr, 0, 0.0, 0.0};
    TokenVar heading_mag{HOST_TOKEN_MAGNETIC_HEADING, nullptr, 0, 0.0, 0.0};
    TokenVar gyro_drift{HOST_TOKEN_GYRO_DRIFT, nullptr, 0, 0.0, 0.0};
    TokenVar baro_alt{HOST_TOKEN_BARO_ALTITUDE, nullptr, 0, 0.0, 0.0};
    TokenVar units_setting{HOST_TOKEN_UNITS_SETTING, nullptr, 0, 0.0, 0.0};
    TokenVar altimeter_setting{HOST_TOKEN_ALTIMETER_SETTING, nullptr, 0, 0.0, 0.0};
    TokenVar aileron_defl{HOST_TOKEN_AILERON_DEFLECTION, nullptr, 0, 0.0, 0.0};
    TokenVar rudder_defl{HOST_TOKEN_RUDDER_DEFLECTION, nullptr, 0, 0.0, 0.0};
    TokenVar flaps{HOST_TOKEN_FLAPS, nullptr, 0, 0.0, 0.0};
    TokenVar spoiler_left{HOST_TOKEN_SPOILER_LEFT, nullptr, 0, 0.0, 0.0};
    TokenVar spoiler_right{HOST_TOKEN_SPOILER_RIGHT, nullptr, 0, 0.0, 0.0};
    TokenVar oat{HOST_TOKEN_OUTSIDE_AIR_TEMPERATURE, nullptr, 0, 0.0, 0.0};
    TokenVar ias{HOST_TOKEN_INDICATED_AIRSPEED, nullptr, 0, 0.0, 0.0};
    TokenVar mach{HOST_TOKEN_MACH, nullptr, 0, 0.0, 0.0};
    TokenVar on_ground{HOST_TOKEN_ON_GROUND, nullptr, 0, 0.0, 0.0};
    TokenVar altitude{HOST_TOKEN_ALTITUDE, nullptr, 0, 0.0, 0.0};
    TokenVar vertical_speed{HOST_TOKEN_VERTICAL_SPEED, nullptr, 0, 0.0, 0.0};
    TokenVar aoa{HOST_TOKEN_ANGLE_OF_ATTACK, nullptr, 0, 0.0, 0.0};
    TokenVar load_factor{HOST_TOKEN_LOAD_FACTOR, nullptr, 0, 0.0, 0.0};
    TokenVar pressure_1{HOST_TOKEN_BRAKE_RIGHT, nullptr, 0, 0.0, 0.0};
    TokenVar pressure_2{HOST_TOKEN_BRAKE_LEFT, nullptr, 0, 0.0, 0.0};
    TokenVar pressure_3{HOST_TOKEN_PARKING_BRAKE, nullptr, 0, 0.0, 0.0};
    TokenVar nav_course_dev_1{HOST_TOKEN_NAV1_DEVIATION, nullptr, 0, 0.0, 0.0};
    TokenVar nav_course_dev_2{HOST_TOKEN_NAV2_DEVIATION, nullptr, 0, 0.0, 0.0};
    TokenVar nav_gs_dev_1{HOST_TOKEN_NAV1_GLIDE_DEVIATION, nullptr, 0, 0.0, 0.0};
    TokenVar nav_flags_1{HOST_TOKEN_NAV1_FLAGS, nullptr, 0, 0.0, 0.0};
    TokenVar nav_flags_2{HOST_TOKEN_NAV2_FLAGS, nullptr, 0, 0.0, 0.0};
    TokenVar nav_word_1{HOST_TOKEN_NAV1_SIGNAL, nullptr, 0, 0.0, 0.0};
    TokenVar nav_word_2{HOST_TOKEN_NAV2_SIGNAL, nullptr, 0, 0.0, 0.0};
    TokenVar nav_code_1{HOST_TOKEN_NAV1_GLIDE_FLAG, nullptr, 0, 0.0, 0.0};
    TokenVar nav_code_2{HOST_TOKEN_NAV2_GLIDE_FLAG, nullptr, 0, 0.0, 0.0};
    TokenVar nav_int_1{HOST_TOKEN_NAV1_HOST_COURSE, nullptr, 0, 0.0, 0.0};
    TokenVar nav_int_2{HOST_TOKEN_NAV2_HOST_COURSE, nullptr, 0, 0.0, 0.0};
    TokenVar nav_bearing_1{HOST_TOKEN_NAV1_BEARING, nullptr, 0, 0.0, 0.0};
    TokenVar nav_bearing_2{HOST_TOKEN_NAV2_BEARING, nullptr, 0, 0.0, 0.0};
    TokenVar nav_radial_1{HOST_TOKEN_NAV1_RADIAL, nullptr, 0, 0.0, 0.0};
    TokenVar nav_radial_2{HOST_TOKEN_NAV2_RADIAL, nullptr, 0, 0.0, 0.0};
    TokenVar dme_1{HOST_TOKEN_NAV1_DME, nullptr, 0, 0.0, 0.0};
    TokenVar dme_2{HOST_TOKEN_NAV2_DME, nullptr, 0, 0.0, 0.0};
    TokenVar nav_freq_1{HOST_TOKEN_NAV1_FREQUENCY, nullptr, 0, 0.0, 0.0};
    TokenVar nav_freq_2{HOST_TOKEN_NAV2_FREQUENCY, nullptr, 0, 0.0, 0.0};
    TokenVar adf_a{HOST_TOKEN_NAV2_NEEDLE, nullptr, 0, 0.0, 0.0};
    TokenVar adf_b{HOST_TOKEN_NAV1_NEEDLE, nullptr, 0, 0.0, 0.0};
    TokenVar adf_c{HOST_TOKEN_NAV2_GLIDE_DEVIATION, nullptr, 0, 0.0, 0.0};
    TokenVar adf_d{HOST_TOKEN_MARKER, nullptr, 0, 0.0, 0.0};
    // Element 0 is engine 1. The pointer lists in read_tokens pair with the arrays by position, so
    // both orders have to change together.
    TokenVar throttle[4] = {{HOST_TOKEN_THROTTLE1, nullptr, 0, 0.0, 0.0},
                            {HOST_TOKEN_THROTTLE2, nullptr, 0, 0.0, 0.0},
                            {HOST_TOKEN_THROTTLE3, nullptr, 0, 0.0, 0.0},
                            {HOST_TOKEN_THROTTLE4, nullptr, 0, 0.0, 0.0}};
    TokenVar engine_state[4] = {{HOST_TOKEN_ENGINE1_STATE, nullptr, 0, 0.0, 0.0},
                                {HOST_TOKEN_ENGINE2_STATE, nullptr, 0, 0.0, 0.0},
                                {HOST_TOKEN_ENGINE3_STATE, nullptr, 0, 0.0, 0.0},
                                {HOST_TOKEN_ENGINE4_STATE, nullptr, 0, 0.0, 0.0}};
    TokenVar gear[3] = {{HOST_TOKEN_GEAR_NOSE, nullptr, 0, 0.0, 0.0},
                        {HOST_TOKEN_GEAR_LEFT, nullptr, 0, 0.0, 0.0},
                        {HOST_TOKEN_GEAR_RIGHT, nullptr, 0, 0.0, 0.0}};
    // Tanks in the order centre, left auxiliary, left tip, right auxiliary, right tip.
    TokenVar tank_level[5] = {{HOST_TOKEN_TANK_CENTER_LEVEL, nullptr, 0, 0.0, 0.0},
                              {HOST_TOKEN_TANK_LEFT_AUX_LEVEL, nullptr, 0, 0.0, 0.0},
                              {HOST_TOKEN_TANK_LEFT_TIP_LEVEL, nullptr, 0, 0.0, 0.0},
                              {HOST_TOKEN_TANK_RIGHT_AUX_LEVEL, nullptr, 0, 0.0, 0.0},
                              {HOST_TOKEN_TANK_RIGHT_TIP_LEVEL, nullptr, 0, 0.0, 0.0}};
    // Same tank order as tank_level; one index addresses the same tank in both arrays.
    TokenVar tank_capacity[5] = {{HOST_TOKEN_TANK_CENTER_CAPACITY, nullptr, 0, 0.0, 0.0},
                                 {HOST_TOKEN_TANK_LEFT_AUX_CAPACITY, nullptr, 0, 0.0, 0.0},
                                 {HOST_TOKEN_TANK_LEFT_TIP_CAPACITY, nullptr, 0, 0.0, 0.0},
                                 {HOST_TOKEN_TANK_RIGHT_AUX_CAPACITY, nullptr, 0, 0.0, 0.0},
                                 {HOST_TOKEN_TANK_RIGHT_TIP_CAPACITY, nullptr, 0, 0.0, 0.0}};
    TokenVar fuel_flow[4] = {{HOST_TOKEN_ENGINE1_FUEL_FLOW, nullptr, 0, 0.0, 0.0},
                             {HOST_TOKEN_ENGINE2_FUEL_FLOW, nullptr, 0, 0.0, 0.0},
                             {HOST_TOKEN_ENGINE3_FUEL_FLOW, nullptr, 0, 0.0, 0.0},
                             {HOST_TOKEN_ENGINE4_FUEL_FLOW, nullptr, 0, 0.0, 0.0}};
    TokenVar radio_height{HOST_TOKEN_RADIO_HEIGHT, nullptr, 0, 0.0, 0.0};
} tokens;

// State that outlives a frame.
double accel_v_last = 0.0;  // km/h
// Time of the last frame that gave an acceleration. As speed and time both start at zero, the
// first sample is measured from standstill at time zero.
double accel_t_last = 0.0;  // s
// A separate copy of the time is needed: derive_acceleration has already moved accel_t_last on
// when derive_time_advanced runs, so comparing with that one would never show a change.
double time_prev_frame = 0.0;  // s

// Looks the services pointer up at each use and does not test it, so panel_services has to be set
// before sensor_start and sensor_update run.
PanelServices& host() { return *panel_services; }

// Reads first and then returns the floating-point member; the record keeps that value until its
// next read.
double value(TokenVar& record) {
    host().token_var_read(record);
    return record.value;
}
// For tokens that hold a whole number, such as flags and states; the conversion is left to
// token_int.
int32_t integer(TokenVar& record) {
    host().token_var_read(record);
    return token_int(record);
}
// For bit fields and BCD words, where the bits themselves matter and a numeric conversion could
// alter them.
int32_t raw(TokenVar& record) {
    host().token_var_read(record);
    return token_raw(record);
}

// The index matters only for variables with several instances, such as the exits; the others use
// 0.
double sim(int32_t variable, int32_t unit, int32_t index = 0) {
    return host().sim_var_read(variable, unit, index);
}

void read_sim_vars() {
    sens_elevator_trim = sim(vars.elevator_trim, units.percent);
    sens_aileron_trim = sim(vars.aileron_trim, units.percent);
    sens_rudder_trim = sim(vars.rudder_trim, units.percent);
    sens_elevator_pos = sim(vars.elevator_pos, units.percent);
    sens_aileron_pos = sim(vars.aileron_pos, units.percent);
    sens_cg = sim(vars.cg, units.percent);
    // The percentages are added up so that one test covers all openings: a single exit at 5 %
    // makes the sum 5.0 and sens_doors_closed 0. The exact comparison with zero means that even a
    // slightly open door counts as open.
    double openings = 0.0;
    for (int32_t exit = 0; exit < exit_count; ++exit) {
        openings += sim(vars.exit_open, units.percent, exit);
    }
    openings += sim(vars.canopy_open, units.percent);
    sens_doors_closed = openings == 0.0 ? 1 : 0;
    sens_battery_master = key_event_value(sim(vars.battery_master, units.boolean));
    sens_total_weight = sim(vars.total_weight, units.kilogram);
    sens_ext1_level = sim(vars.ext1_level, units.percent);
    // The host is asked for gallons and the result is stored in litres, the unit of the other tank
    // capacities: 100 gallons become 378.541.
    sens_ext1_capacity = sim(vars.ext1_capacity, units.gallon) * litres_per_gallon;
    sens_ext2_level = sim(vars.ext2_level, units.percent);
    sens_ext2_capacity = sim(vars.ext2_capacity, units.gallon) * litres_per_gallon;
    sens_fuel_density = sim(vars.fuel_density, units.pound_per_gallon);
    // The host converts this airspeed to km/h itself, while sens_ias comes from a token in knots
    // and is converted here.
    sens_ias_sim = sim(vars.ias, units.kmh);
    sens_yaw_rate = sim(vars.yaw_rate, units.degrees);
    sens_gps_active_wp = sim(vars.gps_active_wp, units.boolean);
    sens_gps_wp_desired_track = sim(vars.gps_desired_track, units.degrees);
    sens_gps_wp_distance = sim(vars.gps_wp_distance, units.meters);
    sens_gps_wp_cross_track = sim(vars.gps_cross_track, units.meters);
}

// Most lines stand alone, but two depend on order: the filter needs this frame's turn rate, and
// the radials need this frame's bearings.
void read_tokens() {
    auto& t = tokens;
    sens_tick = integer(t.tick);
    sens_bus_voltage = value(t.bus_voltage);
    sens_battery_voltage = value(t.battery_voltage);
    sens_turn_rate = value(t.turn_rate);
    // Runs on each call, also when simulation time stands still, so the filtered value keeps
    // approaching the raw one during a pause.
    sens_turn_rate_filtered = sensor_turn_rate_filter(sens_turn_rate_filtered, sens_turn_rate);
    sens_sim_rate = value(t.sim_rate) / sim_rate_scale;
    sens_sim_time = value(t.sim_time);
    // Brings a bank given as 0 to 360 degrees to a signed angle, so 350 becomes -10.
    sens_bank = sensor_wrap_bank(value(t.bank));
    sens_pitch = value(t.pitch);
    sens_speed_long = value(t.speed_long) * kmh_per_fps;
    sens_speed_lat = value(t.speed_lat) * kmh_per_fps;
    sens_world_vx = value(t.world_vx) * kmh_per_fps;
    sens_world_vz = value(t.world_vz) * kmh_per_fps;
    sens_vertical_velocity = value(t.world_vy) * kmh_per_fps;
    sens_heading_true = sensor_wrap_360(value(t.heading_true));
    sens_latitude = value(t.latitude) / meridian_m * 360.0;
    // Half of the full-turn constant gives 180 degrees. No wrap follows, so the sign and range are
    // those of the token.
    sens_longitude = value(t.longitude) / longitude_full * 360.0;
    sens_heading_mag = sensor_wrap_360(value(t.heading_mag));
    sens_gyro_drift = value(t.gyro_drift);
    sens_baro_alt = value(t.baro_alt);
    sens_units_setting = static_cast<int8_t>(integer(t.units_setting));
    sens_altimeter_setting = value(t.altimeter_setting);
    // Turns radians into degrees and reverses the sign: a token of 0.1 gives about -5.73. The
    // rudder below uses the same convention.
    sens_aileron_defl = value(t.aileron_defl) * -180.0 / pi_for_deflection;
    sens_rudder_defl = value(t.rudder_defl) * -180.0 / pi_for_deflection;
    sens_flaps = value(t.flaps);
    sens_spoiler_left = value(t.spoiler_left);
    sens_spoiler_right = value(t.spoiler_right);
    sens_oat = value(t.oat);
    sens_ias = value(t.ias) * kmh_per_knot;
    sens_mach = value(t.mach) * mach_scale;
    sens_on_ground = integer(t.on_ground);
    sens_altitude = value(t.altitude);
    sens_vertical_speed = value(t.vertical_speed) / vertical_speed_scale;
    sens_aoa = value(t.aoa) * degrees_per_radian;
    sens_load_factor = value(t.load_factor) / load_token_per_g;
    sens_pressure_1 = value(t.pressure_1);
    sens_pressure_2 = value(t.pressure_2);
    sens_pressure_3 = value(t.pressure_3);
    sens_nav_course_dev_1 = value(t.nav_course_dev_1);
    sens_nav_course_dev_2 = value(t.nav_course_dev_2);
    sens_nav_gs_dev_1 = value(t.nav_gs_dev_1);
    // Flags and signal words are read raw so that single bits can be tested.
    sens_nav_flags_1 = raw(t.nav_flags_1);
    sens_nav_flags_2 = raw(t.nav_flags_2);
    sens_nav_word_1 = raw(t.nav_word_1);
    sens_nav_word_2 = raw(t.nav_word_2);
    sens_nav_code_1 = integer(t.nav_code_1);
    sens_nav_code_2 = integer(t.nav_code_2);
    sens_nav_int_1 = integer(t.nav_int_1);
    sens_nav_int_2 = integer(t.nav_int_2);
    sens_nav_bearing_1 = sensor_nav_bearing(value(t.nav_bearing_1));
    sens_nav_bearing_2 = sensor_nav_bearing(value(t.nav_bearing_2));
    // The token is an angle relative to the bearing, so the bearing has to be converted first;
    // with the old one the radial would lag by a frame. A token worth 30 degrees with a bearing of
    // -100 gives -70, which wraps to 290.
    sens_nav_radial_1 = sensor_wrap_radial(value(t.nav_radial_1) * 180.0 / angle_token_half + sens_nav_bearing_1);
    sens_nav_radial_2 = sensor_wrap_radial(value(t.nav_radial_2) * 180.0 / angle_token_half + sens_nav_bearing_2);
    // Nautical miles to metres: 10 become 18520.
    sens_dme_1 = value(t.dme_1) * metres_per_nm;
    sens_dme_2 = value(t.dme_2) * metres_per_nm;
    // Read raw because the digits sit in groups of four bits: 0x1130 becomes the decimal number
    // 1130.
    sens_nav_freq_1 = sensor_bcd_to_decimal(raw(t.nav_freq_1));
    sens_nav_freq_2 = sensor_bcd_to_decimal(raw(t.nav_freq_2));
    sens_adf_value_a = value(t.adf_a);
    sens_adf_value_b = value(t.adf_b);
    sens_adf_value_c = value(t.adf_c);
    // Read as a whole number although the global is a double.
    sens_adf_value_d = integer(t.adf_d);

    // The pointer lists tie the numbered globals to the record arrays, so one loop can serve all
    // engines. Position decides the pairing: the first pointer receives engine 1.
    double* const throttle[] = {&sens_throttle_1, &sens_throttle_2, &sens_throttle_3, &sens_throttle_4};
    int32_t* const engine_state[] = {&sens_engine_state_1, &sens_engine_state_2, &sens_engine_state_3,
                                     &sens_engine_state_4};
    for (int engine = 0; engine < 4; ++engine) {
        *throttle[engine] = value(t.throttle[engine]);
    }
    for (int engine = 0; engine < 4; ++engine) {
        *engine_state[engine] = integer(t.engine_state[engine]);
    }
    sens_gear_1 = value(t.gear[0]);
    sens_gear_2 = value(t.gear[1]);
    sens_gear_3 = value(t.gear[2]);

    // The order has to match tokens.tank_level and tokens.tank_capacity. A swapped pair would
    // still compile and would report one tank's fuel under another's name.
    double* const level[] = {&sens_tank_level_c, &sens_tank_level_la, &sens_tank_level_lt, &sens_tank_level_ra,
                             &sens_tank_level_rt};
    double* const capacity[] = {&sens_tank_capacity_c, &sens_tank_capacity_la, &sens_tank_capacity_lt,
                                &sens_tank_capacity_ra, &sens_tank_capacity_rt};
    // A token of 4194304 divided by 83886.08 gives 50 %.
    for (int tank = 0; tank < 5; ++tank) {
        *level[tank] = value(t.tank_level[tank]) / tank_level_per_percent;
    }
    for (int tank = 0; tank < 5; ++tank) {
        *capacity[tank] = value(t.tank_capacity[tank]) * litres_per_gallon;
    }
    // The tokens are in pounds and the globals in kilograms, so a flow of 1000 becomes 453.592.
    double* const flow[] = {&sens_fuel_flow_1, &sens_fuel_flow_2, &sens_fuel_flow_3, &sens_fuel_flow_4};
    for (int engine = 0; engine < 4; ++engine) {
        *flow[engine] = value(t.fuel_flow[engine]) * kg_per_pound;
    }
    sens_radio_height = value(t.radio_height);
}

// Runs only in frames in which simulation time moved, so the time step is never zero.
void derive_acceleration() {
    const double t = sens_sim_time;
    // With the time unchanged, during a pause for example, the division below would be by zero.
    // Returning here also leaves both acceleration globals at their last values.
    if (t == accel_t_last) {
        return;
    }
    // Length of the horizontal velocity in km/h. The result is therefore the change of ground
    // speed: a turn at constant speed gives zero, and climbing or descending does not enter
    // directly.
    const double v = std::hypot(sens_world_vx, sens_world_vz);
    // From 360 to 363.6 km/h in 0.5 s: 3.6 / 3.6 / 0.5 = 2 m/s².
    const double a = (v - accel_v_last) / kmh_per_mps / (t - accel_t_last);
    // Moves a twentieth of the way to the new sample, so a first sample of 2 m/s² raises the value
    // from 0 to 0.1.
    sens_long_accel += (a - sens_long_accel) * accel_smoothing;
    accel_v_last = v;
    accel_t_last = t;
    // Limits the filter's memory itself, so a jump in speed, as when the aircraft is repositioned,
    // cannot leave a large value that takes long to fade: a sample of 400 from rest would give 20
    // and is cut to 10.
    sens_long_accel = std::clamp(sens_long_accel, -accel_limit_mps2, accel_limit_mps2);
    // Taken after the limit, so it stays within about ±1.02 g.
    sens_long_accel_g = sens_long_accel / standard_gravity;
}

void derive_time_advanced() {
    // The comparison has to come before the time is stored, otherwise the flag would always be 0.
    // A time that jumps backwards counts as advanced too, since only a difference is tested.
    sens_time_advanced = sens_sim_time != time_prev_frame ? 1 : 0;
    time_prev_frame = sens_sim_time;
}

}  // namespace

// Corrects by one turn at most, so the input has to lie between -360 and 720. Exactly 360 is kept
// and not turned into 0, unlike in sensor_wrap_radial.
double sensor_wrap_360(double deg) {
    if (deg > 360.0) {
        deg -= 360.0;
    }
    if (deg < 0.0) {
        deg += 360.0;
    }
    return deg;
}

// Result from 0 up to but not including 360, for inputs from -360 to below 720: 360 becomes 0 and
// -70 becomes 290.
double sensor_wrap_radial(double deg) {
    if (deg >= 360.0) {
        return deg - 360.0;
    }
    if (deg < 0.0) {
        return deg + 360.0;
    }
    return deg;
}

// Only the upper side is folded: 190 becomes -170, 180 stays 180, and negative input passes
// unchanged.
double sensor_wrap_bank(double deg) {
    return deg > 180.0 ? deg - 360.0 : deg;
}

// Takes four decimal digits of four bits each from the low 16 bits, the highest group being the
// thousands. 0x1130 splits into 1, 1, 3, 0 and gives 1000 + 100 + 30 + 0 = 1130. Higher bits are
// ignored, and the masks also remove sign bits brought in by the shift.
int32_t sensor_bcd_to_decimal(int32_t bcd) {
    const int32_t d3 = (bcd >> 12) & 0xF;
    const int32_t d2 = (bcd >> 8) & 0xF;
    const int32_t d1 = (bcd >> 4) & 0xF;
    const int32_t d0 = bcd & 0xF;
    return d3 * 1000 + d2 * 100 + d1 * 10 + d0;
}

// Reverses the token's sense of rotation, then folds values below -180 back by a turn. A token of
// 1.5 times the half-turn value gives -270 and so 90; exactly one half turn gives -180 and stays.
double sensor_nav_bearing(double token_value) {
    const double deg = token_value * -180.0 / angle_token_half;
    return deg < -180.0 ? deg + 360.0 : deg;
}

// One step of a low-pass filter with two gains. From 2.0 a raw rate of 3.0 leads away from zero
// and gives 2.008; a raw rate of 1.0 leads back and gives 1.984. The output thus builds up slowly
// and dies away twice as fast.
double sensor_turn_rate_filter(double filtered, double raw_rate) {
    const double d = raw_rate - filtered;
    // A filtered value of exactly zero matches neither case, so the first step out of zero uses
    // the faster gain. A raw rate of the opposite sign counts as back until the filtered value has
    // crossed zero.
    const bool away = (filtered > 0.0 && d > 0.0) || (filtered < 0.0 && d < 0.0);
    return filtered + (away ? turn_filter_away : turn_filter_back) * d;
}

// Looks every name up once, so that the reads in each frame need only integer ids. The strings are
// the host's own names and have to match its spelling.
void sensor_start() {
    PanelServices& h = host();
    units.percent = h.units_lookup("percent");
    units.boolean = h.units_lookup("bool");
    units.kilogram = h.units_lookup("kilogram");
    units.gallon = h.units_lookup("gallon");
    units.pound_per_gallon = h.units_lookup("pound per gallon");
    units.kmh = h.units_lookup("kilometer per hour");
    units.enumeration = h.units_lookup("enum");
    units.degrees = h.units_lookup("degrees");
    units.meters = h.units_lookup("meters");

    vars.elevator_trim = h.sim_var_lookup("ELEVATOR TRIM PCT");
    vars.aileron_trim = h.sim_var_lookup("AILERON TRIM PCT");
    vars.rudder_trim = h.sim_var_lookup("RUDDER TRIM PCT");
    vars.elevator_pos = h.sim_var_lookup("ELEVATOR POSITION");
    vars.aileron_pos = h.sim_var_lookup("AILERON POSITION");
    vars.cg = h.sim_var_lookup("CG PERCENT");
    // One lookup serves all exits; read_sim_vars adds the index 0 to 3. The canopy is a variable
    // of its own.
    vars.exit_open = h.sim_var_lookup("EXIT OPEN");
    vars.canopy_open = h.sim_var_lookup("CANOPY OPEN");
    vars.battery_master = h.sim_var_lookup("ELECTRICAL MASTER BATTERY");
    vars.total_weight = h.sim_var_lookup("TOTAL WEIGHT");
    vars.ext1_level = h.sim_var_lookup("FUEL TANK EXTERNAL1 LEVEL");
    vars.ext1_capacity = h.sim_var_lookup("FUEL TANK EXTERNAL1 CAPACITY");
    vars.ext2_level = h.sim_var_lookup("FUEL TANK EXTERNAL2 LEVEL");
    vars.ext2_capacity = h.sim_var_lookup("FUEL TANK EXTERNAL2 CAPACITY");
    vars.fuel_density = h.sim_var_lookup("FUEL WEIGHT PER GALLON");
    vars.ias = h.sim_var_lookup("AIRSPEED INDICATED");
    vars.yaw_rate = h.sim_var_lookup("ROTATION VELOCITY BODY Y");
    vars.gps_active_wp = h.sim_var_lookup("GPS IS ACTIVE WAY POINT");
    vars.gps_desired_track = h.sim_var_lookup("GPS WP DESIRED TRACK");
    vars.gps_wp_distance = h.sim_var_lookup("GPS WP DISTANCE");
    vars.gps_cross_track = h.sim_var_lookup("GPS WP CROSS TRK");
    vars.gps_ground_track = h.sim_var_lookup("GPS GROUND TRUE TRACK");
    vars.gps_track_error = h.sim_var_lookup("GPS WP TRACK ANGLE ERROR");
    vars.rudder_position = h.sim_var_lookup("RUDDER POSITION");
    vars.empty_weight = h.sim_var_lookup("EMPTY WEIGHT");
    vars.steer_angle = h.sim_var_lookup("GEAR CENTER STEER ANGLE");
    vars.left_main_qty = h.sim_var_lookup("FUEL TANK LEFT MAIN QUANTITY");
    vars.right_main_qty = h.sim_var_lookup("FUEL TANK RIGHT MAIN QUANTITY");
    vars.taxi_light = h.sim_var_lookup("LIGHT TAXI ON");
}

// Simulation variables first, then the tokens, then the values derived from this frame's tokens.
void sensor_update() {
    // Meant to run once per frame: a second call at the same simulation time would advance the
    // turn-rate filter again and reset sens_time_advanced to 0.
    read_sim_vars();
    read_tokens();
    // Both derivations use the time and velocities just stored by read_tokens; placed before it
    // they would work on the previous frame's values.
    derive_acceleration();
    derive_time_advanced();
}
