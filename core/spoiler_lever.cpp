#include "core/spoiler_lever.h"

#include <algorithm>
#include <cmath>

#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/panel_services.h"

double spoiler_lever = 0.0;
int32_t spoil_tr_pos_id = named_var_none;
int32_t spoiler_resend_flag = 0;
int32_t spoiler_toggle_out = 0;

namespace {
constexpr StateSlot state_slot_rows[] = {
    std_slot(160, spoiler_lever, apply_load, "spoiler_lever"),
};
}  // namespace
const StateSlotTable spoiler_lever_state_slots{"core", state_slot_rows};

namespace {

// The value of spoil_tr_pos as this routine left it: anything else is another writer's.
double spoil_tr_pos_written = 0.0;

void command_lever() {
    send_key_event(event_spoilers_set, spoiler_lever * spoiler_event_per_percent);
}

bool full_out_on_ground() {
    return sens_on_ground != 0 && spoiler_lever > spoiler_ground_full_above;
}

void write_named_variable() {
    panel_services->named_var_set(spoil_tr_pos_id, spoiler_lever);
    spoil_tr_pos_written = spoiler_lever;
}

}  // namespace

// A value that spoil_tr_pos already holds at start (left by a loaded flight or another add-on)
// differs from the lever's own and is taken by the first frame like any other writer's.
void spoiler_lever_start() {
    spoil_tr_pos_id = named_var_ensure("spoil_tr_pos");
    spoil_tr_pos_written = spoiler_lever;
}

// A lever at exactly 70 % on the ground is commanded as 70 %, not fully out.
void spoiler_lever_update() {
    const double value = panel_services->named_var_get(spoil_tr_pos_id);
    bool send = spoiler_resend_flag != 0;
    spoiler_resend_flag = 0;
    if (!std::isnan(value) && value != spoil_tr_pos_written) {
        spoiler_lever = std::clamp(value, 0.0, spoiler_lever_max);
        send = true;
    }
    if (send && !full_out_on_ground()) {
        command_lever();
    }
    if (full_out_on_ground()) {
        send_key_event(event_spoilers_set, spoiler_full_out);
    }
    write_named_variable();
}

void spoiler_toggle() {
    spoiler_toggle_out = spoiler_toggle_out != 0 ? 0 : 1;
    spoiler_lever = spoiler_toggle_out != 0 ? spoiler_lever_max : 0.0;
    command_lever();
    if (spoil_tr_pos_id != named_var_none) {
        write_named_variable();
    }
}
