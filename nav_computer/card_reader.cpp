#include "nav_computer/card_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/profile.h"

namespace {

constexpr int32_t degrees_scale = 1000;  // packed coordinate: degrees x 1000 + tenths of minutes
constexpr int32_t max_degrees = 180;     // of a longitude; a latitude's are fewer still
constexpr int32_t tenths_per_degree = 600;  // 60 minutes of ten tenths
constexpr int32_t rsbn_channel_limit = 100;
constexpr int32_t vor_lowest_mhz = 100;  // exclusive
constexpr int32_t vor_highest_mhz = 119; // exclusive

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number read with `decimals` fixed decimals ("113.3" with 2 gives 11330): leading
// blanks, an optional sign, digits, an optional '.' and digits (the ones beyond `decimals`
// dropped). Stops at the first other character; no digits give 0. The value is held near 1e8
// before its decimals, so that it always fits 64 bits; whether it fits the field is the caller's.
int64_t fixed_point_wide(const char* p, int decimals, bool* negative_out = nullptr) {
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
    return negative ? -value : value;
}

bool fits_int32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// fixed_point_wide held within 32 bits (for values whose range the reader's callers check).
int32_t fixed_point(const char* p, int decimals) {
    const int64_t v = fixed_point_wide(p, decimals);
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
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

// Degrees beyond a longitude's, or tenths beyond a degree's, are a faulty field: the field keeps
// what it had, as when its separator is missing.
void take_degrees(Scanner& scan, CoordinateParts& parts) {
    bool negative = false;
    const int64_t degrees = fixed_point_wide(scan.pos, 0, &negative);
    const int64_t magnitude = degrees < 0 ? -degrees : degrees;
    if (magnitude > max_degrees) {
        scan.faulty = true;
        return;
    }
    parts.degrees = static_cast<int32_t>(magnitude);
    parts.negative = negative;
}

void take_tenths(Scanner& scan, CoordinateParts& parts) {
    const int64_t tenths = fixed_point_wide(scan.pos, 1);
    if (tenths < 0 || tenths >= tenths_per_degree) {
        scan.faulty = true;
        return;
    }
    parts.tenths = static_cast<int32_t>(tenths);
}

void take_position(Scanner& scan, CardEntry& entry) {
    CoordinateParts parts = parts_of(entry.lat);
    take_degrees(scan, parts);
    if (scan.after('*')) {
        take_tenths(scan, parts);
    }
    entry.lat = parts.packed();
    if (scan.after(',')) {
        take_degrees(scan, parts);
    }
    if (scan.after('*')) {
        take_tenths(scan, parts);
    }
    entry.lon = parts.packed();
}

// A number that does not fit the field's 32 bits is a faulty field that keeps what it had.
void take_number(Scanner& scan, int32_t& field, int decimals) {
    const int64_t v = fixed_point_wide(scan.pos, decimals);
    if (!fits_int32(v)) {
        scan.faulty = true;
        return;
    }
    field = static_cast<int32_t>(v);
}

void take_after_comma(Scanner& scan, int32_t& field, int decimals) {
    if (scan.after(',')) {
        take_number(scan, field, decimals);
    }
}

}  // namespace

int32_t card_beacon_frequency(const char* field) {
    const int64_t hundredths = fixed_point_wide(field, 2);
    if (hundredths < rsbn_channel_limit * 100) {
        return fixed_point(field, 0);
    }
    if (hundredths > vor_lowest_mhz * 100 && hundredths < vor_highest_mhz * 100) {
        return static_cast<int32_t>(hundredths);
    }
    return 0;
}

bool card_take_value(int key, const char* value, CardEntry& entry) {
    Scanner scan{value, value};
    if (key >= 80) {
        take_number(scan, entry.lat, 0);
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

namespace {

// Keys 1-53, 60-68 and 70-79, then 80-91, each value as `read` gives it (the default when the
// key is missing).
template <typename Read>
bool read_card(CardEntry* route, Read read) {
    bool ok = true;
    char value[card_value_buffer];
    char key[8];
    auto read_key = [&](int k, const char* fallback) {
        std::snprintf(key, sizeof key, "num_%02d", k);
        read(key, fallback, value, sizeof value);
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

}  // namespace

bool card_read_file(const char* path, CardEntry* route) {
    return read_card(route, [path](const char* key, const char* fallback, char* value, size_t size) {
        profile_read_string("punkt", key, fallback, value, size, path);
    });
}

bool card_read_text(std::string_view text, CardEntry* route) {
    const ProfileText card(text);
    return read_card(route, [&card](const char* key, const char* fallback, char* value, size_t size) {
        std::string found;
        if (!card.find("punkt", key, found)) found = fallback;
        const size_t n = found.size() < size - 1 ? found.size() : size - 1;
        std::memcpy(value, found.data(), n);
        value[n] = '\0';
    });
}
