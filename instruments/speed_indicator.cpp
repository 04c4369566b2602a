#include "instruments/speed_indicator.h"

#include "core/system_gauges.h"

void usim_start() {}

void usim_update() {}

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(USIM, 110)
