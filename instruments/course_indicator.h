// Course indicators IKU (captain) and IKU_2P (co-pilot): a compass card turned by a magnetic
// heading and two bearing needles, each switched between an ADF receiver and a VOR receiver. A
// needle whose source cannot be used stays where it was.
//
// Step:   start routine 17 (named variables), tick step 22 (the captain's indicator); the
//         co-pilot's indicator in the callback of IKU_2P (service 6), so only in frames in which
//         the host serves that gauge; it publishes nothing.
// Reads:  mag_heading1, mag_heading2 (references/gyro_units, tick step 15); adf_needle, adf_on
//         (radio_nav/adf_receivers), adf1_power, adf2_power, rmi1_power, rmi2_power
//         (radio_nav/radio_power), vor_needle, vor_valid, loc_tuned (radio_nav/kurs_mp), all of
//         tick step 11; the switch areas (between frames).
// Writes: the variables below; the named variables "iku_kurs", "iku_left_key", "iku_right_key",
//         "iku_str_2_pos", "iku_str_1_pos"; the gauges IKU, IKU_2P; its saved-state slots
//         (course_indicator_state_slots: the four switches).
#pragma once

#include <cstdint>

// One course indicator.
struct CourseIndicator {
    int32_t switch_1 = 0;  // source of needle 1: 1 VOR receiver 1, 0 ADF receiver 1
    int32_t switch_2 = 0;  // source of needle 2: 1 VOR receiver 2, 0 ADF receiver 2
    double needle_1 = 30;  // deg 0..360, bearing relative to the nose
    double needle_2 = 99;
    double card = 135;     // deg, compass-card heading
};

extern CourseIndicator iku;     // the captain's
extern CourseIndicator iku_2p;  // the co-pilot's

// One indicator's update: the card from its magnetic heading, the needles from their sources
// (VOR only with the indicator's own RMI power).
void course_indicator_update(CourseIndicator& k, double mag_heading, int32_t rmi_power);

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable course_indicator_state_slots;

// Start routine 17.
void iku_start();
// Tick step 22.
void iku_update();
