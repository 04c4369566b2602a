#include "nav_computer/card_reader.h"

#include <cstdio>

#include "platform/profile.h"

namespace {

constexpr int32_t degrees_scale = 1000;  // packed coordinate: degrees x 1000 + tenths of minutes
constexpr int32_t rsbn_channel_limit = 100;
constexpr int32_t vor_lowest_mhz = 100;  // exclusive
constexpr int32_t vor_highest_mhz = 119; // exclusive

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number read with `decimals` fixed decimals ("113.3" with 2 gives 11330): leading
// blanks, an optional sign, digits, an optional '.' and digits (the ones beyond `decimals`
// dropped). Stops at the first other character; no digits give 0.
int32_t fixed_point(const char* p, int decimals, bool* negative_out = nullptr) {
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    constexpr int64_t cap = 100000000;  // keeps the value far inside 32 bits
    while (is_digit(*p)) {
        if (value < cap) {
            value = value * 10 + (*p - '0');
        }
        ++p;
    }
    int taken = 0;
    if (*p == '.') {
        ++p;
        while (is_digit(*p) && taken < decimals) {
            value = value * 10 + (*p - '0');
            ++taken;
            ++p;
        }
    }
    for (; taken < decimals; ++taken) {
        value *= 10;
    }
    if (negative_out) {
        *negative_out = negative;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

struct Scanner {
    const char* text;
    const char* pos;
    bool faulty = false;
    // Moves behind the next separator; false (and faulty) when there is none.
    bool after(char separator) {
        for (const char* p = pos; *p; ++p) {
            if (*p == separator) {
                pos = p + 1;
                return true;
            }
        }
        faulty = true;
        return false;
    }
};

// The degrees and the tenths of minutes of a coordinate as the scan finds them.
struct CoordinateParts {
    int32_t degrees = 0;
    int32_t tenths = 0;
    bool negative = false;
    int32_t packed() const {
        const int32_t magnitude = degrees * degrees_scale + tenths;
        return negative ? -magnitude : magnitude;
    }
};

CoordinateParts parts_of(int32_t packed) {
    CoordinateParts parts;
    parts.negative = packed < 0;
    const int32_t magnitude = packed < 0 ? -packed : packed;
    parts.degrees = magnitude / degrees_scale;
    parts.tenths = magnitude % degrees_scale;
    return parts;
}

void take_degrees(Scanner& scan, CoordinateParts& parts) {
    bool negative = false;
    const int32_t degrees = fixed_point(scan.pos, 0, &negative);
    parts.degrees = degrees < 0 ? -degrees : degrees;
    parts.negative = negative;
}

void take_position(Scanner& scan, CardEntry& entry) {
    CoordinateParts parts = parts_of(entry.lat);
    take_degrees(scan, parts);
    if (scan.after('*')) {
        parts.tenths = fixed_point(scan.pos, 1);
    }
    entry.lat = parts.packed();
    if (scan.after(',')) {
        take_degrees(scan, parts);
    }
    if (scan.after('*')) {
        parts.tenths = fixed_point(scan.pos, 1);
    }
    entry.lon = parts.packed();
}

void take_after_comma(Scanner& scan, int32_t& field, int decimals) {
    if (scan.after(',')) {
        field = fixed_point(scan.pos, decimals);
    }
}

}  // namespace

int32_t card_beacon_frequency(const char* field) {
    const int32_t hundredths = fixed_point(field, 2);
    if (hundredths < rsbn_channel_limit * 100) {
        return fixed_point(field, 0);
    }
    if (hundredths > vor_lowest_mhz * 100 && hundredths < vor_highest_mhz * 100) {
        return hundredths;
    }
    return 0;
}

bool card_take_value(int key, const char* value, CardEntry& entry) {
    Scanner scan{value, value};
    if (key >= 80) {
        entry.lat = fixed_point(scan.pos, 0);
        take_after_comma(scan, entry.lon, 0);
        take_after_comma(scan, entry.param1, 0);
        return !scan.faulty;
    }
    take_position(scan, entry);
    if (key >= 60 && key <= 69) {
        take_after_comma(scan, entry.param1, 1);
        take_after_comma(scan, entry.param2, 1);
        take_after_comma(scan, entry.param3, 0);
        take_after_comma(scan, entry.param4, 0);
    } else if (key >= 70) {
        if (scan.after(',')) {
            entry.param1 = card_beacon_frequency(scan.pos);
        }
        take_after_comma(scan, entry.param2, 1);
    }
    return !scan.faulty;
}

bool card_read_file(const char* path, CardEntry* route) {
    bool ok = true;
    char value[card_value_buffer];
    char key[8];
    auto read_key = [&](int k, const char* fallback) {
        std::snprintf(key, sizeof key, "num_%02d", k);
        profile_read_string("punkt", key, fallback, value, sizeof value, path);
        if (!card_take_value(k, value, route[k])) {
            ok = false;
        }
    };
    for (int k = 1; k <= 53; ++k) {
        read_key(k, card_default_value);
    }
    for (int k = 60; k <= 68; ++k) {
        read_key(k, card_default_value);
    }
    for (int k = 70; k <= 79; ++k) {
        read_key(k, card_default_value);
    }
    for (int k = 80; k <= 91; ++k) {
        read_key(k, card_default_rds_value);
    }
    return ok;
}
