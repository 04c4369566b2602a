// Game controllers as the module reads them: enumerated once when the layer is opened, then
// polled once per frame. Readings use the ranges of the module's controller table: axes
// −16383..+16383, buttons with the high bit (0x80) set while pressed, hats in hundredths of a
// degree clockwise from forward or −1 when centred. On this platform the layer is built on
// SDL's joystick interface; a Windows build puts its own implementation behind the same calls.
//
// All calls are made on one thread, but polling and release hold the layer's own lock, so a
// release during a poll waits for it.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int controller_max = 1024;
inline constexpr int controller_axis_max = 16;
inline constexpr int controller_button_max = 128;
inline constexpr int controller_hat_max = 4;
inline constexpr int controller_name_size = 260;
inline constexpr int32_t controller_axis_limit = 16383;
inline constexpr int32_t controller_hat_centred = -1;
inline constexpr uint8_t controller_button_down = 0x80;

struct ControllerGuid {
    uint8_t bytes[16];
};

// One controller's latest reading.
struct ControllerState {
    int32_t axes[controller_axis_max];
    int32_t hats[controller_hat_max];
    uint8_t buttons[controller_button_max];
};

// Opens the layer and enumerates the attached controllers; a second call does nothing. False
// (count 0) when the layer cannot be opened.
bool controllers_open();
// Releases every controller and the layer. Safe to call when nothing is open.
void controllers_close();

int controller_count();
// Product name, or "" for an index out of range.
const char* controller_name(int index);
bool controller_guid(int index, ControllerGuid& out);
// Index of the controller with this instance identifier, or −1.
int controller_find(const ControllerGuid& guid);
int controller_axis_count(int index);
int controller_button_count(int index);
int controller_hat_count(int index);
// Object names ("X", "Rz", "Slider 1", "Button 3", "Hat 1"): written into buffer.
void controller_axis_name(int index, int axis, char* buffer, size_t size);
void controller_button_name(int index, int button, char* buffer, size_t size);
void controller_hat_name(int index, int hat, char* buffer, size_t size);

// Polls every controller: a controller that was lost is acquired again first (found again by
// its instance identifier); one that cannot be acquired keeps its axes and reads no button
// or hat.
void controllers_poll();
// The latest state of a controller (all centred and released for an index out of range).
const ControllerState& controller_state(int index);
