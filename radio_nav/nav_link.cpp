#include "radio_nav/nav_link.h"

#include "bridge/flight_state.h"
#include "core/system_gauges.h"

void nav_link_start() {}

void nav_link_update() {}

void nav_link_stop() {}

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(PultVykl_L, 284)
VOLMAR_PLACEHOLDER_GAUGE(PultVykl_R, 284)

const StateSlotTable nav_link_state_slots{"radio_nav", {}};
