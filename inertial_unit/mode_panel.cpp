#include "inertial_unit/mode_panel.h"

#include <algorithm>

#include "inertial_unit/control_display.h"
#include "inertial_unit/ins_unit.h"
#include "inertial_unit/ppm_file.h"

namespace kirsa {

ModePanel mode_panel;

namespace {

int32_t lamp(int32_t flag) {
    return (unit.unit_on && (flag || mode_panel.lamp_test_on)) ? 1 : 0;
}

}  // namespace

void mode_panel_reset() {
    mode_panel = ModePanel{};
}

void mode_panel_update() {
    const uint32_t frame = frame_steps_run();
    if (mode_panel.counted && mode_panel.counted_frame == frame) {
        return;
    }
    mode_panel.counted = true;
    mode_panel.counted_frame = frame;
    mode_panel.lamp_test_on = mode_panel.lamp_test_counter > 0 ? 1 : 0;
    if (mode_panel.lamp_test_counter > 0) {
        --mode_panel.lamp_test_counter;
    }
}

void mode_switch_step(int32_t delta) {
    // Clicks between two frames add up; the frame step takes the result.
    const int32_t current = panel_requests.mode_switch >= 0 ? panel_requests.mode_switch : unit.mode_switch;
    panel_requests.mode_switch = std::clamp(current + delta, 0, mode_switch_max);
}

void mode_panel_lamp_test() {
    mode_panel.lamp_test_counter = lamp_test_frames;
    file_requests.read_settings = 1;
    file_requests.read_file = 1;
}

int32_t lamp_standby() {
    return lamp(unit.standby_lamp);
}
int32_t lamp_failure() {
    return lamp(unit.align_failed);
}
int32_t lamp_battery_low() {
    return lamp(unit.battery_low_lamp);
}
int32_t lamp_test_only() {
    return lamp(0);
}

}  // namespace kirsa
