// The supplies of the radio-navigation sets: one flag per set, recomputed first in every radio
// update from its circuit breakers and the bus flags. Every radio routine and gauge reads them.
//
// Step:   first part of tick step 11 (radio_nav_update, radio_nav/adf_receivers).
// Reads:  bus27_main, bus27_backup, bus36_main, bus36_backup, bus115 (core/power_supply, step
//         4); the breakers AZS27_ARK_1/2, AZS115_ARK_1/2, AZS27_KursMP_1/2, AZS36_KursMP_1/2,
//         AZS27_RMI_1/2, AZS27_RSBN, AZS36_RSBN, AZS115_RSBN, AZS27_SD_67, AZS36_SD_67,
//         AZS27_SDK_67, AZS36_SDK_67 (core/switch_states, on clicks).
// Writes: the flags below.
#pragma once

#include <cstdint>

extern int32_t adf1_power;   // ADF receiver 1
extern int32_t adf2_power;   // ADF receiver 2
extern int32_t kmp1_power;   // VOR/ILS receiver 1 (main side)
extern int32_t kmp2_power;   // VOR/ILS receiver 2 (backup side)
extern int32_t rmi1_power;   // radio-magnetic indicator 1
extern int32_t rmi2_power;   // radio-magnetic indicator 2
extern int32_t rsbn_power;   // RSBN set
extern int32_t sd67_power;   // DME set
extern int32_t sdk67_power;  // second DME set

// Recomputes every flag from the breakers and the buses.
void radio_power_update();
