/*
 * Gives the awaited inputs neutral start values so that the program links and runs before their
 * owners exist. The linker matches by name alone, so each type and array size here must agree with
 * the owner's definition.
 */
#include "autopilot/awaited_inputs.h"

#ifndef VOLMAR_AWAITED  // the Windows build links these last instead (cmake/main_module.cmake)
// The weak attribute is GCC and Clang syntax; a build that defines the macro beforehand bypasses
// it.
#define VOLMAR_AWAITED __attribute__((weak))
#endif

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
// These two start at 1, unlike the zeros around them, so the bars count as blanked until an owner
// drives them.
VOLMAR_AWAITED int32_t fd_bank_bar_blank = 1;
VOLMAR_AWAITED int32_t fd_pitch_bar_blank = 1;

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
