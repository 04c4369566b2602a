#include "autopilot/attitude_director.h"

#include "bridge/flight_state.h"
#include "core/system_gauges.h"

void pkp_start() {}

void pkp_update() {}

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(PKP_L, 300)

const StateSlotTable attitude_director_state_slots{"autopilot", {}};
