#include "core/annunciator_services.h"

#include "bridge/sensor_layer.h"
#include "core/annunciators.h"
#include "core/panel_services.h"
#include "nav_computer/nv_computer.h"

uint32_t warning_conditions_prev = 0;

namespace {

constexpr uint32_t event_panel_open = 66507;

// The tick at which each phase last toggled: a phase toggles once per tick that is a multiple
// of its period, however many frames the host draws within that tick.
int32_t blink_a_tick = -1;
int32_t blink_b_tick = -1;

void blink(int32_t& phase, int32_t& last_tick, int32_t period) {
    if (sens_tick % period == 0 && sens_tick != last_tick) {
        phase = phase != 0 ? 0 : 1;
        last_tick = sens_tick;
    }
}

uint32_t warning_conditions() {
    uint32_t bits = 0;
    if (lamp_test != 0 || (nv_powered != 0 && nv_no_dep_aerodrome != 0)) bits |= 1u;
    if (nv_ppm_near != 0) bits |= 2u;
    if (nv_route_end_a != 0) bits |= 4u;
    if (nv_route_end_b != 0) bits |= 8u;
    return bits;
}

}  // namespace

void annunciator_services_reset() {
    blink_a_tick = -1;
    blink_b_tick = -1;
    warning_conditions_prev = 0;
}

void annunciator_services_update() {
    lamp_test_countdown_step();
    blink(blink_a, blink_a_tick, blink_a_period_ticks);
    blink(blink_b, blink_b_tick, blink_b_period_ticks);
    tablo_centr_update();

    const uint32_t now = warning_conditions();
    const uint32_t risen = now & ~warning_conditions_prev;
    if (risen != 0) {
        send_key_event(event_panel_open, warning_panel_id);
        warning_lamp_flag = 1;
    } else if (now == 0) {
        warning_lamp_flag = 0;
    }
    warning_conditions_prev = now;
}
