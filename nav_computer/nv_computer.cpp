/*
 * Dead-reckons the aircraft along a route of numbered points, or in a frame fixed to the
 * destination aerodrome during the landing pattern, and writes the position back to the route
 * table. nv_update takes a snapshot into nv_in, measures the frame time and runs nv_compute, whose
 * steps share the nv_ globals. Their order matters: a leg change is requested late in one update,
 * by the lead-turn distance or a panel button, and carried out early in the next, using next-leg
 * coordinates the reckoning left behind. Later steps tune the correction beacon, measure the
 * position error and read the card.
 */
#include "nav_computer/nv_computer.h"

#include <cmath>

#include "autopilot/autopilot_laws.h"
#include "autopilot/control_panels.h"
#include "autopilot/mode_logic.h"
#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/config_paths.h"
#include "core/lifecycle.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "nav_computer/card_reader_panel.h"
#include "nav_computer/packed_coordinate.h"
#include "nav_computer/pvi_panel.h"
#include "platform/hires_counter.h"
#include "radio_nav/dme.h"
#include "radio_nav/kurs_mp.h"
#include "radio_nav/radio_power.h"
#include "radio_nav/rsbn.h"
#include "references/gyro_units.h"
#include "systems/air_data.h"

// One table holds the turning points, aerodromes and beacons in separate number ranges, plus the
// present position in entry nv_present_position, which both reckoning steps overwrite. The meaning
// of param1 to param4 depends on the range: for a beacon param1 is a channel or frequency, for an
// aerodrome it is the runway course in tenths of a degree.
NvRouteEntry nv_route[nv_route_entries] = {};
NvRouteEntry nv_display = {};
NvInputs nv_in = {};

int32_t nv_first_point = 0;
int32_t nv_last_point = 0;
int32_t nv_dep_aerodrome = 0;
int32_t nv_dest_aerodrome = 0;
uint8_t nv_active_point = 0;
int32_t nv_corr_beacon = 0;

// Metres along the leg, measured from the active point: negative before it and zero abeam it. With
// nv_s = -12000 there are 12 km to go.
double nv_s = 0.0;
// Metres off the leg, positive to the right of the course.
double nv_z = 0.0;
double nv_zpu = 0.0;
// The course from the active point back to the leg's start, taken at the active point. On a great
// circle it differs from nv_zpu + 180 by the convergence of the meridians, so geometry around the
// active point starts from this value and not from nv_zpu.
double nv_zpu_back = 0.0;
double nv_leg_length = 0.0;
double nv_next_zpu = 0.0;
double nv_next_s = 0.0;
double nv_next_z = 0.0;
double nv_lateral_speed = 0.0;
double nv_lur = 0.0;
double nv_map_angle = 0.0;
double nv_w = 0.0;
double nv_drift = 0.0;

int32_t nv_powered = 0;
int32_t nv_supply = 0;
int32_t nv_no_dep_aerodrome = 0;
int32_t nv_dep_valid = 0;
int32_t nv_ready = 0;
int32_t nv_not_ready_lamp = 0;
int32_t nv_route_data_ok = 0;
int32_t nv_heading_ok = 0;
int32_t nv_working = 0;
int32_t nv_counting = 0;
// While set, the course is turned to the first point on every route reckoning and nv_z is held at
// zero. Once cleared, the course stays fixed and nv_z builds up.
int32_t nv_direct = 0;
int32_t nv_direct_pending = 0;
int32_t nv_leg_switch = 0;
int32_t nv_leg_switched = 0;
int32_t nv_route_end_a = 0;
int32_t nv_route_end_b = 0;
int32_t nv_near_dep = 0;
int32_t nv_near_dest = 0;
int32_t nv_aerodrome_zone = 0;
int32_t nv_left_dep = 0;
int32_t nv_zone_seen = 0;
int32_t nv_ppm_near = 0;
int32_t nv_ppm_lamp = 0;
int32_t nv_correction = 0;
int32_t nv_card_fault = 0;
int32_t nv_entry_lock = 1;
int32_t nv_ground_latch = 0;

// A negative value means that nothing is to be tuned; zones_step sets both tuning values back to
// -1 before it fills in one of them.
double nv_tune_nav_mhz = -1.0;
double nv_tune_rsbn_channel = -1.0;
double nv_beacon_variation = 0.0;
uint8_t nv_corr_beacon_tuned = 0;
int32_t nv_corr_lost = 0;
double nv_dz = 0.0;
double nv_ds = 0.0;

int32_t nv_approach = 0;
int32_t nv_pattern_on = 0;
int32_t nv_pattern_active = 0;
// While set, the pattern leg is flown straight at the target: aerodrome_reckoning_step recomputes
// the course to it on each update. nv_pattern_hold_req is a different thing, the crew's request to
// stop the automatic change to the following pattern point.
int32_t nv_pattern_hold = 0;
int32_t nv_pattern_hold_req = 0;
uint8_t nv_pattern_select = nv_pattern_none;
uint8_t nv_pattern_point = nv_pattern_none;
// Metres from the destination aerodrome in the landing frame: nv_x along the landing direction,
// nv_y to its right. Before touchdown on a straight-in course nv_x is negative.
double nv_x = 0.0;
double nv_y = 0.0;
double nv_runway_axis = 0.0;
// The axis that nv_x and nv_y are reckoned in. It is copied from nv_runway_axis at a pattern leg
// change, so a landing direction switched in mid-leg does not turn the frame until the next
// change.
double nv_pattern_axis = 0.0;
double nv_target_x = 0.0;
double nv_target_y = 0.0;
NvPatternPoint nv_pattern_table[nv_pattern_points] = {};

double nv_dt = 0.0;

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double rad = pi / 180.0;
constexpr double kmh_per_mps = 3.6;
constexpr double g_mps2 = 9.81;
constexpr double lead_turn_bank_deg = 20.0;     // the turn the lead distance is reckoned for
constexpr double lead_turn_anticipation_s = 6.0; // the 6·V term, from a 10° turn up
constexpr double lead_turn_small_deg = 10.0;
constexpr double lead_turn_max_deg = 90.0;
constexpr double lead_turn_min_m = 10.0;
constexpr double lead_turn_max_m = 15000.0;

constexpr double gap_limit_s = 1.0;              // a longer frame gap counts as one tick
constexpr double tick_s = 0.055;
constexpr int32_t ticks_per_second = 18;
constexpr int32_t beacon_advance_ticks = 180;
constexpr int32_t ppm_blink_ticks = 5;

// This window must stay wider than lead_turn_max_m: the leg change takes over nv_next_s and
// nv_next_z, so they have to be computed before the aircraft comes within the lead-turn distance,
// which can reach 15 km.
constexpr double next_leg_window_m = -40000.0;   // the next leg is precomputed from here on
constexpr double next_leg_max_m = 2000000.0;
constexpr double ppm_near_m = -15000.0;
constexpr double ppm_steady_m = -16000.0;
constexpr double ppm_off_m = -20000.0;
constexpr double ppm_off_z_m = 100.0;
// The gap between the two limits is hysteresis: from 99 to 101 km a zone flag keeps its state, so
// an aircraft flying along the boundary does not make it flicker.
constexpr double zone_on_m = 99000.0;
constexpr double zone_off_m = 101000.0;
constexpr double beacon_advance_max_m = 380000.0;
constexpr double homing_end_deg = 2.0;
constexpr double ground_latch_speed_kmh = 50.0;
constexpr double ground_latch_clear_m = 100.0;
constexpr double takeoff_counting_kmh = 220.0;

constexpr int32_t rsbn_channel_min = 1;
constexpr int32_t rsbn_channel_max = 40;
constexpr int32_t vor_min = 10800;               // hundredths of a megahertz
constexpr int32_t vor_max = 11795;
constexpr int32_t vor_freq_leading_one = 10000;  // a receiver shows 113.40 MHz as 1340
constexpr double hundredths = 100.0;
constexpr int32_t corr_lost_max = 100;
constexpr int32_t corr_lost_give_up = 54;        // the correction ends when the count passes it
constexpr double corr_limit_m = 9999.0;
constexpr double beacon_near_route_m = 100.0;
constexpr double beacon_near_aerodrome_m = 50.0;

// Points closer than this are one point: their course means nothing (distinct packed points lie
// at least a tenth of a minute apart, some metres even near the pole).
constexpr double zero_leg_m = 1.0;

constexpr double pattern_q_m = 5400.0;
constexpr double pattern_digit_m[2] = {10000.0, 1000.0};  // tens and units of kilometres
constexpr uint8_t pattern_first = 101;
constexpr uint8_t pattern_last = 106;
// Up to this point number, exclusive, the pattern legs carry no lateral deviation; from 105 on
// aerodrome_reckoning_step computes nv_z.
constexpr uint8_t pattern_entry_last = 105;

constexpr int32_t lat_mode_nv = 3;
constexpr int32_t lat_mode_stabilization = 1;
constexpr int32_t diss_mode_work = 2;
[[maybe_unused]] constexpr int32_t mode_read = 1;
constexpr int32_t mode_edit = 2;
constexpr int32_t mode_leg_all = 3;
constexpr int32_t mode_leg_route = 4;
constexpr int32_t mode_ready_test = 5;

// Remembered from the last update.
struct Memory {
    bool tick_known = false;
    int32_t tick = 0;
    int64_t counter = 0;
    bool counter_known = false;
    // The start switch and nv_direct as they stood at the end of the last update. start_stop_step
    // and leg_change_step compare against them to act on a change from 0 to 1 and not on a steady
    // 1.
    int32_t start_switch = 0;
    int32_t direct = 0;
    int32_t ppm_blink = 1;
};
Memory mem;

bool in_range(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
bool is_aerodrome(int32_t k) { return in_range(k, nv_first_aerodrome, nv_last_aerodrome); }
bool is_beacon(int32_t k) { return in_range(k, nv_first_beacon, nv_last_beacon); }
bool is_channel(int32_t v) { return in_range(v, rsbn_channel_min, rsbn_channel_max); }
bool is_vor(int32_t v) { return in_range(v, vor_min, vor_max); }
// An entry by number; a pointer outside the table (a restored or mistyped one) reads as an
// empty entry.
const NvRouteEntry& entry(int32_t k) {
    // It is static because the function returns a reference, which must outlive the call.
    static const NvRouteEntry empty{};
    return in_range(k, 0, nv_route_entries - 1) ? nv_route[k] : empty;
}
// A zero in either packed coordinate marks the entry as not filled in.
bool entry_set(int32_t k) { return entry(k).lat != 0 && entry(k).lon != 0; }

double lat_of(int32_t k) { return packed_to_degrees(entry(k).lat); }
double lon_of(int32_t k) { return packed_to_degrees(entry(k).lon); }
double course_between(int32_t a, int32_t b) { return gc_course(lat_of(a), lon_of(a), lat_of(b), lon_of(b)); }
double distance_between(int32_t a, int32_t b) { return gc_distance(lat_of(a), lon_of(a), lat_of(b), lon_of(b)); }
double cap(double v, double limit) { return v > limit ? limit : (v < -limit ? -limit : v); }
// Conversion to an integer drops the fraction, so 456.7 gives 456. The limit of 2.0e9 lies inside
// the int32_t range, because converting a double outside that range is undefined behaviour in C++;
// a value that is not finite gives 0.
int32_t cut(double v) { return std::isfinite(v) ? static_cast<int32_t>(cap(v, 2.0e9)) : 0; }
// The test is on the tick number itself and not on elapsed time, so each step that uses the same
// divisor acts in the same tick. Tick 0 passes for every divisor used here.
bool tick_multiple(int32_t n) { return nv_in.tick % n == 0; }

// asin(y/d) in degrees with the argument held within ±1 and d = 0 read as 0.
double asin_ratio(double y, double d) {
    if (d == 0.0 || !std::isfinite(d)) {
        return 0.0;
    }
    const double r = y / d;
    // Rounding can bring |y/d| slightly above 1, for which asin returns a NaN that would then
    // spread into the course and the position.
    return std::asin(r > 1.0 ? 1.0 : (r < -1.0 ? -1.0 : r)) / rad;
}

// The bearing of (x ahead, y right) from the axis: asin(y/d) ahead, 180 − asin(y/d) behind.
double bearing_of(double x, double y, double d, bool zero_ahead) {
    const double a = asin_ratio(y, d);
    // For x = -1000 and y = 1000 the asin is 45 and the result 135, behind and to the right.
    // zero_ahead matters only when x and y are both zero: it then picks 0 over 180. With x = 0 and
    // y nonzero both branches give the same direction once the caller has normalised it.
    return (x > 0.0 || (zero_ahead && x == 0.0)) ? a : 180.0 - a;
}

void write_packed(NvRouteEntry& e, double lat, double lon) {
    e.lat = degrees_to_packed(lat);
    e.lon = degrees_to_packed(lon);
}

// The reference point of a leg change: the aircraft at realism level 1, entry 0 at level 2.
void reference_point(double& lat, double& lon) {
    // At level 1 the leg starts from the aircraft's true coordinates. Otherwise it starts from the
    // reckoned position, so an error already built up in entry 0 carries into the new leg.
    if (nv_in.realism_level == 1) {
        lat = nv_in.latitude;
        lon = nv_in.longitude;
    } else {
        lat = lat_of(nv_present_position);
        lon = lon_of(nv_present_position);
    }
}

// The leg from point a to point b as the active leg. A leg whose ends coincide keeps the
// courses of the leg before, since a course between coincident points means nothing.
void set_leg(int32_t from, int32_t to) {
    const double length = distance_between(from, to);
    // The length is stored even when it is below zero_leg_m; only the two courses are kept from
    // the leg before.
    nv_leg_length = length;
    if (length >= zero_leg_m) {
        nv_zpu = course_between(from, to);
        nv_zpu_back = course_between(to, from);
    }
}

// ---- 1. Power and annunciators -------------------------------------------------------------

void power_step() {
    const bool bus27 = nv_in.bus27_main != 0 || nv_in.bus27_backup != 0;
    const bool breakers = nv_in.breaker_pult != 0 && nv_in.breaker_cvm != 0;
    // Operation needs everything at once: one of the two 27 V buses, the 115 V bus and both
    // breakers. nv_supply below is looser and is satisfied by a 27 V bus alone, or by the 115 V
    // bus with either breaker.
    nv_powered = bus27 && nv_in.bus115 != 0 && breakers ? 1 : 0;
    nv_supply = bus27 || ((nv_in.breaker_pult != 0 || nv_in.breaker_cvm != 0) && nv_in.bus115 != 0) ? 1 : 0;
    // Departure number 0 is accepted at realism level 1 only. The range check has to come before
    // the table access on the next line, where && skips the access for a number outside the
    // aerodromes.
    const bool pointer_ok = is_aerodrome(nv_dep_aerodrome) || (nv_dep_aerodrome == 0 && nv_in.realism_level == 1);
    const bool valid = pointer_ok && nv_route[nv_dep_aerodrome].lat != 0;
    nv_no_dep_aerodrome = valid ? 0 : 1;
    nv_dep_valid = valid ? 1 : 0;
    nv_entry_lock = nv_mode != mode_edit ? 1 : 0;
}

// ---- 2. Clock ------------------------------------------------------------------------------

void clock_step() {
    // Several updates can fall within one tick. Such an update leaves the counter mark alone and
    // keeps the previous nv_dt, so the next interval runs from the first update of this tick.
    // mem.tick is advanced at the end of nv_compute, after this comparison.
    if (mem.tick_known && nv_in.tick == mem.tick) {
        return;
    }
    const int64_t now = hires_counter_now();
    if (mem.counter_known) {
        const double gap = static_cast<double>(now - mem.counter) / static_cast<double>(hires_counter_frequency());
        // A pause of 3 s is replaced by 0.055 s, so the position does not jump when the simulation
        // resumes. A counter that runs backwards or a quotient that is not finite gets the same
        // substitute.
        nv_dt = gap > gap_limit_s || gap < 0.0 || !std::isfinite(gap) ? tick_s : gap;
    } else {
        nv_dt = tick_s;
    }
    mem.counter = now;
    mem.counter_known = true;
}

// ---- 3. Readiness --------------------------------------------------------------------------

bool all3(const int32_t (&flags)[3]) { return flags[0] != 0 && flags[1] != 0 && flags[2] != 0; }

void readiness_step() {
    if (nv_powered == 0) {
        nv_heading_ok = 0;
        nv_route_data_ok = 0;
    } else {
        // This flag latches: one update with all three units in agreement raises it, and only loss
        // of power takes it down. A later disagreement is caught by the ready test, which looks at
        // gyro_agree again.
        if (all3(nv_in.gyro_agree)) {
            nv_heading_ok = 1;
        }
        if (tick_multiple(ticks_per_second)) {
            // The range starts one above nv_first_aerodrome, so the first aerodrome entry does not
            // count as a departure here, although is_aerodrome accepts it. Between the checks,
            // made on every eighteenth tick, the old result stands.
            const bool dep = in_range(nv_dep_aerodrome, nv_first_aerodrome + 1, nv_last_aerodrome) && entry_set(nv_dep_aerodrome);
            nv_route_data_ok = dep && entry_set(nv_present_position) ? 1 : 0;
        }
    }
    if (nv_mode == mode_ready_test && tick_multiple(ticks_per_second)) {
        const bool base = nv_powered != 0 && all3(nv_in.gyro_agree) && all3(nv_in.gyro_ready) && nv_in.air_data_ok != 0;
        const bool rest = all3(nv_in.radio_power) && nv_heading_ok != 0 && nv_in.diss_mode == diss_mode_work;
        // There are three outcomes. With everything in order the ready state is set; with the
        // basic conditions met but a radio supply, the heading or the Doppler mode lacking, the
        // not-ready lamp lights. In the remaining cases, such as missing route data alone, both
        // stay off.
        if (base && rest && nv_route_data_ok != 0) {
            nv_ready = 1;
            nv_not_ready_lamp = 0;
        } else if (base && !rest) {
            nv_ready = 0;
            nv_not_ready_lamp = 1;
        } else {
            nv_ready = 0;
            nv_not_ready_lamp = 0;
        }
    }
    // The result of the test outlives the knob's move away from position 5, which allows the start
    // in another mode. Only position 0 or loss of power cancels it.
    if (nv_mode == 0 || nv_powered == 0) {
        nv_ready = 0;
        nv_not_ready_lamp = 0;
    }
}

// ---- 4. Start and stop ---------------------------------------------------------------------

void start_stop_step() {
    // The start needs the switch to go from off to on while the NV is ready. If it was thrown too
    // early, it has to be switched off and on again.
    const bool switched_on = pvi_start_switch != 0 && mem.start_switch == 0;
    if (nv_working == 0 && switched_on && nv_ready != 0 && nv_mode != 0) {
        nv_working = 1;
        nv_direct = 1;
        // The start itself goes direct to the first point: an order to do so, left pending by
        // entering the first and last points before the start, is fulfilled here. Kept, it
        // would turn the aircraft back to the first point at the first leg change.
        nv_direct_pending = 0;
        // With the zone marked as already seen, zones_step does not take a zone flag that is up at
        // this moment for a new arrival, which could replace the departure aerodrome's beacon set
        // below with the destination's.
        nv_zone_seen = 1;
        nv_active_point = static_cast<uint8_t>(nv_first_point);
        nv_z = 0.0;
        // The first leg runs from the present position to the first point, so the whole distance
        // is still to go: 30 km gives nv_s = -30000 and a leg length of 30000.
        nv_s = -distance_between(nv_present_position, nv_first_point);
        nv_leg_length = -nv_s;
        if (nv_leg_length >= zero_leg_m) {
            nv_zpu = course_between(nv_present_position, nv_first_point);
            nv_zpu_back = course_between(nv_first_point, nv_present_position);
        }
        if (is_aerodrome(nv_dep_aerodrome)) {
            nv_corr_beacon = nv_route[nv_dep_aerodrome].param3;
        }
    } else if (nv_working != 0 && (nv_powered == 0 || nv_mode == 0)) {
        nv_working = 0;
        nv_counting = 0;
        nv_direct = 0;
    }
    // The take-off run switches counting on.
    if (nv_in.on_ground != 0 && nv_in.speed_long_kmh < ground_latch_speed_kmh) {
        nv_ground_latch = 1;
    }
    if (nv_in.radio_height_m > ground_latch_clear_m) {
        nv_ground_latch = 0;
    }
    // The latch only switches counting on: counting the input panel turned on stays on.
    if (nv_ground_latch != 0 && nv_working != 0 && nv_counting == 0 && nv_in.speed_long_kmh > takeoff_counting_kmh) {
        nv_counting = 1;
    }
}

// ---- 5. Leg figures for the input panel ----------------------------------------------------

void leg_figures_step() {
    const int32_t k = pvi_entry;
    const bool selected = nv_mode == mode_leg_all ||
                          (nv_mode == mode_leg_route && k >= nv_first_point && k <= nv_last_point);
    if (selected && in_range(k, nv_first_turning_point, nv_last_turning_point)) {
        double course = 0.0;
        double length = 0.0;
        // The first point has no leg before it, so its figures are taken from the present
        // position, and the negative length tells them apart from those of a leg between two
        // points.
        if (k == nv_first_point) {
            course = course_between(nv_present_position, k);
            length = -distance_between(nv_present_position, k);
        } else {
            course = course_between(k - 1, k);
            length = distance_between(k - 1, k);
        }
        // Courses are stored in tenths of a degree and lengths in hundreds of metres: 45.67°
        // becomes 456 and 12345 m becomes 123.
        nv_route[k].param1 = cut(course * 10.0);
        nv_route[k].param2 = cut(length / 100.0);
    }
    nv_display.param1 = cut(nv_zpu * 10.0);
    nv_display.param2 = cut(nv_leg_length / 100.0);
}

// ---- Landing pattern helpers ---------------------------------------------------------------

int32_t pattern_index(uint8_t point) { return in_range(point, pattern_first, pattern_last) ? point - pattern_first : -1; }

uint8_t pattern_following(uint8_t point) { return point >= pattern_last ? pattern_first : static_cast<uint8_t>(point + 1); }

double pattern_course(uint8_t point) {
    const int32_t i = pattern_index(point);
    // The table gives courses relative to the landing direction. An axis of 350 with an offset of
    // 90 gives 440, which wraps to 80. A point outside the table gives the runway axis itself.
    const double c = nv_runway_axis + (i >= 0 ? nv_pattern_table[i].course_offset : 0.0);
    return c > 360.0 ? c - 360.0 : c;
}

void pattern_target(uint8_t point) {
    const int32_t i = pattern_index(point);
    if (i >= 0) {
        nv_target_x = nv_pattern_table[i].x;
        nv_target_y = nv_pattern_table[i].y;
    }
}

// The following pattern leg's course (7.5): selection + 1 when the point has reached the
// selection, else the selection.
double pattern_next_course() {
    // With point and selection both 103, the next course is that of 104. If the crew has meanwhile
    // selected 105, the next course is that of 105.
    const uint8_t following = nv_pattern_point == nv_pattern_select ? pattern_following(nv_pattern_select) : nv_pattern_select;
    return pattern_course(following);
}

void refresh_runway_axis() {
    if (!is_aerodrome(nv_dest_aerodrome)) {
        return;
    }
    // A stored value of 1350 is a runway course of 135.0°; with nv_landing_dir at 0 the axis
    // becomes 315. When the destination number is no aerodrome, the function has already returned
    // and the old axis remains.
    double axis = nv_route[nv_dest_aerodrome].param1 / 10.0;
    if (nv_landing_dir == 0) {
        axis += 180.0;
    }
    nv_runway_axis = nv_norm360(axis);
}

// The destination aerodrome moved by d along `bearing`.
void from_destination(double d, double bearing, double& lat, double& lon) {
    const double la = lat_of(nv_dest_aerodrome);
    const double lo = lon_of(nv_dest_aerodrome);
    lat = gc_dest_lat(la, lo, bearing, d);
    lon = gc_dest_lon(la, lo, bearing, d);
}

// ---- 7. Leg change -------------------------------------------------------------------------

void enter_pattern() {
    nv_pattern_axis = nv_runway_axis;
    double plat = 0.0;
    double plon = 0.0;
    reference_point(plat, plon);
    const double dlat = lat_of(nv_dest_aerodrome);
    const double dlon = lon_of(nv_dest_aerodrome);
    const double to_dest = gc_course(plat, plon, dlat, dlon);
    const double from_dest = gc_course(dlat, dlon, plat, plon);
    // The difference between the course to the destination and the reverse of the course from it
    // is the convergence of the meridians. It is added to the map angle because the reckoning
    // frame now refers to the destination's north.
    nv_map_angle += nv_norm180(to_dest - 180.0 - from_dest);
    nv_leg_switched = 1;
    const double r = gc_distance(plat, plon, dlat, dlon);
    // Polar to landing-frame coordinates: the bearing from the destination is taken relative to
    // the runway axis. At 20 km, 30° right of the axis, this gives nv_y = 10000 and nv_x = 17321.
    nv_y = r * std::sin((from_dest - nv_runway_axis) * rad);
    nv_x = r * std::cos((from_dest - nv_runway_axis) * rad);
    if (in_range(nv_pattern_select, pattern_first, pattern_last)) {
        nv_pattern_point = nv_pattern_select;
    }
    // The active point has to become an aerodrome number, since nv_compute clears nv_approach
    // whenever the active point lies below nv_first_aerodrome.
    nv_active_point = static_cast<uint8_t>(nv_dest_aerodrome);
    pattern_target(nv_pattern_point);
    const double dx = nv_target_x - nv_x;
    const double dy = nv_target_y - nv_y;
    const double d = std::sqrt(dx * dx + dy * dy);
    nv_s = -d;
    nv_z = 0.0;
    nv_leg_length = d;
    if (dx != 0.0) {
        nv_zpu = nv_norm360(nv_runway_axis + bearing_of(dx, dy, d, false));
    }
    nv_zpu_back = nv_zpu + 180.0 > 360.0 ? nv_zpu - 180.0 : nv_zpu + 180.0;
    nv_next_zpu = pattern_next_course();
    // From here on nv_compute runs aerodrome_reckoning_step in place of route_reckoning_step. The
    // pattern begins with nv_pattern_hold set, that is, flying straight at the target point from
    // wherever the aircraft is.
    nv_approach = 1;
    nv_pattern_active = 1;
    nv_pattern_hold = 1;
}

void leg_change_step() {
    // This catches nv_direct being raised in flight. On the ground nothing is requested, since
    // start_stop_step has already built the leg to the first point.
    if (nv_direct != 0 && mem.direct == 0 && nv_working != 0 && nv_in.on_ground == 0) {
        nv_leg_switch = 1;
    }
    if (nv_leg_switch == 0) {
        return;
    }
    if (nv_working != 0) {
        // The route has ended with no leg to follow, so the autopilot is taken out of NV mode. The
        // copy in nv_in is changed along with the global because later steps of this same update
        // read the mode from the copy.
        if (nv_in.ap_lat_mode == lat_mode_nv && (nv_route_end_a != 0 || nv_route_end_b != 0)) {
            ap_lat_mode = lat_mode_stabilization;
            nv_in.ap_lat_mode = lat_mode_stabilization;
            sau_failure_event = 1;
            nv_route_end_a = 0;
            nv_route_end_b = 0;
        }
        if (nv_direct == 0 && nv_active_point < nv_last_point) {
            nv_leg_switched = 1;
            if (nv_direct_pending != 0) {
                nv_active_point = static_cast<uint8_t>(nv_first_point);
                nv_direct = 1;
                nv_direct_pending = 0;
            } else {
                nv_active_point = static_cast<uint8_t>(nv_active_point + 1);
            }
            const int32_t k = nv_active_point;
            if (k >= 1) {
                set_leg(k - 1, k);
            }
            // In an ordinary change to the following point, next_leg has already expressed the
            // aircraft's position in the new leg's frame during the previous reckoning. Taking it
            // over carries any lateral offset into the new leg, whereas the direct branch below
            // starts afresh with nv_z = 0.
            nv_s = nv_next_s;
            nv_z = nv_next_z;
        } else if (nv_direct != 0 && nv_pattern_on == 0) {
            nv_leg_switched = 1;
            nv_active_point = static_cast<uint8_t>(nv_first_point);
            nv_direct_pending = 0;
            nv_z = 0.0;
            double plat = 0.0;
            double plon = 0.0;
            reference_point(plat, plon);
            const double flat = lat_of(nv_first_point);
            const double flon = lon_of(nv_first_point);
            nv_s = -gc_distance(plat, plon, flat, flon);
            nv_leg_length = -nv_s;
            if (nv_leg_length >= zero_leg_m) {
                nv_zpu = gc_course(plat, plon, flat, flon);
                nv_zpu_back = gc_course(flat, flon, plat, plon);
            }
        }
        refresh_runway_axis();
        if (nv_pattern_active != 0) {
            nv_pattern_axis = nv_runway_axis;
            // Reaching the selected point moves both numbers on, from 103 to 104 or from 106 round
            // to 101. If the selection was changed during the leg, the pattern goes straight to
            // the selected point without passing those between.
            if (nv_pattern_point == nv_pattern_select) {
                nv_pattern_select = pattern_following(nv_pattern_select);
                nv_pattern_point = nv_pattern_select;
            } else {
                nv_pattern_point = nv_pattern_select;
            }
            pattern_target(nv_pattern_point);
            nv_zpu = pattern_course(nv_pattern_point);
            nv_next_zpu = pattern_next_course();
        }
        // The test follows the advance of the active point above, so the change that makes the
        // last point active also enters the pattern when nv_pattern_on is set. A direct flight
        // enters it from any active point.
        if ((nv_active_point == nv_last_point || nv_direct != 0) && nv_pattern_on != 0 && nv_pattern_active == 0 &&
            is_aerodrome(nv_dest_aerodrome)) {
            enter_pattern();
        }
    }
    // The request is dropped even when the NV is not working, so it cannot take effect later after
    // a start.
    nv_leg_switch = 0;
}

// ---- 8. Dead reckoning on a route leg ------------------------------------------------------

// k·f of step 8: the distance over ground this update, scaled for the Earth's shape.
double reckoned_step_m() {
    // At 720 km/h the speed is 200 m/s, and one tick of 0.055 s gives 11 m at normal simulation
    // rate. A zero in time_advanced stops the movement, and a product that is not finite counts as
    // no movement.
    const double f = nv_w / kmh_per_mps * nv_dt * nv_in.sim_rate * nv_in.time_advanced;
    return nv_distance_factor(nv_in.latitude) * (std::isfinite(f) ? f : 0.0);
}

// The pattern's entry point (the destination moved to the table's point of nv_pattern_point).
bool pattern_entry_point(double& lat, double& lon) {
    const int32_t i = pattern_index(nv_pattern_point);
    // On failure the caller's lat and lon are left untouched, so the return value has to be tested
    // before they are used.
    if (i < 0 || !is_aerodrome(nv_dest_aerodrome)) {
        return false;
    }
    const double x = nv_pattern_table[i].x;
    const double y = nv_pattern_table[i].y;
    const double d = std::sqrt(x * x + y * y);
    from_destination(d, nv_norm360(nv_runway_axis + bearing_of(x, y, d, false)), lat, lon);
    return true;
}

// The following leg from the active point, and the aircraft's coordinates in its frame: the
// leg frame turned by the turn angle γ (positive to the right), S' = cos γ·S + sin γ·Z − Ln,
// Z' = cos γ·Z − sin γ·S. A following leg of zero length keeps the present course.
void next_leg(double next_lat, double next_lon, double length) {
    const int32_t a = nv_active_point;
    nv_next_zpu = length >= zero_leg_m ? gc_course(lat_of(a), lon_of(a), next_lat, next_lon) : nv_zpu;
    // The turn is measured at the active point, between the extension of the present leg and the
    // next course. With nv_zpu_back = 270 and a next course of 120 it is 30° to the right; from
    // nv_s = -1000 and nv_z = 0 the new nv_z is 500 and the new nv_s is -866 less the next leg's
    // length.
    const double gamma = nv_norm180(nv_next_zpu - nv_zpu_back + 180.0) * rad;
    nv_next_s = std::cos(gamma) * nv_s - length + std::sin(gamma) * nv_z;
    nv_next_z = std::cos(gamma) * nv_z - std::sin(gamma) * nv_s;
}

void route_reckoning_step() {
    // The angle of the ground track to the leg: heading plus drift gives the track. Its cosine
    // moves the aircraft along the leg and its sine to the right of it.
    const double alpha = nv_norm360(nv_in.heading + nv_drift - nv_zpu) * rad;
    const double step = reckoned_step_m();
    nv_s += std::cos(alpha) * step;
    nv_z += std::sin(alpha) * step;
    nv_lateral_speed = nv_w * std::sin(alpha);
    if (nv_direct != 0) {
        nv_s = -std::sqrt(nv_s * nv_s + nv_z * nv_z);
        // nv_s is negative here, so an offset to the right gives a negative correction. With nv_s
        // = -10000 and nv_z = 100 both courses turn by -0.57°, which aims the leg at the point
        // again and lets nv_z go back to zero.
        const double delta = asin_ratio(nv_z, nv_s);
        nv_zpu = nv_norm360(nv_zpu + delta);
        nv_zpu_back = nv_norm360(nv_zpu_back + delta);
        nv_z = 0.0;
    }
    // Present position from the active point.
    const int32_t a = nv_active_point;
    const double d = std::sqrt(nv_s * nv_s + nv_z * nv_z);
    // At the point itself there is no direction to measure from, so its packed coordinates are
    // copied as they stand.
    if (d == 0.0) {
        nv_route[nv_present_position].lat = entry(a).lat;
        nv_route[nv_present_position].lon = entry(a).lon;
    } else {
        // The position is laid off from the active point, not from the previous position, so the
        // rounding of packed coordinates does not add up. On the leg with nv_z = 0 and nv_s =
        // -1000, bearing_of gives 180 and the bearing comes out as nv_zpu_back, 1000 m back along
        // the leg.
        const double b = nv_norm360(nv_zpu_back + 180.0 + bearing_of(nv_s, nv_z, d, true));
        write_packed(nv_route[nv_present_position], gc_dest_lat(lat_of(a), lon_of(a), b, d),
                     gc_dest_lon(lat_of(a), lon_of(a), b, d));
    }
    if (nv_s <= next_leg_window_m) {
        return;
    }
    const int32_t n = a + 1;
    const double ln = n < nv_route_entries ? distance_between(a, n) : 0.0;
    // A pending direct order has priority over the following point and needs only the first point
    // to be filled in. Otherwise the next entry has to exist, be set, lie less than 2000 km away
    // and not come after the last point.
    const bool known = (n < nv_route_entries && entry_set(n) && a != nv_last_point && ln < next_leg_max_m && nv_direct_pending == 0) ||
                       (entry_set(nv_first_point) && nv_direct_pending != 0);
    if (known) {
        const int32_t target = nv_direct_pending != 0 ? nv_first_point : n;
        next_leg(lat_of(target), lon_of(target), nv_direct_pending != 0 ? distance_between(a, target) : ln);
        nv_route_end_a = 0;
        return;
    }
    double plat = 0.0;
    double plon = 0.0;
    // At the last point the following leg leads to the pattern's entry point, provided a pattern
    // is on and its point is in the table.
    if (a == nv_last_point && nv_pattern_on != 0 && pattern_entry_point(plat, plon)) {
        next_leg(plat, plon, gc_distance(lat_of(a), lon_of(a), plat, plon));
        nv_route_end_b = 0;
    } else if (nv_in.ap_lat_mode == lat_mode_nv) {
        // These flags only record that no leg follows: nv_route_end_a before the last point,
        // nv_route_end_b at it. The autopilot keeps its mode until leg_change_step finds them at
        // the next change.
        if (a != nv_last_point) {
            nv_route_end_a = 1;
        } else if (nv_pattern_on == 0) {
            nv_route_end_b = 1;
        }
    }
}

// ---- 9. Dead reckoning in the aerodrome frame ----------------------------------------------

void aerodrome_reckoning_step() {
    if (nv_pattern_on != 0) {
        refresh_runway_axis();
    }
    const double step = reckoned_step_m();
    // nv_pattern_axis is used here although nv_runway_axis was just refreshed, because nv_x and
    // nv_y were built up in that frame and must go on in it.
    const double alpha = nv_norm360(nv_in.heading + nv_drift - nv_pattern_axis) * rad;
    nv_y += std::sin(alpha) * step;
    nv_x += std::cos(alpha) * step;
    if (nv_pattern_active != 0) {
        const double dx = nv_target_x - nv_x;
        const double dy = nv_target_y - nv_y;
        if (nv_pattern_hold != 0) {
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > 0.0) {
                nv_zpu = nv_norm360(bearing_of(dx, dy, d, true) + nv_pattern_axis);
            }
        }
        nv_zpu_back = nv_zpu + 180.0;
        nv_lateral_speed = nv_w * std::sin((nv_in.heading + nv_drift - nv_zpu) * rad);
        const double beta = nv_norm360(nv_zpu - nv_pattern_axis) * rad;
        // The offset to the target is rotated into the leg's frame. Flying along the axis, 5000 m
        // short of the target and 200 m right of it, dx is 5000 and dy is -200, which gives nv_s =
        // -5000 and, on a leg to 105 or 106, nv_z = 200.
        nv_s = -dx * std::cos(beta) - dy * std::sin(beta);
        nv_z = (nv_pattern_hold != 0 || nv_pattern_point < pattern_entry_last) ? 0.0
                                                                                : dx * std::sin(beta) - dy * std::cos(beta);
        nv_next_zpu = pattern_next_course();
    }
    const double d = std::sqrt(nv_x * nv_x + nv_y * nv_y);
    if (is_aerodrome(nv_dest_aerodrome)) {
        if (d == 0.0) {
            nv_route[nv_present_position].lat = nv_route[nv_dest_aerodrome].lat;
            nv_route[nv_present_position].lon = nv_route[nv_dest_aerodrome].lon;
        } else {
            double lat = 0.0;
            double lon = 0.0;
            from_destination(d, nv_norm360(nv_pattern_axis + bearing_of(nv_x, nv_y, d, true)), lat, lon);
            write_packed(nv_route[nv_present_position], lat, lon);
        }
    }
}

// ---- 10. Display values and the turning-point lamp -----------------------------------------

void display_step() {
    // In the aerodrome frame the same two display fields carry the lateral and longitudinal
    // distance from the destination instead of those from the active point. The unit is hundreds
    // of metres, fraction dropped.
    nv_display.lat = cut((nv_approach != 0 ? nv_y : nv_z) / 100.0);
    nv_display.lon = cut((nv_approach != 0 ? nv_x : nv_s) / 100.0);
    if (nv_working == 0) {
        nv_ppm_near = 0;
        nv_route_end_a = 0;
        nv_route_end_b = 0;
    } else {
        if (nv_s > ppm_near_m && nv_pattern_active == 0) {
            nv_ppm_near = 1;
        }
        // After a leg change nv_s jumps back to a large negative value. The lamp stays on until
        // the aircraft has settled within 100 m of the new leg with more than 20 km to go, which
        // shows the turn as finished.
        if (std::fabs(nv_z) < ppm_off_z_m && nv_ppm_lamp != 0 && nv_s < ppm_off_m) {
            nv_ppm_near = 0;
        }
    }
    // Setting the blink phase to 1 here makes the lamp steady beyond 16 km; nearer than that, the
    // phase flips on every fifth tick.
    if (nv_s <= ppm_steady_m) {
        mem.ppm_blink = 1;
    } else if (tick_multiple(ppm_blink_ticks)) {
        mem.ppm_blink = mem.ppm_blink != 0 ? 0 : 1;
    }
    nv_ppm_lamp = nv_ppm_near != 0 && mem.ppm_blink != 0 ? 1 : 0;
}

// ---- 11. Pattern buttons -------------------------------------------------------------------

void pattern_buttons_step() {
    // Buttons act only near the destination, and nv_near_dest comes from zones_step of an earlier
    // update. Leaving the zone or stopping the NV ends the pattern.
    if (nv_working != 0 && nv_near_dest != 0) {
        for (int32_t b = 0; b < pattern_point_buttons; ++b) {
            if (nv_point_req[b] != 0) {
                nv_pattern_select = pattern_button_point[b];  // the highest point requested wins
            }
        }
        if (nv_pattern_select != nv_pattern_none) {
            nv_pattern_on = 1;
        }
        if (nv_hold_btn_req != 0) {
            nv_pattern_hold_req = 1;
        }
        if (nv_next_point_req != 0) {
            // The press ends the straight flight to the target. If a hold was asked for, this
            // press merely cancels it and the change waits for the lead-turn distance or another
            // press; without a hold, the leg changes on the next update.
            nv_pattern_hold = 0;
            if (nv_pattern_hold_req != 0) {
                nv_pattern_hold_req = 0;
            } else {
                nv_leg_switch = 1;
            }
        }
    } else {
        nv_pattern_on = 0;
        nv_pattern_active = 0;
    }
    if (nv_pattern_on == 0) {
        nv_pattern_select = nv_pattern_none;
        nv_pattern_point = nv_pattern_none;
        nv_pattern_hold_req = 0;
        nv_pattern_active = 0;
    }
    // Requests are cleared whether or not they were served, so a button pressed outside the zone
    // is not acted on later.
    for (int32_t& r : nv_point_req) {
        r = 0;
    }
    nv_hold_btn_req = 0;
    nv_next_point_req = 0;
    if (nv_in.ap_lat_mode != lat_mode_nv) {
        nv_pattern_select = nv_pattern_none;
    }
}

// ---- 12. Pattern table ---------------------------------------------------------------------

double pattern_dimension(int32_t first_digit) {
    // Two digits make whole kilometres: 1 and 2 give 12000 m.
    return nv_pattern_digits[first_digit] * pattern_digit_m[0] + nv_pattern_digits[first_digit + 1] * pattern_digit_m[1];
}

void pattern_table_step() {
    const double l = pattern_dimension(0);
    const double n = pattern_dimension(2);
    const double m = pattern_dimension(4);
    const double sigma = nv_circuit_right != 0 ? 1.0 : -1.0;
    const bool right = nv_circuit_right != 0;
    // The six rows are points 101 to 106, with the course of the leg that leads to each. Digits 1
    // 2 0 5 1 8 on a right-hand circuit give 101 at (5000, 12000), 102 at (-5400, 12000), 103 at
    // (-18000, 12000), 104 at (-18000, 0), 105 at (-5400, 0) and 106 at (5000, 0). A left-hand
    // circuit mirrors the lateral values and swaps the courses of 101 and 104.
    nv_pattern_table[0] = {n, sigma * l, right ? 90.0 : 270.0};
    nv_pattern_table[1] = {-pattern_q_m, sigma * l, 180.0};
    nv_pattern_table[2] = {-m, sigma * l, 180.0};
    nv_pattern_table[3] = {-m, 0.0, right ? 270.0 : 90.0};
    nv_pattern_table[4] = {-pattern_q_m, 0.0, 0.0};
    nv_pattern_table[5] = {n, 0.0, 0.0};
}

// ---- 14. End of homing; 15. Lead-turn distance -------------------------------------------

void homing_end_step() {
    const double off = nv_in.heading + nv_drift - nv_zpu;
    if (nv_working != 0 && nv_direct != 0 && nv_in.ap_lat_mode == lat_mode_nv && nv_in.nav_source == 1 &&
        off > -homing_end_deg && off < homing_end_deg) {
        // Once the track agrees with the course, the leg is frozen: route_reckoning_step stops
        // turning it towards the point and begins to reckon the lateral offset.
        nv_direct = 0;
    }
}

void lead_turn_step() {
    const double v = nv_in.ias_kmh / kmh_per_mps;
    // The angle is capped at 90 because the tangent of half the angle grows without bound towards
    // a reversal of course; a turn of 120° is therefore reckoned as 90.
    const double theta = std::fabs(cap(nv_norm180(nv_next_zpu - nv_zpu_back + 180.0), lead_turn_max_deg));
    // Turn radius times the tangent of half the turn. At 360 km/h v is 100 m/s and the radius
    // about 2801 m; a 90° turn adds 600 m of anticipation, so the change comes about 3401 m before
    // the point.
    double lur = v * v / (g_mps2 * std::tan(lead_turn_bank_deg * rad)) * std::tan(theta / 2.0 * rad);
    if (theta >= lead_turn_small_deg) {
        lur += lead_turn_anticipation_s * v;
    }
    nv_lur = std::isfinite(lur) ? (lur < lead_turn_min_m ? lead_turn_min_m : (lur > lead_turn_max_m ? lead_turn_max_m : lur))
                                : lead_turn_min_m;
    // At the lead-turn distance the leg changes; in the pattern only while no hold is asked
    // for (a pattern leg whose point is reached otherwise keeps its target).
    if (nv_s + nv_lur > 0.0 && (nv_pattern_active == 0 || nv_pattern_hold_req == 0)) {
        if (nv_working != 0) {
            nv_leg_switch = 1;
            nv_pattern_hold = 0;
        }
    }
}

// ---- 16. Aerodrome zones and the correction beacon ----------------------------------------

double distance_to_aircraft(int32_t k) {
    return gc_distance(lat_of(nv_present_position), lon_of(nv_present_position), lat_of(k), lon_of(k));
}

void zone_flag(int32_t& flag, int32_t aerodrome) {
    const double d = distance_to_aircraft(aerodrome);
    if (d < zone_on_m) flag = 1;
    if (d > zone_off_m) flag = 0;
}

void zones_step() {
    if (nv_working != 0 && tick_multiple(ticks_per_second)) {
        if (!is_aerodrome(nv_dep_aerodrome) || !is_aerodrome(nv_dest_aerodrome)) {
            nv_near_dep = 0;
            nv_near_dest = 0;
        } else {
            zone_flag(nv_near_dep, nv_dep_aerodrome);
            zone_flag(nv_near_dest, nv_dest_aerodrome);
            // Once the departure zone has been left in the air, its flag is held down until the
            // aircraft is on the ground again, so flying back through the zone does not count as a
            // departure.
            if (nv_left_dep != 0) {
                nv_near_dep = 0;
            }
        }
    }
    nv_aerodrome_zone = nv_near_dep != 0 || nv_near_dest != 0 || nv_in.heading_knob_mode != 0 ? 1 : 0;
    if (nv_working == 0) {
        nv_corr_beacon = 0;
        nv_tune_nav_mhz = -1.0;
        nv_tune_rsbn_channel = -1.0;
        return;
    }
    const bool in_zone = nv_near_dep != 0 || nv_near_dest != 0;
    // The destination's beacon is taken once per arrival. The mark is reset only when both zones
    // are clear, so a beacon number changed inside the zone is not overwritten on the following
    // updates.
    if (in_zone && nv_zone_seen == 0) {
        nv_zone_seen = 1;
        if (nv_near_dest != 0 && is_aerodrome(nv_dest_aerodrome)) {
            nv_corr_beacon = nv_route[nv_dest_aerodrome].param3;
        }
    } else if (!in_zone) {
        nv_zone_seen = 0;
    }
    if (nv_near_dep == 0 && nv_in.on_ground == 0) {
        nv_left_dep = 1;
    }
    if (nv_in.on_ground != 0) {
        nv_left_dep = 0;
    }
    // En route the beacons are taken in table order, one step at a time: the next number is used
    // when it is nearer than the tuned one and within 380 km. The comparison starts from
    // nv_corr_beacon_tuned, which keeps its value when nv_corr_beacon is no beacon.
    if (!in_zone && tick_multiple(beacon_advance_ticks) && is_beacon(nv_corr_beacon_tuned) && nv_corr_beacon_tuned < nv_last_beacon) {
        const int32_t next = nv_corr_beacon_tuned + 1;
        const double to_next = distance_to_aircraft(next);
        if (to_next < distance_to_aircraft(nv_corr_beacon_tuned) && to_next < beacon_advance_max_m) {
            nv_corr_beacon = next;
        }
    }
    nv_tune_nav_mhz = -1.0;
    nv_tune_rsbn_channel = -1.0;
    if (is_beacon(nv_corr_beacon)) {
        nv_corr_beacon_tuned = static_cast<uint8_t>(nv_corr_beacon);
        const NvRouteEntry& b = nv_route[nv_corr_beacon];
        if (is_channel(b.param1)) {
            nv_tune_rsbn_channel = b.param1;
        } else if (is_vor(b.param1)) {
            // A param1 of 11340 is tuned as 113.40 MHz. param2 then holds the variation in tenths
            // of a degree, which measurement adds to the receiver's radial.
            nv_tune_nav_mhz = b.param1 / hundredths;
            nv_beacon_variation = b.param2 / 10.0;
        }
    }
}

// ---- 17. Position correction ---------------------------------------------------------------

// The beacon's bearing (true, from the beacon) and range of the source that sees it.
bool measurement(double& bearing, double& range) {
    if (!is_beacon(nv_corr_beacon_tuned)) {
        return false;
    }
    const int32_t p = nv_route[nv_corr_beacon_tuned].param1;
    if (is_channel(p) && nv_in.rsbn_valid != 0) {
        bearing = nv_in.rsbn_azimuth;
        range = nv_in.rsbn_range;
        return true;
    }
    if (!is_vor(p)) {
        return false;
    }
    // Only a receiver on the beacon's frequency measures the beacon: the other one may be on an
    // ILS or another station (its radial and range would move the position by kilometres).
    const int32_t freq = p - vor_freq_leading_one;
    for (int r = 0; r < 2; ++r) {
        if (nv_in.vor_valid[r] != 0 && nv_in.dme_valid[r] != 0 && nv_in.nav_freq[r] == freq) {
            bearing = nv_in.vor_radial_true[r] + nv_beacon_variation;
            range = nv_in.dme_ground_range[r];
            return true;
        }
    }
    return false;
}

void correction_step() {
    if (nv_correction == 0) {
        nv_corr_lost = 0;
        return;
    }
    double bearing = 0.0;
    double range = 0.0;
    if (!measurement(bearing, range)) {
        // The count takes in every update without a measurement since the correction was switched
        // on; it is cleared only while nv_correction is 0. The fifty-fifth such update ends the
        // correction, and until then nv_dz and nv_ds keep their last values.
        if (nv_corr_lost < corr_lost_max) {
            ++nv_corr_lost;
        }
        if (nv_corr_lost > corr_lost_give_up) {
            nv_correction = 0;
        }
        return;
    }
    const int32_t m = nv_corr_beacon_tuned;
    const bool aerodrome = nv_approach != 0 && is_aerodrome(nv_dest_aerodrome);
    const int32_t ref = aerodrome ? nv_dest_aerodrome : nv_active_point;
    const double rm = distance_between(m, ref);
    double beacon_z = 0.0;
    double beacon_s = 0.0;
    double axis = aerodrome ? nv_runway_axis : nv_zpu_back + 180.0;
    // The beacon's place is worked out relative to the active point, or to the destination during
    // an approach. When it practically coincides with that point the course between them means
    // nothing, so its offsets stay zero and no convergence is applied.
    if (rm >= (aerodrome ? beacon_near_aerodrome_m : beacon_near_route_m)) {
        const double ref_to_m = course_between(ref, m);
        const double conv = nv_norm180(ref_to_m - course_between(m, ref) - 180.0);
        const double e = aerodrome ? ref_to_m - nv_runway_axis : nv_norm180(ref_to_m - nv_zpu_back + 180.0);
        beacon_z = rm * std::sin(e * rad);
        beacon_s = rm * std::cos(e * rad);
        // The measured bearing refers to north at the beacon, the axis to north at the reference
        // point. Taking off the convergence brings the axis to the beacon's meridian before the
        // two are subtracted.
        axis -= conv;
    }
    axis = nv_norm360(axis);
    // Beacon offset plus measured range gives the aircraft's place. For a beacon at the active
    // point, 5000 m of range straight back along the leg gives z = 0 and s = -5000; against a
    // reckoned 300 and -5600 the differences are -300 and 600, displayed as -3 and 6. The reckoned
    // position is not changed here.
    const double measured_z = range * std::sin((bearing - axis) * rad) + beacon_z;
    const double measured_s = range * std::cos((bearing - axis) * rad) + beacon_s;
    nv_dz = cap(measured_z - (aerodrome ? nv_y : nv_z), corr_limit_m);
    nv_ds = cap(measured_s - (aerodrome ? nv_x : nv_s), corr_limit_m);
    nv_display.param3 = cut(nv_dz / 100.0);
    nv_display.param4 = cut(nv_ds / 100.0);
}

// ---- 18. Reading the punched card ----------------------------------------------------------

void card_step() {
    if (nv_card_read_req == 0) {
        return;
    }
    const bool ok = nv_read_card(punched_card_path());
    if (ok) {
        ppk_read_count = ppk_lamp_frames;
    } else {
        ppk_fault_count = ppk_lamp_frames;
    }
    // The active point is reset after a failed reading as well as a good one, and the request is
    // used up either way, so another attempt needs another press.
    nv_active_point = 0;
    nv_card_read_req = 0;
}

}  // namespace

bool nv_read_card(const char* path) {
    nv_card_fault = 0;
    // The route table is handed over as the destination, and a null path is passed on as an empty
    // string.
    const bool ok = card_read_file(path != nullptr ? path : "", nv_route);
    nv_card_fault = ok ? 0 : 1;
    return ok;
}

void nv_read_inputs() {
    nv_in.bus27_main = bus27_main;
    nv_in.bus27_backup = bus27_backup;
    nv_in.bus115 = bus115;
    nv_in.breaker_pult = azs200_pizma_pult;
    nv_in.breaker_cvm = azs200_pizma_cvm;
    nv_in.realism_level = realism_level;
    nv_in.heading = voted_heading;
    for (int u = 0; u < ikv_unit_count; ++u) {
        nv_in.gyro_ready[u] = ikv_operating[u];
        nv_in.gyro_agree[u] = ikv_valid[u];
    }
    nv_in.diss_mode = diss_mode;
    nv_in.w_kmh = diss_w;
    nv_in.drift_deg = diss_drift;
    nv_in.air_data_ok = air_data_ok;
    nv_in.latitude = sens_latitude;
    nv_in.longitude = sens_longitude;
    nv_in.on_ground = sens_on_ground;
    nv_in.speed_long_kmh = sens_speed_long;
    nv_in.ias_kmh = sens_ias_sim;
    nv_in.radio_height_m = sens_radio_height;
    nv_in.sim_rate = sens_sim_rate;
    nv_in.time_advanced = sens_time_advanced;
    nv_in.tick = sens_tick;
    nv_in.ap_lat_mode = ap_lat_mode;
    nv_in.heading_knob_mode = heading_knob_mode;
    nv_in.nav_source = nav_source;
    // The radio sets (radio_nav: supplies and VOR/DME of step 11, RSBN of step 12).
    nv_in.radio_power[0] = rsbn_power;
    nv_in.radio_power[1] = sdk67_power;
    nv_in.radio_power[2] = sd67_power;
    nv_in.rsbn_valid = rsbn_valid;
    nv_in.rsbn_azimuth = rsbn_azimuth;
    nv_in.rsbn_range = rsbn_range;
    for (int r = 0; r < 2; ++r) {  // receivers 1 and 2 are entries 1 and 2 of the radios' tables
        nv_in.vor_valid[r] = vor_valid[r + 1];
        nv_in.dme_valid[r] = dme_valid[r + 1];
        nv_in.vor_radial_true[r] = vor_radial_true[r + 1];
        nv_in.dme_ground_range[r] = dme_ground_range[r + 1];
    }
    // These stay in the receivers' own form without the leading 100 MHz, which measurement allows
    // for.
    nv_in.nav_freq[0] = sens_nav_freq_1;
    nv_in.nav_freq[1] = sens_nav_freq_2;
}

namespace {
// A quantity that is not a number reads as 0, so no integrator of the NV takes it in.
void finite_or_zero(double& v) {
    // One NaN added to nv_s or nv_x would stay there for good, since each update builds on the
    // last value.
    if (!std::isfinite(v)) {
        v = 0.0;
    }
}
void sanitize_inputs() {
    for (double* v : {&nv_in.heading, &nv_in.w_kmh, &nv_in.drift_deg, &nv_in.rsbn_azimuth, &nv_in.rsbn_range,
                      &nv_in.latitude, &nv_in.longitude, &nv_in.speed_long_kmh, &nv_in.ias_kmh, &nv_in.radio_height_m,
                      &nv_in.sim_rate, &nv_in.vor_radial_true[0], &nv_in.vor_radial_true[1], &nv_in.dme_ground_range[0],
                      &nv_in.dme_ground_range[1]}) {
        finite_or_zero(*v);
    }
}
}  // namespace

void nv_compute() {
    sanitize_inputs();
    // The mark lasts for a single update; leg_change_step may raise it again below.
    nv_leg_switched = 0;
    power_step();
    // Without power, key presses are discarded, so none is left waiting when the power returns.
    if (nv_powered == 0) {
        pvi_clear_keys();
    }
    readiness_step();
    start_stop_step();
    leg_figures_step();
    // Speed and drift are set before the leg change and the reckoning, so the whole update works
    // with one pair of values.
    nv_w = nv_in.w_kmh;
    nv_drift = nv_in.drift_deg;
    leg_change_step();
    // The reckoning comes after the leg change, so the movement of this update is already added in
    // the new leg's frame.
    if (nv_counting != 0) {
        if (nv_approach == 0) {
            route_reckoning_step();
        } else {
            aerodrome_reckoning_step();
        }
    }
    display_step();
    pattern_buttons_step();
    // The table follows the digits and the circuit switch on every working update. leg_change_step
    // has already run, so a changed digit moves the target at the next pattern leg change.
    if (nv_working != 0) {
        pattern_table_step();
    }
    if (nv_active_point < nv_first_aerodrome) {
        nv_approach = 0;
    }
    homing_end_step();
    lead_turn_step();
    zones_step();
    correction_step();
    card_step();
    // The memory is written last, since clock_step and the edge tests of the next update need the
    // values from the end of this one.
    mem.tick = nv_in.tick;
    mem.tick_known = true;
    mem.start_switch = pvi_start_switch;
    mem.direct = nv_direct;
}

void nv_update() {
    // The inputs come first because clock_step compares the new nv_in.tick with the remembered
    // one.
    nv_read_inputs();
    clock_step();
    nv_compute();
}

namespace {
// The same number may appear under std_slot and sti_slot, as 56 and 776 do, so a number is unique
// only within its own kind. nv_next_s, nv_next_z and the pattern table have no row: route
// reckoning and pattern_table_step work them out again.
constexpr StateSlot state_slot_rows[] = {
    pzm_slot(0, nv_route[0], apply_load, "nv_route", nv_route_entries),
    pzm_slot(pzm_display_entry, nv_display, apply_load, "nv_display"),
    std_slot(56, nv_map_angle, apply_load_staged, "nv_map_angle"),
    std_slot(664, nv_z, apply_load_staged, "nv_z"),
    std_slot(672, nv_s, apply_load_staged, "nv_s"),
    std_slot(696, nv_zpu, apply_load_staged, "nv_zpu"),
    std_slot(720, nv_y, apply_load_staged, "nv_y"),
    std_slot(728, nv_x, apply_load_staged, "nv_x"),
    std_slot(768, nv_leg_length, apply_load_staged, "nv_leg_length"),
    std_slot(776, nv_zpu_back, apply_load_staged, "nv_zpu_back"),
    std_slot(784, nv_tune_rsbn_channel, apply_load_staged, "nv_tune_rsbn_channel"),
    std_slot(792, nv_tune_nav_mhz, apply_load_staged, "nv_tune_nav_mhz"),
    std_slot(800, nv_beacon_variation, apply_load_staged, "nv_beacon_variation"),
    sti_slot(4, nv_corr_beacon_tuned, apply_load, "nv_corr_beacon_tuned"),
    sti_slot(8, nv_dep_aerodrome, apply_load, "nv_dep_aerodrome"),
    sti_slot(12, nv_dest_aerodrome, apply_load, "nv_dest_aerodrome"),
    sti_slot(16, nv_first_point, apply_load, "nv_first_point"),
    sti_slot(20, nv_last_point, apply_load, "nv_last_point"),
    sti_slot(28, nv_route_data_ok, apply_load_staged, "nv_route_data_ok"),
    sti_slot(32, nv_ready, apply_load_staged, "nv_ready"),
    sti_slot(36, nv_working, apply_load_staged, "nv_working"),
    sti_slot(40, nv_direct, apply_load_staged, "nv_direct"),
    sti_slot(44, nv_counting, apply_load_staged, "nv_counting"),
    sti_slot(100, nv_correction, apply_load_staged, "nv_correction"),
    sti_slot(180, nv_active_point, apply_load, "nv_active_point"),
    sti_slot(840, nv_direct_pending, apply_load_staged, "nv_direct_pending"),
    sti_slot(844, nv_leg_switch, apply_load_staged, "nv_leg_switch"),
    // The rest of the leg, the landing pattern, the zones and the correction as they stood.
    std_slot(680, nv_next_zpu, apply_load_staged, "nv_next_zpu"),
    std_slot(688, nv_lur, apply_load_staged, "nv_lur"),
    std_slot(704, nv_runway_axis, apply_load_staged, "nv_runway_axis"),
    std_slot(712, nv_pattern_axis, apply_load_staged, "nv_pattern_axis"),
    std_slot(808, nv_dz, apply_load_staged, "nv_dz"),
    sti_slot(24, nv_corr_beacon, apply_load_staged, "nv_corr_beacon"),
    sti_slot(48, nv_left_dep, apply_load, "nv_left_dep"),
    sti_slot(52, nv_approach, apply_load_staged, "nv_approach"),
    sti_slot(56, nv_pattern_on, apply_load_staged, "nv_pattern_on"),
    sti_slot(60, nv_pattern_active, apply_load_staged, "nv_pattern_active"),
    sti_slot(92, nv_pattern_hold_req, apply_load_staged, "nv_pattern_hold_req"),
    sti_slot(96, nv_zone_seen, apply_load, "nv_zone_seen"),
    sti_slot(128, nv_aerodrome_zone, apply_load_staged, "nv_aerodrome_zone"),
    sti_slot(132, nv_near_dep, apply_load_staged, "nv_near_dep"),
    sti_slot(136, nv_near_dest, apply_load_staged, "nv_near_dest"),
    sti_slot(140, nv_corr_lost, apply_load_staged, "nv_corr_lost"),
    sti_slot(200, nv_ground_latch, apply_load_staged, "nv_ground_latch"),
    sti_slot(204, nv_route_end_a, apply_load_staged, "nv_route_end_a"),
    sti_slot(208, nv_pattern_select, apply_load, "nv_pattern_select"),
    sti_slot(560, nv_route_end_b, apply_load_staged, "nv_route_end_b"),
    sti_slot(776, nv_pattern_point, apply_load, "nv_pattern_point"),
    sti_slot(780, nv_dep_valid, apply_load_staged, "nv_dep_valid"),
};
}  // namespace
const StateSlotTable nv_computer_state_slots{"nav_computer", state_slot_rows};
