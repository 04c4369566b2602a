/*
 * Gives fallback tuning values and great-circle helpers as weak symbols, which the linker drops in
 * favour of ordinary definitions of the same names. Angles go in and come out in degrees,
 * distances in metres.
 */
#include "radio_nav/awaited_inputs.h"

__attribute__((weak)) double nv_tune_nav_mhz = -1.0;
__attribute__((weak)) double nv_tune_rsbn_channel = -1.0;

#include <cmath>

namespace {
constexpr double rad = M_PI / 180.0;
double norm180(double d) { return d > 180.0 ? d - 360.0 : d < -180.0 ? d + 360.0 : d; }
double unit(double v) { return v > 1.0 ? 1.0 : v < -1.0 ? -1.0 : v; }
}  // namespace

__attribute__((weak)) double gc_course(double lat1, double lon1, double lat2, double lon2) {
    double dl = norm180(lon2 - lon1);
    // On one meridian sin(dl) would be 0; the tiny difference avoids that division.
    if (dl == 0.0) dl = 1e-17;
    double d = (std::cos(lat1 * rad) * std::tan(lat2 * rad) - std::sin(lat1 * rad) * std::cos(dl * rad)) / std::sin(dl * rad);
    d = std::isfinite(d) ? d : (d > 0.0 ? 1e16 : -1e16);
    d = d > 1e16 ? 1e16 : d < -1e16 ? -1e16 : d;
    double course = d == 0.0 ? (dl > 0.0 ? 90.0 : 270.0) : std::atan(1.0 / d) / rad;
    // atan(1/d) only covers -90..90, so when dl and d differ in sign half a turn is added: dl > 0
    // with -30 gives 150.
    if (d != 0.0 && (dl > 0.0) != (d > 0.0)) course += 180.0;
    course = course >= 360.0 ? course - 360.0 : course < 0.0 ? course + 360.0 : course;
    return course;
}

__attribute__((weak)) double gc_distance(double lat1, double lon1, double lat2, double lon2) {
    const double dl = norm180(lon1 - lon2) * rad;
    const double theta = std::acos(unit(std::sin(lat1 * rad) * std::sin(lat2 * rad) +
                                        std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::cos(dl)));
    const double s = std::sin(lat1 * rad);
    // The flattening factor uses the first point's latitude only, so swapping the points can
    // change the result slightly.
    return std::fabs((1.0 - 0.001697 * s * s) * (theta / rad) * 40075000.0 / 360.0);
}
