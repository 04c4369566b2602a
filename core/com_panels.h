// The two COM radio panels: each frame the panel reads its host frequency token and shows it
// on seven icons of one digit strip; four step areas send the host's frequency steps while
// 27 V is on; two switches of the panel only show their own pictures.
#pragma once

#include <cstdint>

#include "core/host_abi.h"

inline constexpr int com_panel_count = 2;
inline constexpr int com_digit_count = 7;  // 1, hundreds... with the decimal point as the third
inline constexpr int com_switch_count = 2;
inline constexpr int32_t com_picture_point = 11;  // decimal point of the digit strip

extern int32_t com_powered[com_panel_count];
// Pictures of the seven icons, left to right: 1, a[15:12], a[11:8], the point, a[7:4], a[3:0]
// and the last digit (5 after a 2 or a 7, else 0); -1 while the panel has no power.
extern int32_t com_digits[com_panel_count][com_digit_count];
extern int32_t com_switches[com_panel_count][com_switch_count];

// The digits of the low 16 bits of a BCD frequency (for a powered panel).
void com_split_frequency(int32_t bcd, int32_t digits[com_digit_count]);

void HOSTAPI com_1_callback(GaugeHeader* gauge, int32_t service_code, uintptr_t extra);
void HOSTAPI com_2_callback(GaugeHeader* gauge, int32_t service_code, uintptr_t extra);
