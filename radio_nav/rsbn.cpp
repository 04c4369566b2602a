/*
 * Locks onto a ground beacon of the selected channel and works out where the aircraft lies from
 * it. Start only raises a request; the first tick then loads the beacon table, and each tick
 * measures from the beacon that the periodic search last locked. The panel callback copies the
 * channel from the manual knob or the NV into rsbn_channel, so a click on the knob reaches the
 * lock through the next callback and then the next search. The gauge functions near the end draw
 * from the same globals, and the saved slots hold the channel choice only.
 */
#include "radio_nav/rsbn.h"

#include <cmath>
#include <numbers>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/config_paths.h"
#include "core/system_gauges.h"
#include "platform/profile.h"
#include "nav_computer/nv_computer.h"
#include "nav_computer/packed_coordinate.h"
#include "radio_nav/radio_power.h"

RsbnBeacon rsbn_beacons[rsbn_records + 1] = {};
uint8_t rsbn_channel = 3;
uint8_t rsbn_manual_channel = 3;
int32_t rsbn_auto = 1;
int32_t rsbn_knob_picture = 1;
int32_t rsbn_test_lamp = 0;
int32_t rsbn_locked = 0;
RsbnBeacon rsbn_beacon = {};
int32_t rsbn_valid = 0;
double rsbn_range = 0.0;
double rsbn_azimuth = 0.0;
double rsbn_height_diff = 0.0;
double rsbn_slant_range = 0.0;

namespace {

constexpr char section[] = "rsbn";
constexpr char missing_value[] = "-2";
constexpr int32_t missing_field = -2;
constexpr int32_t search_period_ticks = 36;
constexpr double lock_range_km = 450.0;
constexpr double km_per_arc_minute = 1.853;
constexpr double arc_minutes_per_deg = 60.0;
constexpr double same_meridian_deg = 0.0001;  // stands for an exact 0 in the search
constexpr double minutes_scale = 100.0 * 60.0;  // minutes in hundredths: degrees
// Reception: 40 km at the beacon's height, 420 km at 12 000 m above it.
constexpr double reception_base_km = 40.0, reception_span_km = 380.0, reception_height_m = 12000.0;
constexpr double deg = std::numbers::pi / 180.0;

constexpr uint8_t channel_min = 1, channel_max = 40;
constexpr int32_t knob_down = 0, knob_centre = 1, knob_up = 2;
constexpr int32_t panel_count_updates = 12;

// Set by rsbn_start and cleared by the first tick, which puts the file reading in the tick and
// lets it happen once per start.
int32_t read_request = 0;
int32_t knob_count = 0;
int32_t test_count = 0;

// A whole number at the start of the text (blanks, a sign, digits), as the file's fields are
// read; 0 without digits.
int32_t whole(const char* text, const char* end) {
    while (text < end && (*text == ' ' || *text == '\t')) ++text;
    bool negative = false;
    if (text < end && (*text == '-' || *text == '+')) negative = *text++ == '-';
    int64_t v = 0;
    while (text < end && *text >= '0' && *text <= '9' && v < INT32_MAX) v = v * 10 + (*text++ - '0');
    // The loop stops as soon as v reaches INT32_MAX, so the 64-bit v cannot overflow however long
    // the digits run; this clamp then makes the negation and the cast fit.
    if (v > INT32_MAX) v = INT32_MAX;
    return static_cast<int32_t>(negative ? -v : v);
}

bool negative_field(const char* text, const char* end) {
    while (text < end && (*text == ' ' || *text == '\t')) ++text;
    return text < end && *text == '-';
}

// "ddd*mmmm": degrees and minutes in hundredths, a leading minus for the whole coordinate.
double coordinate(const char* text, const char* end) {
    const char* star = static_cast<const char*>(std::memchr(text, '*', static_cast<size_t>(end - text)));
    const double degrees = std::abs(whole(text, star != nullptr ? star : end));
    const double minutes = star != nullptr ? std::abs(whole(star + 1, end)) : 0.0;
    // With "55*3045" this gives 55 + 3045 / 6000 = 55.5075, that is 55 degrees 30.45 minutes.
    // Without a star the text is whole degrees.
    const double value = degrees + minutes / minutes_scale;
    // The sign comes from the text because whole() turns "-0" into a plain 0: "-0*3000" has to
    // give -0.5. Both parts were made positive above, so the sign applies once to their sum.
    return negative_field(text, end) ? -value : value;
}

double lon_diff(double a, double b) {
    // Folds the difference into -180..180 so that it runs the short way round: 170 less -175 is
    // 345, which becomes -15.
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

// The search's distance between the aircraft and a beacon, km.
double search_distance_km(double lat_a, double lon_a, double lat_b, double lon_b) {
    double dlon = lon_diff(lon_a, lon_b);
    // The substitute moves the result by about 11 m at most, which is nothing against the 450 km
    // limit.
    if (dlon == 0.0) dlon = same_meridian_deg;
    double c = std::cos(dlon * deg) * std::cos(lat_a * deg) * std::cos(lat_b * deg) + std::sin(lat_a * deg) * std::sin(lat_b * deg);
    // Rounding can push the cosine just past 1 when the aircraft is over the beacon; acos would
    // then return NaN, the range comparison would fail and the beacon would be passed over.
    c = c > 1.0 ? 1.0 : c < -1.0 ? -1.0 : c;
    return std::acos(c) / deg * arc_minutes_per_deg * km_per_arc_minute;
}

void search() {
    // The first record in table order that has the channel and lies under 450 km is taken, so
    // where two beacons share a channel within range, the lower record number wins, whatever the
    // distances.
    for (int n = 1; n <= rsbn_records; ++n) {
        const RsbnBeacon& b = rsbn_beacons[n];
        if (b.channel != rsbn_channel) continue;
        if (search_distance_km(sens_latitude, sens_longitude, b.lat_deg, b.lon_deg) < lock_range_km) {
            rsbn_beacon = b;
            rsbn_locked = 1;
            return;
        }
    }
    // Only the flag is dropped; rsbn_beacon keeps the last beacon, so it means something only
    // while rsbn_locked is 1.
    rsbn_locked = 0;
}

void measure() {
    if (rsbn_locked != 0) {
        rsbn_range = gc_distance(rsbn_beacon.lat_deg, rsbn_beacon.lon_deg, sens_latitude, sens_longitude);
        // The beacon goes first because the azimuth is the course from the beacon to the aircraft;
        // swapping the pairs would give the bearing to the station instead.
        rsbn_azimuth = gc_course(rsbn_beacon.lat_deg, rsbn_beacon.lon_deg, sens_latitude, sens_longitude);
        const double above = sens_altitude - rsbn_beacon.elevation_m;
        // An aircraft below the beacon counts as level with it, which leaves it the 40 km base
        // range.
        rsbn_height_diff = above > 0.0 ? above : 0.0;
        rsbn_valid = rsbn_range < rsbn_reception_range_m(rsbn_height_diff) ? 1 : 0;
    } else {
        // Range, azimuth and height difference keep their last values without a lock, so a reader
        // has to check rsbn_valid before using them.
        rsbn_valid = 0;
    }
    rsbn_slant_range = std::sqrt(rsbn_range * rsbn_range + rsbn_height_diff * rsbn_height_diff);
}

}  // namespace

// Splits the value at its commas and then reads each piece. For example "12,55*3045,-37*1500,180"
// gives channel 12, latitude 55.5075, longitude -37.25 and elevation 180 m; text after a fourth
// comma is ignored.
bool rsbn_parse_value(const char* value, RsbnBeacon& out) {
    const char* end = value + std::strlen(value);
    // The four comma-separated fields; a missing one is empty and reads 0.
    const char* field[4] = {end, end, end, end};
    const char* field_end[4] = {end, end, end, end};
    const char* at = value;
    for (int f = 0; f < 4 && at != nullptr; ++f) {
        field[f] = at;
        const char* comma = static_cast<const char*>(std::memchr(at, ',', static_cast<size_t>(end - at)));
        field_end[f] = comma != nullptr ? comma : end;
        at = comma != nullptr ? comma + 1 : nullptr;
    }
    const int32_t channel = whole(field[0], field_end[0]);
    // Tested before anything is written, so a rejected value leaves out untouched.
    if (channel == missing_field) return false;
    out.channel = channel;
    out.lat_deg = coordinate(field[1], field_end[1]);
    out.lon_deg = coordinate(field[2], field_end[2]);
    out.elevation_m = whole(field[3], field_end[3]);
    return true;
}

void rsbn_read_beacons(const char* path) {
    if (path == nullptr) return;
    char key[16];
    char value[rsbn_value_size];
    for (int n = 1; n <= rsbn_records; ++n) {
        std::snprintf(key, sizeof key, "rsbn_%d", n);
        // An absent key comes back as missing_value, which rsbn_parse_value refuses; gaps in the
        // numbering therefore do not end the reading.
        profile_read_string(section, key, missing_value, value, sizeof value, path);
        RsbnBeacon b = {};
        if (!rsbn_parse_value(value, b)) continue;
        // A coordinate off the globe names no place: the record stays empty.
        if (std::fabs(b.lat_deg) > 90.0 || std::fabs(b.lon_deg) > 180.0) continue;
        rsbn_beacons[n] = b;
    }
}

double rsbn_reception_range_m(double height_diff_m) {
    const double h = height_diff_m > 0.0 ? height_diff_m : 0.0;
    // The range grows with the square root of height: at 3000 m above the beacon sqrt(0.25) is
    // 0.5, so 380 * 0.5 + 40 = 230 km, returned as 230000 m.
    return 1000.0 * (reception_span_km * std::sqrt(h / reception_height_m) + reception_base_km);
}

void rsbn_start() { read_request = 1; }

void rsbn_update() {
    if (read_request != 0) {
        rsbn_read_beacons(rsbn_beacons_path());
        read_request = 0;
    }
    // Loss of power drops the lock at once, but its return only allows the next search, on a tick
    // divisible by 36. Between searches the old beacon stays locked even if the channel has
    // changed.
    if (rsbn_power == 0) {
        rsbn_locked = 0;
    } else if (sens_tick % search_period_ticks == 0) {
        search();
    }
    // Runs after the lock is settled, so that rsbn_valid falls in the same tick as the power.
    measure();
}

// --- RadikalPult, ISA ---------------------------------------------------------------------------

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t radikal_panel = 28760;
inline constexpr int32_t radikal_digit = 28761;  // 0..9
inline constexpr int32_t radikal_knob = 28762;   // 0 down, 1 centre, 2 up
inline constexpr int32_t radikal_switch = 28763;
inline constexpr int32_t radikal_lamp = 28764;
inline constexpr int32_t isa_panel = 28770;
inline constexpr int32_t isa_digit = 28771;      // 0..9, 10 dashes
}  // namespace bitmap_id

int32_t HOSTAPI knob_up_click(const PixelPoint*, uint32_t) {
    rsbn_knob_picture = knob_up;
    knob_count = panel_count_updates;
    // The knob picture turns regardless, but the channel steps only with power on and in manual
    // mode, and it stops at 1 and 40 without wrapping.
    if (rsbn_power != 0 && rsbn_auto == 0 && rsbn_manual_channel < channel_max) ++rsbn_manual_channel;
    return 1;
}
int32_t HOSTAPI knob_down_click(const PixelPoint*, uint32_t) {
    rsbn_knob_picture = knob_down;
    knob_count = panel_count_updates;
    if (rsbn_power != 0 && rsbn_auto == 0 && rsbn_manual_channel > channel_min) --rsbn_manual_channel;
    return 1;
}
int32_t HOSTAPI auto_click(const PixelPoint*, uint32_t) {
    rsbn_auto = rsbn_auto != 0 ? 0 : 1;
    return 1;
}
int32_t HOSTAPI test_click(const PixelPoint*, uint32_t) {
    rsbn_test_lamp = 1;
    test_count = panel_count_updates;
    return 1;
}

constexpr MouseArea radikal_areas[] = {
    click(265, 11, 38, 47, MOUSE_CURSOR_UPARROW, left_repeat, knob_up_click),
    click(223, 11, 38, 47, MOUSE_CURSOR_DOWNARROW, left_repeat, knob_down_click),
    hand(327, 61, 28, 46, left, auto_click),
    hand(258, 88, 30, 30, left, test_click),
};
constexpr auto mouse_RadikalPult = mouse_list(radikal_areas);

void HOSTAPI radikal_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code != GAUGE_SERVICE_PRE_UPDATE) return;
    if (rsbn_auto != 0) {
        const double c = nv_tune_rsbn_channel;
        // The range check comes before the cast because converting an out-of-range double to
        // uint8_t is undefined. When the NV gives -1 or another unusable value, the last channel
        // stays in use.
        if (c != -1.0 && std::isfinite(c) && c >= 0.0 && c <= UINT8_MAX) rsbn_channel = static_cast<uint8_t>(c);
    } else {
        rsbn_channel = rsbn_manual_channel;
    }
    // Each click reloads the count with 12, so the knob springs back on the twelfth panel update
    // after the last click; the test lamp below goes out the same way.
    if (knob_count > 0 && --knob_count == 0) rsbn_knob_picture = knob_centre;
    if (test_count > 0 && --test_count == 0) rsbn_test_lamp = 0;
}

// The channel's units and tens; two further windows always show 1 and 0 (the set's band and
// its code-group digit, fixed on this installation).
template <int Place>
double HOSTAPI channel_digit(const GaugeElement*) {
    if (rsbn_power == 0) return hidden;
    // Channel 27 gives 7 here and 2 for the tens, and with the fixed windows the panel reads 1 0 2
    // 7 from left to right.
    if (Place == 0) return rsbn_channel % 10;
    if (Place == 1) return (rsbn_channel / 10) % 10;
    return Place == 2 ? 0.0 : 1.0;
}
// Serves both lamps: the element's datum names the flag to show, and without power the lamp is
// hidden whatever the flag says.
double HOSTAPI powered_lamp(const GaugeElement* e) { return rsbn_power != 0 && datum(e) != 0 ? 0.0 : hidden; }
double HOSTAPI knob_picture(const GaugeElement*) { return rsbn_knob_picture; }

struct RadikalTree {
    GaugeElement digits[4] = {
        icon(bitmap_id::radikal_digit, 110, 30, channel_digit<0>, nullptr, 10, image_lit),
        icon(bitmap_id::radikal_digit, 85, 30, channel_digit<1>, nullptr, 10, image_lit),
        icon(bitmap_id::radikal_digit, 60, 30, channel_digit<2>, nullptr, 10, image_lit),
        icon(bitmap_id::radikal_digit, 35, 30, channel_digit<3>, nullptr, 10, image_lit),
    };
    GaugeElement test_lamp = icon(bitmap_id::radikal_lamp, 258, 88, powered_lamp, &rsbn_test_lamp, 1, image_lit);
    GaugeElement auto_lamp = icon(bitmap_id::radikal_lamp, 300, 20, powered_lamp, &rsbn_auto, 1, image_lit);
    GaugeElement auto_switch = icon(bitmap_id::radikal_switch, 327, 61, picture_on_off, &rsbn_auto);
    GaugeElement knob = icon(bitmap_id::radikal_knob, 223, 11, knob_picture, nullptr);
    // These pointers refer to the members of this same object, so a copy of the tree would still
    // point into the original. The list ends with a null, which the array size must leave room
    // for.
    const GaugeElement* children[9] = {&digits[0], &digits[1], &digits[2], &auto_switch, &knob,
                                       &digits[3], &test_lamp, &auto_lamp, nullptr};
    GaugeElement root = static_image(bitmap_id::radikal_panel, 0, 0, children);
};
constexpr RadikalTree tree_RadikalPult;

// ISA: the azimuth to a tenth of a degree.
template <int Window>
double HOSTAPI azimuth_window(const GaugeElement*) {
    // The windows go blank with the supply of VOR/ILS receiver 1, not that of the RSBN set; losing
    // RSBN power alone clears rsbn_valid and brings up the dashes.
    if (kmp1_power == 0) return hidden;
    if (rsbn_valid == 0) return 10.0;
    const double az = std::isfinite(rsbn_azimuth) ? std::fmod(std::fabs(rsbn_azimuth), 360.0) : 0.0;
    int32_t v = static_cast<int32_t>(az * 1000.0);
    // v is in thousandths of a degree, and adding 100 rounds it to the nearest tenth: 123.46
    // becomes 123460, then 123560, and the windows show 1 2 3 5. The digits below the tenth are
    // never displayed.
    if (v % 100 >= 50) v += 100;
    constexpr int32_t divisor = Window == 0 ? 100 : Window == 1 ? 1000 : Window == 2 ? 10000 : 100000;
    return (v / divisor) % 10;
}

struct IsaTree {
    GaugeElement windows[4] = {
        icon(bitmap_id::isa_digit, 150, 40, azimuth_window<0>, nullptr, 11, image_lit),
        icon(bitmap_id::isa_digit, 110, 40, azimuth_window<1>, nullptr, 11, image_lit),
        icon(bitmap_id::isa_digit, 70, 40, azimuth_window<2>, nullptr, 11, image_lit),
        icon(bitmap_id::isa_digit, 30, 40, azimuth_window<3>, nullptr, 11, image_lit),
    };
    const GaugeElement* children[5] = {&windows[0], &windows[1], &windows[2], &windows[3], nullptr};
    GaugeElement root = static_image(bitmap_id::isa_panel, 0, 0, children);
};
constexpr IsaTree tree_ISA;

// The lock and the measurements are not saved: after a load the next search and the measuring in
// each tick work them out again from the restored channel.
constexpr StateSlot state_slot_rows[] = {
    sti_slot(160, rsbn_manual_channel, apply_load, "rsbn_manual_channel"),
    sti_slot(232, rsbn_channel, apply_load, "rsbn_channel"),
    sti_slot(624, rsbn_auto, apply_load, "rsbn_auto"),
};

}  // namespace

GaugeHeader gauge_header_RadikalPult =
    make_gauge_header("RadikalPult", &tree_RadikalPult.root, 180, mouse_RadikalPult.data(), radikal_callback);
GaugeHeader gauge_header_ISA = make_gauge_header("ISA", &tree_ISA.root, 80, gauge::placeholder_mouse, nullptr);

const StateSlotTable rsbn_state_slots{"radio_nav", state_slot_rows};
