#include "autopilot/laws_awaited_inputs.h"

#define VOLMAR_AWAITED __attribute__((weak))

VOLMAR_AWAITED int32_t ap_yaw_mode = 0;
VOLMAR_AWAITED int32_t bank_knob_active = 0;
VOLMAR_AWAITED int32_t heading_knob_mode = 0;
VOLMAR_AWAITED int32_t bank_main_avail = 0;
VOLMAR_AWAITED int32_t bank_backup_avail = 0;
VOLMAR_AWAITED int32_t pitch_main_avail = 0;
VOLMAR_AWAITED int32_t pitch_backup_avail = 0;

VOLMAR_AWAITED int32_t vor_valid[3] = {};
VOLMAR_AWAITED int32_t loc_tuned[3] = {};
VOLMAR_AWAITED int32_t gs_flag[3] = {};

VOLMAR_AWAITED int32_t nav_steer_valid = 0;
VOLMAR_AWAITED double nav_steer_z = 0;
VOLMAR_AWAITED double nav_steer_z_rate = 0;
VOLMAR_AWAITED double nav_steer_track = 0;

VOLMAR_AWAITED double pnp_heading_error[3] = {};
