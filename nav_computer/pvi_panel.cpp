#include "nav_computer/pvi_panel.h"

#include "bridge/flight_state.h"
#include "core/system_gauges.h"

int32_t pvi_start_switch = 0;
int32_t pvi_entry = 0;

void pvi_start() {}

void pvi_update() {}

void pvi_clear_keys() {}

int32_t pvi_count_switch = 0;
int32_t pvi_point_selector = 0;

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(PizmaPult, 300)

namespace {
constexpr StateSlot state_slot_rows[] = {
    sti_slot(84, pvi_start_switch, apply_load, "pvi_start_switch"),
};
}  // namespace
const StateSlotTable pvi_panel_state_slots{"nav_computer", state_slot_rows};
