// Radio altimeters RV-5M 1 and 2: power, warm-up, the antenna offset taken on the ground, the
// bank limit, the failure rules below 830 m and above 3000 m, the decision-height setting with
// its alert latch and (set 1) the headphone tone; the gauges RV_5M_1 (set 1), RV_5M_2 (set 2,
// which runs set 2 when the host serves it) and RV_5M_2_1 (a second dial of set 2).
//
// Step:   start routine 21 (set 1's named variables), tick step 27 (set 1); set 2 in the
//         callback of RV_5M_2 (service 6; service 14 restarts its warm-up) and in its height
//         element, so only in frames in which the host serves that gauge.
// Reads:  the switch and breaker states AZS_RV_5_1, AZS27_RV_5_1, AZS115_RV_5_1, AZS_RV_5_2,
//         AZS27_RV_5_2, AZS115_RV_5_2 (core/switch_states, between frames); bus27_main,
//         bus27_backup, bus115 (core/power_supply, tick step 4); sens_altitude
//         (bridge/sensor_layer, tick step 3); host tokens 1, 60, 77, 79 and 614 through records
//         of each set's own.
// Writes: the variables below (the autopilot reads rvN_height_ap, rvN_valid, rv1_powered; the
//         sound rv1_tone; the recorder rv1_height_ap; the annunciators rv1_alert, rvN_powered);
//         the named variables "rv_a031_num1_blenk", "rv_a031_num1_ind", "rv_a031_num1_str",
//         "rv_a031_num1_lamp"; the gauges; its saved-state slots (radio_altimeter_state_slots:
//         the two decision heights).
#pragma once

#include <cstdint>

#include "core/host_abi.h"
#include "core/host_tokens.h"

inline constexpr double rv_dh_start_m = 200;
inline constexpr double rv_height_max_m = 850;

// One radio altimeter.
struct RadioAltimeter {
    int32_t powered = 0;
    double dh = rv_dh_start_m;     // m, decision height, 0..750
    double offset = 3.443;         // m, antenna offset subtracted from the height
    int32_t warmup = 4000;         // m added to the height while warming up, 0..4000
    uint8_t calib = 5;             // frames of ground calibration left
    double calib_height = 0;       // m, candidate of the ground calibration
    double height = 0;             // m, indicated, 0..850
    int32_t armed = 0;             // the decision-height alert is armed
    int32_t alert = 0;             // decision-height alert latch
    int32_t below = 0;             // below the decision height or 30 m, and powered
    int32_t fail = 1;              // failure flag
    int32_t valid = 0;             // 1 − fail
    double height_ap = 0;          // m: 3000 while failed, else the height
    // The headphone tone's sequencer (only set 1's result is heard).
    int32_t tone = 0;
    int32_t tone_count = 0;
    int32_t tone_running = 0;
    int32_t tone_phase = 0;
    int32_t tone_step = 0;
    // The host's tokens, read through the set's own records.
    TokenVar tick{HOST_TOKEN_TICK, nullptr, 0, 0.0, 0.0};
    TokenVar on_ground{HOST_TOKEN_ON_GROUND, nullptr, 0, 0.0, 0.0};
    TokenVar pitch{HOST_TOKEN_PITCH, nullptr, 0, 0.0, 0.0};
    TokenVar bank{HOST_TOKEN_BANK, nullptr, 0, 0.0, 0.0};
    TokenVar radio_height{HOST_TOKEN_RADIO_HEIGHT, nullptr, 0, 0.0, 0.0};
};

extern RadioAltimeter rv1;
extern RadioAltimeter rv2;

// The names the other systems read.
extern int32_t& rv1_alert;
extern int32_t& rv1_powered;
extern int32_t& rv2_powered;
extern int32_t& rv1_valid;
extern int32_t& rv2_valid;
extern double& rv1_height_ap;  // radio height of altimeter 1 as the autopilot reads it, m
extern double& rv2_height_ap;
extern int32_t& rv1_tone;      // headphone tone of altimeter 1
extern double& rv1_dh;
extern double& rv2_dh;

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable radio_altimeter_state_slots;

// The decision-height knob: 2.5 m steps below 100 m, 10 m from 100 m up, within 0..750.
void rv_dh_decrease(double& dh);
void rv_dh_increase(double& dh);
// The set's radio height from the host's height above ground, bank and pitch (its switch on).
void rv_radio_height(RadioAltimeter& rv, int32_t set_switch);
// Steps 1-7 of the set's update (power, alert, tone, calibration, warm-up, failure).
void rv_update_set(RadioAltimeter& rv, int32_t set_switch, int32_t breaker27, int32_t breaker115);

// Start routine 21.
void rv1_start();
// Tick step 27.
void rv1_update();
