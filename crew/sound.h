// Warning sounds: ten WAV files of the sound folder in ten slots (sirens, bell, the three
// marker tones, the radio altimeter's headphone tone and two loudspeaker announcements). Each
// frame a warning routine decides per slot whether it should sound: a slot whose condition
// holds plays in a loop, one whose condition is false is stopped and rewound.
//
// Tick step 8. Reads: the settings sound_on and the loudness keys; sens_doors_closed,
// sens_on_ground, sens_throttle_1..4, sens_pressure_3, sens_flaps, sens_elevator_trim,
// sens_tick, sens_time_advanced (sensor layer); AZS115_SoundSAU, AZS_Zvonok_Opory,
// AZS_GearSiren, AZS36_UkazatZakr (switch states); bus115; sau115_main, sau115_backup,
// ap_disconnect_event, sau_failure_event, ap_sound_reset, ssos_warning, bank_warning
// (autopilot); marker_flags (VOR/ILS); rv1_tone, auasp_bell (instruments). Writes: event 66478
// (the host's own sound muted while sound_on is 1), the sound output, the announcement
// triggers it consumes. Saved-state slots: none.
#pragma once

#include <cstdint>

inline constexpr int sound_slot_count = 10;
inline constexpr int32_t sound_short_announcement_ticks = 22;
inline constexpr int32_t sound_long_announcement_ticks = 144;

struct SoundSlot {
    const char* file;
    const char* loudness_key;
    int buffer;           // −1: no sound (file missing, not PCM, or no device)
    int32_t attenuation;  // hundredths of a decibel
};
extern SoundSlot sound_slots[sound_slot_count];

struct SoundState {
    int32_t sound_on = 1;
    int32_t short_timer = 0;   // ticks
    int32_t long_timer = 0;
    int32_t bell = 0;
    int32_t siren = 0;
    int32_t last_tick = 0;
};
extern SoundState sound_state;

// The siren's third condition: nothing in this system raises it, so the siren stays silent.
extern int32_t siren_third_condition;

// Start routine 5: sound device, sound table, [sound] sound_on.
void sound_start();
// Tick step 8.
void sound_update();
// Module stop: releases the sounds and the sound device.
void sound_stop();

// A slot outside 0..9 or without a sound: play and halt do nothing, is-playing answers false.
void sound_play(int slot, bool looping);
void sound_halt(int slot);
bool sound_is_playing(int slot);
