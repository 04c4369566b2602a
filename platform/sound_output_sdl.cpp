// The sound output on SDL_mixer: each buffer a chunk with a mixer channel of its own.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/file_system.h"
#include "platform/keep_loaded.h"
#include "platform/sound_output.h"

namespace {

constexpr int output_rate_hz = 22050;
constexpr int output_channels = 2;
constexpr int output_chunk_frames = 1024;
constexpr double hundredths_db_per_decade = 2000.0;  // amplitude = 10^(hundredths / 2000)

Mix_Chunk* buffers[sound_buffer_max] = {};
int buffer_count = 0;
bool device_open = false;

bool valid(int b) { return device_open && b >= 0 && b < buffer_count && buffers[b] != nullptr; }


}  // namespace

bool sound_output_open() {
    if (device_open) return true;
    keep_library_loaded(reinterpret_cast<const void*>(&Mix_OpenAudio));
    keep_library_loaded(reinterpret_cast<const void*>(&SDL_InitSubSystem));
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(output_rate_hz, AUDIO_S16SYS, output_channels, output_chunk_frames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(sound_buffer_max);
    device_open = true;
    buffer_count = 0;
    return true;
}

void sound_output_close() {
    if (!device_open) return;
    Mix_HaltChannel(-1);
    for (int b = 0; b < buffer_count; ++b) {
        if (buffers[b] != nullptr) Mix_FreeChunk(buffers[b]);
        buffers[b] = nullptr;
    }
    buffer_count = 0;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_open = false;
}

bool sound_output_is_open() { return device_open; }

int sound_buffer_load(const char* path) {
    if (!device_open || buffer_count >= sound_buffer_max || !sound_file_is_pcm_wave(path)) return -1;
    char resolved[1024];
    if (!resolve_path_case(path, resolved, sizeof resolved)) return -1;
    Mix_Chunk* chunk = Mix_LoadWAV(resolved);
    if (chunk == nullptr) return -1;
    buffers[buffer_count] = chunk;
    return buffer_count++;
}

void sound_buffer_set_attenuation(int b, int32_t hundredths_db) {
    if (!valid(b)) return;
    const double amplitude = std::pow(10.0, std::clamp(hundredths_db, sound_attenuation_min, 0) / hundredths_db_per_decade);
    Mix_Volume(b, static_cast<int>(std::lround(amplitude * MIX_MAX_VOLUME)));
}

bool sound_buffer_playing(int b) { return valid(b) && Mix_Playing(b) != 0; }

void sound_buffer_play(int b, bool looping) {
    if (valid(b)) Mix_PlayChannel(b, buffers[b], looping ? -1 : 0);
}

void sound_buffer_stop(int b) {
    if (valid(b)) Mix_HaltChannel(b);
}
