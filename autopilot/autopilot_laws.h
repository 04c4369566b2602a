// Autopilot and flight director control laws: receiver selection, body rates and filters,
// attitude sources, the pitch, yaw and bank channels with their laws (heading, NV-PB, altitude,
// speed, Mach, go-around, glide slope with flare and roll-out, localizer), automatic elevator and
// stabilizer trim, the flight-director bars; the autothrottle and the automatic landing's ground
// actions are autopilot/autothrottle's, the approach monitor, SSOS and trim lamps
// autopilot/ap_warnings'.
//
// Step:   start routine 4 (ap_start), tick step 7 (ap_tick: the nineteen steps of the frame in
//         their order; the mode logic's steps 1, 3 and 4 run inside it).
// Reads:  sensor layer (bridge/sensor_layer, step 3): sens_bank, sens_pitch, sens_heading_mag,
//           sens_sim_time, sens_tick, sens_time_advanced, sens_vertical_velocity, sens_speed_long,
//           sens_speed_lat, sens_aoa, sens_long_accel, sens_long_accel_g, sens_yaw_rate,
//           sens_elevator_pos, sens_elevator_trim, sens_flaps, sens_on_ground, sens_nav_*_1/2,
//           sens_adf_value_c, sens_rudder_defl, sens_aileron_defl;
//         gyro units (references/gyro_units, step 15, previous frame): ikv_bank, ikv_pitch,
//           ikv_heading, ikv_attitude_ready, voted_heading; heading system (references/
//           gyro_verticals): tks_heading;
//         air data (systems/air_data, step 8, previous frame): alt_std, ias_1, ias_2,
//           mach_air_data, diss_drift;
//         the working coefficients (autopilot/ap_coefficients); the mode and channel state and
//           the availability (autopilot/mode_logic, inside this tick); pnp_heading_error
//           (autopilot/situation_indicator, step 20, previous frame); vor_valid, loc_tuned
//           (radio_nav/adf_receivers); gs_flag (radio_nav/kurs_mp, step 11); nav_steer_valid,
//           nav_steer_z, nav_steer_z_rate, nav_steer_track (radio_nav/nav_link, step 10,
//           previous frame); joy_elevator, joy_elevator_active (crew/joystick, step 6).
// Writes: the variables below; key events 65762 (elevator), 65695 (aileron), 65696 (rudder),
//         65706 (stabilizer); its saved-state slots (autopilot_laws_state_slots).
//
// Signs: host pitch negative nose up, host bank positive to the left; a positive elevator
// position is nose-down, a positive aileron position rolls right. Every integrator and filter
// moves only in frames in which simulation time advanced; a paused host still receives the
// frozen outputs every frame.
#pragma once

#include <cstdint>

#include "radio_nav/nav_link.h"
// The channel flags, the crew's references and the selector are autopilot/mode_logic's.
#include "autopilot/mode_logic.h"

extern int32_t ap_lat_mode;         // lateral mode
extern int32_t ap_vert_mode;        // vertical mode
extern int32_t ap_yaw_mode;         // yaw mode: 0 off, 1 yaw damper
extern int32_t at_mode;             // autothrottle mode
extern int32_t glide_captured;
extern int32_t approach_loc_alarm;
extern int32_t approach_glide_alarm;
extern int32_t approach_abort;
extern int32_t ssos_lamp_blink;
extern int32_t bank_limit_shown;    // bank limit shown, degrees
extern int32_t trim_up_lamp;
extern int32_t trim_down_lamp;
extern double elev_trim_units;      // elevator trim, ±2621.44
extern double elev_cmd;             // last elevator position sent
extern double elev_cmd_shown;       // the same smoothed
// Kept every frame for the control-position indicator IN_3_V: the elevator out of trim
// (elev_cmd − elev_trim_units, smoothed), the rudder and the aileron positions in host units.
extern double elev_out_of_trim_shown;
extern double rudder_position_units;
extern double aileron_position_units;
inline constexpr double elev_out_of_trim_smoothing = 0.2;
inline constexpr double rudder_full_deg = 19.0;   // the rudder's deflection at full host travel
inline constexpr double aileron_full_deg = 22.0;  // the ailerons'
inline constexpr double control_full_units = 16383.0;

extern int32_t yaw_damper_override;  // the rudder is held by the yaw damper
extern int32_t aps_trim_up;  // the two trim flags that the stabilizer commands clear
extern int32_t aps_trim_down;
extern double speed_index;  // indicated airspeed as the SAU sees it, 0..1000 km/h
extern int32_t ssos_warning;  // SSOS ground-proximity warning
extern int32_t bank_warning;  // bank beyond 30° without landing flaps

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable autopilot_laws_state_slots;

// Start routine 4: the working coefficients and the coefficient file requested, the laws' state
// at its start values, the pitch law's gain flag at 1.
void ap_start();
// Tick step 7: the nineteen steps of the frame.
void ap_tick();

// Published by the laws.
extern int32_t ap_pitch_gain_flag;   // 1: full pitch gain, 0: halved (saved with the flight)
extern int32_t kmp_selected;         // receiver feeding the approach: 0 first, 1 second
extern int32_t kmp_blank_frames;     // receiver blanking counter, frames
extern int32_t loc_valid;            // selected receiver: signal valid and tuned to a localizer
extern int32_t glide_valid;          // selected receiver: glide slope valid
extern int32_t ils_valid;            // both
extern double loc_deviation;         // needle units, ±127, positive: fly right
extern double glide_deviation;       // needle units, ±127, positive: aircraft above the path
extern double loc_course;            // localizer course (the selected receiver's radial), deg
extern int32_t autoland;             // automatic landing phase (below 10 m)
extern int32_t touchdown;            // the wheels touched down during the automatic landing
extern int32_t heading_settle;       // heading-hold reference still being taken
extern int32_t channel_switch_blank; // the engaged bank channel changed in the last 9 frames
extern double fd_bank_bar;           // ±35
extern double fd_pitch_bar;          // 75: parked out of view
extern int32_t fd_bank_bar_blank;
extern int32_t fd_pitch_bar_blank;
extern int32_t landing_flaps;        // flap position above 12000
extern double radio_height;          // m, the radio height the autopilot uses
extern int32_t radio_height_valid;
extern int32_t bank_excess_latch;    // bank beyond the monitor's limit between 30 and 150 m

// Commands and references of the laws, for the displays, the tests and the recorder.
struct ApLawOutputs {
    double bank_cmd = 0;          // bank command flown this frame (host sign), deg
    double heading_ref = 0;       // heading-hold reference, deg
    double heading_out = 0;       // heading law's bank command, deg
    double nvpb_out = 0;          // NV-PB law's bank command, deg
    double approach_out = 0;      // localizer law's bank command, deg
    double approach_bank_limit = 0;
    double pitch_cmd = 0;         // pitch command flown this frame (host sign), deg
    double pitch_error = 0;       // pitch law's error, deg
    double alt_ref = 0;           // altitude reference, m
    double alt_cmd = 0;           // altitude-hold pitch command, deg
    double wanted_vs = 0;         // altitude hold's wanted vertical speed, m/s
    double speed_ref = 0, speed_cmd = 0;
    double mach_ref = 0, mach_cmd = 0;
    double go_around_cmd = 0;
    double glide_ref = 0;         // glide pitch reference, deg
    double glide_cmd = 0;         // glide command, deg
    double glide_wanted_vs = 0;   // glide law's wanted vertical speed, m/s
    double glide_angle = 0;       // γ stored at the automatic-landing latch, deg
    double loc_blend = 0;         // localizer blend, 0..1
    double runway_heading = 0, runway_heading_error = 0;
    double rollout_rudder = 0, rollout_fade = 0.1, rollout_integral = 0;
    double bank_integral = 0, heading_integral = 0;
    double aileron = 0, rudder = 0;
    double elev_defl_smooth = 0;  // elevator deflection seen by the trim logic, deg
    double oot = 0;               // smoothed out-of-trim, host elevator units
    int32_t aps_direction = 0;    // stabilizer trim running: +1, −1, 0
    double pitch_rate = 0, roll_rate = 0, heading_rate = 0;  // filtered, deg/s
    double att_bank = 0, att_pitch = 0, att_heading = 0, att_set_heading = 0;
    double backup_set_heading = 0;
};
extern ApLawOutputs ap_law;

// After a saved flight is restored: the previous-frame values taken from the current ones, so
// that no rate spike or mode-entry action follows.
void ap_laws_after_restore();
// The laws' frame work (steps 2 and 5 to 17 and 19) without the mode logic and the coefficient
// service, for tests that set the mode state themselves.
void ap_laws_frame();
// The parts of the tick, for ap_tick and the mode logic between them.
void ap_receiver_step();        // step 2
void ap_laws_step();            // steps 5 to 17
void ap_store_previous_step();  // step 19
// Every state of the laws at its start value (part of ap_start).
void ap_laws_reset();
// The control positions above, first in the tick.
void ap_control_positions_update();
