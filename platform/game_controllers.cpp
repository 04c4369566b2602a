// The calls of the game-controller layer that read what the layer keeps.
#include <cstdio>
#include <cstring>

#include "platform/controller_table.h"

namespace {

// Guards the public calls that take an index, since the layer's entries exist only for 0 to
// count−1.
bool valid(int index) { return index >= 0 && index < controller_layer_count(); }

// A text that does not fit is cut but still terminated: a size of 5 turns "Button 1" into "Butt".
void object_name(char* buffer, size_t size, const char* kind, int number) {
    if (size > 0) std::snprintf(buffer, size, "%s %d", kind, number);
}

}  // namespace

// Zeroed hats would not read as centred, so they are set one by one. The object is built on first
// use and lives until the program ends, so callers may keep the reference.
const ControllerState& controller_idle_state() {
    static const ControllerState idle = [] {
        ControllerState s{};
        for (int32_t& h : s.hats) h = controller_hat_centred;
        return s;
    }();
    return idle;
}

int controller_count() { return controller_layer_count(); }

// An invalid index gives an empty string, never null.
const char* controller_name(int index) { return valid(index) ? controller_layer_entry(index).name : ""; }

// On false, out keeps its former value.
bool controller_guid(int index, ControllerGuid& out) {
    if (!valid(index)) return false;
    out = controller_layer_entry(index).guid;
    return true;
}

// Compares all the identifier's bytes. If two controllers share an identifier, the lower index is
// returned; −1 means none matches.
int controller_find(const ControllerGuid& guid) {
    for (int i = 0; i < controller_layer_count(); ++i) {
        if (std::memcmp(controller_layer_entry(i).guid.bytes, guid.bytes, sizeof guid.bytes) == 0) return i;
    }
    return -1;
}

// An invalid index counts as having no axes, so a loop over them does nothing.
int controller_axis_count(int index) { return valid(index) ? controller_layer_entry(index).axes : 0; }
int controller_button_count(int index) { return valid(index) ? controller_layer_entry(index).buttons : 0; }
int controller_hat_count(int index) { return valid(index) ? controller_layer_entry(index).hats : 0; }

// The buffer is emptied before the checks, so a bad index or axis yields an empty name. A size of
// 0 leaves no room even for the terminator, and nothing is written.
void controller_axis_name(int index, int axis, char* buffer, size_t size) {
    if (size == 0) return;
    buffer[0] = '\0';
    if (valid(index) && axis >= 0 && axis < controller_layer_entry(index).axes) {
        controller_layer_axis_name(index, axis, buffer, size);
    }
}

void controller_button_name(int index, int button, char* buffer, size_t size) {
    if (size == 0) return;
    buffer[0] = '\0';
    if (valid(index) && button >= 0 && button < controller_layer_entry(index).buttons) {
        // Indices start at 0 but names at 1: button 0 is "Button 1".
        object_name(buffer, size, "Button", button + 1);
    }
}

void controller_hat_name(int index, int hat, char* buffer, size_t size) {
    if (size == 0) return;
    buffer[0] = '\0';
    if (valid(index) && hat >= 0 && hat < controller_layer_entry(index).hats) object_name(buffer, size, "Hat", hat + 1);
}

// An invalid index yields the shared idle state, so callers can read the result without checking
// first.
const ControllerState& controller_state(int index) {
    return valid(index) ? controller_layer_entry(index).state : controller_idle_state();
}
