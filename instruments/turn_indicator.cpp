#include "instruments/turn_indicator.h"

#include "core/system_gauges.h"

void eup_start() {}

void eup_update() {}

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(EUP_L, 100)
VOLMAR_PLACEHOLDER_GAUGE(EUP_P, 100)
