/*
 * Walks the chunks of a RIFF/WAVE file in whatever order they come, keeping the format fields and,
 * on request, the sample bytes. wave_file_read does the work and stops once it has both a PCM
 * format and a non-empty data chunk; sound_file_is_pcm_wave runs the same walk without a buffer,
 * so the samples are passed over, not loaded.
 */
#include "platform/wave_file.h"

#include <cstdio>
#include <cstring>

#include "platform/file_system.h"
#include "platform/sound_output.h"

namespace {

constexpr uint16_t format_pcm = 1;
constexpr uint32_t fmt_size_min = 16;

uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

bool wave_file_read(const char* path, WaveFormat& format, std::vector<uint8_t>* data) {
    // Cleared before the open, so a missing file leaves zeros in format rather than the caller's
    // old values.
    format = WaveFormat{};
    FILE* f = path != nullptr && path[0] != '\0' ? open_file(path, "rb") : nullptr;
    if (f == nullptr) return false;
    unsigned char head[12];
    bool pcm = false, have_data = false, failed = false;
    if (std::fread(head, 1, sizeof head, f) == sizeof head && std::memcmp(head, "RIFF", 4) == 0 &&
        std::memcmp(head + 8, "WAVE", 4) == 0) {
        unsigned char chunk[8];
        while (!failed && !(pcm && have_data) && std::fread(chunk, 1, sizeof chunk, f) == sizeof chunk) {
            const uint32_t size = le32(chunk + 4);
            // Chunks are padded to an even length, which the size field leaves out: size 5 takes 6
            // bytes in the file.
            long skip = static_cast<long>(size + (size & 1u));
            if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= fmt_size_min) {
                unsigned char fmt[fmt_size_min];
                if (std::fread(fmt, 1, sizeof fmt, f) != sizeof fmt || le16(fmt) != format_pcm) {
                    failed = true;
                    break;
                }
                pcm = true;
                format.channels = le16(fmt + 2);
                format.samples_per_second = le32(fmt + 4);
                format.bytes_per_second = le32(fmt + 8);
                format.block_align = le16(fmt + 12);
                format.bits_per_sample = le16(fmt + 14);
                // An "fmt " chunk may be longer than the 16 bytes read: with size 18, skip becomes
                // 2 and the seek below passes the rest.
                skip -= static_cast<long>(fmt_size_min);
            } else if (std::memcmp(chunk, "data", 4) == 0 && size > 0) {
                have_data = true;
                if (data != nullptr) {
                    data->resize(size);
                    if (std::fread(data->data(), 1, size, f) != size) failed = true;
                    skip -= static_cast<long>(size);
                }
            }
            if (!(pcm && have_data) && std::fseek(f, skip, SEEK_CUR) != 0) break;
        }
    }
    std::fclose(f);
    return pcm && have_data && !failed;
}

bool sound_file_is_pcm_wave(const char* path) {
    WaveFormat format;
    return wave_file_read(path, format, nullptr);
}
