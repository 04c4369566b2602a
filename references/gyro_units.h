// The three gyro units IKV: supplies, alignment, drift with the Earth's rotation and the
// crew's latitude compensation, the drift measured while aligning, the heading voter, the two
// magnetic channels, meridian convergence and the orthodromic correction, the heading set; and
// their control panel BSKV_Pult.
//
// Step:   start routine 11 (ikv_start), tick step 15 (ikv_tick, after the autopilot, which so
//         flies on the previous frame's unit outputs). BSKV_Pult's per-frame service copies the
//         latitude knob into lat_set in selector positions 0 and 1.
// Reads:  sensor layer (bridge/sensor_layer, step 3): sens_bank, sens_pitch, sens_heading_true,
//           sens_sim_time, sens_latitude, sens_longitude, sens_speed_long, sens_tick,
//           sens_time_advanced;
//         power-supply gate (core/power_supply, step 4): bus27_main, bus36_main, bus36_backup,
//           bus115, bus_power_ok;
//         breakers (core/switch_states): azs115_ikv72_1..3, azs36_ikv72_1..3;
//         heading system (references/gyro_verticals, step 5): mag_sensor_heading, vk53_left,
//           vk53_right;
//         navigation computer (nav_computer/nv_computer, step 16, previous frame): nv_powered,
//           nv_no_dep_aerodrome, nv_working, nv_leg_switched, nv_route entry 0;
//         autopilot (autopilot/autopilot_laws, step 7): ap_lat_mode;
//         realism level (core/lifecycle); the quick start (core/quick_start, step 1) sets the
//           panel and unit flags on frames 14 and 16 and writes lat_set at realism level 1.
// Writes: the variables below; nv_map_angle (convergence, orthodromic correction);
//         ap_lat_mode and sau_failure_event (autopilot/control_panels) when no unit agrees;
//         the gauge BSKV_Pult; its saved-state slots (gyro_units_state_slots).
#pragma once

#include <cstdint>

inline constexpr int ikv_unit_count = 3;

// Alignment timetable, seconds of host simulation time.
inline constexpr double ikv_t0_fast_end_s = 25.0;     // end of the fast phase
inline constexpr double ikv_t1_attitude_s = 50.0;     // attitude ready
inline constexpr double ikv_t2_aligned_s = 120.0;     // alignment complete
inline constexpr double ikv_t3_lamp_end_s = 240.0;    // end of the alignment-lamp period
inline constexpr double ikv_agree_deg = 3.0;          // the voter's agreement limit
inline constexpr double ikv_set_step_deg = 2.0;       // heading set, per frame
inline constexpr double ikv_still_speed_kmh = 1.0;    // alignment needs the aircraft at rest

// Per unit (units 1, 2, 3 at indices 0, 1, 2).
extern int32_t ikv_power[ikv_unit_count];           // unit supplied
extern int32_t ikv_aligning[ikv_unit_count];        // alignment running
extern int32_t ikv_fast_phase[ikv_unit_count];      // first alignment phase
extern int32_t ikv_started[ikv_unit_count];         // an alignment was started since the last reset
extern int32_t ikv_attitude_ready[ikv_unit_count];  // attitude valid
extern int32_t ikv_aligned[ikv_unit_count];         // alignment complete
extern int32_t ikv_operating[ikv_unit_count];       // switched to operation after a complete alignment
extern double ikv_elapsed[ikv_unit_count];          // s since the alignment began
extern double ikv_bank[ikv_unit_count];             // deg, host conventions
extern double ikv_pitch[ikv_unit_count];            // deg, host conventions
extern double ikv_heading[ikv_unit_count];          // deg 0..360, gyro heading
extern double ikv_offset[ikv_unit_count];           // deg, unit heading − host heading
extern double ikv_drift[ikv_unit_count];            // deg, accumulated drift
extern double ikv_drift_comp[ikv_unit_count];       // deg/h, measured during alignment
extern double ikv_random_drift[ikv_unit_count];     // deg/h, the unit's own drift
extern double ikv_quality[ikv_unit_count];          // 0..1, alignment quality
extern int32_t ikv_valid[ikv_unit_count];           // agrees with another unit
extern int32_t ikv_align_lamp[ikv_unit_count];      // alignment lamp (TabloVolmar_NV_1)

// Timing of each unit.
extern double ikv_align_start_time[ikv_unit_count];  // s, host time the alignment began
extern double ikv_fast_end_time[ikv_unit_count];     // s, host time the fast phase ended
extern double ikv_fast_end_heading[ikv_unit_count];  // deg, the heading at that moment
extern double ikv_drift_step_time[ikv_unit_count];   // s, host time of the last drift step
extern int32_t ikv_power_prev[ikv_unit_count];
extern int32_t ikv_operate_prev;

extern double voted_heading;  // deg 0..360
extern double mag_heading1;   // deg 0..360, magnetic channel 1 (unit 1)
extern double mag_heading2;   // deg 0..360, magnetic channel 2 (unit 2)
extern double mag_error1;     // deg, magnetic channel 1 correction
extern double mag_error2;     // deg, magnetic channel 2 correction
extern double lat_set;        // deg, latitude of the Earth-rate compensation
extern double lon_ref;        // deg, longitude of the last convergence step

// BSKV_Pult.
extern double lat_knob;             // latitude knob, 0..90 degrees
extern int32_t ikv_set_switch;
extern double ikv_set_heading;      // heading knob, 0..360
extern int32_t ikv_set_button;      // request of the set button, cleared when served
extern int8_t ikv_mode;             // selector 0, 1, 2
extern int32_t ikv_operate;         // align (0) / operate (1)
extern int32_t ikv_operate_cover;   // 1 = open (this panel's covers count open, not closed)
extern int32_t lat_north;           // hemisphere switch, 1 = north
extern int32_t lat_north_cover;     // 1 = open
extern int32_t ikv_failure_lamp;    // lit unless 36 V main and a valid, attitude-ready unit
extern int32_t ikv_mode_lamp;       // lit in selector position 2 with 36 V main

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable gyro_units_state_slots;

// Start routine 11: tumbled attitude, random headings, errors and drifts from the tick counter.
void ikv_start();
// Tick step 15.
void ikv_tick();
// The drift and alignment clocks of every unit set to the current host time (after a flight
// is restored, so that the time the host jumped is not integrated).
void ikv_restart_clocks();

// Angles: into 0..360 and into −180..180.
double ikv_wrap_360(double deg);
double ikv_wrap_180(double deg);
