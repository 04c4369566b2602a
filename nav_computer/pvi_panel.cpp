#include "nav_computer/pvi_panel.h"

#include "bridge/flight_state.h"
#include "core/system_gauges.h"

void pvi_start() {}

void pvi_update() {}

int32_t pvi_count_switch = 0;
int32_t pvi_point_selector = 0;

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(PizmaPult, 300)

const StateSlotTable pvi_panel_state_slots{"nav_computer", {}};
