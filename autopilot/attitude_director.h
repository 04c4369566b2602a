// Attitude director indicator PKP (gauge PKP_L, the captain's): the horizon slewing toward gyro
// unit 1, the flight-director bars, the localizer and glide indices, the speed index, the slip
// ball, the flags; and the named variables through which it is also drawn in the virtual
// cockpit.
//
// Step:   start routine 14 (pkp_start), tick step 19 (pkp_update).
// Reads:  ikv_attitude_ready, ikv_bank, ikv_pitch of gyro unit 1 (references/gyro_units, step
//         15); fd_bank_bar, fd_pitch_bar and their blanks, loc_deviation, glide_deviation,
//         speed_index (autopilot/autopilot_laws, step 7); at_mode (autopilot/autopilot_laws);
//         at_speed_set, nav_key, heading_knob_mode (autopilot/mode_logic); rv1_powered,
//         rv1_valid, rv1_height_ap (instruments/radio_altimeter, step 27, previous frame);
//         sens_altitude (bridge/sensor_layer, step 3); the host's turn-coordinator ball
//         (token 69); frame_count at start (core/lifecycle); the named variable pkp_l_ruchka.
// Writes: the variables below; the named variables pkp_l_*; the gauge PKP_L; its saved-state
//         slot (attitude_director_state_slots: pkp_knob).
#pragma once

#include <cstdint>

// The values drawn, in the order they are published (each also a named variable "pkp_l_...").
struct PkpOutputs {
    double sprite_y;     // horizon offset, 3.8 px per degree of (pitch - knob), ±45 degrees
    double sprite_0;     // shown bank (the element draws it + 90)
    double kurs_x;       // localizer bar, ±65
    double kurs_y;       // runway symbol, 0..39
    double direct_x;     // director bars
    double direct_y;
    double direct_0;
    double bl_rv;        // radio-altimeter flag, 1 = good
    double ag_blenk;     // 1 while gyro unit 1's attitude is ready
    double bl_kurs;      // bank bar flag
    double bl_glis;      // pitch bar flag
    double glis_ind;     // glide index, ±65
    double speed_ind;    // speed index, ±65; 0 with the autothrottle off
    double skol_0;       // slip ball angle, ±9
    double skol_x;       // ball displacement
    double ruchka;       // 12 x pkp_knob
    double director_on;
};
inline constexpr int pkp_output_count = 17;

extern PkpOutputs pkp_out;
extern double pkp_knob;          // pitch adjustment of the horizon, -10..10
extern double pkp_shown_bank;    // deg, slews toward gyro unit 1
extern double pkp_shown_pitch;   // deg
extern int32_t pkp_director_on;

// Start routine 14: the named variables created; the horizon at its resting position.
void pkp_start();
// Tick step 19.
void pkp_update();

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable attitude_director_state_slots;
