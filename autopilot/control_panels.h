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

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable control_panels_state_slots;

// Start routine 27.
void sau_panels_start();
// Tick step 34.
void sau_panels_update();
