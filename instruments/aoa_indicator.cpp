#include "instruments/aoa_indicator.h"

#include "core/system_gauges.h"

void auasp_start() {}

void auasp_update() {}

int32_t auasp_bell = 0;

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(AUASP, 100)
