// Autopilot control panels: their synchronisation late in the frame.
//
// Step:   start routine 27, tick step 34.
// Reads:  nothing yet.
// Writes: the variables below; the gauges AT_SpeedKey, SAU_Pult_1, SAU_Pult_2, SAU_Pult_3; its
//         saved-state slots (control_panels_state_slots).
#pragma once

#include <cstdint>

extern int32_t bank_main;
extern int32_t bank_backup;
extern int32_t bank_main_failed;
extern int32_t bank_backup_failed;
extern int32_t pitch_main_failed;
extern int32_t pitch_backup_failed;
extern int32_t aps_main;
extern int32_t aps_backup;
extern int32_t aps_main_failed;
extern int32_t aps_backup_failed;
extern int32_t at_main_failed;
extern int32_t at_backup_failed;
extern int32_t ap_power_any;
extern int32_t loc_lost_flag;
extern int32_t glide_lost_flag;
extern int32_t req_ap_off;

extern int32_t master_switch;  // SAU power switch of SAU_Pult_1
extern int32_t sau36_main;  // 36 V of the two SAU sets
extern int32_t sau36_backup;
extern int32_t sau115_main;  // 115 V of the two SAU sets
extern int32_t sau115_backup;
extern int32_t turn_handle_held;  // the joystick's turn-handle button is held
extern double heading_knob;  // heading knob, 0..360
extern int32_t at_key_hold;  // AT_SpeedKey: frames the rocker stays off centre
extern int32_t at_key_position;  // AT_SpeedKey rocker: 0 down, 1 centre, 2 up
extern int32_t req_ap_on;  // crew requests, consumed by the next autopilot tick
extern int32_t req_aps_on_main;
extern int32_t req_aps_off;
extern int32_t req_alt_hold;
extern int32_t req_mach_hold;
extern int32_t req_speed_hold;
extern int32_t req_at_on_main;
extern int32_t req_at_off;
extern int32_t req_horiz;
extern int32_t req_vertic;
extern int32_t req_pitch_on_main;
extern int32_t req_pitch_off;
extern int32_t req_bank_on_main;
extern int32_t req_bank_off;
extern int32_t req_yaw_on_main;
extern int32_t req_yaw_off;
extern int32_t ap_disconnect_event;  // raises the short loudspeaker announcement
extern int32_t sau_failure_event;  // raises the long one (also the NV and the gyro units)
extern int32_t ap_sound_reset;  // silences the long one

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable control_panels_state_slots;

// Start routine 27.
void sau_panels_start();
// Tick step 34.
void sau_panels_update();
