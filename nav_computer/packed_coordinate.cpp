/*
 * Converts angles between decimal degrees and the packed degrees-and-minutes integer, and solves
 * course, distance and destination on a sphere whose scale shrinks slightly with latitude. The
 * functions keep no state, so they can be called in any order. gc_distance turns an arc into
 * metres with a scale taken at its first point; gc_dest_lat and gc_dest_lon divide by that same
 * scale through angular_distance_deg, so the two directions agree. gc_dest_lon solves the latitude
 * first because its longitude step needs it.
 */
#include "nav_computer/packed_coordinate.h"

#include <cmath>

namespace {

constexpr double work_scale = 10000.0;        // |x| × 10000: whole degrees and 4 decimals
constexpr int64_t work_per_degree = 10000;
constexpr double minutes_per_fraction = 0.6;  // fraction of a degree (1/10000) → hundredths of a minute
constexpr int64_t full_minutes = 6000;        // 60' in hundredths of a minute

}  // namespace

// 55.7533 gives b = 557533 and c = 7533; c × 0.6 truncates to d = 4519, which rounds to 4520, and
// (550000 + 4520) / 10 is 55452.
int32_t degrees_to_packed(double deg) {
    if (!std::isfinite(deg)) {
        return 0;
    }
    const int64_t b = static_cast<int64_t>(std::fabs(deg) * work_scale);
    const int64_t c = b % work_per_degree;
    int64_t d = static_cast<int64_t>(static_cast<double>(c) * minutes_per_fraction);  // hundredths of a minute
    // Half up at the tenth of a minute: a last digit above 4 rounds up.
    d = d % 10 > 4 ? d - d % 10 + 10 : d - d % 10;
    int64_t whole = b - c;
    // Rounding can reach a full 60': 10.9995 gives 5997, rounded to 6000, and without the carry
    // the result would be 10600 instead of 11000.
    if (d >= full_minutes) {
        d = 0;
        whole += work_per_degree;
    }
    const int64_t packed = (whole + d) / 10;
    return static_cast<int32_t>(deg < 0.0 ? -packed : packed);
}

double packed_to_degrees(int32_t packed) {
    // −33100 splits into −100 and −33, so both parts are negative and add up to −33.1667.
    const int32_t minutes_tenths = packed % 1000;  // carries the sign of packed
    const int32_t degrees = (packed - minutes_tenths) / 1000;
    return degrees + minutes_tenths / 600.0;
}

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double rad = pi / 180.0;
constexpr double earth_circumference_m = 40075000.0;
constexpr double metres_per_degree = earth_circumference_m / 360.0;
constexpr double flattening_term = 0.001697;   // the NV's Earth: sin²φ share of the shortening
constexpr double zero_longitude_step = 1e-17;  // stands in for an exactly zero difference
constexpr double course_term_limit = 1e16;

double clamp_unit(double v) { return v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v); }
double sin2(double lat_deg) {
    const double s = std::sin(lat_deg * rad);
    return s * s;
}

}  // namespace

double nv_norm360(double deg) {
    if (deg < 0.0) return deg + 360.0;
    if (deg > 360.0) return deg - 360.0;
    return deg;
}

double nv_norm180(double deg) {
    if (deg > 180.0) return deg - 360.0;
    if (deg < -180.0) return deg + 360.0;
    return deg;
}

double nv_distance_factor(double lat_deg) { return 1.0 + flattening_term * sin2(lat_deg); }

double gc_course(double lat1, double lon1, double lat2, double lon2) {
    double dl = nv_norm180(lon2 - lon1);
    if (dl == 0.0) {
        dl = zero_longitude_step;
    }
    const double p1 = lat1 * rad;
    const double p2 = lat2 * rad;
    double d = (std::cos(p1) * std::tan(p2) - std::sin(p1) * std::cos(dl * rad)) / std::sin(dl * rad);
    if (!std::isfinite(d)) {
        d = d > 0.0 ? course_term_limit : -course_term_limit;
    }
    d = d > course_term_limit ? course_term_limit : (d < -course_term_limit ? -course_term_limit : d);
    double course = 0.0;
    if (d == 0.0) {
        course = dl > 0.0 ? 90.0 : 270.0;  // along a parallel at the equator
    } else {
        course = std::atan(1.0 / d) / rad;
        // d is the cotangent of the course and atan stays within ±90, so the quadrant comes from
        // the signs: dl > 0 with d < 0 is south-east and gets 180, while both negative is
        // north-west, left negative here for nv_norm360 to lift by 360.
        if ((dl > 0.0) != (d > 0.0)) {
            course += 180.0;
        }
    }
    course = nv_norm360(course);
    return course >= 360.0 ? course - 360.0 : course;
}

double gc_distance(double lat1, double lon1, double lat2, double lon2) {
    if (lat1 == lat2 && nv_norm180(lon1 - lon2) == 0.0) {
        return 0.0;  // acos of a sum rounded just below 1 would give centimetres
    }
    const double dl = nv_norm180(lon1 - lon2) * rad;
    const double p1 = lat1 * rad;
    const double p2 = lat2 * rad;
    const double theta = std::acos(clamp_unit(std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl)));
    // The scale depends on lat1 alone, so swapping the two points can change the result slightly.
    const double dist = (1.0 - flattening_term * sin2(lat1)) * (theta / rad) * metres_per_degree;
    return std::fabs(dist);
}

namespace {
double angular_distance_deg(double lat1, double dist_m) {
    return dist_m / ((1.0 - flattening_term * sin2(lat1)) * metres_per_degree);
}
}  // namespace

double gc_dest_lat(double lat1, double /*lon1*/, double course, double dist_m) {
    const double delta = angular_distance_deg(lat1, dist_m) * rad;
    const double p1 = lat1 * rad;
    return std::asin(clamp_unit(std::cos(course * rad) * std::sin(delta) * std::cos(p1) + std::cos(delta) * std::sin(p1))) / rad;
}

double gc_dest_lon(double lat1, double lon1, double course, double dist_m) {
    const double lat2 = gc_dest_lat(lat1, lon1, course, dist_m);
    const double c2 = std::cos(lat2 * rad);
    if (c2 == 0.0) {
        return lon1;
    }
    const double delta = angular_distance_deg(lat1, dist_m) * rad;
    return nv_norm180(lon1 + std::asin(clamp_unit(std::sin(delta) * std::sin(course * rad) / c2)) / rad);
}
