#include "instruments/mach_meter.h"

#include "core/system_gauges.h"

void ums_start() {}

void ums_update() {}

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(UM_S, 110)
