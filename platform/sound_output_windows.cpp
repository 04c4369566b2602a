// The sound output on DirectSound 8: the device at the simulator's main window (class
// "FS98MAIN", or the desktop when there is none) with the normal cooperative level, a primary
// format of 2 channels, 22050 Hz, 16 bits, and each sound a secondary buffer of its own made
// from the samples of its WAV file.
#include <windows.h>
#include <mmreg.h>
#include <dsound.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/sound_output.h"
#include "platform/wave_file.h"
#include "platform/window_lookup.h"

namespace {

constexpr const char* host_window_class = "FS98MAIN";
constexpr WORD primary_channels = 2;
constexpr DWORD primary_rate_hz = 22050;
constexpr WORD primary_bits = 16;
constexpr int bits_per_byte = 8;

IDirectSound8* device = nullptr;
IDirectSoundBuffer* buffers[sound_buffer_max] = {};
int buffer_count = 0;

bool valid(int b) { return device != nullptr && b >= 0 && b < buffer_count && buffers[b] != nullptr; }

WAVEFORMATEX wave_format_of(WORD channels, DWORD rate_hz, WORD bits) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate_hz;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<WORD>(channels * bits / bits_per_byte);
    f.nAvgBytesPerSec = rate_hz * f.nBlockAlign;
    return f;
}

void set_primary_format() {
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    if (SUCCEEDED(device->CreateSoundBuffer(&desc, &primary, nullptr))) {
        WAVEFORMATEX format = wave_format_of(primary_channels, primary_rate_hz, primary_bits);
        primary->SetFormat(&format);
        primary->Release();
    }
}

}  // namespace

bool sound_output_open() {
    if (device != nullptr) return true;
    if (FAILED(DirectSoundCreate8(nullptr, &device, nullptr)) || device == nullptr) {
        device = nullptr;
        return false;
    }
    HWND window = reinterpret_cast<HWND>(window_by_class(host_window_class));
    if (window == nullptr) window = GetDesktopWindow();
    if (FAILED(device->SetCooperativeLevel(window, DSSCL_NORMAL))) {
        device->Release();
        device = nullptr;
        return false;
    }
    set_primary_format();
    buffer_count = 0;
    return true;
}

void sound_output_close() {
    for (int b = 0; b < buffer_count; ++b) {
        if (buffers[b] != nullptr) {
            buffers[b]->Stop();
            buffers[b]->Release();
        }
        buffers[b] = nullptr;
    }
    buffer_count = 0;
    if (device != nullptr) device->Release();
    device = nullptr;
}

bool sound_output_is_open() { return device != nullptr; }

int sound_buffer_load(const char* path) {
    if (device == nullptr || buffer_count >= sound_buffer_max) return -1;
    WaveFormat wave;
    std::vector<uint8_t> samples;
    if (!wave_file_read(path, wave, &samples) || wave.channels == 0 || wave.bits_per_sample == 0) return -1;
    WAVEFORMATEX format = wave_format_of(wave.channels, wave.samples_per_second, wave.bits_per_sample);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = static_cast<DWORD>(samples.size());
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(device->CreateSoundBuffer(&desc, &buffer, nullptr)) || buffer == nullptr) return -1;
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD size1 = 0, size2 = 0;
    if (FAILED(buffer->Lock(0, desc.dwBufferBytes, &part1, &size1, &part2, &size2, 0))) {
        buffer->Release();
        return -1;
    }
    std::memcpy(part1, samples.data(), std::min<size_t>(size1, samples.size()));
    if (part2 != nullptr && size1 < samples.size()) {
        std::memcpy(part2, samples.data() + size1, std::min<size_t>(size2, samples.size() - size1));
    }
    buffer->Unlock(part1, size1, part2, size2);
    buffers[buffer_count] = buffer;
    return buffer_count++;
}

void sound_buffer_set_attenuation(int b, int32_t hundredths_db) {
    if (valid(b)) buffers[b]->SetVolume(std::clamp(hundredths_db, sound_attenuation_min, int32_t{0}));
}

bool sound_buffer_playing(int b) {
    DWORD status = 0;
    return valid(b) && SUCCEEDED(buffers[b]->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
}

void sound_buffer_play(int b, bool looping) {
    if (valid(b)) buffers[b]->Play(0, 0, looping ? DSBPLAY_LOOPING : 0);
}

void sound_buffer_stop(int b) {
    if (valid(b)) {
        buffers[b]->Stop();
        buffers[b]->SetCurrentPosition(0);
    }
}
