#include "autopilot/control_panels.h"

#include "bridge/flight_state.h"
#include "core/system_gauges.h"

void sau_panels_start() {}

void sau_panels_update() {}

int32_t bank_main = 0;
int32_t bank_backup = 0;
int32_t bank_main_failed = 0;
int32_t bank_backup_failed = 0;
int32_t pitch_main_failed = 0;
int32_t pitch_backup_failed = 0;
int32_t aps_main = 0;
int32_t aps_backup = 0;
int32_t aps_main_failed = 0;
int32_t aps_backup_failed = 0;
int32_t at_main_failed = 0;
int32_t at_backup_failed = 0;
int32_t ap_power_any = 0;
int32_t loc_lost_flag = 0;
int32_t glide_lost_flag = 0;
int32_t req_ap_off = 0;

int32_t master_switch = 0;
int32_t sau36_main = 0;
int32_t sau36_backup = 0;
int32_t sau115_main = 0;
int32_t sau115_backup = 0;
int32_t turn_handle_held = 0;
double heading_knob = 0;
int32_t at_key_hold = 0;
int32_t at_key_position = 1;
int32_t req_ap_on = 0;
int32_t req_aps_on_main = 0;
int32_t req_aps_off = 0;
int32_t req_alt_hold = 0;
int32_t req_mach_hold = 0;
int32_t req_speed_hold = 0;
int32_t req_at_on_main = 0;
int32_t req_at_off = 0;
int32_t req_horiz = 0;
int32_t req_vertic = 0;
int32_t req_pitch_on_main = 0;
int32_t req_pitch_off = 0;
int32_t req_bank_on_main = 0;
int32_t req_bank_off = 0;
int32_t req_yaw_on_main = 0;
int32_t req_yaw_off = 0;
int32_t ap_disconnect_event = 0;
int32_t sau_failure_event = 0;
int32_t ap_sound_reset = 0;

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(AT_SpeedKey, 15)
VOLMAR_PLACEHOLDER_GAUGE(SAU_Pult_1, 150)
VOLMAR_PLACEHOLDER_GAUGE(SAU_Pult_2, 330)
VOLMAR_PLACEHOLDER_GAUGE(SAU_Pult_3, 110)

namespace {
constexpr StateSlot state_slot_rows[] = {
    sti_slot(420, req_ap_off, apply_load_staged, "req_ap_off"),
    sti_slot(424, bank_main, apply_load_staged, "bank_main"),
    sti_slot(436, bank_backup, apply_load_staged, "bank_backup"),
    sti_slot(448, aps_main, apply_load_staged, "aps_main"),
    sti_slot(452, aps_backup, apply_load_staged, "aps_backup"),
    std_slot(184, heading_knob, apply_load, "heading_knob"),
    std_slot(408, heading_knob, apply_load, "heading_knob again"),
    sti_slot(384, master_switch, apply_load_staged, "master_switch"),
};
}  // namespace
const StateSlotTable control_panels_state_slots{"autopilot", state_slot_rows};
