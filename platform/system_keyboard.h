// The system's own thread keyboard hook behind platform/keyboard_hook.h, used when the host
// offers no keyboard: the Windows hook functions, or nothing on other systems.
#pragma once

#include <cstdint>

#include "core/host_abi.h"

intptr_t system_keyboard_hook_install(KeyboardHookProc proc);  // 0 = none
void system_keyboard_hook_remove(intptr_t handle);
intptr_t system_keyboard_hook_next(intptr_t handle, int32_t code, uintptr_t wparam, intptr_t lparam);
int16_t system_keyboard_key_state(int32_t virtual_key);
