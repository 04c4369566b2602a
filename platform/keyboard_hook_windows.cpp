// The Windows keyboard behind platform/keyboard_hook.h: a thread keyboard hook
// (SetWindowsHookEx, WH_KEYBOARD, no module handle, the calling thread) and GetKeyState. A hook
// procedure of the system is called with the system's calling convention, so each installed
// procedure sits behind a slot of its own.
#include <windows.h>

#include "platform/system_keyboard.h"

namespace {

constexpr int hook_slots = 4;  // a module installs one hook; a few spare

struct HookSlot {
    HHOOK hook = nullptr;
    KeyboardHookProc proc = nullptr;
};
HookSlot slots[hook_slots];

template <int N>
LRESULT CALLBACK slot_procedure(int code, WPARAM wparam, LPARAM lparam) {
    if (slots[N].proc != nullptr) {
        return slots[N].proc(code, wparam, lparam);
    }
    return CallNextHookEx(slots[N].hook, code, wparam, lparam);
}

constexpr HOOKPROC slot_procedures[hook_slots] = {slot_procedure<0>, slot_procedure<1>, slot_procedure<2>,
                                                   slot_procedure<3>};

}  // namespace

intptr_t system_keyboard_hook_install(KeyboardHookProc proc) {
    if (proc == nullptr) {
        return 0;
    }
    for (int i = 0; i < hook_slots; ++i) {
        if (slots[i].hook != nullptr) {
            continue;
        }
        slots[i].proc = proc;
        slots[i].hook = SetWindowsHookExA(WH_KEYBOARD, slot_procedures[i], nullptr, GetCurrentThreadId());
        if (slots[i].hook == nullptr) {
            slots[i].proc = nullptr;
            return 0;
        }
        return reinterpret_cast<intptr_t>(slots[i].hook);
    }
    return 0;
}

void system_keyboard_hook_remove(intptr_t handle) {
    for (HookSlot& slot : slots) {
        if (reinterpret_cast<intptr_t>(slot.hook) == handle) {
            UnhookWindowsHookEx(slot.hook);
            slot = HookSlot{};
        }
    }
}

intptr_t system_keyboard_hook_next(intptr_t handle, int32_t code, uintptr_t wparam, intptr_t lparam) {
    return CallNextHookEx(reinterpret_cast<HHOOK>(handle), code, wparam, lparam);
}

int16_t system_keyboard_key_state(int32_t virtual_key) {
    return GetKeyState(virtual_key);
}
