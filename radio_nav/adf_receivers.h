// ADF ARK-15 receivers, the power of the radio sets and the VOR/DME receivers.
//
// Step:   start routine 7, tick step 11.
// Reads:  nothing yet.
// Writes: the variables below; the gauges SPU, ARK15_1_Pult, ARK15_2_Pult, KursMP_ZPU_1,
//         KursMP_ZPU_2, KursMP_Pult_1, KursMP_Pult_2, KursMP_Selekt, ISD_1, ISD_2; its saved-state
//         slots (adf_receivers_state_slots).
#pragma once

#include <cstdint>

extern uint8_t hsi_source[3];       // source of situation indicators 1 and 2 (0..3)
extern int32_t marker_flags[3];     // outer, middle, inner marker
extern double adf_diag[2];          // two values of the ADF computation shown by DigTest
// Power flags of the radio sets.
extern int32_t adf1_power;
extern int32_t adf2_power;
extern int32_t rmi1_power;
extern int32_t rmi2_power;
// Per receiver n = 1, 2 (index 0 unused).
extern int32_t adf_on[3];           // ADF receiver switch
extern double adf_needle[3];        // deg relative to the nose, −180..180
extern int32_t vor_valid[3];        // the VOR receiver has a usable station
extern int32_t loc_tuned[3];        // the VOR receiver is tuned to a localizer
extern double vor_needle[3];        // deg, bearing needle of the course indicators
// The switch of the VOR/ILS selector panel that only its picture shows (the quick start switches it on).
extern int32_t KursMP_Selekt;

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable adf_receivers_state_slots;

// Start routine 7: simulation-variable ids.
void radio_nav_start();
// Tick step 11.
void radio_nav_update();
