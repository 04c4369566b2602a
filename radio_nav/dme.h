// The DME channels of the two VOR/ILS receivers: the smoothed slant distance, the true radial
// and ground range from the station that the NV corrects its position with, and the range
// indicators ISD_1 and ISD_2 (ISD_2 also shows the RSBN slant range).
//
// Step:   inside tick step 11 (radio_nav_update, within the VOR/ILS receivers' work); the
//         indicators' callbacks at service code 6.
// Reads:  kmp1_power, kmp2_power (radio_nav/radio_power, this step); vor_valid,
//         vor_radial_filt (radio_nav/kurs_mp, this step); sens_dme_1/2, sens_speed_long,
//         sens_time_advanced, sens_latitude (bridge/sensor_layer, step 3); alt_indicated
//         (systems/air_data, step 9); rsbn_valid, rsbn_slant_range (radio_nav/rsbn, step 12,
//         previous frame).
// Writes: the variables below; the gauges ISD_1, ISD_2; its saved-state slots
//         (dme_state_slots).
#pragma once

#include <cstdint>

#include "radio_nav/kurs_mp.h"

extern int32_t dme_valid[kmp_receivers + 1];        // the receiver is powered and has a distance
extern double dme_filt[kmp_receivers + 1];          // m, at least 1
extern double dme_rate[kmp_receivers + 1];          // m per tick
extern double dme_correction[kmp_receivers + 1];    // m per tick
extern double vor_radial_true[kmp_receivers + 1];   // deg true, from the station to the aircraft
extern double dme_ground_range[kmp_receivers + 1];  // m from the station

extern int32_t isd_km[kmp_receivers + 1];  // the km/nm switch of each tuning panel: 1 km
extern int32_t isd2_source;                // ISD_2 shows 0 DME 2, 1 RSBN

// Inside kurs_mp_update: the DME filter and the true radial of both receivers.
void dme_update();

// The four windows of a range indicator for a distance (tenths, units, tens, hundreds), rounded
// to the tenth: metres for kilometres, metres ÷ 1852 × 1000 for nautical miles.
struct RangeWindows {
    int32_t digit[4];
};
RangeWindows range_windows(double x);

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable dme_state_slots;
