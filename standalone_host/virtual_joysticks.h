// Game controllers for scripts: virtual joysticks of SDL (8 axes, 32 buttons, 4 hats each),
// plugged in before the modules start, as if attached before the simulator was started, and
// then moved, pressed, unplugged and plugged in again by the script commands `joystick N ...`.
// A module that reads controllers through SDL in the same process sees them as real ones.
#pragma once

#include <cstdint>
#include <string>

namespace volmar_host {

inline constexpr int virtual_joystick_max = 4;
inline constexpr int virtual_joystick_axes = 8;
inline constexpr int virtual_joystick_buttons = 32;
inline constexpr int virtual_joystick_hats = 4;

// Plugs in controllers 1..count; false (with a message) when SDL cannot make them.
bool virtual_joysticks_attach(int count, std::string& error);
// Unplugs every controller and leaves SDL's joystick layer.
void virtual_joysticks_detach();

// Controller n (1..count): axis −32768..32767, button 0/1, hat a direction of SDL_HAT_* bits.
bool virtual_joystick_axis(int n, int axis, int32_t value, std::string& error);
bool virtual_joystick_button(int n, int button, bool down, std::string& error);
bool virtual_joystick_hat(int n, int hat, uint8_t direction, std::string& error);
bool virtual_joystick_unplug(int n, std::string& error);
bool virtual_joystick_plug(int n, std::string& error);

// A hat direction by name: centre, up, up-right, right, down-right, down, down-left, left,
// up-left. False for another word.
bool virtual_joystick_hat_direction(const std::string& name, uint8_t& direction);

}  // namespace volmar_host
