#include "core/keyboard_entry.h"

#include "core/bitmap_ids.h"
#include "core/gauge_elements.h"
#include "core/gauge_list.h"
#include "core/gauge_routines.h"
#include "core/system_inputs.h"
#include "platform/keyboard_hook.h"

intptr_t hook_handle = 0;
int32_t key_entry_mode = 0;
int32_t key_entry_timeout = 0;
int32_t key_blink = 0;
int32_t digit_value = 0;
int32_t digit_pressed = 0;
int32_t pvi_keypad_layout = 0;
int32_t panel_key_index = 0;
int32_t panel_key_pressed = 0;
int32_t special_key_pressed[special_key_count] = {};

namespace {

// Scan codes of the standard PC keyboard (set 1).
constexpr int32_t scan_scroll_lock = 70;
// Every key above Scroll Lock (the numeric keypad, cursor and editing keys) is withheld.
constexpr int32_t scan_withheld_above = scan_scroll_lock;
// The code of a key the hook is to process.
constexpr int32_t hook_action = 0;

enum class KeyKind { digit, panel, special };
struct KeyMapping {
    int32_t scan;
    KeyKind kind;
    int32_t index;
};

constexpr KeyMapping key_map[] = {
    // numeric keypad 0..9
    {82, KeyKind::digit, 0}, {79, KeyKind::digit, 1}, {80, KeyKind::digit, 2}, {81, KeyKind::digit, 3},
    {75, KeyKind::digit, 4}, {76, KeyKind::digit, 5}, {77, KeyKind::digit, 6}, {71, KeyKind::digit, 7},
    {72, KeyKind::digit, 8}, {73, KeyKind::digit, 9},
    // ` 1 2 3 Q W E A S D Z X C: the thirteen function keys of the input panel
    {41, KeyKind::panel, 0}, {2, KeyKind::panel, 1}, {3, KeyKind::panel, 2}, {4, KeyKind::panel, 3},
    {16, KeyKind::panel, 4}, {17, KeyKind::panel, 5}, {18, KeyKind::panel, 6}, {30, KeyKind::panel, 7},
    {31, KeyKind::panel, 8}, {32, KeyKind::panel, 9}, {44, KeyKind::panel, 10}, {45, KeyKind::panel, 11},
    {46, KeyKind::panel, 12},
    // N M , . / Enter, keypad - and +: special keys 1..8
    {49, KeyKind::special, 0}, {50, KeyKind::special, 1}, {51, KeyKind::special, 2}, {52, KeyKind::special, 3},
    {53, KeyKind::special, 4}, {28, KeyKind::special, 5}, {74, KeyKind::special, 6}, {78, KeyKind::special, 7},
};

const KeyMapping* find_mapping(int32_t scan) {
    for (const KeyMapping& m : key_map) {
        if (m.scan == scan) {
            return &m;
        }
    }
    return nullptr;
}

void apply(const KeyMapping& m) {
    switch (m.kind) {
        case KeyKind::digit:
            digit_value = m.index;
            digit_pressed = 1;
            pvi_keypad_layout = 1;
            break;
        case KeyKind::panel:
            panel_key_index = m.index;
            panel_key_pressed = 1;
            break;
        case KeyKind::special:
            special_key_pressed[m.index] = 1;
            break;
    }
}

bool withheld(int32_t scan) {
    if (scan > scan_withheld_above) {
        return true;
    }
    const KeyMapping* m = find_mapping(scan);
    return m != nullptr && m->kind != KeyKind::digit;  // the keypad digits lie above Scroll Lock
}

void switch_on() {
    key_entry_mode = 1;
    key_entry_timeout = key_entry_frames;
}

}  // namespace

void hook_install() {
    if (hook_handle == 0) {
        hook_handle = keyboard_hook_install(key_hook_procedure);
    }
}

void hook_remove() {
    if (hook_handle != 0) {
        keyboard_hook_remove(hook_handle);
        hook_handle = 0;
    }
}

intptr_t key_hook_procedure(int32_t code, uintptr_t wparam, intptr_t lparam) {
    if (code != hook_action) {
        return keyboard_hook_next(hook_handle, code, wparam, lparam);
    }
    const bool released = key_lparam_released(lparam);
    const int32_t scan = key_lparam_scan_code(lparam);
    const int32_t repeat = key_lparam_repeat(lparam);
    if (!released && repeat < 2) {
        if (key_entry_mode == 0) {
            if (scan == scan_scroll_lock) {
                switch_on();
            }
        } else if (scan == scan_scroll_lock) {
            key_entry_mode = 0;
        } else if (const KeyMapping* m = find_mapping(scan)) {
            apply(*m);
            key_entry_timeout = key_entry_frames;
        }
    }
    if (key_entry_mode != 0 && !released && withheld(scan)) {
        return 1;
    }
    return keyboard_hook_next(hook_handle, code, wparam, lparam);
}

namespace {

constexpr int32_t blink_period_ticks = 16;
constexpr int32_t blink_dark_ticks = 3;

}  // namespace

void HOSTAPI keyhook_gauge_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code == GAUGE_SERVICE_PRE_UPDATE) {
        if (key_entry_timeout > 0) {
            if (--key_entry_timeout == 0) {
                key_entry_mode = 0;
            }
        }
        key_blink = (sens_tick % blink_period_ticks) > blink_dark_ticks ? 1 : 0;
    } else if (service_code == GAUGE_SERVICE_PRE_KILL) {
        hook_remove();
    }
}

int32_t HOSTAPI keyhook_click(const PixelPoint*, uint32_t) {
    if (key_entry_mode != 0) {
        key_entry_mode = 0;
    } else {
        switch_on();
    }
    return 1;
}

namespace {

using namespace gauge;

// Lit (0) while the mode is on and the blink phase is 1, else dark (-1).
double HOSTAPI indicator(const GaugeElement*) { return key_entry_mode * key_blink - 1; }

constexpr int32_t key_hook_size = 40;
constexpr GaugeElement key_hook_lamp = icon(bitmap::key_hook_lamp, 0, 0, indicator, nullptr, 1, image_lit);
constexpr const GaugeElement* key_hook_children[] = {&key_hook_lamp, nullptr};
constexpr GaugeElement tree_KeyHook = static_image(bitmap::key_hook, 0, 0, key_hook_children);
constexpr MouseArea mouse_KeyHook[] = {begin_group(), hand(0, 0, key_hook_size, key_hook_size, left, keyhook_click),
                                       end_group(), end_list()};

}  // namespace

GaugeHeader gauge_header_KeyHook = make_gauge_header("KeyHook", &tree_KeyHook, 35, mouse_KeyHook, keyhook_gauge_callback);
