#include "instruments/aoa_indicator.h"

#include "core/system_gauges.h"

void auasp_start() {}

void auasp_update() {}

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(AUASP, 100)
