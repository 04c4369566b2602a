// Autopilot control panels SAU_Pult_1 (bank knob, heading knob, pitch wheel, power switch),
// SAU_Pult_2 (mode buttons, navigation selector, speed and altitude counters), SAU_Pult_3
// (channel buttons) and the autothrottle speed rocker AT_SpeedKey; and the synchronisation of
// the crew's settings with the virtual cockpit through five named variables.
//
// Step:   start routine 27 (sau_panels_start), tick step 34 (sau_panels_update: the
//         synchronisation, late in the frame, after the panels' mouse callbacks).
// Reads:  the mode state, the lamps and the references (autopilot/mode_logic, step 7);
//         ap_vert_mode, at_mode (autopilot/autopilot_laws, step 7); the named variables
//         zad_tang_pos, zad_kurs_pos, zad_kren_pos, saupult_keypit_k, saupult_keypit.
// Writes: the variables below; the crew's requests and references of autopilot/mode_logic;
//         the five named variables; the gauges AT_SpeedKey, SAU_Pult_1, SAU_Pult_2,
//         SAU_Pult_3; its saved-state slots (control_panels_state_slots).
#pragma once

#include <cstdint>

#include "autopilot/mode_logic.h"

extern int32_t master_switch;     // SAU power switch of SAU_Pult_1
extern int32_t master_latch;      // the same switch held on (its second state)
extern double heading_knob;       // heading knob, 0..360 (zad_kurs_pos)
extern double altitude_counter;   // counter of SAU_Pult_2, 0..13000 m, shown only
extern int32_t turn_handle_held;  // the joystick's turn-handle button is held
extern int32_t at_key_hold;       // AT_SpeedKey: frames the rocker stays off centre
extern int32_t at_key_position;   // AT_SpeedKey rocker: 0 down, 1 centre, 2 up

inline constexpr int32_t at_key_down = 0, at_key_centre = 1, at_key_up = 2;
inline constexpr int32_t at_key_hold_frames = 25;
// The autothrottle speed: SAU_Pult_2's areas 0..800 km/h, the rocker and the joystick 125..1000.
inline constexpr double at_speed_panel_min_kmh = 0, at_speed_panel_max_kmh = 800;
inline constexpr double at_speed_key_min_kmh = 125, at_speed_key_max_kmh = 1000;

// The rocker (and the joystick's AT SPEED +/-): shown up (direction +1) or down (-1) for 25
// frames, and while in speed hold the set speed steps by 1 km/h within 125..1000.
void at_speed_key_step(int direction);

// Start routine 27: the named variables created, the panels at rest.
void sau_panels_start();
// Tick step 34: the virtual cockpit's settings adopted, then all five written back.
void sau_panels_update();

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable control_panels_state_slots;
