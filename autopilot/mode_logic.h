// Autopilot mode logic: the SAU supplies and the availability of every channel, the failure
// latches, the crew's requests and the mode state machine, the take-over by the other set,
// the automatic releases and mode drops, go-around, the bank knob and the lamps.
//
// Step:   inside tick step 7 (ap_tick): sau_supplies_step is the autopilot's first work of the
//         frame, sau_requests_step its third, sau_knob_step its fourth; start routine 4
//         (ap_start calls sau_modes_start).
// Reads:  the breakers AZS27/36/115_SAU_OSN/DUBL, AZS36/27_APS_O/D, AZS27/36/115_AT_O/D
//         (core/switch_states); bus27_main, bus27_backup, bus36_main, bus36_backup, bus115
//         (core/power_supply, step 4); ikv_attitude_ready (references/gyro_units, step 15,
//         previous frame); air_data_1_ok, air_data_2_ok, mach_over_09 (systems/air_data,
//         previous frame); aoa_warning_long (instruments/aoa_indicator, previous frame: the
//         critical angle-of-attack warning has lasted 18 frames, 54 in vertical modes 5, 6); sens_gear_2
//         (bridge/sensor_layer, step 3); master_switch, turn_handle_held (autopilot/
//         control_panels); ap_lat_mode, ap_vert_mode, ap_yaw_mode, at_mode, glide_captured
//         (autopilot/autopilot_laws); bank_excess_latch, autoland, loc_valid, glide_valid,
//         (autopilot/autopilot_laws); at_ias_smooth (autopilot/autothrottle); nav_steer_valid
//         (radio_nav/nav_link, step 10).
// Writes: the variables below; ap_lat_mode, ap_vert_mode, ap_yaw_mode, at_mode,
//         glide_captured, kmp_blank_frames; hsi_source (the situation indicators' display
//         selectors, radio_nav); at start the breakers of the autopilot group, the clutch
//         switches AZS_AT_Muft_1..4, AZS27_Ruchn_RMT, AZS27_AvarOtklRM, AZS27_SignalNavSyst,
//         AZS115_RuchnTrimRV, AZS36_UkazatZakr (core/switch_states); its saved-state slots
//         (mode_logic_state_slots).
//
// Requests are set by the panels' mouse areas and the joystick's commands (1) and consumed by
// the next tick; a request whose conditions are not met is dropped without a trace. A set that
// loses its availability while its axis runs is latched failed and locked out until the SAU is
// switched off (master switch off or AP OFF).
#pragma once

#include <cstdint>

// Positions of the navigation selector nav_key.
inline constexpr int8_t nav_key_apr = 0;
inline constexpr int8_t nav_key_head = 1;
inline constexpr int8_t nav_key_nvpb = 2;

// Supplies (0/1, every tick).
extern int32_t sau27_main, sau27_backup;
extern int32_t sau36_main, sau36_backup;
extern int32_t sau115_main, sau115_backup;
extern int32_t ap_power_any;  // 27 V reaches at least one SAU set
extern int32_t sau_main, sau_backup;
extern int32_t aps_supply_main, aps_supply_backup;
extern int32_t at_supply_main, at_supply_backup;

// Availability (0/1, every tick).
extern int32_t bank_main_avail, bank_backup_avail;
extern int32_t pitch_main_avail, pitch_backup_avail;
extern int32_t yaw_main_avail, yaw_backup_avail;

// Channels engaged (0/1).
extern int32_t bank_main, bank_backup;
extern int32_t pitch_main, pitch_backup;
extern int32_t yaw_main, yaw_backup;
extern int32_t aps_main, aps_backup;
extern int32_t at_main, at_backup;

// Failure latches (0/1).
extern int32_t bank_main_failed, bank_backup_failed;
extern int32_t pitch_main_failed, pitch_backup_failed;
extern int32_t yaw_main_failed, yaw_backup_failed;
extern int32_t aps_main_failed, aps_backup_failed;
extern int32_t at_main_failed, at_backup_failed;

// Crew requests.
extern int32_t req_ap_on, req_ap_off;
extern int32_t req_bank_on_main, req_bank_on_backup, req_bank_off;
extern int32_t req_pitch_on_main, req_pitch_on_backup, req_pitch_off;
extern int32_t req_yaw_on_main, req_yaw_on_backup, req_yaw_off;
extern int32_t req_aps_on_main, req_aps_on_backup, req_aps_off;
extern int32_t req_at_on_main, req_at_on_backup, req_at_off;
extern int32_t req_alt_hold, req_speed_hold, req_mach_hold;
extern int32_t req_horiz, req_vertic, req_heading_knob_mode;
extern int32_t go_around_request;  // the GO AROUND command, or the laws' go-around latch

// The crew's references and the mode flags of this logic.
extern double bank_knob;          // bank knob, -30..+30 degrees
extern int32_t bank_knob_active;  // the knob (or the turn handle) commands the bank
extern double pitch_set;          // pitch hold reference, -20..+10 degrees (host convention)
extern double selected_heading;   // heading set with the heading knob, 0..360
extern double at_speed_set;       // autothrottle speed, km/h
extern int8_t nav_key;            // navigation selector: nav_key_apr, _head, _nvpb
extern int32_t heading_knob_mode;  // heading select from the knob with the selector at APR
extern int32_t loc_lost_flag;     // approach dropped: localizer lost
extern int32_t glide_lost_flag;   // glide slope dropped: signal lost
extern int32_t ap_disconnect_event;  // the disconnect tone
extern int32_t ap_sound_reset;       // silences the failure tone
extern int32_t sau_failure_event;    // the failure tone (also raised by the NV and the gyro units)

// Lamps of SAU_Pult_2 and SAU_Pult_3 (1 = lit), recomputed at the end of every tick.
struct SauLamps {
    int32_t ap, goriz, heading_knob, vertic, h, m, v, at, aps;
    // SAU_Pult_3 rows yaw, bank, pitch, APS, AT: main engaged, backup engaged, both failed.
    int32_t row[5][3];
};
extern SauLamps sau_lamps;
inline constexpr int sau_row_yaw = 0, sau_row_bank = 1, sau_row_pitch = 2, sau_row_aps = 3, sau_row_at = 4;

// Start: everything off.
void sau_modes_start();
// The autopilot's first work of the frame: supplies and availability.
void sau_supplies_step();
// Third: switching off, the crew's requests, go-around, the selector, take-over, drops.
void sau_requests_step();
// Fourth: the bank knob and the mode defaults, then the lamps.
void sau_knob_step();
// After a saved flight is restored: APS released on both sets.
void sau_after_restore();
// At the load of a saved flight: the restored selector and power switch are taken as they
// stand, not as changes the crew made (which would drop the restored modes).
void sau_take_restored_switches();

// The crew's references, shared by the panels and the joystick commands.
// The heading knob turned by step degrees: heading_knob, and selected_heading while the
// selected heading follows it (SAU supplied and switched on, the selector not at NV-PB).
void sau_heading_step(double step_deg);
// The pitch wheel by step degrees (positive nose-down), -20..+10; a vertical mode above pitch
// hold falls back to it.
void sau_pitch_step(double step_deg);
// The autothrottle speed by step km/h while in speed hold, taken to a whole number when
// `whole`; a step up stops at high, a step down at low.
void sau_at_speed_step(double step_kmh, bool whole, double low_kmh, double high_kmh);

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable mode_logic_state_slots;
