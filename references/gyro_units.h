// The three gyro units IKV: power, alignment, drift, the heading voter and the magnetic
// channels.
//
// Step:   start routine 11, tick step 15.
// Reads:  nothing yet.
// Writes: the variables below; the gauge BSKV_Pult; its saved-state slots (gyro_units_state_slots).
#pragma once

#include <cstdint>

inline constexpr int ikv_unit_count = 3;

// Per unit (units 1, 2, 3 at indices 0, 1, 2).
extern int32_t ikv_aligning[ikv_unit_count];        // alignment running
extern int32_t ikv_fast_phase[ikv_unit_count];      // first alignment phase
extern int32_t ikv_started[ikv_unit_count];         // an alignment was started since the last reset
extern int32_t ikv_attitude_ready[ikv_unit_count];  // attitude valid
extern int32_t ikv_aligned[ikv_unit_count];         // alignment complete
extern int32_t ikv_operating[ikv_unit_count];       // switched to operation after a complete alignment
extern double ikv_offset[ikv_unit_count];           // deg, unit heading − host heading
extern double ikv_drift[ikv_unit_count];            // deg, accumulated drift
extern double ikv_drift_comp[ikv_unit_count];       // deg/h, measured during alignment
extern double ikv_random_drift[ikv_unit_count];     // deg/h, the unit's own drift

extern double mag_error1;  // deg, magnetic channel 1 correction
extern double mag_error2;  // deg, magnetic channel 2 correction
extern double lat_set;     // deg, latitude of the Earth-rate compensation

extern double lat_knob;             // latitude knob of BSKV_Pult, degrees
extern int32_t ikv_set_switch;
extern double ikv_set_heading;
extern int32_t ikv_align_lamp[3];
extern int8_t ikv_mode;             // selector of BSKV_Pult 0, 1, 2
extern int32_t ikv_operate;         // align (0) / operate (1)
extern int32_t ikv_operate_cover;   // 1 = open (this panel's covers count open, not closed)
extern int32_t lat_north;           // hemisphere switch, 1 = north
extern int32_t lat_north_cover;     // 1 = open

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable gyro_units_state_slots;

// Start routine 11: random initial errors.
void ikv_start();
// Tick step 15.
void ikv_tick();
