#include "autopilot/awaited_inputs.h"

#define VOLMAR_AWAITED __attribute__((weak))

VOLMAR_AWAITED int32_t bank_excess_latch = 0;
VOLMAR_AWAITED int32_t autoland = 0;
VOLMAR_AWAITED int32_t kmp_selected = 0;
VOLMAR_AWAITED int32_t loc_valid = 0;
VOLMAR_AWAITED int32_t glide_valid = 0;
VOLMAR_AWAITED double loc_deviation = 0;
VOLMAR_AWAITED double glide_deviation = 0;
VOLMAR_AWAITED int32_t kmp_blank_frames = 0;
VOLMAR_AWAITED double at_ias_smooth = 0;
VOLMAR_AWAITED double fd_bank_bar = 0;
VOLMAR_AWAITED double fd_pitch_bar = 0;
VOLMAR_AWAITED int32_t fd_bank_bar_blank = 1;
VOLMAR_AWAITED int32_t fd_pitch_bar_blank = 1;

VOLMAR_AWAITED int32_t vor_valid[3] = {};
VOLMAR_AWAITED int32_t loc_tuned[3] = {};
VOLMAR_AWAITED int32_t gs_flag[3] = {};
VOLMAR_AWAITED int32_t nav_course[3] = {};
VOLMAR_AWAITED double hsi_course_dev[3] = {};
VOLMAR_AWAITED double hsi_glide_dev[3] = {};
VOLMAR_AWAITED int32_t kmp1_power = 0;
VOLMAR_AWAITED int32_t kmp2_power = 0;

VOLMAR_AWAITED int32_t nav_steer_valid = 0;
VOLMAR_AWAITED double nav_steer_track = 0;
VOLMAR_AWAITED double nav_steer_z = 0;
VOLMAR_AWAITED double nav_steer_s = 0;

VOLMAR_AWAITED int32_t nv_dest_aerodrome = 0;
VOLMAR_AWAITED int32_t nv_near_dep = 0;
VOLMAR_AWAITED int32_t nv_near_dest = 0;
VOLMAR_AWAITED int32_t nv_approach = 0;
VOLMAR_AWAITED int32_t nv_landing_dir = 0;
