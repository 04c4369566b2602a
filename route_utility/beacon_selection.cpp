#include "route_utility/beacon_selection.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace {

constexpr double unit_pi = 3.14;          // the navigation unit's value of pi
constexpr double minutes_per_degree = 60.0;
constexpr double km_per_nautical_mile = 1.852;
constexpr double tenths_per_degree = 600.0;

bool digits(const std::string& text, size_t first, size_t count, int& value) {
    if (text.size() < first + count) {
        return false;
    }
    value = 0;
    bool leading = true;  // the masks keep blanks in front of a short part (N 5* 8.5)
    for (size_t i = first; i < first + count; ++i) {
        if (leading && text[i] == ' ') {
            continue;
        }
        leading = false;
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Degrees at positions 2.., minutes two positions after the '*', tenths two after that.
std::optional<double> angle(const std::string& text, size_t degree_digits, char negative) {
    int degrees = 0;
    int minutes = 0;
    int tenths = 0;
    if (!digits(text, 1, degree_digits, degrees) || !digits(text, degree_digits + 2, 2, minutes) ||
        !digits(text, degree_digits + 5, 1, tenths)) {
        return std::nullopt;
    }
    const double value = degrees + minutes / minutes_per_degree + tenths / tenths_per_degree;
    return text[0] == negative ? -value : value;
}

double radians(double deg) { return deg * unit_pi / 180.0; }

}  // namespace

std::optional<double> latitude_angle_deg(const std::string& text) { return angle(text, 2, 'S'); }

std::optional<double> longitude_angle_deg(const std::string& text) { return angle(text, 3, 'W'); }

double beacon_distance_km(double lat1_deg, double lon1_deg, double lat2_deg, double lon2_deg) {
    const double p1 = radians(lat1_deg);
    const double p2 = radians(lat2_deg);
    const double cos_c = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(radians(lon2_deg - lon1_deg));
    // Rounding can carry the cosine just past 1 for a point on itself.
    const double c = std::acos(std::clamp(cos_c, -1.0, 1.0));
    return c * 180.0 / unit_pi * minutes_per_degree * km_per_nautical_mile;
}

long round_half_even(double value) {
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long rounded = std::lrint(value);
    std::fesetround(mode);
    return rounded;
}

SelectionResult select_beacons(const std::string& ref_lat, const std::string& ref_lon,
                               const std::vector<BeaconRecord>& beacons, long radius_km) {
    SelectionResult result;
    const std::optional<double> lat0 = latitude_angle_deg(ref_lat);
    const std::optional<double> lon0 = longitude_angle_deg(ref_lon);
    if (!lat0 || !lon0) {
        result.error = "Неверные координаты опорной точки: \"" + (lat0 ? ref_lon : ref_lat) + "\"";
        return result;
    }
    for (const BeaconRecord& b : beacons) {
        const std::optional<double> lat = latitude_angle_deg(b.shirota.substr(0, 10));
        const std::optional<double> lon = longitude_angle_deg(b.dolgota.substr(0, 10));
        if (!lat || !lon) {
            result.error = "Неверные координаты маяка " + b.name + ": \"" + (lat ? b.dolgota : b.shirota) + "\"";
            return result;
        }
        const double d = beacon_distance_km(*lat0, *lon0, *lat, *lon);
        if (static_cast<double>(radius_km) >= d) {
            result.rows.push_back({b.name, round_half_even(d)});
        }
    }
    return result;
}
