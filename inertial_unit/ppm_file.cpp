#include "inertial_unit/ppm_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "inertial_unit/ins_unit.h"
#include "platform/file_system.h"
#include "platform/profile.h"

namespace kirsa {

FileRequests file_requests;

namespace {

char config_path_buf[path_capacity];

constexpr const char* config_relative = "gauges/kirsa_cfg/kirsa_ppm.cfg";
constexpr size_t settings_text_size = 16;   // 15 characters
constexpr size_t waypoint_text_size = 64;   // 63 characters
constexpr const char* missing_waypoint = "1*0,1*0";
constexpr int stored_routes = 4;
constexpr int points_per_route = 9;

// The leading number of a text as the C library's conversion reads it (blanks skipped, an
// optional sign, no number gives 0), but always with '.' as the decimal point whatever the
// process's locale. Text that is no finite number gives the fallback (a setting of "nan" must
// not poison the steering).
double text_to_double(const char* text, double fallback) {
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    double v = 0.0;
    const auto result = std::from_chars(text, text + std::strlen(text), v);
    if (result.ec == std::errc::invalid_argument) {
        return 0.0;
    }
    if (result.ec != std::errc{} || !std::isfinite(v)) {
        return fallback;
    }
    return negative ? -v : v;
}

double read_setting(const char* key, const char* fallback_text, double fallback) {
    char text[settings_text_size];
    profile_read_string("SYS", key, fallback_text, text, sizeof text, config_path_buf);
    return text_to_double(text, fallback);
}

// The ranges that the keypad accepts: latitude degrees at most 89, longitude degrees below 180,
// minutes below 60.
constexpr double max_lat_degrees = 89.0;
constexpr double lon_degrees_limit = 180.0;
constexpr double minutes_limit = 60.0;
constexpr double minutes_per_degree = 60.0;
// The position that the default text of a missing key reads (1° N, 1° E).
constexpr double default_lat = 1.0;
constexpr double default_lon = 1.0;

// One coordinate "[-]D*M" from text up to `end` (null: the end of the text): its degrees and
// minutes (both ≥ 0); no '*' means no minutes.
struct CoordinateText {
    double degrees = 0.0;
    double minutes = 0.0;
    bool negative = false;
    double value() const {
        const double magnitude = degrees + minutes / minutes_per_degree;
        return negative ? -magnitude : magnitude;
    }
};

CoordinateText parse_coordinate(const char* text, const char* end) {
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    CoordinateText c;
    c.negative = *text == '-';
    c.degrees = std::fabs(text_to_double(text, 0.0));
    const char* star = std::strchr(text, '*');
    if (star != nullptr && (end == nullptr || star < end)) {
        c.minutes = std::fabs(text_to_double(star + 1, 0.0));
    }
    return c;
}

}  // namespace

void build_config_path_from(const char* program_file) {
    std::memset(config_path_buf, 0, sizeof config_path_buf);
    if (program_file == nullptr) {
        return;
    }
    const char* slash = std::strrchr(program_file, '/');
    if (slash == nullptr) {
        return;
    }
    const size_t folder_length = static_cast<size_t>(slash - program_file) + 1;
    if (folder_length + std::strlen(config_relative) + 1 > sizeof config_path_buf) {
        return;  // a path that does not fit leaves the file unfound
    }
    std::memcpy(config_path_buf, program_file, folder_length);
    append_path(config_path_buf, sizeof config_path_buf, config_relative);
}

void build_config_path() {
    char program[path_capacity];
    build_config_path_from(program_file_name(program, sizeof program) ? program : nullptr);
}

const char* config_path() {
    return config_path_buf;
}

void read_settings() {
    settings.kp = read_setting("kirsa_kp", "60", 60.0);
    settings.kd = read_setting("kirsa_kd", "100", 100.0);
    settings.bank_time_s = read_setting("kirsa_bank_time", "3.5", 3.5);
    const double vibr = read_setting("vibr_kontrol", "1", 1.0);
    settings.vibr_kontrol = std::fabs(vibr) < 2147483647.0 ? static_cast<int32_t>(vibr) : 1;
    settings.perc_pogr = read_setting("perc_pogr", "0.23", 0.23);
}

bool parse_stored_waypoint(const char* text, double& lat_deg, double& lon_deg) {
    const char* comma = std::strchr(text, ',');
    const CoordinateText lat = parse_coordinate(text, comma);
    const CoordinateText lon = comma != nullptr ? parse_coordinate(comma + 1, nullptr) : CoordinateText{};
    lat_deg = lat.value();
    lon_deg = lon.value();
    // Whole degrees as the keypad takes them keep a longitude below 180°; fractional degrees in
    // the file must as well.
    return lat.degrees <= max_lat_degrees && lat.minutes < minutes_limit && lon.degrees < lon_degrees_limit &&
           lon.minutes < minutes_limit && std::fabs(lon_deg) < lon_degrees_limit;
}

void read_waypoint_file() {
    for (int r = 0; r < stored_routes; ++r) {
        for (int w = 1; w <= points_per_route; ++w) {
            const int index = r * 10 + w;
            char key[8];
            std::snprintf(key, sizeof key, "ppm_%d%d", r, w);
            char text[waypoint_text_size];
            profile_read_string("PPM", key, missing_waypoint, text, sizeof text, config_path_buf);
            double lat = 0.0;
            double lon = 0.0;
            const bool in_range = parse_stored_waypoint(text, lat, lon);
            // A gap of the route (the default text) and a waypoint outside the keypad's ranges
            // are not entered; the file's own "not entered" (99, 999) stays what it is.
            const bool gap = lat == default_lat && lon == default_lon;
            if (!in_range || gap) {
                lat = unset_lat;
                lon = unset_lon;
            }
            store.lat[index] = lat;
            store.lon[index] = lon;
        }
    }
}

void copy_stored_route0() {
    for (int w = 1; w <= points_per_route; ++w) {
        route.point[w].lat = store.lat[w];
        route.point[w].lon = store.lon[w];
    }
}

void serve_file_requests() {
    if (file_requests.read_file) {
        read_waypoint_file();
    }
    if (file_requests.copy_route0) {
        copy_stored_route0();
    }
    if (file_requests.read_settings) {
        read_settings();
    }
    file_requests = FileRequests{};
}

}  // namespace kirsa
