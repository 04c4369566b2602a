// The sensor layer: once per frame (third in the tick) the host's common flight quantities are
// read through pre-resolved ids and static token records, converted into the system's units
// (km/h, metres, degrees, kilograms, litres, g) and kept in the sens_* variables below. Every
// later routine of the frame reads these; nothing else reads the host for them.
//
// Step:   start routine 1, tick step 3.
// Reads:  the host's simulation variables and token records (core/host_abi).
// Writes: the sens_* variables below.
#pragma once

#include <cstdint>

// Simulation variables.
extern double sens_elevator_trim;    // %
extern double sens_aileron_trim;     // %
extern double sens_rudder_trim;      // %
extern double sens_elevator_pos;     // %
extern double sens_aileron_pos;      // %
extern double sens_cg;               // %
extern int32_t sens_doors_closed;    // 1 when the four exits and the canopy are all shut
extern int32_t sens_battery_master;  // battery master switch of the host
extern double sens_total_weight;     // kg
extern double sens_ext1_level;       // %
extern double sens_ext1_capacity;    // l
extern double sens_ext2_level;       // %
extern double sens_ext2_capacity;    // l
extern double sens_fuel_density;     // lb/gal
extern double sens_ias_sim;          // km/h
extern double sens_yaw_rate;         // deg/s
// Read each frame as the host offers them; no system uses them.
extern double sens_gps_active_wp;
extern double sens_gps_wp_desired_track;
extern double sens_gps_wp_distance;
extern double sens_gps_wp_cross_track;

// Tokens.
extern int32_t sens_tick;  // host tick counter, 18 per second
extern double sens_bus_voltage;      // V, main bus
extern double sens_battery_voltage;  // V, standby supply
extern double sens_turn_rate;
extern double sens_turn_rate_filtered;
extern double sens_sim_rate;
extern double sens_sim_time;  // s
extern double sens_bank;      // deg, ±180
extern double sens_pitch;     // deg, negative nose up
extern double sens_speed_long;  // km/h (used as ground speed)
extern double sens_speed_lat;   // km/h
extern double sens_world_vx;    // km/h
extern double sens_world_vz;    // km/h
extern double sens_vertical_velocity;  // km/h
extern double sens_heading_true;  // deg, 0..360
extern double sens_latitude;      // deg
extern double sens_longitude;     // deg
extern double sens_heading_mag;   // deg, 0..360
extern double sens_gyro_drift;
extern double sens_baro_alt;          // feet or metres per sens_units_setting
extern int8_t sens_units_setting;     // 2 = metres
extern double sens_altimeter_setting;  // hPa
extern double sens_aileron_defl;  // deg
extern double sens_rudder_defl;   // deg
extern double sens_flaps;         // 0..16383, 16383 fully extended
extern double sens_spoiler_left;
extern double sens_spoiler_right;
extern double sens_oat;   // °C
extern double sens_ias;   // km/h
extern double sens_mach;
extern int32_t sens_on_ground;
extern double sens_altitude;        // m
extern double sens_vertical_speed;  // m/s
extern double sens_aoa;             // deg
extern double sens_load_factor;     // g
extern double sens_pressure_1;  // token 320
extern double sens_pressure_2;  // token 321
extern double sens_pressure_3;  // token 323
extern double sens_nav_course_dev_1;
extern double sens_nav_course_dev_2;
extern double sens_nav_gs_dev_1;
extern int32_t sens_nav_flags_1;  // raw bit field
extern int32_t sens_nav_flags_2;
extern int32_t sens_nav_word_1;  // raw
extern int32_t sens_nav_word_2;
extern int32_t sens_nav_code_1;
extern int32_t sens_nav_code_2;
extern int32_t sens_nav_int_1;
extern int32_t sens_nav_int_2;
extern double sens_nav_bearing_1;  // deg
extern double sens_nav_bearing_2;
extern double sens_nav_radial_1;  // deg, 0..360
extern double sens_nav_radial_2;
extern double sens_dme_1;  // m
extern double sens_dme_2;
extern int32_t sens_nav_freq_1;  // the four BCD digits as a decimal number (1095 for 110.95)
extern int32_t sens_nav_freq_2;
extern double sens_adf_value_a;  // token 59
extern double sens_adf_value_b;  // token 550
extern double sens_adf_value_c;  // token 882
extern double sens_adf_value_d;  // token 354, truncated
extern double sens_throttle_1;
extern double sens_throttle_2;
extern double sens_throttle_3;
extern double sens_throttle_4;
extern int32_t sens_engine_state_1;
extern int32_t sens_engine_state_2;
extern int32_t sens_engine_state_3;
extern int32_t sens_engine_state_4;
extern double sens_gear_1;
extern double sens_gear_2;
extern double sens_gear_3;
extern double sens_tank_level_c;   // %
extern double sens_tank_level_la;
extern double sens_tank_level_lt;
extern double sens_tank_level_ra;
extern double sens_tank_level_rt;
extern double sens_tank_capacity_c;  // l
extern double sens_tank_capacity_la;
extern double sens_tank_capacity_lt;
extern double sens_tank_capacity_ra;
extern double sens_tank_capacity_rt;
extern double sens_fuel_flow_1;  // kg/h
extern double sens_fuel_flow_2;
extern double sens_fuel_flow_3;
extern double sens_fuel_flow_4;
extern double sens_radio_height;  // m

// Derived.
extern double sens_long_accel;    // m/s², smoothed, −10..10
extern double sens_long_accel_g;  // g
extern int32_t sens_time_advanced;  // 1 in frames in which simulation time moved

// Start routine 1: units and simulation-variable ids.
void sensor_start();
// Tick step 3.
void sensor_update();

// The conversions, one step each as the host's values need them.
// Into 0..360: above 360 subtract 360, then below 0 add 360 (exactly 360 stays 360).
double sensor_wrap_360(double deg);
// Radials: at or above 360 subtract 360, else below 0 add 360.
double sensor_wrap_radial(double deg);
// Bank into ±180: above 180 subtract 360.
double sensor_wrap_bank(double deg);
// Four BCD digits, most significant in bits 15..12, as a decimal number.
int32_t sensor_bcd_to_decimal(int32_t bcd);
// A NAV bearing token (32768 = 180°) as degrees, negated, with 360 added below −180.
double sensor_nav_bearing(double token_value);
// One step of the asymmetric turn-rate filter: away from zero at half the rate of the return.
double sensor_turn_rate_filter(double filtered, double raw);
