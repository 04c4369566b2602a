// The two VOR/ILS receivers KURS-MP (receiver 1 on the main side, 2 on the backup side) on the
// host's NAV receivers: validity and flags, bearing needles, the smoothed radial, the deviation
// outputs of the two situation indicators and their source selection, the marker flags, the
// selected courses; the tuning panels KursMP_Pult_1/2, the course panels KursMP_ZPU_1/2, the
// selector panel KursMP_Selekt and the source buttons of TabloVolmar_PNP and TabloVolmar_PNP_P.
// The DME channels and range indicators are radio_nav/dme.
//
// Step:   inside tick step 11 (radio_nav_update, after the ADF work); panel callbacks at
//         service code 6.
// Reads:  kmp1_power, kmp2_power (radio_nav/radio_power, this step); sens_nav_* of both
//         receivers, sens_adf_value_a/b/c/d, sens_sim_time, sens_time_advanced,
//         sens_speed_long (bridge/sensor_layer, step 3); bus115 (core/power_supply, step 4);
//         pnp_power (autopilot/situation_indicator, step 20, previous frame); ap_lat_mode
//         (autopilot/autopilot_laws, step 7); nv_tune_nav_mhz (nav_computer/nv_computer, step
//         16, previous frame).
// Writes: the variables below; host events 65708/65709 (NAV frequencies), 65716/65717 (NAV
//         courses), 65750 (the panel-light switch of KursMP_Selekt); the gauges KursMP_Pult_1,
//         KursMP_Pult_2, KursMP_ZPU_1, KursMP_ZPU_2, KursMP_Selekt; the click areas of
//         TabloVolmar_PNP and TabloVolmar_PNP_P (kmp_pnp_mouse_left/right); its saved-state slots
//         (kurs_mp_state_slots).
#pragma once

#include <array>
#include <cstdint>

#include "core/gauge_elements.h"
#include "core/host_abi.h"

inline constexpr int kmp_receivers = 2;  // receivers and sides 1 and 2; index 0 unused

extern int32_t vor_valid[kmp_receivers + 1];        // the receiver has a usable station
extern int32_t loc_tuned[kmp_receivers + 1];        // tuned to a localizer
extern int32_t gs_flag[kmp_receivers + 1];          // the host's glide-slope flag
extern double vor_needle[kmp_receivers + 1];        // bearing needle, deg -180..180
extern double vor_radial_filt[kmp_receivers + 1];   // smoothed radial, deg 0..360
extern double vor_radial_rate[kmp_receivers + 1];   // deg/s
extern double vor_radial_error[kmp_receivers + 1];  // deg, -13..13
extern double vor_host_radial[kmp_receivers + 1];   // the host's radial of the receiver, deg

extern int32_t nav_freq_panel[kmp_receivers + 1];  // 1330 for 113.30 MHz
extern int32_t nav_auto[kmp_receivers + 1];        // the frequency comes from the NV
extern int32_t nav_send_req[kmp_receivers + 1];    // send the panel frequency on the next update
extern int32_t nav_course[kmp_receivers + 1];      // selected course, 0..360
extern int32_t kmp_pult_switch[kmp_receivers + 1];  // the switch of KursMP_Pult_n its picture shows

extern uint8_t hsi_source[kmp_receivers + 1];   // 0..3: what situation indicator n shows
extern double hsi_course_dev[kmp_receivers + 1];  // host deviation units
extern double hsi_glide_dev[kmp_receivers + 1];
extern int32_t hsi_source_req[kmp_receivers + 1];  // a source asked for on the annunciator (0 none)

extern int32_t marker_flags[3];  // outer, middle, inner marker
// The switch of the VOR/ILS selector panel that only its picture shows (the quick start
// switches it on).
extern int32_t KursMP_Selekt;

// Inside radio_nav_start: the panels' memory.
void kurs_mp_start();
// Inside radio_nav_update: the receivers' steps of the frame.
void kurs_mp_update();
// After a flight's state is restored: each tuning panel sends its saved frequency once.
void kurs_mp_send_saved_frequencies();

// The four decimal digits as the host's BCD (1330 -> 0x1330).
int32_t kmp_bcd(int32_t digits);

// The mouse lists of the annunciator-selector gauges TabloVolmar_PNP (left) and
// TabloVolmar_PNP_P (right): three buttons over the lamps asking for sources 3, 1 and 2.
extern const MouseArea kmp_pnp_mouse_left[6];
extern const MouseArea kmp_pnp_mouse_right[6];

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable kurs_mp_state_slots;
