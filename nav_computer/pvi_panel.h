// NV input panel PVI (gauge PizmaPult): the crew's keyboard and display of the NV. It shows and
// edits the route table entry by entry, sets the route pointers, shows the counters S and Z and
// the measured corrections, switches counting, homing and correction, and carries the NV's start
// switch. Its key areas, and the keys typed on the computer's keyboard in the keyboard-entry
// mode (core/keyboard_entry), only leave requests that pvi_update consumes.
//
// Step:   start routine 28 (pvi_start), tick step 35 (pvi_update).
// Reads:  the key requests digit_value/digit_pressed, panel_key_index/panel_key_pressed,
//         special_key_pressed, pvi_keypad_layout (core/keyboard_entry: the keyboard hook and
//         this panel's key areas); nv_route, nv_display, the route pointers, nv_s, nv_z, nv_x,
//         nv_y, nv_dz, nv_ds, nv_ready, nv_powered, nv_working, nv_approach, nv_entry_lock
//         (nav_computer/nv_computer, step 16); sens_on_ground (bridge/sensor_layer, step 3);
//         the named variable "pvi_key" (any writer, e.g. the virtual cockpit).
// Writes: the variables below; of the NV (its orders, consumed on its next update): nv_route
//         and nv_display entries, nv_first_point, nv_last_point, nv_dep_aerodrome,
//         nv_dest_aerodrome, nv_corr_beacon, nv_s, nv_z, nv_x, nv_y, nv_dz, nv_ds, nv_counting,
//         nv_direct, nv_direct_pending, nv_correction, nv_left_dep; "pvi_key"; the gauge
//         PizmaPult; its saved-state slots (pvi_panel_state_slots).
#pragma once

#include <cstdint>

// Parameters 0..12 and the pseudo-entries of the display.
inline constexpr int32_t pvi_params = 13;
inline constexpr int32_t pvi_entry_display = 92;   // the NV's display entry nv_display
inline constexpr int32_t pvi_entry_present = 99;   // the present position, route entry 0
inline constexpr int32_t pvi_entry_pointers = 55;  // parameter 12: aerodromes, first and last points
inline constexpr int32_t pvi_entry_beacon = 56;    // parameter 11: the correction beacon

// A display row: positions 1..6 (6 leftmost), the sign element and the markers M1..M3, each a
// frame number or blank (−1).
enum PviRowElement { pvi_pos1 = 1, pvi_pos6 = 6, pvi_sign = 7, pvi_m1 = 8, pvi_m2 = 9, pvi_m3 = 10, pvi_row_elements = 11 };
inline constexpr int32_t pvi_blank = -1;
// Frames beyond the digits 0..9.
inline constexpr int32_t pvi_frame_minus = 10;
inline constexpr int32_t pvi_frame_west = 3;
inline constexpr int32_t pvi_frame_east = 8;
inline constexpr int32_t pvi_frame_north = 13;
inline constexpr int32_t pvi_frame_marker = 12;   // M1, M2
inline constexpr int32_t pvi_frame_marker3 = 11;  // M3

struct PviRow {
    int32_t frame[pvi_row_elements];  // [0] unused
    int32_t shown;
    // Typing into the row.
    int32_t edit;   // 0/1
    int32_t value;
    int32_t count;  // keys typed, the sign key included
    int32_t sign;   // 0 none yet, +1, −1
};
extern PviRow pvi_row_a;  // upper
extern PviRow pvi_row_b;  // lower
extern int32_t pvi_typing_row_b;  // the digit keys go to row B (1) or row A (0)

extern uint8_t pvi_param;        // parameter shown, 0..12
extern int32_t pvi_entry;        // route entry shown, 0..99 (92 and 99 pseudo-entries)
extern int32_t pvi_entry_digits[2];  // entry-number window: tens, units (blank −1)
extern int32_t pvi_entry_count;      // digits typed, 0..2
extern int32_t pvi_active_digits[2];  // active-point window: tens, units (blank −1)
extern int32_t pvi_param_shown;   // parameter window: the last parameter key pressed (−1 none)
extern int32_t pvi_start_switch;  // the NV's start switch (the NV starts on its rise)
extern int32_t pvi_lamp_a;        // lamp-only flags of two function keys
extern int32_t pvi_lamp_b;
extern int32_t pvi_busy;          // a row is edited or a correction is under way
extern int32_t pvi_correction_lamp;

extern int32_t pvi_count_switch;  // dead-reckoning switch of the joystick's NV commands
extern int32_t pvi_point_selector;  // waypoint selector of the joystick's NV commands, 0..11

// The eight function keys, in the order of the keyboard's special keys 1..8.
enum PviFunctionKey {
    pvi_key_counting,
    pvi_key_homing,
    pvi_key_lamp_a,
    pvi_key_correction,
    pvi_key_lamp_b,
    pvi_key_enter,
    pvi_key_edit_a,
    pvi_key_edit_b,
    pvi_function_keys
};

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable pvi_panel_state_slots;

// Start routine 28: "pvi_key".
void pvi_start();
// Tick step 35.
void pvi_update();
// Drops every key press waiting for the panel's update (the NV does it while unpowered).
void pvi_clear_keys();
