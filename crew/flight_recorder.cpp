#include "crew/flight_recorder.h"

#include "core/system_gauges.h"

void recorder_start() {}

void recorder_update() {}

void recorder_close() {}

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(msrp_pult, 150)
