// The game-controller layer on SDL's joystick interface.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/controller_table.h"
#include "platform/keep_loaded.h"

namespace {

constexpr double sdl_axis_full = 32767.0;
constexpr int hat_step = 4500;  // hundredths of a degree between two hat directions

struct ControllerRecord : ControllerEntry {
    SDL_Joystick* device = nullptr;
};

ControllerRecord records[controller_max];
int count = 0;
bool opened = false;
std::mutex lock;

ControllerGuid guid_of(SDL_JoystickGUID g) {
    ControllerGuid out{};
    static_assert(sizeof out.bytes == sizeof g.data, "16-byte identifiers");
    std::memcpy(out.bytes, g.data, sizeof out.bytes);
    return out;
}

int32_t axis_reading(Sint16 raw) {
    const double v = raw / sdl_axis_full * controller_axis_limit;
    return static_cast<int32_t>(std::clamp(v, -static_cast<double>(controller_axis_limit),
                                           static_cast<double>(controller_axis_limit)));
}

int32_t hat_reading(Uint8 hat) {
    switch (hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return hat_step;
        case SDL_HAT_RIGHT: return 2 * hat_step;
        case SDL_HAT_RIGHTDOWN: return 3 * hat_step;
        case SDL_HAT_DOWN: return 4 * hat_step;
        case SDL_HAT_LEFTDOWN: return 5 * hat_step;
        case SDL_HAT_LEFT: return 6 * hat_step;
        case SDL_HAT_LEFTUP: return 7 * hat_step;
        default: return controller_hat_centred;
    }
}

void fill_record(ControllerRecord& r, SDL_Joystick* device) {
    r.device = device;
    r.guid = guid_of(SDL_JoystickGetGUID(device));
    const char* name = SDL_JoystickName(device);
    std::snprintf(r.name, sizeof r.name, "%s", name != nullptr ? name : "");
    r.axes = std::clamp(SDL_JoystickNumAxes(device), 0, controller_axis_max);
    r.buttons = std::clamp(SDL_JoystickNumButtons(device), 0, controller_button_max);
    r.hats = std::clamp(SDL_JoystickNumHats(device), 0, controller_hat_max);
    r.state = controller_idle_state();
}

// A lost controller: the attached device with the same identifier, opened again.
void acquire(ControllerRecord& r) {
    if (r.device != nullptr) {
        SDL_JoystickClose(r.device);
        r.device = nullptr;
    }
    const int devices = SDL_NumJoysticks();
    for (int i = 0; i < devices; ++i) {
        if (std::memcmp(guid_of(SDL_JoystickGetDeviceGUID(i)).bytes, r.guid.bytes, sizeof r.guid.bytes) != 0) {
            continue;
        }
        SDL_Joystick* device = SDL_JoystickOpen(i);
        if (device == nullptr) {
            continue;
        }
        bool taken = false;
        for (int k = 0; k < count; ++k) {
            taken = taken || (&records[k] != &r && records[k].device == device);
        }
        if (taken) {
            SDL_JoystickClose(device);
            continue;
        }
        r.device = device;
        return;
    }
}

void read(ControllerRecord& r) {
    for (int a = 0; a < r.axes; ++a) r.state.axes[a] = axis_reading(SDL_JoystickGetAxis(r.device, a));
    for (int b = 0; b < r.buttons; ++b) {
        r.state.buttons[b] = SDL_JoystickGetButton(r.device, b) != 0 ? controller_button_down : 0;
    }
    for (int h = 0; h < r.hats; ++h) r.state.hats[h] = hat_reading(SDL_JoystickGetHat(r.device, h));
}

}  // namespace

bool controllers_open() {
    std::lock_guard<std::mutex> guard(lock);
    if (opened) {
        return count > 0;
    }
    opened = true;
    keep_library_loaded(reinterpret_cast<const void*>(&SDL_InitSubSystem));
    // The host's window has the focus, never the module: controllers are read regardless.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        count = 0;
        return false;
    }
    const int devices = std::min(SDL_NumJoysticks(), controller_max);
    count = 0;
    for (int i = 0; i < devices; ++i) {
        SDL_Joystick* device = SDL_JoystickOpen(i);
        if (device != nullptr) {
            fill_record(records[count++], device);
        }
    }
    return count > 0;
}

void controllers_close() {
    std::lock_guard<std::mutex> guard(lock);
    if (!opened) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (records[i].device != nullptr) {
            SDL_JoystickClose(records[i].device);
        }
        records[i] = ControllerRecord{};
    }
    count = 0;
    opened = false;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

int controller_layer_count() { return count; }
const ControllerEntry& controller_layer_entry(int index) { return records[index]; }

void controller_layer_axis_name(int /*index*/, int axis, char* buffer, size_t size) {
    static const char* const named[] = {"X", "Y", "Z", "Rx", "Ry", "Rz", "Slider 1", "Slider 2"};
    if (axis < static_cast<int>(std::size(named))) {
        std::snprintf(buffer, size, "%s", named[axis]);
    } else {
        std::snprintf(buffer, size, "Axis %d", axis + 1);
    }
}

void controllers_poll() {
    std::lock_guard<std::mutex> guard(lock);
    if (!opened || count == 0) {
        return;
    }
    SDL_JoystickUpdate();
    for (int i = 0; i < count; ++i) {
        ControllerRecord& r = records[i];
        if (r.device == nullptr || SDL_JoystickGetAttached(r.device) != SDL_TRUE) {
            acquire(r);
            if (r.device == nullptr) {
                // Until it is back: the axes stay where they were, nothing is held.
                std::memset(r.state.buttons, 0, sizeof r.state.buttons);
                std::fill(std::begin(r.state.hats), std::end(r.state.hats), controller_hat_centred);
                continue;
            }
        }
        read(r);
    }
}

