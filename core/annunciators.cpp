#include "core/annunciators.h"

#include "core/system_inputs.h"

int32_t lamp_test = 0;
int32_t lamp_test_countdown = 0;
int32_t lamp_test_panel_served = 0;
int32_t blink_a = 0;
int32_t blink_b = 0;
int32_t warning_lamp_flag = 0;

void lamp_test_press() {
    if (bus27_main != 0 || bus27_backup != 0 || bus_power_ok != 0) {
        lamp_test = 1;
        lamp_test_countdown = lamp_test_frames;
    }
}

void lamp_test_frame() {
    lamp_test_panel_served = 1;
}

void lamp_test_countdown_step() {
    if (lamp_test_panel_served == 0) {
        return;
    }
    lamp_test_panel_served = 0;
    if (lamp_test_countdown > 0) {
        --lamp_test_countdown;
        if (lamp_test_countdown == 0) {
            lamp_test = 0;
        }
    }
}
