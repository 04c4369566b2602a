// The host's radios as the gauge modules see them: two COM sets (frequencies only), two NAV
// receivers on the VOR, DME and ILS of the world with the DME of each, the marker-beacon
// receiver, and two ADF receivers on its NDBs. Values are kept in the host's forms (BCD
// frequencies, needle units of +-127, nautical miles), ready to be handed out as tokens and
// simulation variables.
//
// Sign conventions (those the sensor layer passes on unchanged):
//   course deviation  positive when the course (or the localiser centreline) lies to the right:
//                     "fly right"; 127 at full scale (10 degrees of a VOR course; the localiser's
//                     course sector half-width, tailored to 105 m each side at the threshold)
//   glide deviation   the needle's position, positive down: positive when the aircraft is above
//                     the glide path ("fly down"), as the simulator's needle token runs; 127 at
//                     0.7 degree above the path (the standard full-scale deflection)
//   radial            magnetic bearing from the station (for a localiser, from its antenna)
//   relative bearing  of the station from the nose, -180..180, positive to the right
// Reception: a VOR within its line of sight (1.23 sqrt(h ft) + 5 nm) and at most 200 nm; a
// localiser within 25 nm inside 10 degrees of its course line, 17 nm inside 35 degrees, front
// or back (a back course shows the front course's sense, so it reads reversed inbound); a
// glide slope within 10 nm, inside 8 degrees of the course (seen from the centreline abeam its
// antenna) and 0.45 to 1.75 path angles above the antenna, on the front side only; a marker inside its fan (kMarkerAlongDeg along the
// course, kMarkerAcrossDeg across it from the vertical); an NDB within 100 nm. The signal
// strength falls from 255 near the station to 1 at the edge of reception, 0 without one.
#pragma once

#include <cstdint>
#include <vector>

#include "world_data.h"

namespace volmar_world {

// Where the aircraft is, for the receivers.
struct RadioPosition {
    double lat_deg = 0.0, lon_deg = 0.0, alt_m = 0.0;
    double heading_true_deg = 0.0;
};

struct NavReceiver {
    uint32_t frequency_bcd = 0x1330;   // 113.30 MHz, without the leading 1
    double course_deg = 0.0;           // selected course (OBS), magnetic
    // Outputs, recomputed by update().
    bool receiving = false;
    bool localizer = false;            // tuned to a localiser that is received
    bool has_dme = false;
    int signal = 0;                    // 0 none, 1 .. 255
    double radial_mag_deg = 0.0;       // from the station
    double relative_bearing_deg = 0.0; // of the station from the nose, -180..180
    double dme_nm = -1.0;              // slant range, -1 without DME
    double deviation = 0.0;            // course deviation, +-127 (positive: course to the right)
    bool to_flag = false, from_flag = false;
    bool glide_received = false;
    double glide_deviation = 0.0;      // +-127 (positive: aircraft above the path)
    int ils_index = -1;                // the ILS tuned (index in the world's list), while received
};

struct AdfReceiver {
    uint32_t frequency_tenths_khz = 3380;   // 338.0 kHz
    bool receiving = false;
    double relative_bearing_deg = 0.0;
    double signal = 0.0;
    // The host's BCD16 pair: A = hundreds, tens, units of kHz; E = thousands (upper byte), tenths.
    uint32_t active_bcd() const;
    uint32_t ext_bcd() const;
};

// Reception limits and needle scales (see above).
inline constexpr double kVorMaxRangeNm = 200.0;
inline constexpr double kVorFullScaleDeg = 10.0;
inline constexpr double kLocaliserRangeNm = 25.0, kLocaliserNarrowDeg = 10.0;
inline constexpr double kLocaliserWideRangeNm = 17.0, kLocaliserWideDeg = 35.0;
inline constexpr double kGlideRangeNm = 10.0, kGlideAzimuthDeg = 8.0;
inline constexpr double kGlideLowestPaths = 0.45, kGlideHighestPaths = 1.75;
inline constexpr double kGlideFullScaleDeg = 0.7;
inline constexpr double kMarkerAlongDeg = 40.0, kMarkerAcrossDeg = 70.0;
inline constexpr double kNdbRangeNm = 100.0;
inline constexpr double kNeedleFullScale = 127.0;
inline constexpr int kSignalFull = 255;

// Radio line of sight (nautical miles) for a height above the station.
double line_of_sight_nm(double height_m);

struct Radios {
    uint32_t com_bcd[2] = {0x1800, 0x2190};   // 118.00 and 121.90 MHz
    NavReceiver nav[2];
    AdfReceiver adf[2];
    int marker = 0;                           // 0 none, 1 outer, 2 middle, 3 inner

    void update(const WorldData& world, const std::vector<Ils>& ils, const RadioPosition& pos);

    // Key-event helpers: whole-megahertz and 25 kHz steps of a COM set (118-136.975 MHz).
    void com_step_mhz(int set, int direction);
    void com_step_fraction(int set, int direction);
    // ADF set from the eight-digit BCD code 0xTHUtF000 (thousands, hundreds, tens, units, tenths).
    void adf_set_code(int receiver, uint32_t code);
};

// Four BCD digits to their decimal value (0x1330 -> 1330) and back; false for non-BCD input.
bool bcd4_to_int(uint32_t bcd, int& value);
uint32_t int_to_bcd4(int value);

}  // namespace volmar_world
