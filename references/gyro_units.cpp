#include "references/gyro_units.h"

#include "bridge/flight_state.h"
#include "core/system_gauges.h"

int32_t ikv_aligning[ikv_unit_count] = {};
int32_t ikv_fast_phase[ikv_unit_count] = {};
int32_t ikv_started[ikv_unit_count] = {};
int32_t ikv_attitude_ready[ikv_unit_count] = {};
int32_t ikv_aligned[ikv_unit_count] = {};
int32_t ikv_operating[ikv_unit_count] = {};
double ikv_offset[ikv_unit_count] = {};
double ikv_drift[ikv_unit_count] = {};
double ikv_drift_comp[ikv_unit_count] = {};
double ikv_random_drift[ikv_unit_count] = {};

double mag_error1 = 0.0;
double mag_error2 = 0.0;
double lat_set = 0.0;

void ikv_start() {}

void ikv_tick() {}

double lat_knob = 57;
int32_t ikv_set_switch = 0;
double ikv_set_heading = 0;
int32_t ikv_align_lamp[3] = {};
int8_t ikv_mode = 0;
int32_t ikv_operate = 0;
int32_t ikv_operate_cover = 1;
int32_t lat_north = 1;
int32_t lat_north_cover = 0;

// The heading-system panel with the tooltip groups of the core; its knob areas come with the
// heading system.
namespace {
constexpr auto bskv_pult_mouse = gauge::mouse_list(gauge::bskv_pult_tooltip_areas);
}
VOLMAR_BACKGROUND_GAUGE(BSKV_Pult, 180, bskv_pult_mouse.data())

namespace {
constexpr StateSlot state_slot_rows[] = {
    std_slot(472, ikv_set_heading, apply_load_staged, "ikv_set_heading"),
    std_slot(480, lat_knob, apply_load_staged, "lat_knob"),
    sti_slot(592, lat_north, apply_load_staged, "lat_north"),
    sti_slot(596, ikv_mode, apply_load, "ikv_mode"),
};
}  // namespace
const StateSlotTable gyro_units_state_slots{"references", state_slot_rows};
