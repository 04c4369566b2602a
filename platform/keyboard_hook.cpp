#include "platform/keyboard_hook.h"

#include "platform/host_services.h"
#include "platform/system_keyboard.h"

intptr_t keyboard_hook_install(KeyboardHookProc proc) {
    if (auto set = platform_host_services().hook_set) {
        return set(KEYBOARD_HOOK_TYPE, proc);
    }
    return system_keyboard_hook_install(proc);
}

void keyboard_hook_remove(intptr_t handle) {
    if (handle == 0) {
        return;
    }
    if (auto remove = platform_host_services().hook_remove) {
        remove(handle);
        return;
    }
    system_keyboard_hook_remove(handle);
}

intptr_t keyboard_hook_next(intptr_t handle, int32_t code, uintptr_t wparam, intptr_t lparam) {
    if (auto next = platform_host_services().hook_next) {
        return next(handle, code, wparam, lparam);
    }
    return system_keyboard_hook_next(handle, code, wparam, lparam);
}

int16_t keyboard_key_state(int32_t virtual_key) {
    if (auto state = platform_host_services().key_state) {
        return state(virtual_key);
    }
    return system_keyboard_key_state(virtual_key);
}
