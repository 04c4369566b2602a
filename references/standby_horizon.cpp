#include "references/standby_horizon.h"

#include "core/system_gauges.h"

void agr72_start() {}

void agr72_update() {}

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(AGR_72, 150)
