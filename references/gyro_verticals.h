// Gyro verticals and the heading system: the standby horizon's vertical AGR-72, the three
// central verticals (left, right, control) with the bank comparison unit BKK, the correction
// cut-off unit VK-53, the induction magnetic sensor and the heading-system (TKS) channel.
//
// Step:   start routine 2 (verticals_start: seeds the errors from the host's tick counter);
//         tick step 5 (verticals_tick), after the sensor layer and the power-supply gate.
// Reads:  the sensor layer (bridge/sensor_layer.h): sens_tick, sens_time_advanced,
//         sens_sim_time, sens_bank, sens_pitch, sens_heading_true, sens_heading_mag,
//         sens_latitude, sens_longitude, sens_speed_long, sens_speed_lat, sens_turn_rate,
//         sens_turn_rate_filtered, sens_long_accel; the power-supply gate (core/power_supply.h):
//         bus27_main, bus27_backup, bus36_main, bus36_backup, bus_power_ok, pt125_running; the
//         breakers and switches (core/switch_states.h): AZS_CGV_Left, AZS_CGV_Right,
//         AZS27_CGV_K, AZS36_1_CGV_K, AZS36_2_CGV_K, AZS36_AGB_3, AZS27_L_SNP, AZS27_P_SNP,
//         AZS27_L_BKK, AZS27_P_BKK, AZS36_P_BKK, AZS36_P_1_BKK, AZS27_P_CGV_P, AZS36_VK53_*,
//         AZS27_VK53_*, AZS_TKS_Right, AZS_Signal_AG_2, BKK_Test (bkk_test), AZS_BKK_vkl
//         (bkk_switch), Arret_CGV_K (cgv_k_caged); the nose-wheel and annunciator service
//         (core/nose_wheel_steering.cpp) cages the standby horizon through agr_caged and
//         agr_cage_timer, the button Arret_CGV_K (core/breakers.cpp) the control vertical
//         through cgv_k_cage_timer.
// Writes: the state below; read by the gyro units (mag_sensor_heading, vk53_left, vk53_right),
//         the autopilot's backup set (tks_heading), the annunciator panels (verticals_ok,
//         bkk_off_lamp, the lamps of Tablo_pt125, Tablo_pt125_off, Tablo_bkk, Tablo_bsg) and
//         the standby horizon's indicator (references/standby_horizon.h). No saved-state slots:
//         a loaded flight finds the verticals as they are and the standby horizon caged again.
#pragma once

#include <cstdint>

// One vertical: the attitude it shows is the host's plus its own error.
struct GyroVertical {
    int32_t powered;
    double shown_pitch;
    double shown_bank;
    double pitch_error;  // shown_pitch − sens_pitch while powered
    double bank_error;   // shown_bank − sens_bank while powered
    double drift_rate;   // constant bank drift, deg per frame
    int8_t pitch_sign;   // direction of the next erection step, −1 or +1
    int8_t bank_sign;
};

extern GyroVertical agr;
extern GyroVertical cgv_left;
extern GyroVertical cgv_right;
extern GyroVertical cgv_control;

// Supplies and switch-over.
extern int32_t agr_from_backup;    // the standby horizon is fed from the backup 36 V bus
extern int32_t cgv_k_from_backup;  // the control vertical is fed from the backup 36 V bus
extern int32_t bkk_powered;        // the comparator is supplied and switched on

// Turn cut-off.
extern double apparent_bank;
extern int32_t agr_cutoff_count;  // 0..375
extern int32_t vk53_count;        // 0..210
extern int32_t vk53_allow;
extern int32_t agr_correction_on;
extern int32_t vk53_left;     // correction factors; left and right also slave the magnetic
extern int32_t vk53_right;    // channels 1 and 2 of the gyro units
extern int32_t vk53_control;

// Caging of the standby horizon (the control vertical's is Arret_CGV_K's state, cgv_k_caged).
extern int32_t agr_caged;
extern uint8_t agr_cage_timer;  // frames until the cage releases
// Frames of the control vertical's caging after a press of Arret_CGV_K, counted down here.
extern int32_t cgv_k_cage_timer;
inline constexpr int32_t cgv_k_cage_frames = 18;

// Standby horizon indication.
extern double agr_knob;           // pitch-adjust knob, −20..20
extern double agr_display_pitch;  // pitch of the horizon bar before the knob offset
extern double agr_sprite_y;       // horizon bar offset, pixels
extern int32_t agr_flag;          // failure flag in view

// Comparator.
extern int32_t bkk_latch;
extern int32_t cgv_left_failed;
extern int32_t cgv_right_failed;
extern int32_t cgv_control_failed;
extern int32_t verticals_ok;         // at least two central verticals powered and not failed
extern int32_t tks_bank_from_right;  // the heading system takes bank from the right vertical
extern int32_t& bkk_test;            // BKK_Test: 2 up, 1 neutral, 0 down

// Lamps.
extern int32_t pt125_lamp;      // Tablo_pt125
extern int32_t pt125_off_lamp;  // Tablo_pt125_off
extern int32_t bkk_lamp;        // Tablo_bkk
extern int32_t bsg_lamp;        // Tablo_bsg
extern int32_t bkk_off_lamp;    // TabloVolmar_2

// Magnetic sensor.
extern double sensor_pendulum_bank;  // −20..20
extern double mag_sensor_heading;    // 0..360

// Heading system.
extern int32_t tks_powered;
extern double tks_gyro_heading;  // 0..360
extern double tks_drift;
extern double tks_random_rate;   // deg per drift step
extern double tks_last_step;     // simulation time of the last drift step, s
extern double tks_lon_ref;       // longitude of the last convergence step
extern double tks_heading;       // 0..360

// The tick counter at the end of the last verticals_tick (a frame advanced when it differs).
extern int32_t verticals_last_tick;

// --- Constants of the laws ---------------------------------------------------------------------
inline constexpr double erection_step_deg = 0.0023;         // per advancing frame
inline constexpr double fast_erection_step_deg = 0.75;      // caged control vertical
inline constexpr double fast_erection_floor_deg = 1.5;
inline constexpr double bkk_disagree_deg = 4.0;
inline constexpr double agr_cutoff_rate_sq = 450.0;         // raw turn rate squared
inline constexpr double vk53_cutoff_rate_sq = 225.0;
inline constexpr int32_t agr_cutoff_max = 375;
inline constexpr int32_t agr_cutoff_threshold = 250;
inline constexpr int32_t vk53_count_max = 210;
inline constexpr int32_t vk53_threshold = 170;
inline constexpr double apparent_bank_limit_deg = 80.0;
inline constexpr double turn_rate_token_per_deg_s = 128.0;  // token 70 per deg/s
inline constexpr double gravity_ms2 = 9.81;
inline constexpr double pendulum_gain = 0.2;                // of the difference per frame
inline constexpr double pendulum_limit_deg = 20.0;
inline constexpr double tks_step_interval_s = 6.0;
inline constexpr double tks_compensated_lat_deg = 52.0;     // latitude of the Earth-rate compensation
inline constexpr double tks_earth_rate_step_deg = 0.025;    // 15 deg/h at one step per 6 s
inline constexpr double tks_jump_deg = 5.0;                 // longitude steps above this are jumps
inline constexpr double tks_convergence_step_deg = 0.05;
inline constexpr double tks_gimbal_fold_limit_deg = 89.8;
inline constexpr double agr_knob_limit = 20.0;
inline constexpr double agr_knob_step = 0.5;
inline constexpr double agr_display_step_deg = 1.0;         // horizon bar rate per frame
inline constexpr double agr_display_band_deg = 2.0;
inline constexpr double agr_sprite_px_per_deg = 2.5;
inline constexpr double agr_sprite_limit_px = 113.0;
inline constexpr uint8_t agr_cage_frames = 18;

// Start routine 2: random initial errors seeded from the tick counter.
void verticals_start();
// Tick step 5.
void verticals_tick();

// The laws, for the tick and the tests.
// Bank of the apparent vertical from ground speed (km/h), filtered turn rate (token units) and bank.
double vertical_apparent_bank(double speed_long_kmh, double speed_lat_kmh, double turn_rate_filtered, double bank_deg);
// The heading a pendulous induction sensor reads (deg 0..360).
double magnetic_sensor_heading(double latitude_deg, double heading_mag_deg, double bank_deg, double pendulum_bank_deg,
                               double pitch_tilt_deg);
// The heading system's gimbal error for a gyro heading and the bank the gimbal sees.
double tks_gimbal_error(double gyro_heading_deg, double gimbal_bank_deg);
