// Combined air-speed and Mach indicator USIM: the indicated-airspeed needle (the autopilot's
// speed), the autothrottle index, four movable speed indices with their knobs, a fixed 600 km/h
// pointer, the Mach counter and the service overlay.
//
// Step:   start routine 16 (named variables; the index positions written), tick step 21.
// Reads:  air_data_ok, air_data_1_ok, mach_air_data (systems/air_data, tick step 9);
//         speed_index (autopilot/autopilot_laws, tick step 7); at_speed_set
//         (autopilot/autopilot_laws); the named variables "usim_ind_v1_pos" .. "usim_ind_v4_pos"
//         (another gauge may move an index); the index knobs and the service area (between
//         frames).
// Writes: the variables below; the named variables "svs_v_got", "usim_m_ind_cyfr_1..3",
//         "usim_m_blenk", "usim_str", "usim_ind_at", "usim_ind_v1..4_pos", "usim_serv_vis",
//         "usim_ind_v1..4_vis"; the gauge USIM (its callback hides the indices not shown).
#pragma once

#include <cstdint>

#include "instruments/drum_counter.h"

inline constexpr int usim_index_count = 4;

extern double usim_index[usim_index_count];          // km/h, indices 1..4 at 0..3
extern double usim_index_last[usim_index_count];     // last value read from or written to its variable
extern int32_t usim_index_visible[usim_index_count];
extern int32_t usim_index_half[usim_index_count];    // half-width in km/h, for the spacing rule
extern int32_t usim_service;                         // service overlay shown
extern double usim_mach;                             // Mach on the counter, not below 0.5
extern int32_t usim_mach_flag;                       // Mach counter failure flag
extern DrumCounter usim_mach_drums;                  // Mach × 100 000, drums 1-3

// The two Mach followers: 0.004 per frame, taken within 0.006.
double mach_follow(double shown, double mach);

// Index knob i (0..3): moves by delta km/h within its limits and pushes its neighbours.
void usim_index_step(int i, double delta);

// Start routine 16.
void usim_start();
// Tick step 21.
void usim_update();
