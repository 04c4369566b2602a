/*
 * Smooths the host's DME distance of each receiver and shows it on two range indicators. In each
 * tick dme_update first filters the slant distance, then places the station from that distance,
 * the filtered radial and the aircraft's latitude, which yields the true radial and the ground
 * range. The gauge callbacks run apart from this and only read the results, through shown() and
 * range_windows(). Receivers are numbered from 1, so element 0 of each array is unused.
 */
#include "radio_nav/dme.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/system_gauges.h"
#include "radio_nav/radio_power.h"
#include "radio_nav/rsbn.h"
#include "systems/air_data.h"

int32_t dme_valid[kmp_receivers + 1] = {};
double dme_filt[kmp_receivers + 1] = {0, 1.0, 1.0};
double dme_rate[kmp_receivers + 1] = {};
double dme_correction[kmp_receivers + 1] = {};
double vor_radial_true[kmp_receivers + 1] = {};
double dme_ground_range[kmp_receivers + 1] = {};
int32_t isd_km[kmp_receivers + 1] = {0, 1, 1};
int32_t isd2_source = 0;

namespace {

constexpr double rate_max_m = 100.0;         // per tick
constexpr double correction_max_m = 1300.0;  // per tick
constexpr double standing_kmh = 0.5;         // below this the filter follows every tick
constexpr double filt_min_m = 1.0;
constexpr double height_share_max = 0.707;   // the altitude taken at most as this part of the slant range
constexpr double metres_per_deg_lat = 111120.0;
constexpr double metres_per_deg_lon = 111300.0;  // at the equator
constexpr double earth_radius_m = 6366707.0736;  // 1' of arc = 1852 m
constexpr double same_meridian_deg = 0.01;
constexpr double radial_quadrant_1 = 135.0, radial_quadrant_2 = 235.0;
constexpr double deg = std::numbers::pi / 180.0;

// The host distance that last drove the filter, and the divisor for the next change. ticks_since
// starts at 1 and only grows or returns to 1, so it is never 0.
double last_host[kmp_receivers + 1] = {};
double ticks_since[kmp_receivers + 1] = {0, 1.0, 1.0};

bool powered(int n) { return (n == 1 ? kmp1_power : kmp2_power) != 0; }
double host_dme(int n) { return n == 1 ? sens_dme_1 : sens_dme_2; }

// Follows a host distance that changes in jumps. At a jump it works out a rate (host against the
// previous host value) and a correction (host against the filtered value), and adds both in every
// tick until the next jump. Without power or a usable distance both become 0, while dme_filt keeps
// its last value.
void filter(int n) {
    const double host = host_dme(n);
    dme_valid[n] = powered(n) && std::isfinite(host) && host >= 0.0 ? 1 : 0;
    if (dme_valid[n] == 0) {
        dme_rate[n] = dme_correction[n] = 0.0;
        return;
    }
    // When the aircraft stands, the host value may stop changing, and an old rate would carry the
    // distance away; so both terms are then worked out anew each tick.
    if (host != last_host[n] || sens_speed_long < standing_kmh) {
        dme_rate[n] = std::clamp((host - last_host[n]) / ticks_since[n], -rate_max_m, rate_max_m);
        dme_correction[n] = std::clamp((host - dme_filt[n]) / ticks_since[n], -correction_max_m, correction_max_m);
        last_host[n] = host;
        ticks_since[n] = 1.0;
    }
    // The floor of 1 m keeps the slant distance positive for true_radial.
    dme_filt[n] = std::max(filt_min_m, dme_filt[n] + (dme_correction[n] + dme_rate[n]) * sens_time_advanced);
    ticks_since[n] += 1.0;
}

void true_radial(int n) {
    if (vor_valid[n] == 0 || dme_valid[n] == 0) return;
    const double slant = dme_filt[n];
    // The cap keeps the root below real and r at no less than about 0.707 of the slant: with slant
    // 10000 an altitude of 6000 gives r = 8000, and one of 9000 is cut to 7070.
    const double h = std::clamp(std::isfinite(alt_indicated) ? alt_indicated : 0.0, 0.0, height_share_max * slant);
    const double r = std::sqrt(slant * slant - h * h);
    const double rho = vor_radial_filt[n];
    const double phi = sens_latitude;
    // The radial runs from the station to the aircraft, so going back along it gives the station's
    // latitude; dlon is the aircraft's longitude minus the station's.
    const double phi_s = phi - std::cos(rho * deg) * r / metres_per_deg_lat;
    const double cos_phi = std::cos(phi * deg);
    const double dlon = cos_phi != 0.0 ? std::sin(rho * deg) * r / metres_per_deg_lon / cos_phi : 0.0;
    // With almost no longitude difference the quotient below would divide by nearly 0, so the
    // filtered radial is taken as it is.
    if (std::fabs(dlon) > same_meridian_deg) {
        const double d = (std::tan(phi * deg) * std::cos(phi_s * deg) - std::cos(dlon * deg) * std::sin(phi_s * deg)) /
                         std::sin(dlon * deg);
        if (d != 0.0 && std::isfinite(d)) {
            const double a = std::atan(1.0 / d) / deg;
            // atan only gives -90..90, and the measured radial picks the half turn: a = 40 with
            // rho = 218 gives 220, a = -30 with rho = 148 gives 150.
            if (a > 0 && rho < radial_quadrant_1) vor_radial_true[n] = a;
            else if (a > 0 && rho > radial_quadrant_1) vor_radial_true[n] = a + 180.0;
            else if (a < 0 && rho < radial_quadrant_2) vor_radial_true[n] = a + 180.0;
            else if (a < 0 && rho > radial_quadrant_2) vor_radial_true[n] = a + 360.0;
        }
    } else {
        vor_radial_true[n] = rho;
    }
    // Rounding can push the cosine just past 1, where acos has no result, hence the clamp.
    const double c = std::sin(phi_s * deg) * std::sin(phi * deg) + std::cos(phi_s * deg) * cos_phi * std::cos(dlon * deg);
    dme_ground_range[n] = std::acos(std::clamp(c, -1.0, 1.0)) * earth_radius_m;
}

}  // namespace

void dme_update() {
    for (int n = 1; n <= kmp_receivers; ++n) {
        // The filter goes first: true_radial needs this tick's dme_valid and dme_filt.
        filter(n);
        true_radial(n);
    }
}

RangeWindows range_windows(double x) {
    constexpr double x_max = 999000.0;
    constexpr int32_t round_at = 49, round_step = 100;
    // The upper limit leaves room for the rounding step, so the hundreds window cannot overflow.
    // 12345 stays and reads 012.3; 12350 becomes 12450 and reads 012.4.
    int32_t v = static_cast<int32_t>(std::clamp(std::isfinite(x) ? x : 0.0, 0.0, x_max));
    if (v % 100 > round_at) v += round_step;
    return {{(v / 100) % 10, (v / 1000) % 10, (v / 10000) % 10, (v / 100000) % 10}};
}

// --- ISD_1, ISD_2 ------------------------------------------------------------------------------

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t isd_panel = 28750;
inline constexpr int32_t isd_digit = 28751;  // 0..9, 10 dashes
inline constexpr int32_t isd_lamp = 28752;
}  // namespace bitmap_id

constexpr double nm_per_km_scale = 1.852;  // metres ÷ 1.852: thousandths of a nautical mile
constexpr double dashes = 10.0;

// What an indicator shows: hidden when unpowered, dashes without a distance, else the windows.
struct Shown {
    bool powered;
    bool valid;
    double x;
};

template <int N>
Shown shown() {
    if (!powered(N)) return {false, false, 0.0};
    // The RSBN range skips the nautical-mile division, so the km lamp is lit for it whatever
    // isd_km[2] says. Receiver 2 must still be powered.
    if (N == 2 && isd2_source != 0) return {true, rsbn_valid != 0, rsbn_slant_range};
    return {true, dme_valid[N] != 0, isd_km[N] != 0 ? dme_filt[N] : dme_filt[N] / nm_per_km_scale};
}

template <int N, int Window>
double HOSTAPI window(const GaugeElement*) {
    const Shown s = shown<N>();
    if (!s.powered) return hidden;
    if (!s.valid) return dashes;
    return range_windows(s.x).digit[Window];
}

template <int N>
double HOSTAPI km_lamp(const GaugeElement*) {
    const bool rsbn = N == 2 && isd2_source != 0;
    return powered(N) && (rsbn || isd_km[N] != 0) ? 0.0 : hidden;
}
template <int N>
double HOSTAPI nm_lamp(const GaugeElement*) {
    const bool rsbn = N == 2 && isd2_source != 0;
    return powered(N) && !rsbn && isd_km[N] == 0 ? 0.0 : hidden;
}

constexpr int32_t window_y = 40, window_x0 = 150, window_dx = 40;
template <int N>
struct IsdTree {
    // Window 0, the tenths, sits rightmost at x 150; each higher digit is 40 further left.
    GaugeElement windows[4] = {
        icon(bitmap_id::isd_digit, window_x0, window_y, window<N, 0>, nullptr, 11, image_lit),
        icon(bitmap_id::isd_digit, window_x0 - window_dx, window_y, window<N, 1>, nullptr, 11, image_lit),
        icon(bitmap_id::isd_digit, window_x0 - 2 * window_dx, window_y, window<N, 2>, nullptr, 11, image_lit),
        icon(bitmap_id::isd_digit, window_x0 - 3 * window_dx, window_y, window<N, 3>, nullptr, 11, image_lit),
    };
    GaugeElement lamps[2] = {icon(bitmap_id::isd_lamp, 200, 20, km_lamp<N>, nullptr, 1, image_lit),
                             icon(bitmap_id::isd_lamp, 200, 70, nm_lamp<N>, nullptr, 1, image_lit)};
    // The list ends with a null pointer and points into this same object, so a copied tree would
    // still refer to the original's elements.
    const GaugeElement* children[7] = {&windows[0], &windows[1], &windows[2], &windows[3], &lamps[0], &lamps[1], nullptr};
    GaugeElement root = static_image(bitmap_id::isd_panel, 0, 0, children);
};
constexpr IsdTree<1> tree_ISD_1;
constexpr IsdTree<2> tree_ISD_2;

constexpr StateSlot state_slot_rows[] = {
    sti_slot(640, isd_km[1], apply_load, "isd_km[1]"),
    sti_slot(652, isd_km[2], apply_load, "isd_km[2]"),
    sti_slot(656, isd2_source, apply_load, "isd2_source"),
};

}  // namespace

GaugeHeader gauge_header_ISD_1 = make_gauge_header("ISD_1", &tree_ISD_1.root, 80, gauge::placeholder_mouse, nullptr);
GaugeHeader gauge_header_ISD_2 = make_gauge_header("ISD_2", &tree_ISD_2.root, 80, gauge::placeholder_mouse, nullptr);

const StateSlotTable dme_state_slots{"radio_nav", state_slot_rows};
