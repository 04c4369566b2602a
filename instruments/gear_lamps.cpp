#include "instruments/gear_lamps.h"

#include "core/system_gauges.h"

void gear_lamps_update() {}

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(FlapsInd, 120)
VOLMAR_PLACEHOLDER_GAUGE(Gear_Ind, 90)
VOLMAR_PLACEHOLDER_GAUGE(Gear_Ind_VC_2P, 160)
VOLMAR_PLACEHOLDER_GAUGE(RulInd, 105)
VOLMAR_PLACEHOLDER_GAUGE(BrakeMan_L, 60)
VOLMAR_PLACEHOLDER_GAUGE(BrakeMan_P, 60)
VOLMAR_PLACEHOLDER_GAUGE(BrakeMan_S, 60)
