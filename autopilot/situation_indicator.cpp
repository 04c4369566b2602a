#include "autopilot/situation_indicator.h"

#include "core/system_gauges.h"

void pnp_start() {}

void pnp_update() {}

int32_t pnp_power[3] = {};

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(PNP_L, 300)
VOLMAR_PLACEHOLDER_GAUGE(PNP_P, 300)
