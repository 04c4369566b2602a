/*
 * Defines the radio state with zero start values, while the start and tick steps are empty and
 * leave it alone. The gauges come from the placeholder macro, and two of the arrays are listed in
 * the saved-state table.
 */
#include "radio_nav/adf_receivers.h"

#include "bridge/flight_state.h"
#include "core/system_gauges.h"

void radio_nav_start() {}

void radio_nav_update() {}

uint8_t hsi_source[3] = {};
int32_t marker_flags[3] = {};
double adf_diag[2] = {};
int32_t adf1_power = 0;
int32_t adf2_power = 0;
int32_t rmi1_power = 0;
int32_t rmi2_power = 0;
int32_t adf_on[3] = {};
double adf_needle[3] = {};
int32_t vor_valid[3] = {};
int32_t loc_tuned[3] = {};
double vor_needle[3] = {};
int32_t KursMP_Selekt = 0;

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(SPU, 100)
VOLMAR_PLACEHOLDER_GAUGE(ARK15_1_Pult, 190)
VOLMAR_PLACEHOLDER_GAUGE(ARK15_2_Pult, 190)
VOLMAR_PLACEHOLDER_GAUGE(KursMP_ZPU_1, 180)
VOLMAR_PLACEHOLDER_GAUGE(KursMP_ZPU_2, 180)
VOLMAR_PLACEHOLDER_GAUGE(KursMP_Pult_1, 180)
VOLMAR_PLACEHOLDER_GAUGE(KursMP_Pult_2, 180)
VOLMAR_PLACEHOLDER_GAUGE(KursMP_Selekt, 180)
VOLMAR_PLACEHOLDER_GAUGE(ISD_1, 80)
VOLMAR_PLACEHOLDER_GAUGE(ISD_2, 80)

namespace {
// Both rows begin at element 1, because receivers count from 1 and element 0 is unused.
constexpr StateSlot state_slot_rows[] = {
    sti_slot(616, hsi_source[1], apply_load, "hsi_source", 2),
    sti_slot(244, adf_on[1], apply_load, "adf_on", 2),
};
}  // namespace
const StateSlotTable adf_receivers_state_slots{"radio_nav", state_slot_rows};
