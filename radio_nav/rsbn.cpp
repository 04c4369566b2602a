#include "radio_nav/rsbn.h"

#include "bridge/flight_state.h"
#include "core/system_gauges.h"

void rsbn_start() {}

void rsbn_update() {}

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(RadikalPult, 180)
VOLMAR_PLACEHOLDER_GAUGE(ISA, 80)

const StateSlotTable rsbn_state_slots{"radio_nav", {}};
