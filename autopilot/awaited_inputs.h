// Inputs of the autopilot panels and displays whose owners are still being built: the control
// laws' receiver selection, flight-director bars and smoothed airspeed, the VOR/ILS receivers,
// the navigation-source link. (The navigation computer's aerodrome data are its own:
// nav_computer/nv_computer, nav_computer/card_reader_panel.) Weak definitions
// (autopilot/awaited_inputs.cpp) stand in until an owner defines them; the owner's definition
// wins at link time, so nothing here changes when it lands.
#pragma once

#include <cstdint>

// Control laws (autopilot/autopilot_laws, tick step 7).
extern int32_t bank_excess_latch;   // bank beyond the limit: both bank sets unavailable
extern int32_t autoland;            // automatic landing phase (below 10 m)
extern int32_t kmp_selected;        // receiver feeding the approach: 0 first, 1 second
extern int32_t loc_valid;           // selected receiver: signal valid and tuned to a localizer
extern int32_t glide_valid;         // selected receiver: glide slope valid
extern double loc_deviation;        // localizer needle, host units ±127
extern double glide_deviation;      // glide needle, host units ±127
extern int32_t kmp_blank_frames;    // receiver blanking counter (frames)
extern double at_ias_smooth;        // the autothrottle's smoothed indicated airspeed, km/h
extern double fd_bank_bar;          // flight-director bank bar, degrees
extern double fd_pitch_bar;         // flight-director pitch bar
extern int32_t fd_bank_bar_blank;   // bank bar flag in view
extern int32_t fd_pitch_bar_blank;  // pitch bar flag in view

// VOR/ILS receivers 1 and 2 (radio_nav/kurs_mp; index 0 unused); their validity and localizer
// flags vor_valid, loc_tuned are radio_nav/adf_receivers' own.
extern int32_t gs_flag[3];         // glide slope received
extern int32_t nav_course[3];      // selected course, 0..359
extern double hsi_course_dev[3];   // deviation shown on situation indicator n, host units
extern double hsi_glide_dev[3];
extern int32_t kmp1_power;         // receiver supplied (radio_nav/radio_power)
extern int32_t kmp2_power;

// Navigation-source link (radio_nav/nav_link): the NV-PB steering signal.
extern int32_t nav_steer_valid;
extern double nav_steer_track;     // desired track, degrees
extern double nav_steer_z;         // cross-track distance, m
extern double nav_steer_s;         // along-track distance, m (negative before the leg's end)
