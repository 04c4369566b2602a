// The two automatic direction finders ARK-15 with their control panels ARK15_1_Pult and
// ARK15_2_Pult, the intercom selector SPU, and the radio update of the frame: the supplies of
// every radio set first (radio_nav/radio_power), then the ADF tuning and needles and the
// identification audio, then the VOR/ILS receivers and their DME (radio_nav/kurs_mp,
// radio_nav/dme).
//
// Step:   start routine 7 (radio_nav_start), tick step 11 (radio_nav_update).
// Reads:  the host's "ADF RADIAL", "ADF ACTIVE FREQUENCY", "ADF EXT FREQUENCY" and "ADF SIGNAL"
//         of both receivers (ids resolved at start); sens_tick, sens_sim_time
//         (bridge/sensor_layer, step 3); adf1_power, adf2_power (radio_nav/radio_power, this
//         step); ARK_VOR_1_Key, ARK_VOR_2_Key (core/switch_states, on clicks); the intercom
//         selector as the joystick's COM commands set it (crew/joystick, step 6).
// Writes: the panel states, needles and audio selection below; host events 66479 and 66556
//         (ADF frequencies), 65832-65841, 66463, 66464, 66466, 66557, 66558 (identification
//         audio), 66371 (the SPU button); the gauges ARK15_1_Pult, ARK15_2_Pult, SPU; its
//         saved-state slots (adf_receivers_state_slots).
#pragma once

#include <cstdint>

#include "core/host_abi.h"

inline constexpr int adf_receivers = 2;  // receivers 1 and 2; index 0 unused
inline constexpr int adf_presets = 2;    // preset 1 (index 0) and preset 2 (index 1)

// One preset of a receiver: three knobs and the two drums the last-digits knob turns.
struct AdfPreset {
    uint8_t hundreds;  // hundreds of kilohertz, 1..16
    uint8_t tens;      // tens of kilohertz, 0..9
    uint8_t units;     // drum: units of kilohertz (last ÷ 10)
    uint8_t last;      // the last two digits, 0..95 in steps of 5 (35 = 3.5 kHz)
    uint8_t tenths;    // drum: tenths of a kilohertz (last mod 10)
};

extern int32_t adf_on[adf_receivers + 1];          // the receiver switch
extern int32_t adf_preset_sel[adf_receivers + 1];  // 0 preset 1, 1 preset 2
extern AdfPreset adf_preset[adf_receivers + 1][adf_presets];
extern double adf_needle[adf_receivers + 1];       // deg relative to the nose, -180..180
extern int32_t adf_host_freq[adf_receivers + 1];   // the host's active frequency, tenths of kHz
extern double adf_diag[2];  // two values of the ADF computation shown by DigTest

// The intercom selector 0..5 (2 at load); the joystick's COM commands set the same state
// (radio_selector of crew/joystick: 2 COM 1, 0 COM 2).
extern int32_t& spu_selector;

// Start routine 7: the units and simulation-variable ids of the ADF receivers.
void radio_nav_start();
// Tick step 11.
void radio_nav_update();

// The panel frequency of a preset in tenths of a kilohertz and its host code (BCD digits
// 0xTHUtF000 of thousands, hundreds, tens, units and tenths).
int32_t adf_preset_tenths_khz(const AdfPreset& p);
uint32_t adf_preset_code(const AdfPreset& p);
// The host's active frequency in tenths of a kilohertz from its two BCD16 words.
int32_t adf_host_tenths_khz(int32_t active, int32_t ext);
// One step of a bearing needle toward its target: a tenth of the difference, taken across
// +-180 between the rear quadrants, at most 25/18 degree, the result within -180..180.
double needle_step(double needle, double target);

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable adf_receivers_state_slots;

extern GaugeHeader gauge_header_ARK15_1_Pult;
extern GaugeHeader gauge_header_ARK15_2_Pult;
extern GaugeHeader gauge_header_SPU;
