// The spoiler lever: the module's lever position, shared with other gauges and add-ons through
// the named variable spoil_tr_pos, and the spoiler commands to the host.
//
// Step:   start routine 29, tick step 36.
// Reads:  spoil_tr_pos (named variable, any writer); sens_on_ground (bridge/sensor_layer, step 3);
//         the host's spoiler toggle (bridge/sim_client).
// Writes: spoiler_lever, spoil_tr_pos and the spoiler events to the host; its saved-state slot
//         (spoiler_lever_state_slots).
#pragma once

#include <cstdint>

// Lever position, percent 0..100 (set by the lever gauge, the joystick, the host's spoiler
// toggle and other writers of spoil_tr_pos).
extern double spoiler_lever;
// Id of the named variable spoil_tr_pos.
extern int32_t spoil_tr_pos_id;
// Set by the restore of a saved flight: the lever's value is sent once more.
extern int32_t spoiler_resend_flag;
// The state of the host's spoiler toggle: 1 out, 0 in.
extern int32_t spoiler_toggle_out;

// The host's spoiler event: 0..16384, sent as the lever's percent × 100.35.
inline constexpr uint32_t event_spoilers_set = 65786;
inline constexpr double spoiler_event_per_percent = 100.35;
inline constexpr double spoiler_full_out = 16384.0;
inline constexpr double spoiler_lever_max = 100.0;  // %
// On the ground, a lever above this is commanded fully out every frame, %.
inline constexpr double spoiler_ground_full_above = 70.0;

struct StateSlotTable;
// The lever's position saved and restored with a flight (bridge/flight_state).
extern const StateSlotTable spoiler_lever_state_slots;

// Start routine 29.
void spoiler_lever_start();
// Tick step 36.
void spoiler_lever_update();
// The host's spoiler toggle: out to 100 % or back in to 0 %.
void spoiler_toggle();
