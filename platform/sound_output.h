// Sound output as the module uses it: one device opened at start, PCM WAV files loaded into
// numbered sound buffers, each played (once or looping) on a voice of its own, stopped and
// rewound, with a per-sound attenuation in hundredths of a decibel. On this platform the layer
// is built on SDL_mixer (stereo, 22050 Hz, 16 bits); a Windows build puts its own
// implementation behind the same calls. Without a device every call is harmless and every
// sound reads as not playing.
#pragma once

#include <cstdint>

inline constexpr int sound_buffer_max = 16;
inline constexpr int32_t sound_attenuation_min = -2000;  // −20 dB

// Opens the device; false when there is none (the module then runs silently).
bool sound_output_open();
// Releases every buffer and the device.
void sound_output_close();
bool sound_output_is_open();

// Loads a RIFF "WAVE" file with PCM data into a buffer; −1 when there is no device, the file is
// missing, is not PCM WAVE or cannot be read.
int sound_buffer_load(const char* path);
void sound_buffer_set_attenuation(int buffer, int32_t hundredths_db);
bool sound_buffer_playing(int buffer);
void sound_buffer_play(int buffer, bool looping);
// Stops and rewinds to the start.
void sound_buffer_stop(int buffer);

// True when the file is a RIFF "WAVE" file whose "fmt " chunk says PCM and that has a "data"
// chunk.
bool sound_file_is_pcm_wave(const char* path);
