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

constexpr double pi = 3.14159265358979323846;
constexpr double half_circle_deg = 180.0;
constexpr double full_circle_deg = 360.0;
constexpr double km_per_degree = minutes_per_degree * km_per_nautical_mile;
// When the unit's formula is "far off": beyond both of these from the true distance.
constexpr double far_off_km = 1.0;
constexpr double far_off_share = 0.005;
// The band and the longitude bounds are widened by this much so that rounding never drops a
// beacon the exact distance keeps (the filter after them decides).
constexpr double band_margin_deg = 1e-3;
constexpr double band_margin_share = 1e-6;
constexpr size_t rsbn_channel_chars = 2;

double true_radians(double deg) { return deg * pi / half_circle_deg; }

// Longitude difference brought into -180..180.
double short_way_deg(double dlon_deg) { return std::remainder(dlon_deg, full_circle_deg); }

// The widest longitude difference (degrees, on the sphere of the given latitude scale) of a
// point within the central angle c_rad of latitude lat_rad; none (negative) when the cap
// reaches a pole.
double longitude_reach(double lat_rad, double c_rad) {
    if (std::fabs(lat_rad) + c_rad >= pi / 2.0) {
        return -1.0;
    }
    return std::asin(std::min(1.0, std::sin(c_rad) / std::cos(lat_rad)));
}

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

double true_distance_km(double lat1_deg, double lon1_deg, double lat2_deg, double lon2_deg) {
    const double p1 = true_radians(lat1_deg);
    const double p2 = true_radians(lat2_deg);
    const double dl = true_radians(short_way_deg(lon2_deg - lon1_deg));
    // The haversine form keeps its precision for near points.
    const double a = std::pow(std::sin((p2 - p1) / 2.0), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2.0), 2);
    const double c = 2.0 * std::asin(std::min(1.0, std::sqrt(a)));
    return c * half_circle_deg / pi * km_per_degree;
}

double selection_distance_km(double lat1_deg, double lon1_deg, double lat2_deg, double lon2_deg) {
    const double unit = beacon_distance_km(lat1_deg, lon1_deg, lat2_deg, lon2_deg);
    const double truth = true_distance_km(lat1_deg, lon1_deg, lat2_deg, lon2_deg);
    const double off = std::fabs(unit - truth);
    return off > far_off_km && off > far_off_share * truth ? truth : unit;
}

std::string beacon_kind(const std::string& frequency) {
    return frequency.size() == rsbn_channel_chars ? "РСБН" : "VOR/DME";
}

long round_half_even(double value) {
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long rounded = std::lrint(value);
    std::fesetround(mode);
    return rounded;
}

BeaconIndex::BeaconIndex(std::vector<BeaconRecord> beacons) : records_(std::move(beacons)) {
    usable_ = records_.size();
    by_latitude_.reserve(records_.size());
    for (size_t i = 0; i < records_.size(); ++i) {
        const BeaconRecord& b = records_[i];
        const std::optional<double> lat = latitude_angle_deg(b.shirota.substr(0, 10));
        const std::optional<double> lon = longitude_angle_deg(b.dolgota.substr(0, 10));
        if (!lat || !lon) {
            // The calculation stops at this record: the ones after it are never looked at.
            usable_ = i;
            bad_error_ = "Неверные координаты маяка " + b.name + ": \"" + (lat ? b.dolgota : b.shirota) + "\"";
            break;
        }
        by_latitude_.push_back({*lat, *lon, i});
    }
    std::sort(by_latitude_.begin(), by_latitude_.end(),
              [](const Entry& a, const Entry& b) { return a.lat_deg < b.lat_deg || (a.lat_deg == b.lat_deg && a.index < b.index); });
}

SelectionResult BeaconIndex::finish(std::vector<BeaconDistance> rows) const {
    std::sort(rows.begin(), rows.end(), [](const BeaconDistance& a, const BeaconDistance& b) {
        return a.exact_km < b.exact_km || (a.exact_km == b.exact_km && a.index < b.index);
    });
    SelectionResult result;
    result.rows = std::move(rows);
    result.error = bad_error_;
    return result;
}

namespace {

bool reference_point(const std::string& ref_lat, const std::string& ref_lon, double& lat0, double& lon0,
                     SelectionResult& result) {
    const std::optional<double> lat = latitude_angle_deg(ref_lat);
    const std::optional<double> lon = longitude_angle_deg(ref_lon);
    if (!lat || !lon) {
        result.error = "Неверные координаты опорной точки: \"" + (lat ? ref_lon : ref_lat) + "\"";
        return false;
    }
    lat0 = *lat;
    lon0 = *lon;
    return true;
}

BeaconDistance row_of(const BeaconRecord& b, size_t index, double d) {
    return {b.name, round_half_even(d), b.frequency, beacon_kind(b.frequency), d, index};
}

}  // namespace

SelectionResult BeaconIndex::select_all(const std::string& ref_lat, const std::string& ref_lon, long radius_km) const {
    SelectionResult result;
    double lat0 = 0.0;
    double lon0 = 0.0;
    if (!reference_point(ref_lat, ref_lon, lat0, lon0, result)) {
        return result;
    }
    std::vector<Entry> in_table_order = by_latitude_;
    std::sort(in_table_order.begin(), in_table_order.end(), [](const Entry& a, const Entry& b) { return a.index < b.index; });
    std::vector<BeaconDistance> rows;
    for (const Entry& e : in_table_order) {
        const double d = selection_distance_km(lat0, lon0, e.lat_deg, e.lon_deg);
        if (static_cast<double>(radius_km) >= d) {
            rows.push_back(row_of(records_[e.index], e.index, d));
        }
    }
    return finish(std::move(rows));
}

SelectionResult BeaconIndex::select(const std::string& ref_lat, const std::string& ref_lon, long radius_km) const {
    SelectionResult result;
    double lat0 = 0.0;
    double lon0 = 0.0;
    if (!reference_point(ref_lat, ref_lon, lat0, lon0, result)) {
        return result;
    }
    // Both distances are at least the latitude difference times the kilometres of a degree, so
    // nothing beyond that band can be within the radius.
    const double reach_deg = static_cast<double>(radius_km) / km_per_degree * (1.0 + band_margin_share) + band_margin_deg;
    const auto low = std::lower_bound(by_latitude_.begin(), by_latitude_.end(), lat0 - reach_deg,
                                      [](const Entry& e, double lat) { return e.lat_deg < lat; });
    const auto high = std::upper_bound(by_latitude_.begin(), by_latitude_.end(), lat0 + reach_deg,
                                       [](double lat, const Entry& e) { return lat < e.lat_deg; });
    // Longitude reach of the cap on the true sphere and on the unit's sphere (latitudes and
    // longitudes scaled by 3.14 / pi, the longitude difference not brought the short way).
    const double scale = unit_pi / pi;
    const double true_reach = longitude_reach(true_radians(lat0), true_radians(reach_deg));
    const double unit_reach = longitude_reach(true_radians(lat0 * scale), true_radians(reach_deg * scale));
    const double true_reach_deg = true_reach < 0 ? -1.0 : true_reach * half_circle_deg / pi * (1.0 + band_margin_share) + band_margin_deg;
    const double unit_reach_deg = unit_reach < 0 ? -1.0 : unit_reach * half_circle_deg / pi * (1.0 + band_margin_share) + band_margin_deg;
    std::vector<BeaconDistance> rows;
    for (auto it = low; it < high; ++it) {
        if (true_reach_deg >= 0.0 && unit_reach_deg >= 0.0) {
            const double dlon = it->lon_deg - lon0;
            const bool near_true = std::fabs(short_way_deg(dlon)) <= true_reach_deg;
            const bool near_unit = std::fabs(short_way_deg(dlon * scale)) <= unit_reach_deg;
            if (!near_true && !near_unit) {
                continue;
            }
        }
        const double d = selection_distance_km(lat0, lon0, it->lat_deg, it->lon_deg);
        if (static_cast<double>(radius_km) >= d) {
            rows.push_back(row_of(records_[it->index], it->index, d));
        }
    }
    return finish(std::move(rows));
}

SelectionResult select_beacons(const std::string& ref_lat, const std::string& ref_lon,
                               const std::vector<BeaconRecord>& beacons, long radius_km) {
    return BeaconIndex(beacons).select(ref_lat, ref_lon, radius_km);
}
