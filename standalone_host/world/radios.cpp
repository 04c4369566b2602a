/*
 * Works out what the navigation receivers, the ADFs and the marker receiver pick up at one
 * aircraft position. Tuning code only stores frequencies, as BCD digits or tenths of a kHz, and a
 * new station shows up at the next update(). That call clears each receiver, looks for a station
 * on its frequency, tests range and, if it is in reach, fills in signal, bearing, deviation and
 * distance. A localiser channel goes to the ILS list first and to the beacon table only when no
 * ILS uses it.
 */
#include "radios.h"

#include "vector_math.h"

#include <algorithm>
#include <cmath>

namespace volmar_world {
namespace {

constexpr double kMetresPerNm = 1852.0;
constexpr double kFeetPerMetre = 3.28084;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kMarkerSearchM = 15000.0;   // markers further than this from their threshold are not looked at
constexpr int kComLowMhz = 118, kComHighMhz = 136;

// Falls linearly with distance: half of kSignalFull at half the limit. The lower clamp of 1 keeps
// a station at the very edge distinct from 0, which means nothing received.
int strength(double distance, double limit) {
    return std::clamp(static_cast<int>(std::lround(kSignalFull * (1.0 - distance / limit))), 1, kSignalFull);
}

// A localiser frequency: 108.10 .. 111.95 MHz with an odd tenth (kHz of the whole frequency).
bool localiser_channel(int khz) { return khz >= 108000 && khz < 112000 && (khz / 100) % 2 == 1; }

// The receiver on a localiser (and its glide slope and DME): false when out of reception.
bool receive_ils(const Ils& s, int index, const RadioPosition& pos, NavReceiver& n) {
    const double d_loc = gc_distance_m(s.loc_lat_deg, s.loc_lon_deg, pos.lat_deg, pos.lon_deg);
    const double beta = gc_course_deg(s.loc_lat_deg, s.loc_lon_deg, pos.lat_deg, pos.lon_deg);
    const double theta_front = wrap180(beta - s.loc_approach_deg);
    const bool front = std::fabs(theta_front) <= 90.0;
    const double theta = front ? theta_front : wrap180(beta - s.loc_approach_deg - 180.0);
    // Coverage narrows with the angle off the centre line, in front and behind alike; outside the
    // wide sector the limit is 0.
    const double limit_nm = std::fabs(theta) <= kLocaliserNarrowDeg ? kLocaliserRangeNm
                            : std::fabs(theta) <= kLocaliserWideDeg  ? kLocaliserWideRangeNm
                                                                     : 0.0;
    const double range_nm = std::min(limit_nm, line_of_sight_nm(pos.alt_m - s.elevation_m));
    // Nothing in n has been written yet, so a refused station leaves the cleared state set by
    // update().
    if (d_loc / kMetresPerNm > range_nm) return false;
    n.receiving = n.localizer = true;
    n.ils_index = index;
    n.signal = strength(d_loc, range_nm * kMetresPerNm);
    n.radial_mag_deg = wrap360(beta - s.magvar_deg);
    n.relative_bearing_deg = wrap180(gc_course_deg(pos.lat_deg, pos.lon_deg, s.loc_lat_deg, s.loc_lon_deg) - pos.heading_true_deg);
    // The lobes are fixed on the ground: left of the approach (seen inbound) is "fly right" on
    // both sides of the antenna.
    const double off_deg = front ? theta_front : -theta;
    // With the approach side at 270, bearing 272 in front gives +2. Bearing 88 behind gives theta
    // -2, negated to +2: the same side of the line, the same needle side.
    n.deviation = std::clamp(off_deg / s.loc_half_width_deg * kNeedleFullScale, -kNeedleFullScale, kNeedleFullScale);
    n.to_flag = front;
    n.from_flag = !front;
    const double h = pos.alt_m - s.elevation_m;
    const double d_gs = gc_distance_m(s.gs_lat_deg, s.gs_lon_deg, pos.lat_deg, pos.lon_deg);
    if (s.has_dme) {
        n.has_dme = true;
        // Slant range: 3000 m along the ground and 4000 m up make 5000 m, or 2.7 nm.
        n.dme_nm = std::sqrt(d_gs * d_gs + h * h) / kMetresPerNm;
    }
    const double az = wrap180(gc_course_deg(s.gs_origin_lat_deg, s.gs_origin_lon_deg, pos.lat_deg, pos.lon_deg) - s.gs_approach_deg);
    const double elevation_deg = std::atan2(h, d_gs) / kDegToRad;
    // The glide slope needs the front side, the azimuth sector, the range and a height angle
    // between two multiples of the path angle. Failing any of these loses only the glide slope;
    // the localiser stays received.
    if (front && std::fabs(az) <= kGlideAzimuthDeg && d_gs <= kGlideRangeNm * kMetresPerNm &&
        elevation_deg >= kGlideLowestPaths * s.glide_path_deg && elevation_deg <= kGlideHighestPaths * s.glide_path_deg) {
        n.glide_received = true;
        // Positive above the path, full scale at kGlideFullScaleDeg from it.
        n.glide_deviation = std::clamp((elevation_deg - s.glide_path_deg) / kGlideFullScaleDeg * kNeedleFullScale, -kNeedleFullScale,
                                       kNeedleFullScale);
    }
    return true;
}

}  // namespace

// 3048 m is 10000 ft, giving 1.23 * 100 + 5 = 128 nm. Heights below the station count as zero and
// still leave 5 nm.
double line_of_sight_nm(double height_m) {
    return 1.23 * std::sqrt(std::max(height_m, 0.0) * kFeetPerMetre) + 5.0;
}

// Reads digits from the highest down: 0x1030 becomes 1030. On false, value may hold a partial or
// truncated number, so callers must test the result first.
bool bcd4_to_int(uint32_t bcd, int& value) {
    value = 0;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const uint32_t d = (bcd >> shift) & 0xF;
        if (d > 9) return false;
        value = value * 10 + static_cast<int>(d);
    }
    return (bcd >> 16) == 0;
}

uint32_t int_to_bcd4(int value) {
    value = std::clamp(value, 0, 9999);
    uint32_t out = 0;
    for (int shift = 0; shift <= 12; shift += 4) {
        out |= static_cast<uint32_t>(value % 10) << shift;
        value /= 10;
    }
    return out;
}

// The hundreds, tens and units of the kHz: 1234.5 kHz is stored as 12345 and gives 0x234. The
// other two digits come from ext_bcd().
uint32_t AdfReceiver::active_bcd() const {
    const uint32_t khz = (frequency_tenths_khz / 10) % 1000;
    return ((khz / 100) << 8) | (((khz / 10) % 10) << 4) | (khz % 10);
}

// The thousands digit goes in bits 8 and up, the tenths in the lowest four: 12345 gives 0x105.
uint32_t AdfReceiver::ext_bcd() const {
    return ((frequency_tenths_khz / 10000) << 8) | (frequency_tenths_khz % 10);
}

void Radios::com_step_mhz(int set, int direction) {
    int v = 0;
    if (set < 0 || set > 1 || !bcd4_to_int(com_bcd[set], v)) return;
    // The BCD leaves out the leading 100 MHz: 0x1850 is 118.50. One step down from there wraps to
    // 136.50, as the fraction is kept.
    int mhz = 100 + v / 100;
    const int fraction = v % 100;
    mhz += direction;
    if (mhz > kComHighMhz) mhz = kComLowMhz;
    if (mhz < kComLowMhz) mhz = kComHighMhz;
    com_bcd[set] = int_to_bcd4((mhz - 100) * 100 + fraction);
}

void Radios::com_step_fraction(int set, int direction) {
    int v = 0;
    if (set < 0 || set > 1 || !bcd4_to_int(com_bcd[set], v)) return;
    // The two shown digits of a 25 kHz raster: .00 .02 .05 .07 ... (.025 shown as .02).
    const int fraction = v % 100;
    int steps = (fraction * 10 + 12) / 25;   // nearest raster step 0..39
    // Adding 40 keeps the remainder positive when stepping down from 0. The raster wraps within
    // the same MHz: .97 is step 39, and one step up gives .00 without a carry.
    steps = (steps + direction + 40) % 40;
    const int shown = (steps * 25) / 10;
    com_bcd[set] = int_to_bcd4((v / 100) * 100 + shown);
}

void Radios::adf_set_code(int receiver, uint32_t code) {
    if (receiver < 0 || receiver > 1) return;
    uint32_t tenths = 0;
    // Five digits from the top of the code, the last being tenths: 0x12345000 tunes 1234.5 kHz.
    // The low 12 bits are ignored, and a digit above 9 keeps the old frequency.
    for (int shift = 28; shift >= 12; shift -= 4) {
        const uint32_t d = (code >> shift) & 0xF;
        if (d > 9) return;
        tenths = tenths * 10 + d;
    }
    adf[receiver].frequency_tenths_khz = tenths;
}

void Radios::update(const WorldData& world, const std::vector<Ils>& ils, const RadioPosition& pos) {
    for (NavReceiver& n : nav) {
        int v = 0;
        // Cleared on every call, so a lost station leaves no old flags or needles. radial_mag_deg
        // is not cleared and means something only while receiving is set; a dme_nm of -1 marks no
        // distance.
        n.receiving = n.localizer = n.has_dme = n.glide_received = false;
        n.to_flag = n.from_flag = false;
        n.signal = 0;
        n.dme_nm = -1.0;
        n.deviation = n.glide_deviation = 0.0;
        n.relative_bearing_deg = 0.0;
        n.ils_index = -1;
        if (!bcd4_to_int(n.frequency_bcd, v)) continue;
        const int khz = 100000 + v * 10;
        if (localiser_channel(khz)) {
            // The nearest ILS on the channel; when it is out of reception nothing else is.
            int best = -1;
            double best_d = 0.0;
            for (size_t i = 0; i < ils.size(); ++i) {
                const Ils& s = ils[i];
                if (std::lround(s.frequency_khz) != khz) continue;
                const double d = gc_distance_m(s.loc_lat_deg, s.loc_lon_deg, pos.lat_deg, pos.lon_deg);
                if (best < 0 || d < best_d) { best = static_cast<int>(i); best_d = d; }
            }
            if (best >= 0) {
                // The result can be ignored: received or not, this receiver is done, and the
                // beacon table must not be searched for an ILS channel in use.
                receive_ils(ils[static_cast<size_t>(best)], best, pos, n);
                continue;
            }
        }
        const Beacon* b = world.tuned(khz, true, pos.lat_deg, pos.lon_deg);
        if (!b) continue;
        const double ground_m = gc_distance_m(b->lat_deg, b->lon_deg, pos.lat_deg, pos.lon_deg);
        const double range_nm = std::min(line_of_sight_nm(pos.alt_m - b->elevation_m), kVorMaxRangeNm);
        if (ground_m / kMetresPerNm > range_nm) continue;
        n.receiving = true;
        n.signal = strength(ground_m, range_nm * kMetresPerNm);
        const double radial_true = gc_course_deg(b->lat_deg, b->lon_deg, pos.lat_deg, pos.lon_deg);
        n.radial_mag_deg = wrap360(radial_true - b->magvar_deg);
        const double to_station = gc_course_deg(pos.lat_deg, pos.lon_deg, b->lat_deg, b->lon_deg);
        n.relative_bearing_deg = wrap180(to_station - pos.heading_true_deg);
        if (b->has_dme()) {
            n.has_dme = true;
            const double dh = pos.alt_m - b->elevation_m;
            n.dme_nm = std::sqrt(ground_m * ground_m + dh * dh) / kMetresPerNm;
        }
        // On radial 090 with course 080 the error from is 10, so FROM and -10, fly left. With
        // course 260 it is -170, so TO, and 90 + 180 - 260 = +10, fly right.
        const double from_error = wrap180(n.radial_mag_deg - n.course_deg);
        n.to_flag = std::fabs(from_error) > 90.0;
        n.from_flag = !n.to_flag;
        const double error = n.to_flag ? wrap180(n.radial_mag_deg + 180.0 - n.course_deg) : -from_error;
        n.deviation = std::clamp(error / kVorFullScaleDeg * kNeedleFullScale, -kNeedleFullScale, kNeedleFullScale);
    }
    // Marker beacons (75 MHz, always received): inside the fan of one of them.
    marker = 0;
    for (const Ils& s : ils) {
        if (gc_distance_m(s.thr_lat_deg, s.thr_lon_deg, pos.lat_deg, pos.lon_deg) > kMarkerSearchM) continue;
        const double h = pos.alt_m - s.elevation_m;
        // The fan has no width at or below the ground, and the divisions below need a height above
        // zero.
        if (h <= 0.0) continue;
        for (int m = 0; m < 3 && marker == 0; ++m) {
            const double d = gc_distance_m(s.marker_lat_deg[m], s.marker_lon_deg[m], pos.lat_deg, pos.lon_deg);
            const double b = (gc_course_deg(s.marker_lat_deg[m], s.marker_lon_deg[m], pos.lat_deg, pos.lon_deg) - s.marker_course_deg[m]) * kDegToRad;
            // Offsets from the marker along and across its course, each as a share of the fan's
            // half-width at this height. The fan is an ellipse that grows in proportion to height,
            // and a sum of squares up to 1 is inside it.
            const double along = d * std::cos(b) / (h * std::tan(kMarkerAlongDeg * kDegToRad));
            const double across = d * std::sin(b) / (h * std::tan(kMarkerAcrossDeg * kDegToRad));
            // 1 to 3 by position in the marker arrays; the first fan that matches wins and ends
            // both loops.
            if (along * along + across * across <= 1.0) marker = m + 1;
        }
        if (marker != 0) break;
    }
    for (AdfReceiver& a : adf) {
        a.receiving = false;
        a.signal = 0.0;
        const Beacon* b = world.tuned(a.frequency_tenths_khz / 10.0, false, pos.lat_deg, pos.lon_deg);
        if (!b) continue;
        const double d_nm = gc_distance_m(pos.lat_deg, pos.lon_deg, b->lat_deg, b->lon_deg) / kMetresPerNm;
        // A fixed range with no line-of-sight limit, so altitude plays no part.
        if (d_nm > kNdbRangeNm) continue;
        a.receiving = true;
        // Runs from 1002 overhead through 502 at half range to 2 at the edge, so a received beacon
        // never reads 0.
        a.signal = 2.0 + 1000.0 * (1.0 - d_nm / kNdbRangeNm);
        a.relative_bearing_deg = wrap180(gc_course_deg(pos.lat_deg, pos.lon_deg, b->lat_deg, b->lon_deg) - pos.heading_true_deg);
    }
}

}  // namespace volmar_world
