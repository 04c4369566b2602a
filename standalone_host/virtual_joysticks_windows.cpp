// The Windows build of volmar-host has no virtual game controllers (they are SDL's): a script
// that moves one is refused before anything runs; every other script runs as on Linux.
#include <string>

#include "standalone_host/virtual_joysticks.h"

namespace volmar_host {

namespace {

bool unavailable(std::string& error) {
    error = "virtual joysticks are not available in the Windows build of volmar-host";
    return false;
}

}  // namespace

bool virtual_joysticks_attach(int count, std::string& error) { return count <= 0 || unavailable(error); }
void virtual_joysticks_detach() {}
bool virtual_joystick_axis(int, int, int32_t, std::string& error) { return unavailable(error); }
bool virtual_joystick_button(int, int, bool, std::string& error) { return unavailable(error); }
bool virtual_joystick_hat(int, int, uint8_t, std::string& error) { return unavailable(error); }
bool virtual_joystick_unplug(int, std::string& error) { return unavailable(error); }
bool virtual_joystick_plug(int, std::string& error) { return unavailable(error); }

// The direction names parse as on Linux (the bits of SDL's hat directions).
bool virtual_joystick_hat_direction(const std::string& name, uint8_t& direction) {
    static const struct {
        const char* name;
        uint8_t bits;
    } names[] = {{"centre", 0}, {"up", 1},   {"up-right", 3}, {"right", 2},  {"down-right", 6},
                 {"down", 4},   {"down-left", 12}, {"left", 8}, {"up-left", 9}};
    for (const auto& d : names) {
        if (name == d.name) {
            direction = d.bits;
            return true;
        }
    }
    return false;
}

}  // namespace volmar_host
