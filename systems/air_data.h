// Air data and Doppler systems: the barometric altitudes at the crew's setting and at standard
// pressure, the airspeeds, Mach number, true airspeed and their validity flags with the air data
// self-test; the Doppler meter's ground speed and drift; the digits and lamps of the Doppler
// indicator diss_ind_w_us and the air data test button ContrSVS.
//
// Step:   tick step 9 (air_data_update, after the autopilot computation) and tick step 38
//         (diss_indicator_update, the last of the frame); no start routine, all state starts
//         with the module.
// Reads:  the sensor layer (bridge/sensor_layer.h): sens_baro_alt, sens_units_setting,
//         sens_altimeter_setting, sens_oat, sens_mach, sens_ias, sens_world_vx, sens_world_vz,
//         sens_heading_true; the power-supply gate (core/power_supply.h): bus27_main,
//         bus27_backup, bus36_main, bus36_backup, bus115; the breakers (core/switch_states.h):
//         AZS27_SVS, AZS115_SVS, AZS27_SVS_L, AZS27_SVS_P, AZS27_DISS, AZS36_DISS, AZS115_DISS,
//         the mode switch AZS_DISS_Rezim (diss_mode) and the land/sea switch AZS_DISS_SushaMore
//         (diss_land_sea); the captain's altimeter knob (core/altimeter_knobs.cpp) moves
//         baro_setting_mmhg.
// Writes: the outputs below (air_data_*, alt_*, ias_*, mach_*, tas, diss_*), read by the
//         autopilot, the NV, the radios, the gyro units, the recorder, the flight instruments
//         and the annunciator panels; the gauges ContrSVS and diss_ind_w_us; its saved-state
//         slots (air_data_state_slots).
#pragma once

#include <cstdint>

#include "core/host_abi.h"

// --- State owned here ------------------------------------------------------------------------
extern double baro_setting_mmhg;     // the captain's altimeter setting, mm Hg (760 at load)
extern int32_t air_data_test;        // self-test running
extern int32_t air_data_test_count;  // frames left in the self-test
extern int32_t& diss_land_sea;       // land/sea switch (the state of AZS_DISS_SushaMore), 1 land
extern int32_t diss_lamp_test;       // lamp-test button of the Doppler indicator held

// --- Outputs ---------------------------------------------------------------------------------
extern int32_t air_data_ok;    // the air data computer works
extern int32_t air_data_1_ok;  // channel 1 (left) valid
extern int32_t air_data_2_ok;  // channel 2 (right) valid
extern double alt_indicated;   // m, at the crew's setting, rate-limited downwards
extern double alt_std;         // m, at 760 mm Hg
extern double ias_1;           // km/h, channel 1
extern double ias_2;           // km/h, channel 2
extern double mach_air_data;
extern int32_t mach_over_09;   // Mach above 0.9
extern double tas;             // km/h, true airspeed, rate-limited downwards
extern double diss_w;          // km/h, Doppler ground speed
extern double diss_drift;      // deg, track minus true heading, −180..180
extern int32_t diss_valid;     // the Doppler meter gives valid data
extern int32_t diss_test;      // the Doppler meter is in test mode

// --- Doppler indicator outputs (elements of diss_ind_w_us) ----------------------------------
inline constexpr int32_t diss_digit_blank = 10;
extern int32_t diss_ind_powered;
extern int32_t diss_mode_lamp;     // mode other than test
extern int32_t diss_sea_lamp;      // sea setting
extern int32_t diss_fail_lamp;
extern int32_t diss_w_digit[4];    // ground-speed digits, units to thousands
extern int32_t diss_drift_tenths;
extern int32_t diss_drift_units;
extern int32_t diss_drift_tens;
extern int32_t diss_drift_point;   // decimal point shown
extern int32_t diss_drift_left;    // sign lamps
extern int32_t diss_drift_right;

// --- Constants of the laws ---------------------------------------------------------------------
inline constexpr double mmhg_standard = 760.0;           // standard pressure, mm Hg
inline constexpr double mmhg_per_hpa = 0.750062;
inline constexpr double metres_per_foot = 0.3048;
inline constexpr double metres_per_mmhg = 12.0;          // barometric step near the ground
inline constexpr double alt_rundown_threshold_m = 50.0;  // larger falls run down...
inline constexpr double alt_rundown_step_m = 37.0;       // ...at this many metres per frame
inline constexpr double alt_test_m = 12000.0;            // self-test altitude at 760 mm Hg
inline constexpr double mach_test = 0.8;
inline constexpr double mach_warning = 0.9;
inline constexpr double tas_test_kmh = 900.0;
inline constexpr double tas_test_band_kmh = 10.0;        // the test value is taken within ±10
inline constexpr double tas_step_kmh = 5.5;              // TAS rate limit per frame
inline constexpr double tas_rundown_threshold_kmh = 10.0;
inline constexpr int32_t air_data_test_frames = 18;      // the test lasts after the last click
inline constexpr double diss_min_speed_kmh = 180.0;      // no valid data at or below
inline constexpr double diss_test_speed_kmh = 947.0;
inline constexpr double diss_test_drift_deg = 1.0;
inline constexpr double diss_sign_lamp_deg = 0.1;

// Doppler modes (AZS_DISS_Rezim).
inline constexpr int32_t diss_mode_work = 2;
inline constexpr int32_t diss_mode_standby = 1;
inline constexpr int32_t diss_mode_test = 0;

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable air_data_state_slots;

// Tick step 9: air data and Doppler computation.
void air_data_update();
// Tick step 38: Doppler ground-speed and drift indicator digits.
void diss_indicator_update();

// The laws, for the routines above and the tests.
// Altitude at a setting (mm Hg) from the host's barometric altitude (metres) and its setting (hPa).
double air_data_altitude_m(double baro_alt_m, double setting_mmhg, double host_setting_hpa);
// One frame of the indicated altitude towards a target: falls of more than 50 m run down by 37 m.
double air_data_rundown(double shown_m, double target_m);
// The Doppler track angle, 0..360 clockwise from north, by quadrant from the north and east
// ground velocities and their resultant w (> 0).
double diss_track_deg(double v_north, double v_east, double w);

// Mouse handlers of ContrSVS and diss_ind_w_us.
int32_t HOSTAPI contr_svs_click(const PixelPoint* point, uint32_t flags);
int32_t HOSTAPI diss_mode_click(const PixelPoint* point, uint32_t flags);
int32_t HOSTAPI diss_land_sea_click(const PixelPoint* point, uint32_t flags);
int32_t HOSTAPI diss_lamp_test_click(const PixelPoint* point, uint32_t flags);
