// The mode panel `Kirsa_PUR`: the five-position mode switch, the standby, failure and
// battery-low lamps, two lamps that only the lamp test lights, and the lamp-test button.
#pragma once

#include <cstdint>

namespace kirsa {

inline constexpr int32_t lamp_test_frames = 18;

struct ModePanel {
    int32_t lamp_test_counter = 0;
    int32_t lamp_test_on = 0;   // the test as this frame shows it
    uint32_t counted_frame = 0;  // the frame step the counter last ran down in
    bool counted = false;
};
extern ModePanel mode_panel;

void mode_panel_reset();
// `Kirsa_PUR` service 6: the lamp test runs down, once per frame however many times the host
// serves the panel (the virtual cockpit and the unit's window both show it).
void mode_panel_update();

// Mouse actions: the switch one step (taken by the next frame step), the lamp test (which also
// asks for the settings and the waypoint file).
void mode_switch_step(int32_t delta);
void mode_panel_lamp_test();

// Lamps as drawn: lit when the flag is set or the test runs, and only while the unit is on.
int32_t lamp_standby();
int32_t lamp_failure();
int32_t lamp_battery_low();
int32_t lamp_test_only();

}  // namespace kirsa
