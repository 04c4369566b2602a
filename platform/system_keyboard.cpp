// Systems without the Windows keyboard hooks: the keys come only from a host.
#include "platform/system_keyboard.h"

intptr_t system_keyboard_hook_install(KeyboardHookProc /*proc*/) { return 0; }
void system_keyboard_hook_remove(intptr_t /*handle*/) {}
intptr_t system_keyboard_hook_next(intptr_t, int32_t, uintptr_t, intptr_t) { return 0; }
int16_t system_keyboard_key_state(int32_t /*virtual_key*/) { return 0; }
