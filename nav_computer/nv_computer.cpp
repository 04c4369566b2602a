#include "nav_computer/nv_computer.h"

#include "bridge/flight_state.h"
#include "core/system_gauges.h"

NvRouteEntry nv_route[nv_route_entries] = {};
int32_t nv_dep_aerodrome = 0;
int32_t nv_powered = 0;
int32_t nv_no_dep_aerodrome = 0;
int32_t nv_ppm_near = 0;
int32_t nv_route_end_a = 0;
int32_t nv_route_end_b = 0;

void nv_update() {}

int32_t nv_supply = 0;
int32_t nv_leg_switched = 0;
double nv_map_angle = 0.0;
int32_t nv_ppm_lamp = 0;
int32_t nv_aerodrome_zone = 0;

int32_t nv_working = 0;

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(PultPos, 150)
VOLMAR_PLACEHOLDER_GAUGE(PizmaPultPPK, 150)

namespace {
constexpr StateSlot state_slot_rows[] = {
    pzm_slot(0, nv_route[0], apply_load, "nv_route", nv_route_entries),
    sti_slot(8, nv_dep_aerodrome, apply_load, "nv_dep_aerodrome"),
};
}  // namespace
const StateSlotTable nv_computer_state_slots{"nav_computer", state_slot_rows};
