// Mach meter UM-S: Mach and true-airspeed needles, the failure flag.
//
// Step:   start routine 22 (named variables), tick step 28.
// Reads:  air_data_1_ok, mach_air_data, tas (systems/air_data, tick step 9).
// Writes: the variables below; the named variables "um_s_blenk", "um_s_mach", "svs_v_ist"; the
//         gauge UM_S.
#pragma once

#include <cstdint>

extern double ums_mach;   // Mach on the needle
extern int32_t ums_flag;  // failure flag

// Start routine 22.
void ums_start();
// Tick step 28.
void ums_update();
