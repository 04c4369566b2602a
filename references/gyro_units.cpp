/*
 * Simulates three gyro units giving attitude and heading, the vote over their headings, two
 * magnetic heading channels and the panel that controls them. A heading is the host's true heading
 * plus an offset plus a drift: corrections move the offset, rate errors build up in the drift.
 * Each ikv_tick settles supply and the operate switch, runs the powered units, applies the
 * corrections, then votes and slaves the magnetic channels. Panel clicks change shared globals
 * that later ticks act on. ikv_start takes its clocks and longitude from the sensor layer, so that
 * must have been read before.
 */
#include "references/gyro_units.h"

#include <algorithm>
#include <cmath>

#include "autopilot/autopilot_laws.h"
#include "autopilot/control_panels.h"
#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/host_tokens.h"
#include "core/lifecycle.h"
#include "core/panel_services.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "core/system_gauges.h"
#include "nav_computer/nv_computer.h"
#include "nav_computer/packed_coordinate.h"
#include "references/gyro_verticals.h"

int32_t ikv_power[ikv_unit_count] = {};
// Stays 1 after ikv_aligned is set, until the operate switch goes on: the drift is measured while
// both are 1.
int32_t ikv_aligning[ikv_unit_count] = {};
int32_t ikv_fast_phase[ikv_unit_count] = {};
int32_t ikv_started[ikv_unit_count] = {};
int32_t ikv_attitude_ready[ikv_unit_count] = {};
int32_t ikv_aligned[ikv_unit_count] = {};
int32_t ikv_operating[ikv_unit_count] = {};
double ikv_elapsed[ikv_unit_count] = {};
double ikv_bank[ikv_unit_count] = {};
double ikv_pitch[ikv_unit_count] = {};
double ikv_heading[ikv_unit_count] = {};
// Degrees added to the true heading. Not kept within a range, since it is wrapped when the heading
// is formed.
double ikv_offset[ikv_unit_count] = {};
double ikv_drift[ikv_unit_count] = {};
// Degrees per hour taken off the drift rate while operating. reset_unit leaves it alone, so the
// last measured value stays until a new measurement replaces it.
double ikv_drift_comp[ikv_unit_count] = {};
double ikv_random_drift[ikv_unit_count] = {};
double ikv_quality[ikv_unit_count] = {};
int32_t ikv_valid[ikv_unit_count] = {};
int32_t ikv_align_lamp[ikv_unit_count] = {};

double ikv_align_start_time[ikv_unit_count] = {};
// Time and heading at the end of the fast phase; together they are the zero point from which
// measure_drift takes the drift rate.
double ikv_fast_end_time[ikv_unit_count] = {};
double ikv_fast_end_heading[ikv_unit_count] = {};
double ikv_drift_step_time[ikv_unit_count] = {};
// Supply in the previous tick. Alignment starts and power-loss resets happen on a change of
// supply, not on its level.
int32_t ikv_power_prev[ikv_unit_count] = {};
int32_t ikv_operate_prev = 0;

double voted_heading = 0.0;
double mag_heading1 = 0.0;
double mag_heading2 = 0.0;
// True heading minus the channel's heading, so lowering the error raises the magnetic heading.
double mag_error1 = 0.0;
double mag_error2 = 0.0;
// Has two writers, split by the selector: bskv_pult_callback in positions 0 and 1,
// compensation_latitude in position 2.
double lat_set = 0.0;
// Longitude up to which the meridian convergence has been applied to the offsets.
double lon_ref = 0.0;

// Always positive, 0 to 90; the sign comes from lat_north.
double lat_knob = 57;
int32_t ikv_set_switch = 0;
double ikv_set_heading = 0;
int32_t ikv_set_button = 0;
int8_t ikv_mode = 0;
int32_t ikv_operate = 0;
// 1 means open. The operate switch reacts to a left click only while this is 1.
int32_t ikv_operate_cover = 1;
int32_t lat_north = 1;
int32_t lat_north_cover = 0;
int32_t ikv_failure_lamp = 1;
int32_t ikv_mode_lamp = 0;

namespace {

constexpr double deg_per_rad = 57.295779513;
constexpr double earth_rate_deg_h = 15.0;       // the Earth turns 15 degrees an hour
constexpr double drift_step_s = 1.0;            // drift integrated once per second of host time
constexpr double seconds_per_hour = 3600.0;
constexpr double drift_removed = 0.85;          // share of the measured drift a full alignment removes
constexpr double vote_third_weight = 0.3333;    // unit 3's weight against the mean of units 1 and 2
constexpr double convergence_jump_deg = 0.002;  // a longitude step larger than this is a jump of position
constexpr double convergence_step_deg = 0.0002;
constexpr double mag_fast_limit_deg = 0.5;
constexpr double mag_fast_step_deg = 0.28;
constexpr double mag_slow_step_deg = 0.0012;
constexpr int8_t mode_with_nv = 2;              // the selector position that works with the NV
constexpr int8_t mode_magnetic = 0;
constexpr int32_t lat_mode_stabilization = 1;   // autopilot lateral mode the voter falls back to

// Seeds of the tumbled start state (the tick counter modulo these).
constexpr int32_t seed_bank = 93, seed_bank_half = 46;
constexpr int32_t seed_pitch = 96, seed_pitch_half = 47;
constexpr int32_t seed_heading_1 = 359, seed_heading_3 = 312;
constexpr int32_t seed_mag_heading_1 = 331, seed_mag_heading_2 = 324;
constexpr int32_t seed_mag_error_1 = 231, seed_mag_error_2 = 266;
struct DriftSeed {
    int32_t modulus;
    int32_t half;
    double divisor;
};
// Each row spreads (tick % modulus − half) / divisor over −1 to 1 degree per hour. Tick 100 gives
// unit 1 (1 − 4) / 4 = −0.75.
constexpr DriftSeed drift_seeds[ikv_unit_count] = {{9, 4, 4.0}, {11, 5, 5.0}, {17, 8, 8.0}};

double sin_deg(double deg) { return std::sin(deg / deg_per_rad); }

// C++ keeps the sign of the dividend in %, so a negative tick needs the second step: −5 with
// modulus 9 gives −5, then 4. The result is within 0 to modulus − 1.
int32_t seeded(int32_t a, int32_t modulus) { return ((a % modulus) + modulus) % modulus; }

// The host's tick counter now (the sensor layer reads it first in the next frame).
int32_t host_tick_now() {
    TokenVar tick{HOST_TOKEN_TICK, nullptr, 0, 0.0, 0.0};
    if (panel_services == nullptr) {
        return sens_tick;
    }
    panel_services->token_var_read(tick);
    // Converting a double outside the int32 range is undefined, so such a value, like one that is
    // no number, falls back to the tick of the sensor layer.
    if (!std::isfinite(tick.value) || std::fabs(tick.value) > 2147483647.0) {
        return sens_tick;
    }
    return static_cast<int32_t>(tick.value);
}

// One supply, AC or DC, is enough. The AC side accepts any of three sources. On DC, unit 3 hangs
// on the backup bus, so losing bus36_main does not take the DC supply from all three units.
bool unit_supplied(int unit) {
    const int32_t ac_breakers[ikv_unit_count] = {azs115_ikv72_1, azs115_ikv72_2, azs115_ikv72_3};
    const int32_t dc_breakers[ikv_unit_count] = {azs36_ikv72_1, azs36_ikv72_2, azs36_ikv72_3};
    const int32_t dc_buses[ikv_unit_count] = {bus36_main, bus36_main, bus36_backup};
    const bool ac = ac_breakers[unit] != 0 && (bus27_main != 0 || bus115 != 0 || bus_power_ok != 0);
    const bool dc = dc_breakers[unit] != 0 && dc_buses[unit] != 0;
    return ac || dc;
}

bool nv_departure_set() { return nv_powered != 0 && nv_no_dep_aerodrome == 0; }

// Ends alignment and operation but leaves attitude, heading, offset and the drift compensation as
// they stand. It does not restart alignment; that takes a new rise of the supply with the operate
// switch off.
void reset_unit(int u, bool power_lost) {
    ikv_aligning[u] = 0;
    ikv_fast_phase[u] = 0;
    ikv_started[u] = 0;
    ikv_attitude_ready[u] = 0;
    ikv_aligned[u] = 0;
    ikv_operating[u] = 0;
    ikv_valid[u] = 0;
    ikv_elapsed[u] = 0.0;
    ikv_drift[u] = 0.0;
    if (power_lost) {
        ikv_quality[u] = 0.0;
    }
}

void start_alignment(int u, double now) {
    ikv_aligning[u] = 1;
    ikv_fast_phase[u] = 1;
    ikv_started[u] = 1;
    ikv_align_start_time[u] = now;
}

void power_and_alignment_start(double now) {
    for (int u = 0; u < ikv_unit_count; ++u) {
        ikv_power[u] = unit_supplied(u) ? 1 : 0;
        if (ikv_power[u] == 0) {
            if (ikv_power_prev[u] != 0) {
                reset_unit(u, true);
            }
        } else if (ikv_power_prev[u] == 0 && ikv_operate == 0) {
            start_alignment(u, now);
        }
        ikv_power_prev[u] = ikv_power[u];
    }
}

// Acts on changes of the switch. Switching on takes the aligned units into operation and throws
// away an unfinished alignment; switching off resets the units that had been aligned and were no
// longer aligning.
void operate_switch() {
    if (ikv_operate != 0 && ikv_operate_prev == 0) {
        for (int u = 0; u < ikv_unit_count; ++u) {
            if (ikv_aligned[u] != 0) {
                ikv_aligning[u] = 0;
                ikv_elapsed[u] = 0.0;
                ikv_drift[u] = 0.0;
                ikv_operating[u] = 1;
                // The heading error reached so far stays.
                ikv_offset[u] = ikv_heading[u] - sens_heading_true;
            } else {
                reset_unit(u, false);
            }
        }
    } else if (ikv_operate == 0 && ikv_operate_prev != 0) {
        for (int u = 0; u < ikv_unit_count; ++u) {
            // A unit whose supply came up in this same tick is already aligning, since supply is
            // handled first, and is left to go on.
            if (ikv_aligned[u] != 0 && ikv_aligning[u] == 0) {
                reset_unit(u, false);
            }
        }
    }
    ikv_operate_prev = ikv_operate;
}

void alignment_progress(int u, double now) {
    if (ikv_aligning[u] == 0) {
        ikv_align_lamp[u] = 0;
        return;
    }
    // Alignment needs the aircraft at rest; rolling either way spoils it.
    if (std::fabs(sens_speed_long) > ikv_still_speed_kmh) {
        // Progress is lost, not paused: with ikv_aligning at 0 the unit does nothing more once the
        // aircraft stops, until its supply comes up anew.
        reset_unit(u, false);
        ikv_align_lamp[u] = 0;
        return;
    }
    ikv_elapsed[u] = now - ikv_align_start_time[u];
    if (ikv_fast_phase[u] != 0) {
        if (ikv_elapsed[u] > ikv_t0_fast_end_s) {
            // Leaving the fast phase frees the heading to drift, so the drift clock and the zero
            // point of the measurement are set at the same moment.
            ikv_fast_phase[u] = 0;
            ikv_fast_end_time[u] = now;
            ikv_fast_end_heading[u] = ikv_heading[u];
            ikv_drift_step_time[u] = now;
        }
    } else if (ikv_aligned[u] == 0) {
        if (ikv_elapsed[u] > ikv_t1_attitude_s && ikv_started[u] != 0 && ikv_attitude_ready[u] == 0) {
            ikv_attitude_ready[u] = 1;
        }
        if (ikv_elapsed[u] > ikv_t2_aligned_s && ikv_started[u] != 0) {
            ikv_aligned[u] = 1;
        }
    }
    // The lamp follows the time and the NV's departure, not ikv_aligned. It goes out at
    // ikv_t3_lamp_end_s, the time at which the drift measurement reaches full quality.
    ikv_align_lamp[u] = ikv_elapsed[u] < ikv_t3_lamp_end_s && nv_departure_set() ? 1 : 0;
}

// Estimates the unit's own drift from how far the heading has moved since the fast phase. While
// aligning, the heading also shows the Earth's rate, so that is added back for the set latitude.
// At 30° with an own drift of 0.8, the heading moves at −7.5 + 0.8 = −6.7 deg/h; adding 7.5 gives
// 0.8, and 0.85 of it, 0.68, is compensated at full quality. A wrong set latitude goes straight
// into the result.
void measure_drift(int u, double now) {
    const double e = now - ikv_fast_end_time[u];
    // Guards the division below, also when the host's clock has gone back.
    if (e <= 0.0) {
        return;
    }
    // Adding ikv_t0_fast_end_s turns the time since the fast phase back into time since the start:
    // quality is 0 at ikv_t2_aligned_s, 0.5 halfway and 1 at ikv_t3_lamp_end_s.
    ikv_quality[u] = std::clamp((e - ikv_t2_aligned_s + ikv_t0_fast_end_s) / (ikv_t3_lamp_end_s - ikv_t2_aligned_s), 0.0, 1.0);
    const double measured = ikv_wrap_180(ikv_heading[u] - ikv_fast_end_heading[u]);
    const double comp = ikv_quality[u] * (earth_rate_deg_h * sin_deg(lat_set) + measured * seconds_per_hour / e) * drift_removed;
    if (std::isfinite(comp)) {
        ikv_drift_comp[u] = comp;
    }
}

void attitude_and_heading(int u, double now) {
    if (ikv_aligning[u] != 0 && ikv_fast_phase[u] != 0) {
        // Attitude from the host, heading frozen.
        ikv_bank[u] = sens_bank;
        ikv_pitch[u] = sens_pitch;
        // Refitted each tick to the frozen heading, so the heading goes on from the same value
        // when the fast phase ends, even if the aircraft was turned meanwhile.
        ikv_offset[u] = ikv_wrap_360(ikv_heading[u] - sens_heading_true);
        ikv_drift_step_time[u] = now;
        return;
    }
    if (ikv_aligning[u] == 0 && ikv_operating[u] == 0) {
        // Outputs hold; the drift clock waits for the next alignment.
        ikv_drift_step_time[u] = now;
        return;
    }
    ikv_bank[u] = sens_bank;
    ikv_pitch[u] = sens_pitch;
    // The whole time since the last step is integrated, so steps slightly longer than a second
    // lose nothing.
    const double dt_s = now - ikv_drift_step_time[u];
    const bool step = dt_s >= drift_step_s;
    if (step) {
        const double operating = ikv_operating[u] != 0 ? 1.0 : 0.0;
        // While aligning, operating is 0 and the raw drift shows, as measure_drift needs it. In
        // operation the set latitude and the compensation work against it: with the latitude set
        // right, an own drift of 0.8 and a compensation of 0.68 leave 0.12 degrees per hour.
        const double rate_deg_h = earth_rate_deg_h * sin_deg(lat_set) * operating - earth_rate_deg_h * sin_deg(sens_latitude) +
                                  ikv_random_drift[u] - operating * ikv_drift_comp[u];
        if (std::isfinite(rate_deg_h)) {  // a host latitude that is no number moves nothing
            ikv_drift[u] += rate_deg_h * sens_time_advanced * dt_s / seconds_per_hour;
        }
        ikv_drift_step_time[u] = now;
    } else if (dt_s < 0.0) {
        ikv_drift_step_time[u] = now;  // the host's clock went back (a flight was loaded)
    }
    // Formed every tick, not just on drift steps, so the heading follows the aircraft's turns at
    // once.
    ikv_heading[u] = ikv_wrap_360(sens_heading_true + ikv_offset[u] + ikv_drift[u]);
    // Between steps the drift stands still while time runs on, which would make the measured rate
    // sag; so it is taken on a step only.
    if (step && ikv_aligning[u] != 0 && ikv_attitude_ready[u] != 0 && ikv_aligned[u] != 0) {
        measure_drift(u, now);
    }
}

void compensation_latitude() {
    if (ikv_mode != mode_with_nv) {
        return;  // positions 0 and 1: the panel copies the latitude knob
    }
    if (nv_departure_set()) {
        // At realism level 1 the actual latitude is used, and the two Earth-rate terms in
        // attitude_and_heading cancel while operating.
        lat_set = realism_level == 1 ? sens_latitude : packed_to_degrees(nv_route[nv_present_position].lat);
    } else {
        // Latitude 0 gives a sine of 0, so without a departure set the Earth's rate goes
        // uncompensated.
        lat_set = realism_level == 1 ? sens_latitude : 0.0;
    }
}

// Turns the headings as meridians converge along the flight. At 30° N, a move of 0.001° east takes
// 0.5 · 0.001 = 0.0005° off each offset. A jump just moves the reference, so repositioning the
// aircraft does not turn the gyros. The wrap makes crossing 180° a small step too.
void meridian_convergence() {
    const double dlon = ikv_wrap_180(sens_longitude - lon_ref);
    if (std::fabs(dlon) > convergence_jump_deg) {
        lon_ref = sens_longitude;
        return;
    }
    // Smaller steps leave lon_ref where it is, so they add up until they pass the threshold
    // instead of being lost.
    if (std::fabs(dlon) > convergence_step_deg) {
        const double turn = sin_deg(sens_latitude) * dlon;
        for (double& offset : ikv_offset) {
            offset -= turn;
        }
        lon_ref = sens_longitude;
        if (nv_working != 0) {
            // The map angle turns by the same amount, which keeps it in step with the headings
            // that orthodromic_correction later adjusts by it.
            nv_map_angle -= turn;
        }
    }
}

// Must run before heading_set, which clears the button this function also reads.
void orthodromic_correction() {
    if (ikv_mode != mode_with_nv) {
        return;
    }
    const bool by_button = ikv_set_button != 0 && nv_powered != 0 && ikv_set_switch == 0;
    const bool by_leg = nv_leg_switched != 0 && nv_working != 0;
    if (by_button || by_leg) {
        const double angle = ikv_wrap_180(nv_map_angle);
        for (double& offset : ikv_offset) {
            offset -= angle;
        }
        // Zeroed so that the angle is applied once. A press can stay pending over many ticks while
        // the units are not operating, and each would otherwise turn the headings again.
        nv_map_angle = 0.0;
    }
}

void heading_set() {
    if (ikv_operate == 0 || ikv_set_button == 0) {
        return;  // a press stays pending until the units operate
    }
    // Cleared before the selector is looked at, so a press in a combination that has no target is
    // used up and does not act later.
    ikv_set_button = 0;
    // The knob is read as −180 to 180: 350 means 10 to the left, so with a magnetic heading of 40
    // the target is 30.
    const double knob = ikv_set_heading > 180.0 ? ikv_set_heading - 360.0 : ikv_set_heading;
    double target = 0.0;
    if (ikv_mode == mode_magnetic && ikv_set_switch == 0) {
        target = mag_heading1 + knob;
    } else if (ikv_mode == mode_with_nv && ikv_set_switch != 0) {
        target = knob;
    } else {
        return;
    }
    target = ikv_wrap_360(target);
    for (int u = 0; u < ikv_unit_count; ++u) {
        // Units without a ready attitude are not set.
        if (ikv_attitude_ready[u] == 0) {
            continue;
        }
        const double diff = ikv_wrap_180(target - ikv_heading[u]);
        // One press moves the heading by at most one step, the short way round; a held button
        // walks it to the target. Within the last step the offset is solved so that offset, drift
        // and true heading add up to the target.
        if (std::fabs(diff) > ikv_set_step_deg) {
            ikv_offset[u] += diff > 0.0 ? ikv_set_step_deg : -ikv_set_step_deg;
        } else {
            ikv_offset[u] = target - ikv_drift[u] - sens_heading_true;
        }
        // Refreshed here because the voter runs next and would otherwise vote on the heading from
        // before the step.
        ikv_heading[u] = ikv_wrap_360(sens_heading_true + ikv_offset[u] + ikv_drift[u]);
    }
}

// Works on wrapped differences rather than plain averages, so headings either side of north come
// out right: 359 and 1 differ by −2 and give 1 − 1 = 0.
void voter() {
    // A unit without supply takes no part in the agreement: its held heading is no heading.
    // Two agreeing pairs (a unit between two others that disagree by 3 degrees or more) make
    // all three valid and are voted as when all three agree, so no agreeing unit is marked bad.
    const double d12 = ikv_wrap_180(ikv_heading[0] - ikv_heading[1]);
    const double d32 = ikv_wrap_180(ikv_heading[2] - ikv_heading[1]);
    const double d13 = ikv_wrap_180(ikv_heading[0] - ikv_heading[2]);
    const bool a12 = std::fabs(d12) < ikv_agree_deg && ikv_power[0] != 0 && ikv_power[1] != 0;
    const bool a32 = std::fabs(d32) < ikv_agree_deg && ikv_power[2] != 0 && ikv_power[1] != 0;
    const bool a13 = std::fabs(d13) < ikv_agree_deg && ikv_power[0] != 0 && ikv_power[2] != 0;
    double voted = 0.0;
    if (a12 && !a32 && !a13) {
        voted = ikv_heading[1] + d12 / 2.0;
    } else if (a32 && !a12 && !a13) {
        voted = ikv_heading[1] + d32 / 2.0;
    } else if (a13 && !a12 && !a32) {
        voted = ikv_heading[2] + d13 / 2.0;
    } else {
        const double mean12 = ikv_heading[1] + d12 / 2.0;
        // Close to the mean of three: 10, 12 and 14 give 11 for the first pair, then 11 + 0.3333 ·
        // 3, about 12. This branch also runs when no pair agrees; voted_heading still gets a
        // number then, and the ikv_valid flags tell that it has no backing.
        voted = mean12 + vote_third_weight * ikv_wrap_180(ikv_heading[2] - mean12);
    }
    ikv_valid[0] = a12 || a13 ? 1 : 0;
    ikv_valid[1] = a12 || a32 ? 1 : 0;
    ikv_valid[2] = a32 || a13 ? 1 : 0;
    voted_heading = ikv_wrap_360(voted);
    // Lowering the mode makes this condition false in the next tick, so the failure event is
    // raised once and not on every tick.
    if (ikv_valid[0] == 0 && ikv_valid[1] == 0 && ikv_valid[2] == 0 && ap_lat_mode > lat_mode_stabilization) {
        ap_lat_mode = lat_mode_stabilization;
        sau_failure_event = 1;
    }
}

// Tick of the last slaving step. The steps are sized per tick change, so running again on the same
// sens_tick must not move the errors.
int32_t mag_last_tick = 0;

void slave_channel(double& error, double heading, int32_t factor, bool fast, bool slow) {
    // A value that is no number would stay in the error for good, because the later steps only add
    // to it.
    if (!std::isfinite(mag_sensor_heading) || !std::isfinite(sens_heading_true)) {
        return;
    }
    const double e = ikv_wrap_180(mag_sensor_heading - heading);
    const double f = static_cast<double>(factor);
    // Fast slaving moves 0.28° times factor a tick until the channel is within 0.5° of the sensor,
    // then sets it exactly. With the sensor at 100 and the channel at 95, the error falls by 0.28
    // and the next heading is 95.28 at factor 1. Slow slaving creeps by 0.0012° and has no final
    // jump.
    if (fast) {
        if (e > mag_fast_limit_deg) {
            error -= mag_fast_step_deg * f;
        } else if (e < -mag_fast_limit_deg) {
            error += mag_fast_step_deg * f;
        } else {
            error = sens_heading_true - mag_sensor_heading;
        }
    } else if (slow) {
        if (e > 0.0) {
            error -= mag_slow_step_deg * f;
        } else if (e < 0.0) {
            error += mag_slow_step_deg * f;
        }
    }
}

void magnetic_channels() {
    const bool advanced = sens_tick != mag_last_tick;
    mag_last_tick = sens_tick;
    // Unit 1's alignment sets the fast rate for both channels, while the slow rate depends on each
    // channel's own unit.
    const bool fast = ikv_aligning[0] != 0 && ikv_attitude_ready[0] != 0;
    if (ikv_power[0] != 0) {
        // Formed from the error of the previous step, so a correction made below shows in the next
        // tick. Without supply the channel holds its last heading.
        mag_heading1 = ikv_wrap_360(sens_heading_true - mag_error1);
        if (advanced) {
            slave_channel(mag_error1, mag_heading1, vk53_left, fast, ikv_operating[0] != 0);
        }
    }
    if (ikv_power[1] != 0) {
        mag_heading2 = ikv_wrap_360(sens_heading_true - mag_error2);
        if (advanced) {
            slave_channel(mag_error2, mag_heading2, vk53_right, fast, ikv_operating[1] != 0);
        }
    }
}

void panel_lamps() {
    bool good = false;
    for (int u = 0; u < ikv_unit_count; ++u) {
        // Validity alone is not enough: units whose attitude is not ready can still have headings
        // that agree.
        good = good || (ikv_valid[u] != 0 && ikv_attitude_ready[u] != 0);
    }
    ikv_failure_lamp = bus36_main != 0 && good ? 0 : 1;
    ikv_mode_lamp = ikv_mode == mode_with_nv && bus36_main != 0 ? 1 : 0;
}

}  // namespace

double ikv_wrap_360(double deg) {
    if (!std::isfinite(deg)) {
        return 0.0;
    }
    double r = std::fmod(deg, 360.0);
    if (r < 0.0) {
        r += 360.0;
    }
    // Adding 360 to a tiny negative remainder rounds to exactly 360, which would break the range 0
    // to below 360.
    return r >= 360.0 ? 0.0 : r;
}

// The range is above −180 up to and including 180: 181 becomes −179, 180 stays. Input that is no
// number gives 0, so differences built on it read as no difference.
double ikv_wrap_180(double deg) {
    const double r = ikv_wrap_360(deg);
    return r > 180.0 ? r - 360.0 : r;
}

// Gives the units a tumbled start that varies with the tick. Unit 1's bank falls within −46 to 46
// and its pitch within −47 to 48; unit 2's heading and the attitudes of units 2 and 3 keep what
// they had.
void ikv_start() {
    const int32_t a = host_tick_now();
    ikv_bank[0] = seeded(a, seed_bank) - seed_bank_half;
    ikv_pitch[0] = seeded(a, seed_pitch) - seed_pitch_half;
    ikv_heading[0] = seeded(a, seed_heading_1);
    ikv_heading[2] = seeded(a, seed_heading_3);
    mag_heading1 = seeded(a, seed_mag_heading_1);
    mag_heading2 = seeded(a, seed_mag_heading_2);
    mag_error1 = seeded(a, seed_mag_error_1);
    mag_error2 = seeded(a, seed_mag_error_2);
    for (int u = 0; u < ikv_unit_count; ++u) {
        const DriftSeed& s = drift_seeds[u];
        ikv_random_drift[u] = (seeded(a, s.modulus) - s.half) / s.divisor;
    }
    ikv_restart_clocks();
    lon_ref = sens_longitude;
    mag_last_tick = a;
}

// Moves the drift clocks to the present so that the next step does not integrate the time before
// it. Alignment times are not touched.
void ikv_restart_clocks() {
    for (double& t : ikv_drift_step_time) {
        t = sens_sim_time;
    }
}

// The order matters. Supply comes before the operate switch, and the set latitude before the drift
// that uses it. Convergence and orthodromic corrections change just the offsets, so operating
// units show them in the next tick. The magnetic channels run after heading_set, which therefore
// uses mag_heading1 from the tick before.
void ikv_tick() {
    const double now = sens_sim_time;
    power_and_alignment_start(now);
    compensation_latitude();
    operate_switch();
    for (int u = 0; u < ikv_unit_count; ++u) {
        if (ikv_power[u] == 0) {
            ikv_align_lamp[u] = 0;
            // Keeps the clock current, so the time without supply is not integrated as drift
            // later.
            ikv_drift_step_time[u] = now;
            continue;
        }
        alignment_progress(u, now);
        attitude_and_heading(u, now);
    }
    meridian_convergence();
    orthodromic_correction();
    heading_set();
    voter();
    magnetic_channels();
    panel_lamps();
}

// ---------------------------------------------------------------------------------------------
// BSKV_Pult

namespace {

using namespace gauge;

constexpr double lat_knob_max = 90.0;
constexpr double heading_knob_max = 360.0;
constexpr double knob_fine_step = 0.1;
constexpr double lat_knob_coarse_step = 5.0;
constexpr double heading_knob_coarse_step = 10.0;
constexpr double knob_resolution = 100.0;  // the knobs keep hundredths, as the drums show them
constexpr int8_t mode_max = 2;

// A knob value moved by step and wrapped within 0..limit.
double wrap_knob(double value, double step, double limit, bool limit_inclusive) {
    // Rounding to hundredths stops steps of 0.1, which binary cannot hold exactly, from adding up
    // an error.
    double v = std::round((value + step) * knob_resolution) / knob_resolution;
    if (v < 0.0) {
        v += limit;
    } else if (limit_inclusive ? v > limit : v >= limit) {
        // Latitude keeps 90 itself, while a heading of 360 becomes 0. A latitude of 88 stepped by
        // 5 gives 93 and wraps to 3.
        v -= limit;
    }
    return std::clamp(v, 0.0, limit);
}

template <int Direction>
int32_t HOSTAPI mode_click(const PixelPoint*, uint32_t) {
    ikv_mode = static_cast<int8_t>(std::clamp(ikv_mode + Direction, 0, static_cast<int>(mode_max)));
    return 1;
}

// The cover can be closed only with the switch on, where it guards against switching off by
// accident; right-clicking a closed cover opens it in either case.
int32_t HOSTAPI operate_click(const PixelPoint*, uint32_t flags) {
    if (is_left_click(flags)) {
        if (ikv_operate_cover != 0) {
            ikv_operate = ikv_operate != 0 ? 0 : 1;
        }
    } else if (is_right_click(flags)) {
        if (ikv_operate_cover != 0) {
            if (ikv_operate != 0) {
                ikv_operate_cover = 0;
            }
        } else {
            ikv_operate_cover = 1;
        }
    }
    return 1;
}

// Unlike the operate switch, this one can be covered in either position.
int32_t HOSTAPI hemisphere_click(const PixelPoint*, uint32_t flags) {
    if (is_left_click(flags)) {
        if (lat_north_cover != 0) {
            lat_north = lat_north != 0 ? 0 : 1;
        }
    } else if (is_right_click(flags)) {
        lat_north_cover = lat_north_cover != 0 ? 0 : 1;
    }
    return 1;
}

int32_t HOSTAPI set_switch_click(const PixelPoint*, uint32_t) {
    ikv_set_switch = ikv_set_switch != 0 ? 0 : 1;
    return 1;
}

int32_t HOSTAPI set_button_click(const PixelPoint*, uint32_t) {
    ikv_set_button = 1;
    return 1;
}

template <int Direction>
int32_t HOSTAPI lat_knob_click(const PixelPoint*, uint32_t flags) {
    const double step = Direction * (is_right_click(flags) ? lat_knob_coarse_step : knob_fine_step);
    lat_knob = wrap_knob(lat_knob, step, lat_knob_max, true);
    return 1;
}

template <int Direction>
int32_t HOSTAPI heading_knob_click(const PixelPoint*, uint32_t flags) {
    const double step = Direction * (is_right_click(flags) ? heading_knob_coarse_step : knob_fine_step);
    ikv_set_heading = wrap_knob(ikv_set_heading, step, heading_knob_max, false);
    return 1;
}

int32_t HOSTAPI no_action(const PixelPoint*, uint32_t) { return 1; }

// The set button repeats while held, which heading_set relies on, as one press moves the headings
// by a single step at most.
constexpr MouseArea bskv_areas[] = {
    click(119, 47, 35, 60, MOUSE_CURSOR_DOWNARROW, left, mode_click<-1>),
    click(158, 47, 35, 60, MOUSE_CURSOR_UPARROW, left, mode_click<+1>),
    hand(47, 9, 60, 40, left_right, operate_click),
    hand(113, 157, 45, 40, left_right, hemisphere_click),
    hand(244, 157, 35, 35, left, set_switch_click),
    hand(175, 167, 35, 35, left_repeat, set_button_click),
    click(40, 143, 26, 60, MOUSE_CURSOR_DOWNARROW, left_right_repeat, lat_knob_click<-1>),
    click(70, 143, 26, 60, MOUSE_CURSOR_UPARROW, left_right_repeat, lat_knob_click<+1>),
    click(306, 146, 26, 50, MOUSE_CURSOR_DOWNARROW, left_right_repeat, heading_knob_click<-1>),
    click(336, 146, 26, 50, MOUSE_CURSOR_UPARROW, left_right_repeat, heading_knob_click<+1>),
    hand(310, 26, 35, 35, left, no_action),
    hand(227, 22, 35, 35, left, no_action),
};

// The heading knob as the panel shows it: −180..180 while the set switch is off.
double shown_set_heading() {
    return ikv_set_switch == 0 && ikv_set_heading > 180.0 ? ikv_set_heading - heading_knob_max : ikv_set_heading;
}

// A digit drum of a knob value: the lowest drum (tenths) turns through the last tenth of its
// step, and each higher drum rolls with it while all drums below stand at 9.
constexpr double drum_roll_start = 0.9;
// A value of 9.995 is 99.95 tenths: the tenths drum is halfway through its roll at 9.5, the units
// drum rolls along at 9.5 because a 9 stands below it, and the tens drum shows 0.5. The sign is
// dropped.
double drum(double value, int position) {
    const double tenths = std::fabs(value) / knob_fine_step;
    // 0.3 / 0.1 comes out just under 3 in binary; the small addition keeps the floor from showing
    // 2. It can lift whole above tenths, hence the max in the next line.
    const double whole = std::floor(tenths + 1e-9);
    const double fraction = std::max(0.0, tenths - whole);
    const double roll = fraction > drum_roll_start ? (fraction - drum_roll_start) / (1.0 - drum_roll_start) : 0.0;
    double rest = whole;
    bool nines_below = true;
    double digit = 0.0;
    for (int k = 0; k <= position; ++k) {
        digit = std::fmod(rest, 10.0);
        if (k < position) {
            nines_below = nines_below && digit == 9.0;
        }
        rest = std::floor(rest / 10.0);
    }
    return digit + (nines_below ? roll : 0.0);
}

constexpr double drum_height_px = 20.0;  // one digit of the drum strip
template <int Position>
double HOSTAPI lat_drum(const GaugeElement*) {
    return -drum(lat_knob, Position) * drum_height_px;
}
template <int Position>
double HOSTAPI heading_drum(const GaugeElement*) {
    // The drums show the size without the sign: a knob at 350 reads 10 with the set switch off,
    // while the needle goes to −10.
    return -drum(shown_set_heading(), Position) * drum_height_px;
}
double HOSTAPI zero(const GaugeElement*) { return 0.0; }

constexpr double lat_needle_deg_per_deg = 3.0;  // the latitude scale spans 270 degrees for 90
double HOSTAPI lat_needle(const GaugeElement*) { return lat_knob * lat_needle_deg_per_deg; }
double HOSTAPI heading_needle(const GaugeElement*) { return shown_set_heading(); }

double HOSTAPI cover_picture(const GaugeElement* e) { return datum(e) != 0 ? 0.0 : 1.0; }  // 0 open, 1 closed
double HOSTAPI covered_picture(const GaugeElement* e) { return datum(e) != 0 ? 1.0 : 0.0; }
double HOSTAPI button_picture(const GaugeElement*) { return ikv_set_button != 0 ? 1.0 : 0.0; }
double HOSTAPI failure_lamp(const GaugeElement*) { return ikv_failure_lamp != 0 ? 0.0 : hidden; }
double HOSTAPI mode_lamp(const GaugeElement*) { return ikv_mode_lamp != 0 ? 0.0 : hidden; }

double HOSTAPI mode_picture(const GaugeElement*) { return static_cast<double>(ikv_mode); }

namespace bitmap_id {
inline constexpr int32_t bskv_panel = 28300;
inline constexpr int32_t bskv_drum = 28301;    // the digits 0..9 and 0 again, one above the other
inline constexpr int32_t bskv_lat_needle = 28302;
inline constexpr int32_t bskv_heading_needle = 28303;
inline constexpr int32_t bskv_lamp = 28304;    // one lit picture
}  // namespace bitmap_id

constexpr GaugeElement e_selector = icon(bitmap::selector, 135, 55, mode_picture, nullptr);
constexpr GaugeElement e_operate = icon(bitmap::covered_switch, 60, 12, covered_picture, &ikv_operate, 2);
constexpr GaugeElement e_operate_cover = icon(bitmap::switch_cover, 52, 9, cover_picture, &ikv_operate_cover, 2);
constexpr GaugeElement e_north = icon(bitmap::covered_switch, 122, 160, covered_picture, &lat_north, 2);
constexpr GaugeElement e_north_cover = icon(bitmap::switch_cover, 115, 157, cover_picture, &lat_north_cover, 2);
constexpr GaugeElement e_set_switch = icon(bitmap::breaker, 250, 160, picture_on_off, &ikv_set_switch);
constexpr GaugeElement e_set_button = icon(bitmap::button, 180, 170, button_picture, nullptr, 2);
constexpr GaugeElement e_lat_drum_2 = moving(bitmap_id::bskv_drum, 44, 120, zero, lat_drum<2>);
constexpr GaugeElement e_lat_drum_1 = moving(bitmap_id::bskv_drum, 58, 120, zero, lat_drum<1>);
constexpr GaugeElement e_lat_drum_0 = moving(bitmap_id::bskv_drum, 72, 120, zero, lat_drum<0>);
constexpr GaugeElement e_heading_drum_3 = moving(bitmap_id::bskv_drum, 303, 122, zero, heading_drum<3>);
constexpr GaugeElement e_heading_drum_2 = moving(bitmap_id::bskv_drum, 317, 122, zero, heading_drum<2>);
constexpr GaugeElement e_heading_drum_1 = moving(bitmap_id::bskv_drum, 331, 122, zero, heading_drum<1>);
constexpr GaugeElement e_heading_drum_0 = moving(bitmap_id::bskv_drum, 345, 122, zero, heading_drum<0>);
constexpr GaugeElement e_lat_needle = needle(bitmap_id::bskv_lat_needle, 68, 173, lat_needle);
constexpr GaugeElement e_heading_needle = needle(bitmap_id::bskv_heading_needle, 334, 171, heading_needle);
constexpr GaugeElement e_failure_lamp = icon(bitmap_id::bskv_lamp, 230, 100, failure_lamp, nullptr, 1, image_lit);
constexpr GaugeElement e_mode_lamp = icon(bitmap_id::bskv_lamp, 270, 100, mode_lamp, nullptr, 1, image_lit);

constexpr const GaugeElement* bskv_children[] = {
    &e_selector,   &e_operate,        &e_operate_cover,  &e_north,          &e_north_cover,    &e_set_switch,
    &e_set_button, &e_lat_drum_2,     &e_lat_drum_1,     &e_lat_drum_0,     &e_heading_drum_3, &e_heading_drum_2,
    &e_heading_drum_1, &e_heading_drum_0, &e_lat_needle, &e_heading_needle, &e_failure_lamp,   &e_mode_lamp,
    nullptr};
constexpr GaugeElement tree_BSKV_Pult = static_image(bitmap_id::bskv_panel, 0, 0, bskv_children);

// The core's tooltip groups, then the panel's own areas.
constexpr auto bskv_pult_mouse = gauge::mouse_list(gauge::bskv_pult_tooltip_areas, bskv_areas);

// In selector positions 0 and 1 the compensation latitude is the knob's, signed by the
// hemisphere switch; the panel copies it on its per-frame service.
void HOSTAPI bskv_pult_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    // Position 2 is left out because compensation_latitude writes lat_set there, and the two would
    // overwrite each other. A knob at 57 with the switch on south gives −57.
    if (service_code == GAUGE_SERVICE_PRE_UPDATE && ikv_mode != mode_with_nv) {
        lat_set = lat_north != 0 ? lat_knob : -lat_knob;
    }
}

}  // namespace

GaugeHeader gauge_header_BSKV_Pult =
    make_gauge_header("BSKV_Pult", &tree_BSKV_Pult, 180, bskv_pult_mouse.data(), bskv_pult_callback);

namespace {
// The first number steps by 8 for each double and by 4 for each int32, and arrays take their full
// length: three entries of ikv_offset from 512 end at 536, where ikv_drift begins. Entries must
// not overlap. The headings are not listed; an operating unit forms its own again from offset and
// drift.
constexpr StateSlot state_slot_rows[] = {
    std_slot(472, ikv_set_heading, apply_load_staged, "ikv_set_heading"),
    std_slot(480, lat_knob, apply_load_staged, "lat_knob"),
    std_slot(488, mag_error1, apply_load_staged, "mag_error1"),
    std_slot(496, mag_error2, apply_load_staged, "mag_error2"),
    std_slot(512, ikv_offset[0], apply_load_staged, "ikv_offset", ikv_unit_count),
    std_slot(536, ikv_drift[0], apply_load_staged, "ikv_drift", ikv_unit_count),
    std_slot(560, ikv_drift_comp[0], apply_load_staged, "ikv_drift_comp", ikv_unit_count),
    std_slot(640, ikv_random_drift[0], apply_load_staged, "ikv_random_drift", ikv_unit_count),
    sti_slot(592, lat_north, apply_load_staged, "lat_north"),
    sti_slot(596, ikv_mode, apply_load, "ikv_mode"),
    sti_slot(600, ikv_operating[0], apply_load, "ikv_operating", ikv_unit_count),
};
}  // namespace
const StateSlotTable gyro_units_state_slots{"references", state_slot_rows};
