#include "instruments/course_indicator.h"

#include "bridge/flight_state.h"
#include "core/system_gauges.h"

void iku_start() {}

void iku_update() {}

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(IKU, 100)
VOLMAR_PLACEHOLDER_GAUGE(IKU_2P, 100)

const StateSlotTable course_indicator_state_slots{"instruments", {}};
