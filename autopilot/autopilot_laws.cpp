#include "autopilot/autopilot_laws.h"

#include <cmath>

#include "autopilot/ap_coefficients.h"
#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/system_gauges.h"

// The working coefficients at their defaults and the coefficient file requested.
void ap_start() {
    ap_coef_start();
    sau_modes_start();
}

// The frame work: the control positions; supplies and availability, the crew's requests and the
// modes, the bank knob and the mode defaults; at the end the coefficient table's load mark,
// load and apply.
void ap_tick() {
    ap_control_positions_update();
    sau_supplies_step();
    sau_requests_step();
    sau_knob_step();
    ap_coef_tick();
}

void ap_control_positions_update() {
    const double out_of_trim = elev_cmd - elev_trim_units;
    if (std::isfinite(out_of_trim)) elev_out_of_trim_shown += elev_out_of_trim_smoothing * (out_of_trim - elev_out_of_trim_shown);
    rudder_position_units = std::isfinite(sens_rudder_defl) ? sens_rudder_defl / rudder_full_deg * control_full_units : 0.0;
    aileron_position_units = std::isfinite(sens_aileron_defl) ? sens_aileron_defl / aileron_full_deg * control_full_units : 0.0;
}

int32_t ap_lat_mode = 0;
int32_t ap_vert_mode = 0;
int32_t ap_yaw_mode = 0;
int32_t at_mode = 0;
int32_t glide_captured = 0;
int32_t approach_loc_alarm = 0;
int32_t approach_glide_alarm = 0;
int32_t approach_abort = 0;
int32_t ssos_lamp_blink = 0;
int32_t bank_limit_shown = 30;
int32_t trim_up_lamp = 0;
int32_t trim_down_lamp = 0;
double elev_trim_units = 0;
double elev_cmd = 0;
double elev_cmd_shown = 0;
double elev_out_of_trim_shown = 0;
double rudder_position_units = 0;
double aileron_position_units = 0;

int32_t yaw_damper_override = 0;
int32_t aps_trim_up = 0;
int32_t aps_trim_down = 0;
double speed_index = 0;
int32_t ssos_warning = 0;
int32_t bank_warning = 0;

namespace {
constexpr StateSlot state_slot_rows[] = {
    std_slot(152, elev_trim_units, apply_load, "elev_trim_units"),
    sti8_slot(396, ap_lat_mode, apply_load, "ap_lat_mode"),
    sti8_slot(400, ap_yaw_mode, apply_load, "ap_yaw_mode"),
    sti8_slot(404, ap_vert_mode, apply_load, "ap_vert_mode"),
    sti_slot(408, glide_captured, apply_load_staged, "glide_captured"),
    sti8_slot(564, at_mode, apply_load, "at_mode"),
};
}  // namespace
const StateSlotTable autopilot_laws_state_slots{"autopilot", state_slot_rows};
