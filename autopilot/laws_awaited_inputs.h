// Inputs of the control laws whose owners are still being built: the mode logic's availability
// and knob flags, the VOR/ILS receivers' flags, the navigation-source link's steering signal, the
// situation indicators' heading-select errors. Weak
// definitions (autopilot/laws_awaited_inputs.cpp) stand in until an owner defines them; the
// owner's definition wins at link time, so nothing here changes when it lands.
#pragma once

#include <cstdint>

// Mode logic (autopilot/mode_logic, inside tick step 7).
extern int32_t ap_yaw_mode;          // yaw mode: 0 off, 1 yaw damper
extern int32_t bank_knob_active;     // the knob (or the turn handle) commands the bank
extern int32_t heading_knob_mode;    // heading select from the knob with the selector at APR
extern int32_t bank_main_avail, bank_backup_avail;
extern int32_t pitch_main_avail, pitch_backup_avail;

// VOR/ILS receivers 1 and 2 (radio_nav/kurs_mp; index 0 unused).
extern int32_t vor_valid[3];  // the receiver has a usable station
extern int32_t loc_tuned[3];  // tuned to a localizer
extern int32_t gs_flag[3];    // glide slope received

// Navigation-source link (radio_nav/nav_link): the NV-PB steering signal.
extern int32_t nav_steer_valid;
extern double nav_steer_z;       // cross-track distance, m, right positive
extern double nav_steer_z_rate;  // its rate, km/h
extern double nav_steer_track;   // desired track, degrees

// Situation indicators (autopilot/situation_indicator): heading-select error, ±180 degrees;
// 1 left (main set), 2 right (backup set).
extern double pnp_heading_error[3];
