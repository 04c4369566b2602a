/*
 * Models four gyro verticals and a heading gyro, and each frame works out their supplies,
 * attitudes, failures and headings. Each vertical is kept as a shown attitude plus an error
 * against the host attitude: with supply the shown value follows host plus error, without it the
 * shown value stands still and the error is recomputed. verticals_tick reads the inputs once and
 * runs fixed steps, passing state through the globals below. Supplies, cut-offs and the apparent
 * bank come before the verticals, which come before the heading system that uses their banks. The
 * comparison therefore sees the attitudes of the previous frame. verticals_start must run first,
 * as it seeds errors and drifts from the tick counter.
 */
#include "references/gyro_verticals.h"

#include <algorithm>
#include <cmath>

#include "bridge/sensor_layer.h"
#include "core/panel_services.h"
#include "core/power_supply.h"
#include "core/switch_states.h"

GyroVertical agr{};
GyroVertical cgv_left{};
GyroVertical cgv_right{};
GyroVertical cgv_control{};

// Kept between frames on purpose: supplies() reads both switch-over flags before they are
// rewritten, so a change of source reaches the verticals one frame later.
int32_t agr_from_backup = 0;
int32_t cgv_k_from_backup = 0;
int32_t bkk_powered = 0;

double apparent_bank = 0.0;
int32_t agr_cutoff_count = 0;
int32_t vk53_count = 0;
int32_t vk53_allow = 1;
int32_t agr_correction_on = 1;
int32_t vk53_left = 1;
int32_t vk53_right = 1;
int32_t vk53_control = 1;

// A caged flag with a running timer is released when the timer reaches 0; with the timer already
// at 0 the countdown leaves the flag alone.
int32_t agr_caged = 0;
uint8_t agr_cage_timer = 0;
int32_t cgv_k_cage_timer = 0;

double agr_knob = 0.0;
double agr_display_pitch = 0.0;
double agr_sprite_y = 0.0;
int32_t agr_flag = 1;

// Once latched, the failure flags stay set even if the attitudes agree again, until
// clear_comparator() runs.
int32_t bkk_latch = 0;
int32_t cgv_left_failed = 0;
int32_t cgv_right_failed = 0;
int32_t cgv_control_failed = 0;
int32_t verticals_ok = 0;
int32_t tks_bank_from_right = 0;
// An alias, not a copy: bkk_test and BKK_Test are the same storage.
int32_t& bkk_test = BKK_Test;

int32_t pt125_lamp = 0;
int32_t pt125_off_lamp = 0;
int32_t bkk_lamp = 0;
int32_t bsg_lamp = 0;
int32_t bkk_off_lamp = 0;

double sensor_pendulum_bank = 0.0;
double mag_sensor_heading = 0.0;

int32_t tks_powered = 0;
double tks_gyro_heading = 0.0;
// Gyro heading minus true heading. It is integrated while powered and derived from the stopped
// gyro while not.
double tks_drift = 0.0;
double tks_random_rate = 0.0;
double tks_last_step = 0.0;
double tks_lon_ref = 0.0;
double tks_heading = 0.0;

int32_t verticals_last_tick = 0;

namespace {

constexpr double degrees_per_radian = 57.295779513;
constexpr double sensor_degrees_per_radian = 57.29577951308232;
constexpr double gimbal_degrees_per_radian = 57.3;  // the gimbal formula's own rounding
constexpr double kmh_per_ms = 3.6;
constexpr double dip_exponent = 1.2;                 // dip = 90 (sin |latitude|)^1.2
constexpr double tilt_limit_deg = 20.0;

// Start values: the seeds of each vertical's errors, a mod m − o for pitch and bank.
struct Seed {
    // With tick 1000 the standby horizon gets pitch 1000 mod 93 − 46 = 24 and bank 1000 mod 111 −
    // 55 = −54.
    int32_t pitch_mod, pitch_offset, bank_mod, bank_offset;
};
constexpr Seed seed_agr{93, 46, 111, 55};
constexpr Seed seed_left{96, 47, 101, 51};
constexpr Seed seed_right{87, 44, 107, 53};
constexpr Seed seed_control{41, 23, 71, 37};
constexpr int32_t tks_heading_mod = 319;
constexpr int32_t tks_random_mod = 17;
constexpr int32_t tks_random_offset = 8;
constexpr double tks_random_scale = 10000.0;

// Drift rates (deg per frame) by the sign of the left vertical's bank error: the standby
// horizon's two values differ in size.
struct DriftSet {
    double agr, left, right, control;
};
constexpr DriftSet drift_when_left_positive{-0.00031, 0.0001, -0.00009, 0.00008};
constexpr DriftSet drift_otherwise{0.00039, -0.0001, 0.00009, -0.00008};

bool on(int32_t v) { return v != 0; }
int32_t flag(bool b) { return b ? 1 : 0; }
double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
double rad(double deg) { return deg / degrees_per_radian; }

// The C++ remainder takes the sign of the dividend, so a negative tick is shifted up: −5 mod 93
// gives 88, and the seeds stay in their range.
int64_t positive_mod(int64_t a, int64_t m) {
    const int64_t r = a % m;
    return r < 0 ? r + m : r;
}

// Corrects by one turn only, so the argument must lie within ±540: 358 becomes −2, while exactly
// 180 and −180 stay as they are.
double wrap_180(double deg) {
    if (deg > 180.0) return deg - 360.0;
    if (deg < -180.0) return deg + 360.0;
    return deg;
}

// Heading into 0..360 for any value (the one-step rules of the laws leave in-range values alone).
double into_360(double deg) {
    // Both ends are kept, so 360 is not turned into 0. Outside the range, 725 gives 5 and −30
    // gives 330.
    if (deg >= 0.0 && deg <= 360.0) return deg;
    const double r = std::fmod(deg, 360.0);
    return r < 0.0 ? r + 360.0 : r;
}

// Shown attitude and error start equal, as if the host attitude were zero. If the vertical is
// still without supply at the first tick, run_vertical recomputes the error from the real
// attitude.
void seed(GyroVertical& v, int64_t a, const Seed& s, double drift_rate) {
    v.pitch_error = v.shown_pitch = static_cast<double>(positive_mod(a, s.pitch_mod) - s.pitch_offset);
    v.bank_error = v.shown_bank = static_cast<double>(positive_mod(a, s.bank_mod) - s.bank_offset);
    v.drift_rate = drift_rate;
    v.pitch_sign = 1;
    v.bank_sign = 1;
    v.powered = 0;
}

// What the tick reads, gathered once per frame with NaN guards.
struct VerticalInputs {
    // True when the tick counter has moved since the last call. It gates the counters and erection
    // steps, so they do not run on while the counter stands still.
    bool advanced;
    double time_advanced;
    double sim_time;
    double bank, pitch;
    double heading_true, heading_mag;
    double latitude, longitude;
    double speed_long, speed_lat;
    double turn_rate, turn_rate_filtered;
    double long_accel;
    bool v27;
    bool comparison_supplied;  // 27 V reaches the comparison
};

VerticalInputs gather() {
    VerticalInputs in{};
    in.advanced = sens_tick != verticals_last_tick;
    // Used as a factor of 0 or 1 in the integrations, which freezes drift and erection when no
    // time has passed.
    in.time_advanced = on(sens_time_advanced) ? 1.0 : 0.0;
    in.sim_time = finite_or(sens_sim_time, 0.0);
    in.bank = finite_or(sens_bank, 0.0);
    in.pitch = finite_or(sens_pitch, 0.0);
    in.heading_true = finite_or(sens_heading_true, 0.0);
    in.heading_mag = finite_or(sens_heading_mag, 0.0);
    // Within ±90° the sine of the absolute latitude is not negative, which the fractional power in
    // the dip formula needs to avoid NaN.
    in.latitude = std::clamp(finite_or(sens_latitude, 0.0), -90.0, 90.0);
    in.longitude = finite_or(sens_longitude, 0.0);
    in.speed_long = finite_or(sens_speed_long, 0.0);
    in.speed_lat = finite_or(sens_speed_lat, 0.0);
    in.turn_rate = finite_or(sens_turn_rate, 0.0);
    in.turn_rate_filtered = finite_or(sens_turn_rate_filtered, 0.0);
    in.long_accel = finite_or(sens_long_accel, 0.0);
    in.v27 = on(bus27_main) || on(bus27_backup);
    in.comparison_supplied = (on(bus27_main) && on(AZS27_CGV_K)) || (on(bus27_backup) && on(AZS27_P_CGV_P));
    return in;
}

// The switch-over flag picks one feed, and the other cannot stand in for it in that frame.
// supplies() calls this before switch_over() and turn_cutoff() after it, so the two can see
// different feeds in a frame of change.
bool control_36v_feed() {
    return (!on(cgv_k_from_backup) && on(AZS36_1_CGV_K) && on(bus36_main)) ||
           (on(cgv_k_from_backup) && on(AZS36_2_CGV_K) && on(bus36_backup));
}

// 1. Supplies.
void supplies(const VerticalInputs& in) {
    cgv_left.powered = flag(on(AZS_CGV_Left) && on(bus36_main));
    cgv_right.powered = flag(on(AZS_CGV_Right) && on(bus36_backup));
    cgv_control.powered = flag(control_36v_feed());  // with last frame's switch-over
    agr.powered = flag((!on(agr_from_backup) && on(pt125_running)) ||
                       (on(agr_from_backup) && on(bus36_backup) && on(AZS36_AGB_3)));
    // Must follow the line above. When pt125_running drops, the horizon is unpowered for this
    // frame, and only the next frame can take the backup feed.
    agr_from_backup = flag(!on(pt125_running));
    pt125_lamp = flag(in.v27 && !on(agr_from_backup));
    pt125_off_lamp = flag(in.v27 && on(agr_from_backup));
}

// 2. Standby-horizon flag (held without any supply).
void horizon_flag(const VerticalInputs& in) {
    // With neither 27 V nor bus_power_ok nothing can move the flag, so it keeps its last position.
    if (in.v27 || on(bus_power_ok)) {
        agr_flag = flag(!on(agr.powered) || on(agr_caged));
    }
}

// 3. Bank source of the heading system.
void tks_bank_source(const VerticalInputs& in) {
    // Runs before compare(), so it uses the failure flag left by the previous frame but the supply
    // of this one.
    tks_bank_from_right =
        flag(in.v27 && (!on(cgv_control.powered) || on(cgv_k_caged) || on(cgv_control_failed)));
}

// 4. Switch-over and comparator supply.
void switch_over(const VerticalInputs& in) {
    const bool snp = (on(AZS27_L_SNP) && on(bus27_main)) || (on(AZS27_P_SNP) && on(bus27_backup));
    if (!snp) {
        cgv_k_from_backup = 0;
        bkk_off_lamp = 0;
        return;  // bkk_powered held
    }
    // The backup feed is chosen on loss of the main feed alone, whether or not the backup bus is
    // alive.
    cgv_k_from_backup = flag(!(on(bus36_main) && on(AZS36_1_CGV_K)));
    const bool bkk27 = (on(AZS27_L_BKK) && on(bus27_main)) || (on(AZS27_P_BKK) && on(bus27_backup));
    const bool bkk36 = on(bus36_backup) && (on(AZS36_P_BKK) || on(AZS36_P_1_BKK));
    bkk_powered = flag(bkk27 && bkk36 && on(bkk_switch));
    bkk_off_lamp = flag(in.v27 && !on(bkk_powered));
}

void clear_comparator() {
    bkk_latch = 0;
    cgv_left_failed = cgv_right_failed = cgv_control_failed = 0;
}

// The bank difference is wrapped so that 179° and −179° count as 2° apart. A difference exactly at
// the limit still counts as agreement.
bool disagree(const GyroVertical& a, const GyroVertical& b) {
    const double bank = wrap_180(a.shown_bank - b.shown_bank);
    const double pitch = a.shown_pitch - b.shown_pitch;
    return std::fabs(bank) > bkk_disagree_deg || std::fabs(pitch) > bkk_disagree_deg;
}

// 5. Comparison of the three central verticals, on the attitudes of the previous frame.
void compare(const VerticalInputs& in) {
    // Without supply to the control vertical or the comparison, or while that vertical is caged,
    // nothing is compared and earlier failures are forgotten.
    if (!(on(cgv_control.powered) && in.comparison_supplied && !on(cgv_k_caged))) {
        clear_comparator();
        return;
    }
    const bool lr = disagree(cgv_left, cgv_right);
    const bool lc = disagree(cgv_left, cgv_control);
    const bool rc = disagree(cgv_right, cgv_control);
    if (!on(bkk_latch)) {
        // Each vertical scores one for each neighbour it disagrees with, and two means it is
        // outvoted. If left is off, lr and lc are set and rc is not: left scores 2, the others 1,
        // so only left fails. A single disagreeing pair fails none; three disagreeing pairs fail
        // all.
        const int left = flag(lr) + flag(lc);
        const int right = flag(lr) + flag(rc);
        const int control = flag(lc) + flag(rc);
        if (left == 2) cgv_left_failed = 1;
        if (right == 2) cgv_right_failed = 1;
        if (control == 2) cgv_control_failed = 1;
        if (left == 2 || right == 2 || control == 2) bkk_latch = 1;
    }
    if (on(bkk_latch)) {
        const bool l = on(cgv_left_failed), r = on(cgv_right_failed), c = on(cgv_control_failed);
        // After a first failure there is no majority left. If the two remaining verticals then
        // disagree, it cannot be told which is right, so all three are marked failed.
        if ((!l && !r && lr) || (!l && !c && lc) || (!r && !c && rc)) {
            cgv_left_failed = cgv_right_failed = cgv_control_failed = 1;
        }
    }
}

// 6. Verticals valid.
void validity() {
    const int good = flag(on(cgv_left.powered) && !on(cgv_left_failed)) +
                     flag(on(cgv_right.powered) && !on(cgv_right_failed)) +
                     flag(on(cgv_control.powered) && !on(cgv_control_failed));
    // Two good verticals are enough, where good means both supplied and not failed.
    verticals_ok = flag(good >= 2);
    if (on(cgv_k_caged)) clear_comparator();
}

// 7. The comparator's test switch.
void test_switch(const VerticalInputs& in) {
    // In either test position a lamp whose condition is not met is left unwritten and keeps its
    // state; the middle position puts both out. The down position clears the failures after
    // validity() has run, so verticals_ok of this frame still reflects them.
    switch (bkk_test) {
        case test_switch_up:
            if (on(bkk_powered)) bkk_lamp = flag(in.v27);
            if (on(cgv_control.powered) && in.comparison_supplied) bsg_lamp = flag(in.v27);
            break;
        case test_switch_down:
            if (on(bkk_powered)) bkk_lamp = flag(in.v27);
            if (on(cgv_control.powered) && in.comparison_supplied) clear_comparator();
            break;
        default:
            bkk_lamp = 0;
            bsg_lamp = 0;
            break;
    }
}

// 8. Turn cut-off VK-53.
void turn_cutoff(const VerticalInputs& in) {
    if (in.advanced) {
        // The square makes left and right turns count alike. Each counter rises by one in a fast
        // turn and falls by one otherwise, so a short turn does not cut the correction off, and
        // after a long one it returns only when the count is back at the threshold.
        const double r2 = in.turn_rate * in.turn_rate;
        agr_cutoff_count = std::clamp(agr_cutoff_count + (r2 > agr_cutoff_rate_sq ? 1 : -1), 0, agr_cutoff_max);
        vk53_count = std::clamp(vk53_count + (r2 > vk53_cutoff_rate_sq ? 1 : -1), 0, vk53_count_max);
        vk53_allow = flag(vk53_count <= vk53_threshold);
    }
    const bool agr_unit = (on(agr_from_backup) && on(AZS36_VK53_rezerv) && on(bus36_backup) &&
                           on(AZS27_VK53_rezerv) && on(bus27_backup)) ||
                          (!on(agr_from_backup) && on(pt125_running));
    // A cut-off unit without supply cannot interrupt anything, so the correction stays on. The
    // same holds for the three central verticals below.
    agr_correction_on = agr_unit ? flag(agr_cutoff_count <= agr_cutoff_threshold) : 1;
    const bool left_unit =
        on(AZS36_VK53_left) && on(bus36_main) && on(AZS27_VK53_left) && on(bus27_main);
    const bool right_unit =
        on(AZS36_VK53_right) && on(bus36_backup) && on(AZS27_VK53_right) && on(bus27_backup);
    vk53_left = left_unit ? vk53_allow : 1;
    vk53_right = right_unit ? vk53_allow : 1;
    vk53_control = control_36v_feed() ? vk53_allow : 1;
}

// 10. One vertical; returns this frame's differences d (pitch) and e (bank) for the fast erection.
struct Differences {
    double d, e;
};
// The signs push each error towards zero: shown pitch 10 with host pitch 4 gives d = 6, sign −1,
// and the error shrinks by one erection step per tick. At zero difference the old sign is kept.
// Both differences are taken before the shown value is updated, so they compare last frame's
// indication with this frame's attitude.
Differences run_vertical(GyroVertical& v, int32_t correction, const VerticalInputs& in) {
    const double p = on(v.powered) ? 1.0 : 0.0;
    const double d = v.shown_pitch - in.pitch;
    if (d > 0.0) v.pitch_sign = -1;
    if (d < 0.0) v.pitch_sign = 1;
    if (on(v.powered)) {
        v.shown_pitch = in.pitch + v.pitch_error;
    } else {
        // The indication is held and the error absorbs the aircraft's motion, so when supply
        // returns the attitude continues from where it stopped, without a jump.
        v.pitch_error = v.shown_pitch - in.pitch;
    }
    if (in.advanced) {
        v.pitch_error += p * in.time_advanced * v.pitch_sign * erection_step_deg;
    }
    // Bank erects to the apparent vertical, not the true one, so a long turn would pull the
    // indication off. This is why bank has a turn cut-off and pitch has none.
    const double e = wrap_180(v.shown_bank - apparent_bank);
    if (e > 0.0) v.bank_sign = -1;
    if (e < 0.0) v.bank_sign = 1;
    if (on(v.powered)) {
        v.shown_bank = wrap_180(in.bank + v.bank_error);
    } else {
        v.bank_error = v.shown_bank - in.bank;
    }
    if (in.advanced) {
        // With the correction at 0 only the drift acts: at 0.0001° per frame the bank error
        // changes by 0.1° in 1000 frames.
        v.bank_error += p * in.time_advanced * (v.drift_rate + correction * v.bank_sign * erection_step_deg);
    }
    return {d, e};
}

// Two overloads are needed because the timers differ in type and are changed through references.
void count_down_cage(uint8_t& timer, int32_t& caged) {
    if (timer > 0) {
        --timer;
        if (timer == 0) caged = 0;
    }
}
void count_down_cage(int32_t& timer, int32_t& caged) {
    if (timer > 0) {
        --timer;
        if (timer == 0) caged = 0;
    }
}

// 11. The standby horizon's bar follows the shown pitch at 1° per frame beyond ±2°.
void horizon_bar(const VerticalInputs& in) {
    // With a 2° band and a 1° step, a bar at 0 and a target of 10 climbs by 1 to 8, where the
    // difference is no longer beyond the band, and then jumps to 10. Without supply the bar stays
    // where it is.
    if (!(in.advanced && on(agr.powered))) return;
    const double target = agr.shown_pitch + agr_knob_step * agr_knob;
    const double diff = agr_display_pitch - target;
    if (diff < -agr_display_band_deg) {
        agr_display_pitch += agr_display_step_deg;
    } else if (diff > agr_display_band_deg) {
        agr_display_pitch -= agr_display_step_deg;
    } else {
        agr_display_pitch = target;
    }
}

void verticals(const VerticalInputs& in) {
    // Counted down before the vertical runs, so the frame in which the timer ends is already an
    // uncaged one.
    count_down_cage(agr_cage_timer, agr_caged);
    run_vertical(agr, agr_correction_on, in);
    // Overrides what run_vertical just set. The error is minus the host attitude, so at a pitch of
    // 5° it is −5 and the sum shown is 0; after release the horizon starts from there and erects
    // at the normal rate.
    if (on(agr_caged)) {  // locked to the airframe
        agr.shown_pitch = 0.0;
        agr.pitch_error = -in.pitch;
        agr.shown_bank = 0.0;
        agr.bank_error = -in.bank;
    }
    horizon_bar(in);
    run_vertical(cgv_left, vk53_left, in);
    run_vertical(cgv_right, vk53_right, in);
    count_down_cage(cgv_k_cage_timer, cgv_k_caged);
    const Differences c = run_vertical(cgv_control, vk53_control, in);
    // Unlike the standby horizon, the caged control vertical is not locked but erected faster,
    // with the signs run_vertical has just chosen. The floor stops these large steps near zero,
    // where they would overshoot back and forth.
    if (in.advanced && on(cgv_control.powered) && on(cgv_k_caged)) {
        if (std::fabs(c.e) > fast_erection_floor_deg) cgv_control.bank_error += cgv_control.bank_sign * fast_erection_step_deg;
        if (std::fabs(c.d) > fast_erection_floor_deg) cgv_control.pitch_error += cgv_control.pitch_sign * fast_erection_step_deg;
    }
}

// 13. Heading system.
void heading_system(const VerticalInputs& in) {
    tks_powered = flag(on(AZS_TKS_Right) && on(bus36_backup));
    // A flight load may set the simulation clock back; the step timer then starts from it.
    if (in.sim_time < tks_last_step) tks_last_step = in.sim_time;
    if (on(tks_powered) && in.sim_time - tks_last_step > tks_step_interval_s) {
        // The Earth-rate term is zero at the compensated latitude and grows with the distance from
        // it; the gyro's own random rate is added on top.
        const double earth = (std::sin(rad(tks_compensated_lat_deg)) - std::sin(rad(in.latitude))) * tks_earth_rate_step_deg;
        tks_drift += (earth + tks_random_rate) * in.time_advanced;
        tks_last_step = in.sim_time;
    }
    // Wrapped so that crossing from 179.9° to −179.9° counts as 0.2°, not as a jump. The reference
    // moves only when a step is taken, so small changes add up instead of being lost. A step of
    // 0.2° at latitude 30° takes 0.1° off the drift.
    const double dlon = wrap_180(in.longitude - tks_lon_ref);
    if (std::fabs(dlon) > tks_jump_deg) {
        tks_lon_ref = in.longitude;  // a position jump: no convergence
    } else if (std::fabs(dlon) > tks_convergence_step_deg) {
        tks_drift -= std::sin(rad(in.latitude)) * dlon;
        tks_lon_ref = in.longitude;
    }
    if (on(tks_powered)) {
        double h = in.heading_true + tks_drift;
        if (h > 360.0) h -= 360.0;
        if (h < 0.0) h += 360.0;
        tks_gyro_heading = into_360(h);
    } else {
        // The gyro heading is held and the drift follows from it: held 10 and true 350 give −340,
        // stored as 20. When power returns, 350 + 20 wraps to 10, so the heading does not jump.
        double drift = tks_gyro_heading - in.heading_true;
        if (drift > 360.0) drift -= 360.0;
        if (drift < 0.0) drift += 360.0;
        tks_drift = drift;
    }
    const double b_vertical = on(tks_bank_from_right) ? cgv_right.shown_bank : cgv_control.shown_bank;
    // With a working vertical only its bank error is left here, as the aircraft's bank cancels
    // out. With AZS_Signal_AG_2 off nothing is subtracted, and the full bank acts on the gimbal.
    const double gimbal_bank = in.bank - b_vertical * (on(AZS_Signal_AG_2) ? 1.0 : 0.0);
    tks_heading = into_360(tks_gyro_heading + tks_gimbal_error(tks_gyro_heading, gimbal_bank));
}

}  // namespace

// Adds to the bank the angle by which the turn's side acceleration tilts the felt vertical. At 360
// km/h, which is 100 m/s, and 0.05 rad/s the acceleration is 5 m/s² and the angle about 27°. The
// turn rate arrives in token units and is scaled to degrees, then radians, per second.
double vertical_apparent_bank(double speed_long_kmh, double speed_lat_kmh, double turn_rate_filtered, double bank_deg) {
    const double v = std::hypot(speed_long_kmh, speed_lat_kmh);
    const double omega = turn_rate_filtered / turn_rate_token_per_deg_s / degrees_per_radian;
    const double theta = std::atan(v * omega / kmh_per_ms / gravity_ms2) * degrees_per_radian;
    double bank = bank_deg + theta;
    if (bank > 180.0) bank -= 360.0;
    return std::clamp(bank, -apparent_bank_limit_deg, apparent_bank_limit_deg);
}

// Builds the Earth's field for the heading and dip, turns it by the sensor's bank and pitch tilt,
// and reads the heading from the two horizontal components. With no tilt the input heading comes
// back unchanged.
double magnetic_sensor_heading(double latitude_deg, double heading_mag_deg, double bank_deg, double pendulum_bank_deg,
                               double pitch_tilt_deg) {
    const double dip = 90.0 * std::pow(std::sin(std::fabs(latitude_deg) / sensor_degrees_per_radian), dip_exponent);
    // The sensor hangs on a pendulum, so only the difference between the bank and the pendulum's
    // lagging position tilts it.
    const double beta = (bank_deg - pendulum_bank_deg) / sensor_degrees_per_radian;
    const double alpha = std::clamp(pitch_tilt_deg, -tilt_limit_deg, tilt_limit_deg) / sensor_degrees_per_radian;
    const double delta = dip / sensor_degrees_per_radian;
    const double psi = heading_mag_deg / sensor_degrees_per_radian;
    const double hx = std::cos(delta) * std::cos(psi);
    const double hy = std::cos(delta) * std::sin(psi);
    const double hz = std::sin(delta);
    const double r = std::hypot(hy, hz);
    // At the equator on a heading of 0° or 180° the field has no cross component: γ = 0.
    const double gamma = r > 0.0 ? std::asin(std::clamp(hy / r, -1.0, 1.0)) : 0.0;
    double hy2 = 0.0, hz2 = 0.0;
    // The vertical component changes sign south of the equator, so the same bank tilt shifts the
    // heading the opposite way there.
    if (latitude_deg >= 0.0) {
        hy2 = r * std::sin(gamma + beta);
        hz2 = r * std::cos(gamma + beta);
    } else {
        hy2 = r * std::sin(gamma - beta);
        hz2 = -r * std::cos(gamma - beta);
    }
    const double hx2 = std::cos(alpha) * hx + std::sin(alpha) * hz2;
    // Avoids a division by zero: with no lengthwise component the heading is due 90° or 270°.
    if (hx2 == 0.0) {
        return hy2 >= 0.0 ? 90.0 : 270.0;
    }
    double h = std::atan(hy2 / hx2) * sensor_degrees_per_radian;
    // The arctangent covers only −90..90, so the quadrant is restored here. For 200° both
    // components are negative and give 20, plus 180; for 300° the result is −60, plus 360.
    if (hx2 < 0.0) h += 180.0;
    if (h < 0.0) h += 360.0;
    return h;
}

// Error of a heading gyro whose outer axis is tilted by the bank; it is zero at zero bank and does
// not depend on the bank's sign. For heading 45 and bank 60, atan(1 × 0.5) is about 26.6, so the
// size is 18.4 and the result −18.4. The sign changes from quadrant to quadrant.
double tks_gimbal_error(double gyro_heading_deg, double gimbal_bank_deg) {
    double h = gyro_heading_deg;
    if (h > 180.0) h -= 360.0;
    h = std::fabs(h);
    if (h > 90.0) h = 180.0 - h;
    // The folded heading is kept off 90°, where the tangent grows without bound.
    h = std::min(h, tks_gimbal_fold_limit_deg);
    double g = h - std::atan(std::tan(h / gimbal_degrees_per_radian) * std::cos(gimbal_bank_deg / gimbal_degrees_per_radian)) *
                       gimbal_degrees_per_radian;
    if (gyro_heading_deg < 90.0 || (gyro_heading_deg > 180.0 && gyro_heading_deg < 270.0)) g = -g;
    return g;
}

void verticals_start() {
    // Everything but the seeded values starts as the module loads.
    agr_from_backup = cgv_k_from_backup = bkk_powered = 0;
    apparent_bank = 0.0;
    agr_cutoff_count = vk53_count = 0;
    vk53_allow = agr_correction_on = vk53_left = vk53_right = vk53_control = 1;
    agr_caged = 0;
    agr_cage_timer = 0;
    agr_knob = agr_sprite_y = 0.0;
    agr_flag = 1;
    clear_comparator();
    verticals_ok = tks_bank_from_right = 0;
    pt125_lamp = pt125_off_lamp = bkk_lamp = bsg_lamp = bkk_off_lamp = 0;
    sensor_pendulum_bank = 0.0;
    mag_sensor_heading = 0.0;
    tks_powered = 0;

    TokenVar tick{1, nullptr, 0, 0.0, 0.0};
    // Without panel services the value stays 0, and the seeds are then the bare negative offsets,
    // such as −47 and −51 for the left vertical.
    if (panel_services != nullptr) panel_services->token_var_read(tick);
    const double tick_value = finite_or(tick.value, 0.0);
    // Clamped first, because converting a double outside the int32_t range is undefined.
    sens_tick = static_cast<int32_t>(std::clamp(tick_value, -2147483648.0, 2147483647.0));
    const int64_t a = sens_tick;

    // The left vertical must be seeded first, with a provisional drift of 0, because the sign of
    // its bank error picks the drift set for all four. Tick 1000 gives 91 − 51 = 40, so the
    // positive set is used.
    seed(cgv_left, a, seed_left, 0.0);
    const DriftSet& drift = cgv_left.bank_error > 0.0 ? drift_when_left_positive : drift_otherwise;
    cgv_left.drift_rate = drift.left;
    seed(agr, a, seed_agr, drift.agr);
    seed(cgv_right, a, seed_right, drift.right);
    seed(cgv_control, a, seed_control, drift.control);
    agr_display_pitch = agr.shown_pitch / 2.0;

    tks_gyro_heading = tks_drift = static_cast<double>(positive_mod(a, tks_heading_mod));
    // Gives −0.0008 to 0.0008: tick 1000 leaves 14, minus 8 is 6, so the rate is 0.0006.
    tks_random_rate = static_cast<double>(positive_mod(a, tks_random_mod) - tks_random_offset) / tks_random_scale;
    tks_last_step = 0.0;
    tks_lon_ref = 0.0;
    tks_heading = tks_gyro_heading;
    // Keeps the first tick from counting as an advance unless the counter has moved since the
    // start.
    verticals_last_tick = sens_tick;
}

void verticals_tick() {
    const VerticalInputs in = gather();
    supplies(in);
    horizon_flag(in);
    tks_bank_source(in);
    switch_over(in);
    compare(in);
    validity();
    test_switch(in);
    turn_cutoff(in);
    apparent_bank = vertical_apparent_bank(in.speed_long, in.speed_lat, in.turn_rate_filtered, in.bank);
    const double accel_pitch = std::atan(in.long_accel / gravity_ms2) * degrees_per_radian;
    verticals(in);
    // 12. Magnetic sensor (needs no supply).
    sensor_pendulum_bank = std::clamp(sensor_pendulum_bank + pendulum_gain * (apparent_bank - sensor_pendulum_bank),
                                      -pendulum_limit_deg, pendulum_limit_deg);
    mag_sensor_heading =
        magnetic_sensor_heading(in.latitude, in.heading_mag, in.bank, sensor_pendulum_bank, accel_pitch);
    heading_system(in);
    // Stored only after gather() has made its comparison; done earlier, no frame would count as
    // advanced.
    verticals_last_tick = sens_tick;
}
