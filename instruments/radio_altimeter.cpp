#include "instruments/radio_altimeter.h"

#include "bridge/flight_state.h"
#include "core/system_gauges.h"

void rv1_start() {}

void rv1_update() {}

int32_t rv1_alert = 0;
int32_t rv1_powered = 0;
int32_t rv2_powered = 0;

double rv1_height_ap = 0;
int32_t rv1_tone = 0;

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(RV_5M_1, 100)
VOLMAR_PLACEHOLDER_GAUGE(RV_5M_2, 100)
VOLMAR_PLACEHOLDER_GAUGE(RV_5M_2_1, 100)

const StateSlotTable radio_altimeter_state_slots{"instruments", {}};
