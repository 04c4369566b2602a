/*
 * Computes the autopilot's warnings once per ap_warnings_step, from sensor values and autopilot
 * modes to global flags. approach_monitor runs first and settles the radio height that its own
 * limits and alarms then use, while ssos reads altimeter 1 directly. The delay, blink phase and
 * lamp counters live in warn between steps, and the approach alarms are held in their own globals
 * until a mode drops out.
 */
#include "autopilot/ap_warnings.h"

#include <algorithm>
#include <cmath>

#include "autopilot/autopilot_laws.h"
#include "autopilot/control_panels.h"
#include "bridge/sensor_layer.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "instruments/aoa_indicator.h"
#include "instruments/radio_altimeter.h"
#include "radio_nav/adf_receivers.h"
#include "references/gyro_units.h"
#include "systems/air_data.h"

namespace {

constexpr int32_t ssos_valid_delay_frames = 216;
constexpr int32_t ssos_blink_period = 7;
constexpr double gear_down = 16380.0;
constexpr double monitor_low_m = 30.0, monitor_high_m = 150.0;
constexpr double trim_lamp_deg = 2.0;
constexpr int32_t trim_lamp_max = 90;

struct WarnState {
    int32_t ssos_delay = ssos_valid_delay_frames;
    int32_t blink = 0;
    int32_t prev_tick = 0;
    int32_t trim_up_count = 0, trim_down_count = 0;
};
WarnState warn;

bool in_monitor_window() {
    return radio_height_valid && radio_height > monitor_low_m && radio_height < monitor_high_m;
}

void approach_monitor() {
    // Radio height: altimeter 1, else altimeter 2; the last value stays without either.
    if (rv1_valid) {
        radio_height = rv1_height_ap;
        radio_height_valid = 1;
    } else if (rv2_valid) {
        radio_height = rv2_height_ap;
        radio_height_valid = 1;
    } else {
        radio_height_valid = 0;
    }
    if (!std::isfinite(radio_height)) radio_height_valid = 0, radio_height = 0.0;
    // Bank limit.
    if ((!(radio_height_valid && ils_valid) && landing_flaps) || (radio_height_valid && ils_valid && radio_height < 200.0))
        bank_limit_shown = 13;
    if (ap_lat_mode == 4 && ap_vert_mode == 5 && radio_height_valid && radio_height < 60.0) bank_limit_shown = 7;
    // Comes last so that it wins: at 250 m or without a height the limit is 30 whatever was set
    // above. When none of the three tests holds, the previous limit stays.
    if (!radio_height_valid || radio_height > 200.0) bank_limit_shown = 30;
    // Bank warnings.
    const bool gyro1 = ikv_attitude_ready[0] != 0;
    bank_warning = gyro1 && !landing_flaps && std::fabs(sens_bank) > 30.0;
    // Assigned anew on each step, so it falls as soon as the bank or the height leaves the range.
    bank_excess_latch = gyro1 && in_monitor_window() && std::fabs(sens_bank) > bank_limit_shown;
    // Localizer and glide alarms.
    const bool bank_avail = bank_main_avail || bank_backup_avail;
    const bool pitch_avail = pitch_main_avail || pitch_backup_avail;
    if (ap_vert_mode != 6 && loc_valid && in_monitor_window() && nav_key == 0 && bank_avail) {
        const double dev = kmp_selected ? sens_nav_course_dev_2 : sens_nav_course_dev_1;
        // At 90 m the limit is (90 - 30) / 6 + 20 = 30. The alarm is set here and stays set until
        // ap_lat_mode falls below 1.
        if (std::fabs(dev) > approach_loc_limit(radio_height)) approach_loc_alarm = 1;
    }
    if (ap_lat_mode < 1) approach_loc_alarm = 0;
    if (ap_vert_mode != 6 && glide_valid && landing_flaps && glide_captured && pitch_avail && in_monitor_window() &&
        std::fabs(glide_deviation) > 40.0)
        approach_glide_alarm = 1;
    if (ap_vert_mode < 1) approach_glide_alarm = 0;
    // A lost radio height keeps its last value, so in vertical mode 5 losing it between 30 and 60
    // m still passes the range test and raises the abort by itself.
    if (radio_height > monitor_low_m && radio_height < 60.0 && ap_vert_mode == 5 &&
        (approach_loc_alarm || approach_glide_alarm || !radio_height_valid))
        approach_abort = 1;
    if (ap_vert_mode < 1) approach_abort = 0;
}

void ssos() {
    // Altimeter 1 must stay valid for 216 steps in a row before SSOS can warn; one invalid step
    // starts the count again.
    if (!rv1_valid) warn.ssos_delay = ssos_valid_delay_frames;
    else if (warn.ssos_delay > 0) --warn.ssos_delay;
    const double v = sens_vertical_velocity / 3.6;
    const double h = rv1_height_ap;
    const bool gear_not_down = sens_gear_1 < gear_down || sens_gear_2 < gear_down || sens_gear_3 < gear_down;
    const bool mode_a = gear_not_down && v < -0.1 && h < 250.0;
    // At 100 m the limit is about -8.18 m/s, so a sink of 9 m/s warns and one of 8 m/s does not.
    const bool mode_b = v < ssos_sink_limit(h) && h > 50.0 && h < 600.0;
    const bool supplied = (bus27_main || bus27_backup) && (bus36_main || bus36_backup) && bus115;
    ssos_warning = (mode_a || mode_b) && supplied && rv1_powered && air_data_2_ok && !aoa_warning && AZS36_SSOS &&
                   warn.ssos_delay == 0;
    // The tick comparison keeps a second step within the same tick from flipping the phase back.
    if (sens_tick != warn.prev_tick && sens_tick % ssos_blink_period == 0) warn.blink = !warn.blink;
    warn.prev_tick = sens_tick;
    ssos_lamp_blink = ssos_warning ? warn.blink : 0;
}

void trim_lamps() {
    if (!ap_power_any) {
        trim_up_lamp = trim_down_lamp = 0;
        return;
    }
    const double defl = ap_law.elev_defl_smooth;
    // Up by 1 while beyond 2 degrees, down by 5 otherwise: a lamp needs 90 steps to light from
    // zero and 18 to go out from full. Between the ends it keeps its state, so it does not
    // flicker.
    warn.trim_up_count = std::clamp(warn.trim_up_count + (defl < -trim_lamp_deg ? 1 : -5), 0, trim_lamp_max);
    warn.trim_down_count = std::clamp(warn.trim_down_count + (defl > trim_lamp_deg ? 1 : -5), 0, trim_lamp_max);
    if (warn.trim_up_count > 89) trim_up_lamp = 1;
    else if (warn.trim_up_count < 1) trim_up_lamp = 0;
    if (warn.trim_down_count > 89) trim_down_lamp = 1;
    else if (warn.trim_down_count < 1) trim_down_lamp = 0;
}

}  // namespace

double approach_loc_limit(double radio_height_m) { return (radio_height_m - monitor_low_m) / 6.0 + 20.0; }
double ssos_sink_limit(double radio_height_m) { return -0.013636 * radio_height_m - 6.81182; }

void ap_warnings_step() {
    approach_monitor();
    ssos();
    trim_lamps();
}

void ap_warnings_reset() {
    // A new WarnState also restores the 216-step SSOS delay.
    warn = WarnState{};
    bank_limit_shown = 30;
    bank_warning = ssos_warning = ssos_lamp_blink = trim_up_lamp = trim_down_lamp = 0;
    approach_loc_alarm = approach_glide_alarm = approach_abort = 0;
}
