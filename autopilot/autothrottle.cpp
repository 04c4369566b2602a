/*
 * Steers the four throttles once per autopilot frame by adding an increment to the positions the
 * host reports, so the integral lives in the host's levers. The step refreshes the speed
 * references first, then runs the speed law (mode 1) or the go-around thrust (mode 3), and
 * finishes with the ground actions. During autoland in mode 1 the speed law stands aside and the
 * ground actions alone move the throttles.
 */
#include "autopilot/autothrottle.h"

#include <algorithm>
#include <cmath>

#include "autopilot/ap_coefficients.h"
#include "autopilot/autopilot_laws.h"
#include "autopilot/control_panels.h"
#include "bridge/sensor_layer.h"
#include "core/panel_services.h"
#include "core/switch_states.h"

double at_ias_smooth = 0;
double throttle_lever[at_engine_count] = {0.02, 0.02, 0.02, 0.02};

namespace {

constexpr double throttle_full = 16383.0;
constexpr double lever_min = 0.02;
constexpr double slow_error_limit_kmh = -50.0;  // the speed error is limited on the slow side only
constexpr double go_around_speed_kmh = 320.0;
constexpr double go_around_up = 162.0, go_around_down = -25.0;
constexpr uint32_t ev_throttle[at_engine_count] = {65820, 65821, 65822, 65823};
constexpr uint32_t ev_reverser[at_engine_count] = {65966, 65971, 65976, 65981};
constexpr uint32_t ev_brake_left = 65720, ev_brake_right = 65721, ev_autoland_stop = 66065;

struct AtState {
    double prev_flaps = 0;
    double ground_speed_ref = 0;
    double ias_smooth_go_around = 0;
};
AtState at;

double throttle(int i) {
    switch (i) {
    case 0: return sens_throttle_1;
    case 1: return sens_throttle_2;
    case 2: return sens_throttle_3;
    default: return sens_throttle_4;
    }
}
int32_t clutch(int i) {
    switch (i) {
    case 0: return AZS_AT_Muft_1;
    case 1: return AZS_AT_Muft_2;
    case 2: return AZS_AT_Muft_3;
    default: return AZS_AT_Muft_4;
    }
}

// With a clutch off its event is withheld, yet throttle_lever still moves; the 0.02 floor applies
// to the lever only, not to the event.
void throttles_to(double increment) {
    for (int i = 0; i < at_engine_count; ++i) {
        double position = throttle(i) * throttle_full + increment;
        // std::clamp would let a NaN through, hence the separate test.
        position = std::isfinite(position) ? std::clamp(position, 0.0, throttle_full) : 0.0;
        throttle_lever[i] = std::clamp(position / throttle_full, lever_min, 1.0);
        if (clutch(i)) send_key_event(ev_throttle[i], position);
    }
}

void throttles_closed() {
    for (uint32_t ev : ev_throttle) send_key_event(ev, 0.0);
}

// The automatic landing's ground actions.
void autoland_ground() {
    if (at_mode != 1 || !autoland) return;
    const bool nose_down = sens_on_ground && sens_pitch > -3.0;
    if (nose_down && sens_speed_long < 280.0) {
        send_key_event(ev_brake_left, 0.0);
        send_key_event(ev_brake_right, 0.0);
    }
    if (nose_down) AZS_Nose_Gear_Contr = 1;
    if (sens_speed_long < 10.0) {
        send_key_event(ev_autoland_stop, 0.0);
        req_ap_off = 1;
    }
    // Until touchdown the throttles are closed every frame; afterwards the reversers are commanded
    // above 220 and the throttles closed again below 120, with neither sent in between.
    if (touchdown) {
        if (sens_speed_long > 220.0 && sens_radio_height - 3.518 < 1.0)
            for (uint32_t ev : ev_reverser) send_key_event(ev, 0.0);
        if (sens_speed_long < 120.0) throttles_closed();
    } else {
        throttles_closed();
    }
}

}  // namespace

void autothrottle_step() {
    const bool run = sens_time_advanced != 0;
    if (ap_power_any && (sau36_main || sau36_backup)) speed_index = std::clamp(sens_ias, 0.0, 1000.0);
    // Following the current speed and flaps while the speed law is idle lets mode 1 start without
    // a speed error or a flap jump.
    if (at_mode == 0 || at_mode == 3) {
        at_speed_set = speed_index;
        at.prev_flaps = sens_flaps;
    }
    // Frozen once mode 1 is on, so a law engaged on the ground holds the speed of that moment.
    if (sens_on_ground && at_mode != 1) at.ground_speed_ref = sens_speed_long;
    at_ias_smooth += (100.0 - at_v_kf) * 0.01 * (sens_ias - at_ias_smooth) * sens_time_advanced;
    if (!std::isfinite(at_ias_smooth)) at_ias_smooth = sens_ias;

    if (at_mode == 1 && !autoland) {
        // Positive means too fast. At 120 km/h too slow the error counts as -50, while an excess
        // of 120 counts in full.
        const double error = std::max(sens_on_ground ? sens_speed_long - at.ground_speed_ref : at_ias_smooth - at_speed_set,
                                      slow_error_limit_kmh);
        const double increment = (at_v_kp * -0.01 * error - at_v_kd * sens_long_accel +
                                  at_k_flaps * 0.0025 * (sens_flaps - at.prev_flaps)) * sens_time_advanced;
        at.prev_flaps = sens_flaps;
        if (run) throttles_to(increment);
    } else if (at_mode == 3) {
        at.ias_smooth_go_around += 0.2 * (sens_ias - at.ias_smooth_go_around) * sens_time_advanced;
        const bool fast = at.ias_smooth_go_around > go_around_speed_kmh;
        const double increment = fast && sens_long_accel_g > 0.0 ? go_around_down : go_around_up;
        // The speed law takes over next frame, holding the at_speed_set stored at the top of this
        // step.
        if (fast && sens_long_accel_g < 0.0) at_mode = 1;
        if (run) throttles_to(increment);
    }
    autoland_ground();
}

void autothrottle_reset() {
    at = AtState{};
    speed_index = at_ias_smooth = 0.0;
    for (double& lever : throttle_lever) lever = lever_min;
}
