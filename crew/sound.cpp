/*
 * Turns warning conditions into looping or halted sounds, one decision per slot on each update.
 * sound_start converts the loudness settings and loads the buffers; sound_update then advances the
 * announcement timers, works out bell and siren, and hands the conditions to apply. Handles and
 * attenuations live in sound_slots, timers and the tick last seen in sound_state, so nothing can
 * play before sound_start or after sound_stop.
 */
#include "crew/sound.h"

#include "autopilot/autopilot_laws.h"
#include "autopilot/control_panels.h"
#include "bridge/sensor_layer.h"
#include "core/config_paths.h"
#include "core/panel_services.h"
#include "core/power_supply.h"
#include "core/settings.h"
#include "core/switch_states.h"
#include "instruments/aoa_indicator.h"
#include "instruments/radio_altimeter.h"
#include "radio_nav/kurs_mp.h"
#include "platform/sound_output.h"

// The row position is the slot number that Slot and the play calls use, so reordering rows would
// attach warnings to the wrong files.
SoundSlot sound_slots[sound_slot_count] = {
    {"sirena_pr.wav", &VolmarSettings::sirena_lev, -1, 0},    // 0: loaded only
    {"sirena.wav", &VolmarSettings::sirena_lev, -1, 0},       // 1: gear siren
    {"telefony.wav", &VolmarSettings::telefony_lev, -1, 0},   // 2: radio altimeter tone
    {"omi_1.wav", &VolmarSettings::zvonok_lev, -1, 0},        // 3: outer marker
    {"omi_2.wav", &VolmarSettings::zvonok_lev, -1, 0},        // 4: middle marker
    {"omi_3.wav", &VolmarSettings::zvonok_lev, -1, 0},        // 5: inner marker
    {"dinamik.wav", &VolmarSettings::dinamik_lev, -1, 0},     // 6: long announcement
    {"dinamik_pr.wav", &VolmarSettings::dinamik_lev, -1, 0},  // 7: short announcement
    {"zvonok.wav", &VolmarSettings::zvonok_lev, -1, 0},       // 8: bell
    {"sirena_ssos.wav", &VolmarSettings::zvonok_lev, -1, 0},  // 9: SSOS siren
};
SoundState sound_state;
int32_t siren_third_condition = 0;

namespace {

// Slots 4 and 5 have no name here because sound_update reaches them by adding 1 and 2 to
// slot_marker_outer; the three marker rows must stay adjacent.
enum Slot : int {
    slot_siren = 1, slot_headphones = 2, slot_marker_outer = 3, slot_long = 6, slot_short = 7, slot_bell = 8,
    slot_ssos = 9
};

constexpr uint32_t event_host_sound_mute = 66478;  // 0: the host's cockpit sounds stay off
constexpr int32_t announcement_audible_from = 2;   // a timer sounds while at or above this
constexpr double takeoff_throttle = 0.9;           // fraction of the lever's travel
constexpr double brake_released_below = 100;       // token 323
constexpr double takeoff_flaps_below = 50;
constexpr double takeoff_trim_below_pct = 11;
constexpr int32_t bell_switch_on = 2, bell_switch_test = 0;

bool valid(int slot) { return slot >= 0 && slot < sound_slot_count && sound_slots[slot].buffer >= 0; }

// A warning sounds in a loop exactly while its condition holds.
void apply(int slot, bool condition) {
    if (condition) {
        // sound_play restarts a buffer that is already running, so without this test a held
        // warning would jump back to its beginning on every update.
        if (!sound_is_playing(slot)) sound_play(slot, true);
    } else {
        sound_halt(slot);
    }
}

bool takeoff_configuration() {
    const bool throttle = sens_throttle_1 > takeoff_throttle || sens_throttle_2 > takeoff_throttle ||
                          sens_throttle_3 > takeoff_throttle || sens_throttle_4 > takeoff_throttle;
    // One lever past the limit is enough, and either flaps or trim can complete the condition. On
    // the ground with one throttle at 0.95 and pressure 40, flaps 60 with trim 10 gives true,
    // while flaps 60 with trim 12 gives false.
    return sens_on_ground != 0 && throttle && sens_pressure_3 < brake_released_below &&
           (sens_flaps < takeoff_flaps_below || sens_elevator_trim < takeoff_trim_below_pct);
}

void announcements() {
    SoundState& s = sound_state;
    // Runs before the triggers are tested, so a pending event is dropped here and cannot start an
    // announcement in the same update.
    if (sens_doors_closed == 0) {                                                  // 3
        s.short_timer = s.long_timer = 0;
        ap_disconnect_event = 0;
        sau_failure_event = 0;
    }
    // The timers count the ticks down before a new trigger sets them, so a timer set to 22
    // sounds while it reads 22 down to 2: 21 ticks (144: 143 ticks).
    if (sens_tick != s.last_tick) {
        // Each update takes off at most one, however far sens_tick has moved since the last.
        if (s.short_timer > 0) --s.short_timer;
        if (s.long_timer > 0) --s.long_timer;
    }
    const bool chain = AZS115_SoundSAU != 0 && sau115_main != 0 && sau115_backup != 0;  // 4
    // The event is consumed only while the chain is powered; one raised without it stays pending
    // and starts the announcement when the chain returns, unless the doors condition clears it
    // first.
    if (ap_disconnect_event != 0 && chain) {                                        // 5
        s.short_timer = sound_short_announcement_ticks;
        ap_disconnect_event = 0;
    } else if (!chain) {
        s.short_timer = 0;
    }
    if (sau_failure_event != 0 && chain) {
        s.long_timer = sound_long_announcement_ticks;
        sau_failure_event = 0;
    } else if (ap_sound_reset != 0 || !chain) {
        s.long_timer = 0;
        ap_sound_reset = 0;
    }
}

}  // namespace

void sound_play(int slot, bool looping) {
    if (!valid(slot)) return;
    const int b = sound_slots[slot].buffer;
    if (sound_buffer_playing(b)) sound_buffer_stop(b);
    sound_buffer_play(b, looping);
}

void sound_halt(int slot) {
    if (!valid(slot)) return;
    const int b = sound_slots[slot].buffer;
    if (sound_buffer_playing(b)) sound_buffer_stop(b);
}

bool sound_is_playing(int slot) { return valid(slot) && sound_buffer_playing(sound_slots[slot].buffer); }

void sound_start() {
    sound_state = SoundState{};
    sound_state.sound_on = volmar_settings.sound_on;
    // Starting from the current tick keeps the first update from counting a tick that passed
    // before the start.
    sound_state.last_tick = sens_tick;
    for (SoundSlot& slot : sound_slots) {
        // Emptied before the device is opened, so the early return below leaves no old handle that
        // valid would accept.
        slot.buffer = -1;
        slot.attenuation = loudness_to_attenuation(volmar_settings.*slot.loudness);
    }
    if (!sound_output_open()) {
        return;  // no device: every slot stays empty and the module runs silently
    }
    for (SoundSlot& slot : sound_slots) {
        const char* path = sound_file_path(slot.file);
        slot.buffer = path[0] != '\0' ? sound_buffer_load(path) : -1;
        sound_buffer_set_attenuation(slot.buffer, slot.attenuation);
    }
}

void sound_update() {
    SoundState& s = sound_state;
    if (panel_services != nullptr) {                                                  // 1
        panel_services->key_event_send(event_host_sound_mute, s.sound_on == 1 ? 0 : 1);
    }
    for (const SoundSlot& slot : sound_slots) sound_buffer_set_attenuation(slot.buffer, slot.attenuation);  // 2
    announcements();                                                                  // 3-5
    s.bell = AZS_Zvonok_Opory == bell_switch_on &&                                    // 6-7
                     (auasp_bell != 0 || takeoff_configuration() || bank_warning != 0)
                 ? 1
                 : 0;
    s.siren = AZS_GearSiren != 0 && bus115 != 0 && AZS36_UkazatZakr != 0 && siren_third_condition != 0 ? 1 : 0;  // 8
    // Gates the sirens, bell and markers only; the two announcements and the headphone tone below
    // ignore it and continue while time stands still.
    const bool live = s.sound_on != 0 && sens_time_advanced != 0;                     // 9
    apply(slot_short, s.short_timer >= announcement_audible_from);
    apply(slot_long, s.long_timer >= announcement_audible_from);
    apply(slot_headphones, rv1_tone != 0);
    apply(slot_siren, s.siren != 0 && live);
    apply(slot_ssos, ssos_warning != 0 && live);
    // The test position rings the bell without any warning and is not recorded in s.bell.
    apply(slot_bell, (s.bell != 0 && live) || (AZS_Zvonok_Opory == bell_switch_test && live));
    for (int m = 0; m < 3; ++m) apply(slot_marker_outer + m, marker_flags[m] != 0 && live);
    // Must stay after announcements, which compares against the previous value; stored earlier,
    // the ticks would always look equal and the timers would never run down.
    s.last_tick = sens_tick;
}

void sound_stop() {
    sound_output_close();
    // Handles are void once the output is closed; with -1, later play and halt calls do nothing.
    for (SoundSlot& slot : sound_slots) slot.buffer = -1;
}
