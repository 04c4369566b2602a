// RIFF "WAVE" files with PCM data, as the sound output loads them.
#pragma once

#include <cstdint>
#include <vector>

struct WaveFormat {
    uint16_t channels = 0;
    uint32_t samples_per_second = 0;
    uint32_t bytes_per_second = 0;
    uint16_t block_align = 0;
    uint16_t bits_per_sample = 0;
};

// Reads the "fmt " chunk (PCM only) and, when `data` is given, the samples of the "data"
// chunk. False for a missing file, another format, no or an empty "data" chunk, or a short
// read.
bool wave_file_read(const char* path, WaveFormat& format, std::vector<uint8_t>* data);
