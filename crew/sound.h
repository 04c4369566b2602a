// Warning sounds: ten WAV files of the sound folder in ten slots (sirens, bell, the three
// marker tones, the radio altimeter's headphone tone and two loudspeaker announcements). Each
// frame a warning routine decides per slot whether it should sound: a slot whose condition
// holds plays in a loop, one whose condition is false is stopped and rewound.
//
// Step:   start routine 5, tick step 8; sound_stop at module stop.
// Reads:  sound_on and the loudness keys (core/settings, [sound]); the WAV files of the sound
//         folder (core/config_paths); sens_doors_closed, sens_on_ground, sens_throttle_1..4,
//         sens_pressure_3, sens_flaps, sens_elevator_trim, sens_tick, sens_time_advanced
//         (bridge/sensor_layer); AZS115_SoundSAU, AZS_Zvonok_Opory, AZS_GearSiren,
//         AZS36_UkazatZakr (core/switch_states); bus115 (core/power_supply); sau115_main,
//         sau115_backup (autopilot/control_panels); ssos_warning, bank_warning
//         (autopilot/autopilot_laws); marker_flags (radio_nav/kurs_mp); rv1_tone
//         (instruments/radio_altimeter); auasp_bell (instruments/aoa_indicator).
// Writes: the variables below; event 66478; the sound output; it consumes (clears)
//         ap_disconnect_event, sau_failure_event and ap_sound_reset (autopilot/control_panels).
#pragma once

#include <cstdint>

inline constexpr int sound_slot_count = 10;
inline constexpr int32_t sound_short_announcement_ticks = 22;
inline constexpr int32_t sound_long_announcement_ticks = 144;

struct VolmarSettings;

struct SoundSlot {
    const char* file;
    int32_t VolmarSettings::*loudness;  // the [sound] key of its loudness, 0..100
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
