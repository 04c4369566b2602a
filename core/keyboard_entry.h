// Keyboard entry into the navigation computer's input panel. A keyboard hook on the panel
// thread turns mapped keys into presses of the input panel's keys while the entry mode is on,
// and withholds them from the host. Scroll Lock, or a click on the KeyHook gauge, switches the
// mode; it switches itself off 1080 frames after the last mapped key.
#pragma once

#include <cstdint>

#include "core/host_abi.h"

inline constexpr int32_t key_entry_frames = 1080;
inline constexpr int special_key_count = 8;

extern intptr_t hook_handle;     // 0 when not installed
extern int32_t key_entry_mode;   // 0/1
extern int32_t key_entry_timeout;  // frames left
extern int32_t key_blink;        // blink phase of the KeyHook indicator

// Key results, read and cleared by the input panel.
extern int32_t digit_value;      // 0..9
extern int32_t digit_pressed;
extern int32_t pvi_keypad_layout;  // the digit came from the numeric keypad (the input panel clears it)
extern int32_t panel_key_index;  // 0..12
extern int32_t panel_key_pressed;
extern int32_t special_key_pressed[special_key_count];  // special keys 1..8 at 0..7

// Module start: the hook for the current thread (nothing if the host offers none).
void hook_install();
// Module stop and the KeyHook gauge's kill: removes the hook if it is still installed.
void hook_remove();

// The hook procedure: 1 withholds the key from the host; otherwise the next hook's result.
intptr_t key_hook_procedure(int32_t code, uintptr_t wparam, intptr_t lparam);

// Callback and mouse handler of the KeyHook gauge.
void HOSTAPI keyhook_gauge_callback(GaugeHeader* gauge, int32_t service_code, uintptr_t extra);
int32_t HOSTAPI keyhook_click(const PixelPoint* point, uint32_t flags);
