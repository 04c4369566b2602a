/*
 * Runs the autopilot once a frame, turning sensor, gyro and receiver values into elevator,
 * aileron, rudder and stabilizer events and into the flight-director bars. The modes are settled
 * first, then the laws run in a fixed order, sharing the published ap_law and the file's private
 * law state. The pitch and bank channels run ahead of the laws that compute their commands, so
 * they fly what the previous frame left. Storing the previous modes and tick comes last, because
 * the edge tests and the new-tick test compare against them. Filters and integrals freeze while no
 * simulation time passes, and servo values are checked for NaN before they are sent or stored.
 */
#include "autopilot/autopilot_laws.h"

#include <algorithm>
#include <cmath>

#include "autopilot/ap_coefficients.h"
#include "autopilot/ap_warnings.h"
#include "autopilot/autothrottle.h"
#include "autopilot/control_panels.h"
#include "autopilot/situation_indicator.h"
#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/panel_services.h"
#include "core/system_gauges.h"
#include "crew/joystick.h"
#include "radio_nav/adf_receivers.h"
#include "radio_nav/kurs_mp.h"
#include "references/gyro_units.h"
#include "references/gyro_verticals.h"
#include "systems/air_data.h"

// The working coefficients at their defaults and the coefficient file requested; the modes at
// their start values; the laws' state at its start values.
void ap_start() {
    ap_coef_start();
    sau_modes_start();
    // Also resets the autothrottle and the warnings, so neither needs a start call of its own
    // here.
    ap_laws_reset();
}

// The frame work, in its order: the control positions for the indicators; supplies and
// availability (step 1); receiver selection (2); the crew's requests and the modes (3); the
// bank knob and the mode defaults (4); the laws (5 to 17); the coefficient table's load mark,
// load and apply (18); this frame's values kept for the next (19).
void ap_tick() {
    // Comes before the laws, so the out-of-trim indication is built from the elevator command the
    // previous frame left.
    ap_control_positions_update();
    sau_supplies_step();
    ap_receiver_step();
    sau_requests_step();
    sau_knob_step();
    ap_laws_step();
    ap_coef_tick();
    // Has to stay last: moved ahead of the laws, it would make the current and previous modes
    // equal, and no mode change would start a timer or refresh the pitch setting.
    ap_store_previous_step();
}

void ap_control_positions_update() {
    const double out_of_trim = elev_cmd - elev_trim_units;
    // The finite test guards the filter's memory: one NaN added to the running value would stay in
    // it for good.
    if (std::isfinite(out_of_trim)) elev_out_of_trim_shown += elev_out_of_trim_smoothing * (out_of_trim - elev_out_of_trim_shown);
    rudder_position_units = std::isfinite(sens_rudder_defl) ? sens_rudder_defl / rudder_full_deg * control_full_units : 0.0;
    aileron_position_units = std::isfinite(sens_aileron_defl) ? sens_aileron_defl / aileron_full_deg * control_full_units : 0.0;
}

// 0 off, 1 heading hold, 2 selected heading, 3 NV-PB, 4 localizer approach. The go-around law
// switches between 1 and 2 by itself according to height.
int32_t ap_lat_mode = 0;
// 0 off (the joystick may fly the elevator), 1 pitch hold, 2 altitude, 3 speed, 4 Mach, 5 glide
// slope, flown as altitude hold until capture, 6 go-around.
int32_t ap_vert_mode = 0;
int32_t ap_yaw_mode = 0;
int32_t at_mode = 0;
int32_t glide_captured = 0;
int32_t approach_loc_alarm = 0;
int32_t approach_glide_alarm = 0;
int32_t approach_abort = 0;
int32_t ssos_lamp_blink = 0;
int32_t bank_limit_shown = 30;
int32_t trim_up_lamp = 0;
int32_t trim_down_lamp = 0;
// Base of the manual elevator: the joystick's value is added to it. The automatic trim moves it in
// steps and limits it to ±trim_units_max.
double elev_trim_units = 0;
// Last elevator value sent, positive nose-down. It doubles as the fallback when a new value is not
// finite.
double elev_cmd = 0;
double elev_cmd_shown = 0;
double elev_out_of_trim_shown = 0;
double rudder_position_units = 0;
double aileron_position_units = 0;

int32_t yaw_damper_override = 0;
int32_t aps_trim_up = 0;
int32_t aps_trim_down = 0;
double speed_index = 0;
int32_t ssos_warning = 0;
int32_t bank_warning = 0;

namespace {
// The private law state has no row here. Its time stamps and previous samples are seeded again
// from the sensors by ap_laws_after_restore.
constexpr StateSlot state_slot_rows[] = {
    std_slot(152, elev_trim_units, apply_load, "elev_trim_units"),
    sti8_slot(396, ap_lat_mode, apply_load, "ap_lat_mode"),
    sti8_slot(400, ap_yaw_mode, apply_load, "ap_yaw_mode"),
    sti8_slot(404, ap_vert_mode, apply_load, "ap_vert_mode"),
    sti_slot(408, glide_captured, apply_load_staged, "glide_captured"),
    sti8_slot(564, at_mode, apply_load, "at_mode"),
    // The laws' references, integrals and latches, so the flight goes on in its modes.
    std_slot(192, ap_law.heading_ref, apply_load, "heading_ref"),
    std_slot(200, ap_law.alt_ref, apply_load, "alt_ref"),
    std_slot(208, ap_law.wanted_vs, apply_load, "wanted_vs"),
    std_slot(224, ap_law.speed_ref, apply_load, "speed_ref"),
    std_slot(232, ap_law.mach_ref, apply_load, "mach_ref"),
    std_slot(240, ap_law.glide_ref, apply_load, "glide_ref"),
    std_slot(256, ap_law.glide_wanted_vs, apply_load, "glide_wanted_vs"),
    std_slot(264, ap_law.glide_angle, apply_load, "glide_angle"),
    std_slot(272, ap_law.loc_blend, apply_load, "loc_blend"),
    std_slot(280, ap_law.runway_heading, apply_load, "runway_heading"),
    std_slot(288, ap_law.rollout_fade, apply_load, "rollout_fade"),
    std_slot(296, ap_law.rollout_integral, apply_load, "rollout_integral"),
    std_slot(304, ap_law.bank_integral, apply_load, "bank_integral"),
    std_slot(312, ap_law.heading_integral, apply_load, "heading_integral"),
    std_slot(320, ap_law.elev_defl_smooth, apply_load, "elev_defl_smooth"),
    std_slot(328, ap_law.oot, apply_load, "oot"),
    std_slot(336, ap_law.att_set_heading, apply_load, "att_set_heading"),
    std_slot(344, ap_law.backup_set_heading, apply_load, "backup_set_heading"),
    std_slot(360, ap_law.alt_cmd, apply_load, "alt_cmd"),
    std_slot(384, ap_law.speed_cmd, apply_load, "speed_cmd"),
    std_slot(392, ap_law.mach_cmd, apply_load, "mach_cmd"),
    std_slot(432, ap_law.glide_cmd, apply_load, "glide_cmd"),
    std_slot(440, ap_law.go_around_cmd, apply_load, "go_around_cmd"),
    std_slot(448, ap_law.approach_bank_limit, apply_load, "approach_bank_limit"),
    std_slot(464, ap_law.pitch_error, apply_load, "pitch_error"),
    std_slot(872, ap_law.rollout_rudder, apply_load, "rollout_rudder"),
    sti_slot(148, kmp_selected, apply_load_staged, "kmp_selected").within(0, 1),
    sti_slot(388, ap_pitch_gain_flag, apply_load_staged, "ap_pitch_gain_flag"),
    sti_slot(412, autoland, apply_load_staged, "autoland"),
    sti_slot(488, touchdown, apply_load_staged, "touchdown"),
    sti_slot(492, heading_settle, apply_load_staged, "heading_settle"),
    sti_slot(496, bank_excess_latch, apply_load_staged, "bank_excess_latch"),
    sti_slot(500, landing_flaps, apply_load_staged, "landing_flaps"),
    sti8_slot(504, channel_switch_blank, apply_load, "channel_switch_blank"),
    sti_slot(512, approach_loc_alarm, apply_load_staged, "approach_loc_alarm"),
    sti_slot(516, approach_glide_alarm, apply_load_staged, "approach_glide_alarm"),
    sti_slot(520, approach_abort, apply_load_staged, "approach_abort"),
    sti_slot(524, ap_law.aps_direction, apply_load_staged, "aps_direction"),
    sti_slot(528, yaw_damper_override, apply_load_staged, "yaw_damper_override"),
    sti_slot(532, aps_trim_up, apply_load_staged, "aps_trim_up"),
    sti_slot(536, aps_trim_down, apply_load_staged, "aps_trim_down"),
    sti_slot(540, loc_valid, apply_load_staged, "loc_valid"),
    sti_slot(544, glide_valid, apply_load_staged, "glide_valid"),
    sti_slot(548, ils_valid, apply_load_staged, "ils_valid"),
    sti_slot(552, radio_height_valid, apply_load_staged, "radio_height_valid"),
    sti_slot(556, fd_bank_bar_blank, apply_load_staged, "fd_bank_bar_blank"),
};
}  // namespace
const StateSlotTable autopilot_laws_state_slots{"autopilot", state_slot_rows};

// The laws' published values.
int32_t ap_pitch_gain_flag = 1;
// Counts from 0 while the receiver arrays are read from 1: 0 means receiver 1, 1 means receiver 2.
int32_t kmp_selected = 0;
// Frames left after a receiver change during which the glide law holds its last command.
int32_t kmp_blank_frames = 0;
int32_t loc_valid = 0;
int32_t glide_valid = 0;
int32_t ils_valid = 0;
double loc_deviation = 0;
// Keeps its last value while the glide signal is invalid, unlike loc_deviation, which drops to 0
// when its receiver is not tuned.
double glide_deviation = 0;
double loc_course = 0;
// Latched by glide_laws below 10 m of radio height. It silences the yaw damper and lets the
// roll-out law take the rudder.
int32_t autoland = 0;
int32_t touchdown = 0;
int32_t heading_settle = 0;
int32_t channel_switch_blank = 0;
double fd_bank_bar = 0;
// 75 is the parked position, used whenever neither the glide slope nor the go-around drives the
// bar.
double fd_pitch_bar = 75;
int32_t fd_bank_bar_blank = 1;
int32_t fd_pitch_bar_blank = 1;
int32_t landing_flaps = 0;
double radio_height = 0;
int32_t radio_height_valid = 0;
int32_t bank_excess_latch = 0;
ApLawOutputs ap_law;

namespace {

// Physics and geometry of the aircraft.
constexpr double deg_per_rad = 57.3;             // the laws' own conversion
constexpr double antenna_offset_m = 3.518;       // radio-altimeter antenna above the wheels
constexpr double kmh_per_ms = 3.6;
// Host scales.
constexpr double axis_full = 16384.0;            // control positions −16384..+16384
constexpr double elevator_nose_down_max = 9830.4;  // 60 % of the travel nose-down
// 16 % of axis_full, the same in both directions.
constexpr double trim_units_max = 2621.44;       // elevator trim kept by the module
constexpr double trim_step_units = 11.0;         // one step of the automatic elevator trim
// One percent of axis_full, so 100 % of trim gives 16384.
constexpr double stab_units_per_pct = 163.84;    // stabilizer event per percent of trim
constexpr uint32_t ev_elevator = 65762, ev_aileron = 65695, ev_rudder = 65696, ev_stabilizer = 65706;
constexpr uint32_t ev_autoland_touchdown = 66064;
// Frames and limits of the laws.
constexpr double rate_limit_dps = 20.0;
constexpr int32_t receiver_blank_frames = 18;
constexpr int32_t heading_settle_frames = 108;
constexpr int32_t channel_switch_frames = 9;
// Together with pushover_deg this lowers the nose by 2.9 / 72, about 0.04 degrees a frame.
constexpr int32_t pushover_frames = 72;
constexpr double pushover_deg = 2.9;
constexpr double glide_capture_needle = 15.0;
constexpr double flare_height_m = 35.0;

// A NaN passes through unchanged, because both comparisons with it are false. That is why results
// bound for a servo or an integral get a separate finite test.
double clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }
// Symmetric limit by a coefficient that may have been set negative.
double limit(double v, double lim) { return clamp(v, -std::fabs(lim), std::fabs(lim)); }
// Both ends are kept: 180 stays 180, 190 becomes -170 and -190 becomes 170. A non-finite angle
// gives 0, so it reads as no error.
double wrap_180(double deg) {
    if (!std::isfinite(deg)) return 0.0;
    double d = std::fmod(deg, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}
// -10 becomes 350 and 370 becomes 10; a non-finite angle gives 0.
double wrap_360(double deg) {
    if (!std::isfinite(deg)) return 0.0;
    double d = std::fmod(deg, 360.0);
    if (d < 0.0) d += 360.0;
    return d;
}
// A smoothing divisor raised to 1.
double divisor(double k) { return k < 1.0 || !std::isfinite(k) ? 1.0 : k; }
// A servo value: a NaN or infinity becomes the last value sent.
double servo(double value, double last) { return std::isfinite(value) ? value : (std::isfinite(last) ? last : 0.0); }
double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// The laws' own state beyond the published outputs.
struct LawState {
    // Previous-frame values (step 19) and the rates' previous samples.
    int32_t prev_lat_mode = 0, prev_vert_mode = 0, prev_knob_active = 0, prev_bank_channel = 0;
    int32_t prev_tick = 0;
    double rate_time = 0, rate_pitch = 0, rate_bank = 0, rate_heading = 0;
    // Limited but unfiltered rates, held between samples so that the filters still have an input
    // on frames where the time has not moved.
    double raw_pitch_rate = 0, raw_roll_rate = 0, raw_heading_rate = 0;
    int32_t settle_count = 0, switch_count = 0;
    // Automatic elevator trim.
    int32_t trim_counter = 0, trim_steps = 0;
    double trim_direction = 0;
    // Vertical speed and its rate.
    double vs_prev = 0, vs_time = 0, vert_accel = 0;
    double a36 = 0, speed_smooth = 0, mach_smooth = 0;
    // Glide slope.
    int32_t pushover = 0;
    // Slow and fast averages of the angle of attack; their difference corrects the glide command.
    double aoa_ref = 0, aoa_fast = 0;
    double gs_last_dev = 0, gs_last_time = 0, gs_rate = 0, gs_rate_smooth = 0;
    // Stabilizer trim counters.
    int32_t aps_up = 0, aps_down = 0, aps_hold = 0;
};
LawState law;

// False while the simulation time stands still. The laws use it to freeze filters and integrals
// that step by frame, not by time.
bool running() { return sens_time_advanced != 0; }
// True for the first pass of a tick, since the stored tick is renewed only at the end of the
// frame. Steps of fixed size per frame are guarded with it.
bool frame_advanced() { return sens_tick != law.prev_tick; }
// The host's height above ground brought down to the wheels: the height of the yaw damper, the
// go-around, the glide law's flare and the approach law's bank limit.
double height_above_ground() { return sens_radio_height - antenna_offset_m; }
// 1 main, 2 backup, 0 none; main wins when both are set.
int32_t bank_channel() { return bank_main ? 1 : (bank_backup ? 2 : 0); }
bool approach_selected() { return nav_key == 0 || ap_vert_mode == 5; }

// Per receiver n (1, 2): its localizer and glide needles and its localizer course (the radial).
double receiver_course_dev(int n) { return n == 1 ? sens_nav_course_dev_1 : sens_nav_course_dev_2; }
double receiver_glide_dev(int n) { return n == 1 ? sens_nav_gs_dev_1 : sens_adf_value_c; }
double receiver_radial(int n) { return n == 1 ? sens_nav_radial_1 : sens_nav_radial_2; }

// Step 5: body rates and filters, attitude source, backup set heading, pitch-set tracking, the
// heading-settle and channel-switch timers.
void rates_and_sources() {
    ApLawOutputs& o = ap_law;
    // If time went backwards, the rates keep their old values but the samples are renewed, so the
    // next difference starts from the new time.
    if (sens_sim_time != law.rate_time) {
        const double dt = sens_sim_time - law.rate_time;
        if (dt > 0.0) {
            // A change of 0.1 degree in 0.05 s gives 2 degrees per second; a jump of 10 degrees in
            // the same time would give 200 and is cut to 20.
            law.raw_pitch_rate = clamp((sens_pitch - law.rate_pitch) / dt, -rate_limit_dps, rate_limit_dps);
            law.raw_roll_rate = clamp((sens_bank - law.rate_bank) / dt, -rate_limit_dps, rate_limit_dps);
            law.raw_heading_rate = clamp((sens_heading_true - law.rate_heading) / dt, -rate_limit_dps, rate_limit_dps);
        }
        law.rate_pitch = sens_pitch;
        law.rate_bank = sens_bank;
        law.rate_heading = sens_heading_true;
        law.rate_time = sens_sim_time;
    }
    const double run = running() ? 1.0 : 0.0;
    // A coefficient of 1 copies the raw rate, a larger one smooths it. Below 1 the step would
    // overshoot its target, so the divisor is raised to 1.
    const double kf = divisor(k_DUS_filt);
    o.pitch_rate += (law.raw_pitch_rate - o.pitch_rate) / kf * run;
    o.roll_rate += (law.raw_roll_rate - o.roll_rate) / kf * run;
    o.heading_rate += (law.raw_heading_rate - o.heading_rate) / kf * run;
    elev_cmd_shown += (elev_cmd - elev_cmd_shown) / divisor(k_rv_filtr) * run;
    // A position of 100 stands for -25 degrees. The slow filter, 5 % a frame, keeps short elevator
    // movements from starting the stabilizer trim.
    o.elev_defl_smooth += 0.05 * (sens_elevator_pos * -25.0 / 100.0 - o.elev_defl_smooth) * run;

    // Backup set heading: the selected heading carried into the heading system's frame.
    if (nav_key != 2) {
        // Keeps the same angle to turn in both frames. With voted 100 and selected 90 the offset
        // is 10, so a tks_heading of 95 gives a backup setting of 85.
        const double offset = wrap_180(voted_heading - selected_heading);
        o.backup_set_heading = wrap_360(tks_heading - offset);
    }
    // Attitude source.
    if (nav_key != 0 || heading_knob_mode) {
        // With neither bank channel engaged, the bank, heading and set heading keep their last
        // values. Pitch is chosen separately below, so bank and pitch may come from different
        // units.
        if (bank_main) {
            o.att_bank = ikv_bank[0];
            o.att_heading = ikv_heading[0];
            o.att_set_heading = selected_heading;
        } else if (bank_backup) {
            o.att_bank = ikv_bank[2];
            o.att_heading = ikv_heading[2];
            o.att_set_heading = o.backup_set_heading;
        }
        if (pitch_main) o.att_pitch = ikv_pitch[0];
        else if (pitch_backup) o.att_pitch = ikv_pitch[2];
    } else {
        // On approach without the knob mode the attitude comes from the first unit whichever
        // channel is engaged, and only the set heading follows the selected receiver.
        o.att_bank = ikv_bank[0];
        o.att_pitch = ikv_pitch[0];
        o.att_heading = voted_heading;
        o.att_set_heading = kmp_selected ? o.backup_set_heading : selected_heading;
    }
    // Pitch-set tracking: entering pitch hold, and in every other vertical mode.
    if ((ap_vert_mode == 1 && law.prev_vert_mode != 1) || (ap_vert_mode >= 2 && ap_vert_mode <= 6))
        pitch_set = clamp(o.att_pitch, -20.0, 10.0);
    // Timers.
    if ((ap_lat_mode == 1 && law.prev_lat_mode != 1) || (law.prev_knob_active && !bank_knob_active))
        law.settle_count = heading_settle_frames;
    // Any change of channel counts, including engaging or releasing one, because the attitude
    // source may change with it.
    if (bank_channel() != law.prev_bank_channel) law.switch_count = channel_switch_frames;
    // The flags are set before the counts go down, so a count of 108 holds heading_settle for
    // exactly 108 frames. Meanwhile the heading reference follows the aircraft.
    heading_settle = law.settle_count > 0;
    channel_switch_blank = law.switch_count > 0;
    if (law.settle_count > 0) --law.settle_count;
    if (law.switch_count > 0) --law.switch_count;
}

// Step 6: the pitch channel, the manual elevator and the automatic elevator trim.
void pitch_channel() {
    ApLawOutputs& o = ap_law;
    // Manual elevator works only with no vertical mode engaged. With the joystick inactive nothing
    // is sent and elev_cmd keeps its value.
    if (ap_vert_mode == 0 && joy_elevator_active) {
        elev_cmd = servo(clamp(elev_trim_units + joy_elevator, -axis_full, elevator_nose_down_max), elev_cmd);
        send_key_event(ev_elevator, elev_cmd);
    }
    switch (ap_vert_mode) {
    case 1: o.pitch_cmd = pitch_set; break;
    case 2: o.pitch_cmd = o.alt_cmd; break;
    case 3: o.pitch_cmd = o.speed_cmd; break;
    case 4: o.pitch_cmd = o.mach_cmd; break;
    // The glide command takes over only after capture; until then the mode levels on the altitude
    // reference.
    case 5: o.pitch_cmd = glide_captured ? o.glide_cmd : o.alt_cmd; break;
    case 6: o.pitch_cmd = o.go_around_cmd; break;
    default: break;
    }
    if (ap_vert_mode != 0) {
        // Pitch is negative nose-up, so a positive error calls for nose-up elevator. The bank term
        // adds to it to make up for lift lost in a turn: at 30 degrees of bank it is 2.4 × 0.5 =
        // 1.2 degrees.
        o.pitch_error = o.att_pitch - o.pitch_cmd + 2.4 * std::fabs(std::sin(o.att_bank / deg_per_rad));
        const double gain = ap_pitch_gain_flag ? 1.0 : 0.5;
        double elevator = (tang_kp * o.pitch_error - tang_kd * o.pitch_rate) * -10.0 * gain;
        elevator = limit(elevator, axis_full * rv_ogr / 100.0);
        // Applied after the symmetric limit because nose-down has less travel. With rv_ogr at 80
        // the first limit is ±13107.2, but nose-down still stops at 9830.4.
        elevator = clamp(elevator, -axis_full, elevator_nose_down_max);
        elev_cmd = servo(elevator, elev_cmd);
        send_key_event(ev_elevator, elev_cmd);
    }
    // Automatic elevator trim.
    const double run = running() ? 1.0 : 0.0;
    // A slow average of how far the command stands from the trim, so gusts and short corrections
    // do not start the trim.
    o.oot += (elev_cmd - elev_trim_units - o.oot) / 50.0 * run;
    if (ap_vert_mode > 0 && running()) {
        // The count rises by 1 and falls by 3, so the imbalance must last. Sixty frames above the
        // threshold are cancelled by twenty below it.
        if (std::fabs(o.oot) > 163.83) law.trim_counter = std::min(law.trim_counter + 1, 90);
        else law.trim_counter = std::max(law.trim_counter - 3, 0);
        if (law.trim_counter > 89) {
            law.trim_counter = 0;
            // An average of 330 gives 330 / 11 = 30 steps, one per frame. The size and direction
            // are fixed here and not revised during the run.
            law.trim_steps = static_cast<int32_t>(std::fabs(o.oot) / trim_step_units);
            law.trim_direction = sign(o.oot);
        }
    }
    // Outside the mode test on purpose of the step count alone: a run already started is finished
    // even if the vertical mode goes off, though it waits while the simulation is stopped.
    if (law.trim_steps > 0 && running()) {
        elev_trim_units = clamp(elev_trim_units + trim_step_units * law.trim_direction, -trim_units_max, trim_units_max);
        --law.trim_steps;
    }
}

// Step 7: the yaw damper.
void yaw_damper() {
    // During an automatic landing the roll-out law sends the rudder, and two senders would
    // overwrite each other.
    if (ap_yaw_mode == 0 || autoland) return;
    ap_law.rudder = servo(limit(rysk_kd * 10.0 * sens_yaw_rate, axis_full * rp_ogr / 100.0), ap_law.rudder);
    const double h = height_above_ground();
    // Damping is flown above 30 m. Below that the rudder is centred, while the computed value is
    // still kept in ap_law.
    if (h > 30.0) send_key_event(ev_rudder, ap_law.rudder);
    else if (h < 30.0) send_key_event(ev_rudder, 0.0);
}

// Step 8: the bank channel on last frame's command, then the command for the next frame.
void bank_channel_law() {
    ApLawOutputs& o = ap_law;
    if (ap_lat_mode != 0) {
        // The limit is in tenths of a degree: a kren_ogr_2 of 150 lets at most 15 degrees of error
        // through, so a large bank change does not demand full aileron.
        const double error = limit(o.att_bank - o.bank_cmd, kren_ogr_2 * 0.1);
        // Held on the ground, where the aircraft cannot answer in bank and the integral would wind
        // up before lift-off.
        if (!sens_on_ground) o.bank_integral += sens_time_advanced * kren_ki * error / 1000.0;
        if (!std::isfinite(o.bank_integral)) o.bank_integral = 0.0;
        const double aileron = -10.0 * kren_kp * (error + o.bank_integral) - kren_kd * o.roll_rate;
        o.aileron = servo(limit(aileron, axis_full * el_ogr / 100.0), o.aileron);
        send_key_event(ev_aileron, o.aileron);
    } else {
        // Cleared while disengaged so that the next engagement does not begin with an old
        // correction.
        o.bank_integral = 0.0;
    }
    // Set after the aileron has been sent, and before the lateral laws run. A law's output
    // therefore reaches bank_cmd one frame later and the aileron two frames later.
    switch (ap_lat_mode) {
    // The bank knob overrides the heading law in both heading modes; its sign is opposite to that
    // of bank_cmd.
    case 1:
    case 2: o.bank_cmd = bank_knob_active ? -bank_knob : o.heading_out; break;
    case 3: o.bank_cmd = o.nvpb_out; break;
    case 4: o.bank_cmd = o.approach_out; break;
    default: break;
    }
}

// Step 9: heading-hold reference, heading law, NV-PB law.
void heading_laws() {
    ApLawOutputs& o = ap_law;
    // The reference follows the aircraft until the knob is released and the settling time has
    // passed, so the hold takes the heading reached after roll-out and does not turn back.
    if (bank_knob_active || heading_settle || channel_switch_blank || ap_lat_mode != 1) o.heading_ref = o.att_heading;
    if (ap_lat_mode != 0) {
        double error = 0.0;  // modes 3 and 4 do not fly it; its integral holds there
        if (ap_lat_mode == 1) error = o.att_heading - o.heading_ref;
        else if (ap_lat_mode == 2) error = bank_backup && !bank_main ? pnp_heading_error[2] : pnp_heading_error[1];
        error = wrap_180(error);
        if (!sens_on_ground) o.heading_integral += sens_time_advanced * ap_kurs_ki * error / 10000.0;
        o.heading_integral = std::isfinite(o.heading_integral) ? clamp(o.heading_integral, -5.0, 5.0) : 0.0;
        // In the go-around the heading law may bank only 4.5 degrees instead of 20.
        const double bank_limit = ap_vert_mode == 6 ? 4.5 : 20.0;
        const double out = ap_kurs_kp * 0.01 * (o.heading_integral + error) - ap_kurs_kd * 0.01 * o.roll_rate;
        // A result that is not finite commands wings level, not the last bank, which would keep
        // the aircraft turning.
        o.heading_out = servo(clamp(out, -bank_limit, bank_limit), 0.0);
    } else {
        o.heading_integral = 0.0;
    }
    if (ap_lat_mode == 3) {
        const double deviation = clamp(nav_steer_z, -15000.0, 15000.0);
        // Angle between the track flown, heading plus drift, and the wanted track. Its cosine
        // weakens the deviation term: at 60 degrees off track it counts half.
        const double angle = wrap_180(voted_heading + diss_drift - nav_steer_track);
        const double out = (ap_nvpb_kd * nav_steer_z_rate + std::cos(angle / deg_per_rad) * ap_nvpb_kp * deviation) * 0.001;
        o.nvpb_out = servo(clamp(out, -20.0, 20.0), 0.0);
    }
}

// Step 10: altitude, speed and Mach hold, go-around.
void vertical_laws() {
    ApLawOutputs& o = ap_law;
    const bool run = running();
    // Converts km/h to m/s; the limits below are in m/s.
    const double vs = sens_vertical_velocity / kmh_per_ms;
    const double dt = sens_sim_time - law.vs_time;
    if (dt > 0.0) {
        law.vert_accel = (vs - law.vs_prev) / dt;
        law.vs_prev = vs;
        law.vs_time = sens_sim_time;
    } else if (dt < 0.0) {
        law.vs_time = sens_sim_time;  // time went back (a flight loaded): start again
        law.vs_prev = vs;
    }
    const bool altitude_mode = ap_vert_mode == 2 || (ap_vert_mode == 5 && !glide_captured);
    // Outside the altitude and glide modes the reference and command follow the aircraft, so
    // engaging holds the altitude of that moment and starts from the present attitude without a
    // jerk.
    if (ap_vert_mode != 2 && ap_vert_mode != 5) {
        o.alt_ref = alt_std;
        o.alt_cmd = o.att_pitch;
    }
    if (altitude_mode && run) {
        // Being above the reference asks for descent: 20 too high with ap_h_kp at 100 gives -2
        // m/s. Large errors are limited to 5 m/s either way.
        o.wanted_vs = clamp(ap_h_kp * -0.001 * (alt_std - o.alt_ref), -5.0, 5.0);
        const double speed_error = clamp(vs - o.wanted_vs, -2.0, 2.0);
        // The command is itself the integrator: each frame nudges it. Climbing faster than wanted
        // raises it, which lowers the nose.
        o.alt_cmd = servo(clamp(o.alt_cmd + ap_h_ki * 0.000055 * speed_error + 0.0005 * ap_h_kd * law.vert_accel, -20.0, 10.0), o.att_pitch);
    }
    // Speed and Mach hold.
    law.a36 += (36.0 * sens_long_accel - law.a36) * 0.04 * sens_time_advanced;
    // The second airspeed is used only when the backup pitch channel flies alone.
    const double ias = pitch_backup && !pitch_main ? ias_2 : ias_1;
    if (ap_vert_mode != 3) {
        o.speed_cmd = o.att_pitch;
        o.speed_ref = law.speed_smooth = ias;
    } else if (run) {
        law.speed_smooth += 0.1 * (ias - law.speed_smooth);
        // Below the reference speed the bracket is negative, so subtracting it raises the command
        // and lowers the nose to gain speed. The acceleration term damps this.
        o.speed_cmd -= ap_v_ki * 0.00001 * (ap_v_kd * 0.01 * law.a36 + ap_v_kp * 0.01 * (law.speed_smooth - o.speed_ref));
        o.speed_cmd = servo(clamp(o.speed_cmd, -20.0, 10.0), o.att_pitch);
    }
    if (ap_vert_mode != 4) {
        o.mach_cmd = o.att_pitch;
        o.mach_ref = law.mach_smooth = mach_air_data;
    } else if (run) {
        law.mach_smooth += 0.1 * (mach_air_data - law.mach_smooth);
        // The factor 750 brings Mach onto the scale of the speed law: an error of 0.01 weighs as
        // much as 7.5 units of airspeed.
        o.mach_cmd -= ap_v_ki * 0.00001 * (ap_v_kd * 0.01 * law.a36 + ap_v_kp * 0.01 * 750.0 * (law.mach_smooth - o.mach_ref));
        o.mach_cmd = servo(clamp(o.mach_cmd, -20.0, 10.0), o.att_pitch);
    }
    // Go-around.
    if (ap_vert_mode != 6) {
        o.go_around_cmd = o.att_pitch;
    } else if (run) {
        // Raises the nose by 0.056 degrees a frame until the attitude itself reaches -7. The test
        // is on the attitude, so the command may run past that value.
        if (o.att_pitch > -7.0) o.go_around_cmd -= 0.056;
        const double h = height_above_ground();
        if (ap_lat_mode != 0) {
            // The lateral mode changes at 30 m going up and 29 m going down; the metre between
            // them stops it flickering at one height.
            if (h > 30.0 && ap_lat_mode != 2) ap_lat_mode = 2;
            else if (h < 29.0 && ap_lat_mode != 1) ap_lat_mode = 1;
        }
    }
}

// Step 11: automatic-landing latch, go-around request, glide slope with flare and roll-out.
void glide_laws() {
    ApLawOutputs& o = ap_law;
    const bool run = running();
    // Automatic-landing latch and the glide-path angle.
    if (!autoland && radio_height_valid && radio_height < 10.0 && ap_lat_mode == 4 && ap_vert_mode == 5 &&
        glide_captured && at_mode == 1) {
        autoland = 1;
        // A smoothed airspeed of zero leaves no angle to take: the flare then holds its reference.
        const double ratio = at_ias_smooth > 1.0 ? o.glide_wanted_vs * -kmh_per_ms / at_ias_smooth : 0.0;
        // A descent of 3 m/s at 260 km/h gives 10.8 / 260 = 0.0415, about 2.4 degrees. The flare
        // scales its steps by this angle.
        o.glide_angle = std::asin(clamp(ratio, -1.0, 1.0)) * deg_per_rad;
    }
    // Losing any of these modes releases the latch. Radio height is not tested again, so its loss
    // after latching does not end the landing.
    if (ap_lat_mode != 4 || ap_vert_mode != 5 || !glide_captured || at_mode != 1) autoland = 0;
    // Keeps the roll-out at its start values until the latch sets, so each landing begins with no
    // integral and a tenth of the rudder.
    if (!autoland) {
        touchdown = 0;
        o.rollout_integral = 0.0;
        o.rollout_fade = 0.1;
    }
    // Go-around request.
    const double hg = height_above_ground();
    // Requests a go-around below 25 m if the approach is to be abandoned, or below 45 m if the
    // radio height is not valid. Only the request is raised here; the modes are left alone.
    if (ap_lat_mode == 4 && ap_vert_mode == 5 && ((hg < 25.0 && approach_abort) || (hg < 45.0 && !radio_height_valid)))
        go_around_request = 1;
    // Radio-height factors.
    landing_flaps = sens_flaps > 12000.0;
    // Deviation counts less as the ground nears, since the same needle offset is then a smaller
    // distance: 100 m gives 0.5 and 40 m gives 0.2. From 200 m up, or without a valid height, it
    // is 0.55.
    const double gain = radio_height_valid && radio_height < 200.0 ? radio_height * 0.005 : 0.55;
    // The angle-of-attack correction has full weight from 30 to 250 m, half up to 350 m, and none
    // elsewhere or without a valid height.
    double aoa_weight = 0.0;
    if (radio_height_valid) {
        if (radio_height < 30.0) aoa_weight = 0.0;
        else if (radio_height < 250.0) aoa_weight = 1.0;
        else if (radio_height < 350.0) aoa_weight = 0.5;
    }
    // Before capture.
    if (nav_key != 0) {
        o.glide_ref = o.att_pitch;
        law.aoa_ref = sens_aoa;
        glide_captured = 0;
    }
    // Before capture both references trail the aircraft at a tenth a frame, so capture starts from
    // an averaged attitude and not from a momentary one.
    if (approach_selected() && !glide_captured && run) {
        o.glide_ref += 0.1 * (o.att_pitch - o.glide_ref);
        law.aoa_ref += 0.1 * (sens_aoa - law.aoa_ref);
    }
    // Capture and the push-over.
    if (!glide_captured && approach_selected() && glide_valid && std::fabs(glide_deviation) < glide_capture_needle) {
        glide_captured = 1;
        law.pushover = pushover_frames;
        // A starting guess in m/s, which the glide law then moves toward the actual descent.
        o.glide_wanted_vs = -4.5;
        if (ap_vert_mode == 5) aps_main = aps_backup = 0;
    }
    if (law.pushover > 0 && run) {
        o.glide_ref += pushover_deg / pushover_frames;
        --law.pushover;
    }
    // Glide-deviation rate.
    if (glide_deviation != law.gs_last_dev) {
        const double dt = sens_sim_time - law.gs_last_time;
        // Measured from one change of the needle to the next, so frames with an unchanged needle
        // do not read as a zero rate.
        if (dt > 0.0) law.gs_rate = (glide_deviation - law.gs_last_dev) / dt;
        law.gs_last_dev = glide_deviation;
        law.gs_last_time = sens_sim_time;
    }
    // Not fed during the 18 frames after a receiver change, when the deviation may jump from one
    // set to the other.
    if (kmp_blank_frames == 0 && run) law.gs_rate_smooth += 0.1 * (law.gs_rate - law.gs_rate_smooth);
    law.gs_rate_smooth = std::isfinite(law.gs_rate_smooth) ? clamp(law.gs_rate_smooth, -10.0, 10.0) : 0.0;
    // The glide law with flare.
    const double h = height_above_ground();
    // When these conditions fail, glide_cmd stays as it was. A receiver change is therefore
    // bridged with the last command.
    if (approach_selected() && glide_captured && run && kmp_blank_frames == 0) {
        // The pitch reference adapts only above the flare height; below it the value is frozen and
        // the flare steps are taken from it.
        if (h > flare_height_m) {
            const double d = o.att_pitch - o.glide_ref;
            o.glide_ref += ap_gl_ki * 0.0001 * (d + 0.2 * law.gs_rate_smooth * std::fabs(d));
        }
        law.aoa_ref += ap_gl_ki * 0.0001 * (sens_aoa - law.aoa_ref);
        law.aoa_fast += 0.05 * (sens_aoa - law.aoa_fast);
        o.glide_wanted_vs = clamp(o.glide_wanted_vs + 0.01 * (sens_vertical_velocity / kmh_per_ms - o.glide_wanted_vs), -6.0, -1.5);
        // Without a valid radio height the needle tracking goes on below 35 m as well, and the
        // flare is not entered.
        if (h > flare_height_m || !radio_height_valid) {
            o.glide_cmd = o.glide_ref + gain * 0.0005 * ap_gl_kp * glide_deviation + gain * 0.0015 * law.gs_rate_smooth * ap_gl_kd +
                          sau_glis_k_a * 0.01 * aoa_weight * (law.aoa_fast - law.aoa_ref);
        } else {
            // Scales the flare to the path: an angle of 2.35 gives 0.5, so the three steps below
            // raise the nose by 1.0, 1.35 and 1.5 degrees from the reference.
            const double l = o.glide_angle / 4.7;
            // From 35 m down to 10 m the needle is no longer followed and the frozen reference is
            // held.
            if (h > 10.0 && h < flare_height_m && !touchdown) {
                o.glide_cmd = o.glide_ref;
            } else if (h < 10.0) {
                // Withdraws the autothrottle's speed setting for the touchdown.
                at_speed_set = 0.0;
                if (h > 8.0) o.glide_cmd = o.glide_ref - 2.0 * l;
                else if (h > 6.0 && h < 8.0) o.glide_cmd = o.glide_ref - 2.7 * l;
                else if (h < 2.5) {
                    // The last and largest step is taken only if the descent is still faster than
                    // 1.5 m/s; otherwise the previous command stays.
                    if (!sens_on_ground && !touchdown) {
                        if (sens_vertical_velocity / kmh_per_ms < -1.5) o.glide_cmd = o.glide_ref - 3.0 * l;
                    }
                }
                if (sens_on_ground) o.glide_cmd += 0.7;  // lowering the nose wheel
            }
        }
        // The touchdown latch makes the event go out once per landing.
        if (sens_on_ground && autoland && !touchdown && sens_speed_long > 100.0) {
            touchdown = 1;
            send_key_event(ev_autoland_touchdown, 0.0);
        }
        o.glide_cmd = servo(clamp(o.glide_cmd, -7.0, 5.0), o.glide_ref);
    }
    // Roll-out.
    if (ap_yaw_mode != 0 && autoland && (h < 1.0 || touchdown)) {
        const double e = o.runway_heading_error - 0.1 * loc_deviation;
        // Time-based, so it stops with the simulation; the limit keeps it just inside full rudder.
        o.rollout_integral = clamp(o.rollout_integral + alend_ki * 0.3 * e * sens_time_advanced, -16000.0, 16000.0);
        o.rollout_rudder = servo(clamp(16.0 * alend_kp * e + 16.0 * alend_kd * sens_yaw_rate + o.rollout_integral, -axis_full, axis_full), 0.0);
        // From 0.1 to full takes 54 ticks, so the rudder comes in gradually. The tick test keeps
        // repeated passes of one tick from speeding it up.
        if (frame_advanced()) o.rollout_fade = std::min(o.rollout_fade + 0.016667, 1.0);
        send_key_event(ev_rudder, o.rollout_fade * o.rollout_rudder);
    }
}

// Step 12: the approach (localizer) law.
void approach_law() {
    ApLawOutputs& o = ap_law;
    if (nav_key != 0 || !running()) return;
    const double h = height_above_ground();
    // Less bank is allowed as the wheels near the ground: 20 degrees, 7.5 below 30 m, 3 below 10 m
    // and wings level below 3 m.
    o.approach_bank_limit = h < 3.0 ? 0.0 : (h < 10.0 ? 3.0 : (h < 30.0 ? 7.5 : 20.0));
    const double e = kmp_selected ? pnp_heading_error[2] : pnp_heading_error[1];
    // The first 16 degrees of heading error are ignored: 20 gives 4, -20 gives -4 and 10 gives 0.
    // Small wind corrections are thus not fought.
    const double course = e > 16.0 ? e - 16.0 : (e < -16.0 ? e + 16.0 : 0.0);
    // Moves by 0.025 a frame, so passing fully between intercept and tracking takes 40 frames.
    if (std::fabs(loc_deviation) > 126.0 || !loc_valid) o.loc_blend = std::max(o.loc_blend - 0.025, 0.0);
    else o.loc_blend = std::min(o.loc_blend + 0.025, 1.0);
    // The radial points the other way from the landing course, hence the 180. A radial of 270 with
    // deviation 50 gives 449, wrapped to 89. Below 150 m, or once landing automatically, the value
    // is frozen.
    if (!autoland && h > 150.0) o.runway_heading = wrap_360(loc_course + 180.0 - 0.02 * loc_deviation);
    o.runway_heading_error = wrap_180(sens_heading_mag - o.runway_heading);
    const double deviation = clamp(ap_zah_kp * -0.005 * loc_deviation, -20.0, 20.0);
    const double eps = o.runway_heading_error / deg_per_rad;
    // Damping passes from roll rate to speed across the runway as the blend rises. The cosine and
    // sine terms turn the aircraft's own lateral and forward speeds into that cross speed.
    const double cmd = 1.43 * course + deviation - ap_kurs_kd * 0.01 * o.roll_rate * (1.0 - o.loc_blend) +
                       o.loc_blend * ap_zah_kd * 0.01 * (std::cos(eps) * sens_speed_lat + std::sin(eps) * sens_speed_long);
    o.approach_out = servo(clamp(cmd, -o.approach_bank_limit, o.approach_bank_limit), 0.0);
}

// Step 13: the stabilizer trim (APS).
void stabilizer_trim() {
    ApLawOutputs& o = ap_law;
    // If any of these conditions fails, the counters and the direction are cleared, so the trim
    // has to qualify again from zero.
    if ((aps_main || aps_backup) && frame_advanced() && std::fabs(ikv_bank[1]) <= 7.0) {
        // In steady flight the elevator must stay deflected for more than 144 frames; while
        // accelerating or slowing, more than 2 are enough.
        const int32_t hold = std::fabs(sens_long_accel_g) < 0.04 ? 144 : 2;
        // The increment is last in the test, so frames count only while the deflection is beyond 2
        // degrees and the trim is not already running this way.
        if (o.elev_defl_smooth < -2.0 && o.aps_direction != 1 && ++law.aps_up > hold) {
            o.aps_direction = 1;
            law.aps_up = 0;
        }
        if (o.elev_defl_smooth > 2.0 && o.aps_direction != -1 && ++law.aps_down > hold) {
            o.aps_direction = -1;
            law.aps_down = 0;
        }
        if (o.aps_direction != 0) {
            // Starts from the sensed trim each frame, so it adds to what the host really has: 50 %
            // gives 8192, and one step makes it 8222 or 8162.
            send_key_event(ev_stabilizer, clamp(sens_elevator_trim * stab_units_per_pct + 30.0 * o.aps_direction, 0.0, axis_full));
            // Runs on until the elevator has been back within 2 degrees for more than 45 counted
            // frames, so the trim does not stop at the first touch of the limit.
            if (std::fabs(o.elev_defl_smooth) <= 2.0 && ++law.aps_hold > 45) {
                o.aps_direction = 0;
                law.aps_hold = 0;
            }
        }
    } else {
        law.aps_up = law.aps_down = law.aps_hold = 0;
        o.aps_direction = 0;
    }
}

// Step 14: the flight-director bars.
void director_bars() {
    ApLawOutputs& o = ap_law;
    const bool bank_avail = bank_main_avail || bank_backup_avail;
    const bool pitch_avail = pitch_main_avail || pitch_backup_avail;
    fd_bank_bar_blank = !loc_valid || !bank_avail;
    fd_pitch_bar_blank = !glide_valid || !pitch_avail;
    const double run = running() ? 1.0 : 0.0;
    // Otherwise the bar keeps its last position and the blank flag tells whether it counts.
    if (loc_valid && nav_key == 0 && bank_avail && ap_vert_mode != 6) {
        const double raw = dir_zah_k * 0.01 * (o.att_bank - o.approach_out);
        // The coefficient is the percentage of the old value kept: at 90 the bar covers a tenth of
        // the remaining distance each frame.
        fd_bank_bar = servo(clamp(fd_bank_bar + (100.0 - dir_zah_f) * 0.01 * (raw - fd_bank_bar) * run, -35.0, 35.0), 0.0);
    }
    auto track = [&](double command) {
        const double raw = dir_gl_k * 0.15 * (command - o.att_pitch);
        fd_pitch_bar = servo(fd_pitch_bar + (100.0 - dir_gl_f) * 0.01 * (raw - fd_pitch_bar) * run, 0.0);
    };
    if (glide_valid && nav_key == 0 && pitch_avail) {
        // Centred until capture, since there is no glide command to follow yet.
        if (!glide_captured) fd_pitch_bar = 0.0;
        else track(o.glide_cmd);
    } else if (ap_vert_mode == 6) {
        track(o.go_around_cmd);
    } else {
        fd_pitch_bar = 75.0;
    }
}

}  // namespace

// Step 2: receiver selection and the approach signals.
void ap_receiver_step() {
    if (kmp_blank_frames > 0) --kmp_blank_frames;
    // 1 only when the receiver has both a valid signal and a localizer tuned.
    const int32_t loc1 = vor_valid[1] * loc_tuned[1], loc2 = vor_valid[2] * loc_tuned[2];
    // Changes over only when the other receiver is strictly better in localizer or glide. With
    // equal signals the selection stays, so receiver 1 is not preferred once 2 is in use.
    if (kmp_selected == 0 && (loc2 > loc1 || gs_flag[2] > gs_flag[1])) {
        kmp_selected = 1;
        kmp_blank_frames = receiver_blank_frames;
    } else if (kmp_selected == 1 && (loc1 > loc2 || gs_flag[1] > gs_flag[2])) {
        kmp_selected = 0;
        kmp_blank_frames = receiver_blank_frames;
    }
    const int n = kmp_selected + 1;
    loc_valid = vor_valid[n] * loc_tuned[n];
    glide_valid = gs_flag[n];
    loc_deviation = loc_tuned[n] ? receiver_course_dev(n) : 0.0;
    if (glide_valid) glide_deviation = receiver_glide_dev(n);
    loc_course = receiver_radial(n);
    ils_valid = loc_valid * glide_valid;
}

// Steps 5 to 17.
void ap_laws_step() {
    // First, because the laws below use its filtered rates and chosen attitude.
    rates_and_sources();
    pitch_channel();
    yaw_damper();
    bank_channel_law();
    heading_laws();
    vertical_laws();
    glide_laws();
    approach_law();
    stabilizer_trim();
    // After the approach and glide laws, so the bars show this frame's commands although the
    // channels fly them later.
    director_bars();
    autothrottle_step();
    ap_warnings_step();
}

// Step 19.
void ap_store_previous_step() {
    law.prev_lat_mode = ap_lat_mode;
    law.prev_vert_mode = ap_vert_mode;
    law.prev_knob_active = bank_knob_active;
    law.prev_bank_channel = bank_channel();
    law.prev_tick = sens_tick;
}

// Runs the laws with the modes and coefficients as the caller left them, skipping the supply,
// request, knob and coefficient steps of ap_tick.
void ap_laws_frame() {
    ap_receiver_step();
    ap_laws_step();
    ap_store_previous_step();
}

// Call once the saved values are in place. Equal previous and current modes keep the restored ones
// from looking newly engaged, which would replace the pitch setting and start the timers. Fresh
// samples avoid a false rate on the first frame.
void ap_laws_after_restore() {
    ap_store_previous_step();
    law.rate_time = law.vs_time = law.gs_last_time = sens_sim_time;
    law.rate_pitch = sens_pitch;
    law.rate_bank = sens_bank;
    law.rate_heading = sens_heading_true;
    law.vs_prev = sens_vertical_velocity / kmh_per_ms;
}

// Does not assign the engaged modes or the elevator trim; ap_start sets the modes separately.
void ap_laws_reset() {
    law = LawState{};
    ap_law = ApLawOutputs{};
    ap_pitch_gain_flag = 1;
    kmp_selected = kmp_blank_frames = loc_valid = glide_valid = ils_valid = 0;
    loc_deviation = glide_deviation = loc_course = 0.0;
    autoland = touchdown = heading_settle = channel_switch_blank = 0;
    fd_bank_bar = 0.0;
    fd_pitch_bar = 75.0;
    fd_bank_bar_blank = fd_pitch_bar_blank = 1;
    landing_flaps = radio_height_valid = bank_excess_latch = 0;
    radio_height = 0.0;
    autothrottle_reset();
    ap_warnings_reset();
}
