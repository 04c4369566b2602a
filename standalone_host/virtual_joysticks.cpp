#include "standalone_host/virtual_joysticks.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace volmar_host {

namespace {

struct Stick {
    SDL_JoystickID instance = -1;
    SDL_Joystick* handle = nullptr;
};
Stick sticks[virtual_joystick_max];
int stick_count = 0;
bool joystick_layer = false;

bool plug(Stick& s, std::string& error) {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, virtual_joystick_axes,
                                                 virtual_joystick_buttons, virtual_joystick_hats);
    s.handle = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    if (s.handle == nullptr) {
        error = std::string("cannot make a virtual joystick: ") + SDL_GetError();
        return false;
    }
    s.instance = SDL_JoystickInstanceID(s.handle);
    return true;
}

void unplug(Stick& s) {
    if (s.handle == nullptr) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == s.instance) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    SDL_JoystickClose(s.handle);
    s.handle = nullptr;
    s.instance = -1;
}

Stick* stick(int n, std::string& error) {
    if (n < 1 || n > stick_count) {
        error = "no joystick " + std::to_string(n) + " (the scripts use " + std::to_string(stick_count) + ")";
        return nullptr;
    }
    if (sticks[n - 1].handle == nullptr) {
        error = "joystick " + std::to_string(n) + " is unplugged";
        return nullptr;
    }
    return &sticks[n - 1];
}

}  // namespace

bool virtual_joysticks_attach(int count, std::string& error) {
    count = std::clamp(count, 0, virtual_joystick_max);
    if (count == 0) return true;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!joystick_layer) {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
            error = std::string("no joystick layer: ") + SDL_GetError();
            return false;
        }
        joystick_layer = true;
    }
    for (; stick_count < count; ++stick_count) {
        if (!plug(sticks[stick_count], error)) return false;
    }
    return true;
}

void virtual_joysticks_detach() {
    for (int i = 0; i < stick_count; ++i) unplug(sticks[i]);
    stick_count = 0;
    if (joystick_layer) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    joystick_layer = false;
}

bool virtual_joystick_axis(int n, int axis, int32_t value, std::string& error) {
    Stick* s = stick(n, error);
    if (s == nullptr) return false;
    const auto v = static_cast<Sint16>(std::clamp<int32_t>(value, -32768, 32767));
    if (axis < 0 || axis >= virtual_joystick_axes || SDL_JoystickSetVirtualAxis(s->handle, axis, v) != 0) {
        error = "joystick " + std::to_string(n) + " has no axis " + std::to_string(axis);
        return false;
    }
    return true;
}

bool virtual_joystick_button(int n, int button, bool down, std::string& error) {
    Stick* s = stick(n, error);
    if (s == nullptr) return false;
    if (button < 0 || button >= virtual_joystick_buttons ||
        SDL_JoystickSetVirtualButton(s->handle, button, down ? SDL_PRESSED : SDL_RELEASED) != 0) {
        error = "joystick " + std::to_string(n) + " has no button " + std::to_string(button);
        return false;
    }
    return true;
}

bool virtual_joystick_hat(int n, int hat, uint8_t direction, std::string& error) {
    Stick* s = stick(n, error);
    if (s == nullptr) return false;
    if (hat < 0 || hat >= virtual_joystick_hats || SDL_JoystickSetVirtualHat(s->handle, hat, direction) != 0) {
        error = "joystick " + std::to_string(n) + " has no hat " + std::to_string(hat);
        return false;
    }
    return true;
}

bool virtual_joystick_unplug(int n, std::string& error) {
    Stick* s = stick(n, error);
    if (s == nullptr) return false;
    unplug(*s);
    return true;
}

bool virtual_joystick_plug(int n, std::string& error) {
    if (n < 1 || n > stick_count) {
        error = "no joystick " + std::to_string(n);
        return false;
    }
    Stick& s = sticks[n - 1];
    return s.handle != nullptr || plug(s, error);
}

bool virtual_joystick_hat_direction(const std::string& name, uint8_t& direction) {
    static const struct {
        const char* name;
        uint8_t bits;
    } names[] = {{"centre", SDL_HAT_CENTERED}, {"up", SDL_HAT_UP},       {"up-right", SDL_HAT_RIGHTUP},
                 {"right", SDL_HAT_RIGHT},     {"down-right", SDL_HAT_RIGHTDOWN}, {"down", SDL_HAT_DOWN},
                 {"down-left", SDL_HAT_LEFTDOWN}, {"left", SDL_HAT_LEFT}, {"up-left", SDL_HAT_LEFTUP}};
    for (const auto& d : names) {
        if (name == d.name) {
            direction = d.bits;
            return true;
        }
    }
    return false;
}

}  // namespace volmar_host
