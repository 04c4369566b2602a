#include "systems/air_data.h"

#include "bridge/flight_state.h"
#include "core/system_gauges.h"

void air_data_update() {}

void diss_indicator_update() {}

int32_t mach_over_09 = 0;
int32_t air_data_2_ok = 0;
double baro_setting_mmhg = 760.0;

double alt_std = 0;

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(ContrSVS, 20)
VOLMAR_PLACEHOLDER_GAUGE(diss_ind_w_us, 400)

namespace {
constexpr StateSlot state_slot_rows[] = {
    std_slot(80, baro_setting_mmhg, apply_load, "baro_setting_mmhg"),
};
}  // namespace
const StateSlotTable air_data_state_slots{"systems", state_slot_rows};
