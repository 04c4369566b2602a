/*
 * Turns mouse clicks on the two pressure knobs into new altimeter settings. The four callbacks
 * share one stepping routine that differs only in the setting, timer, gain and limits passed to
 * it, and the UVO path then also sends its setting to the host as an event.
 */
#include "core/altimeter_knobs.h"

#include <algorithm>

#include "core/gauge_elements.h"
#include "instruments/altimeter_uvf.h"
#include "instruments/altimeter_uvo.h"
#include "systems/air_data.h"

namespace {

constexpr double half_step = 0.5;
constexpr double uvo_min_mmhg = 525, uvo_max_mmhg = 810;
constexpr double uvf_min_hpa = 693, uvf_max_hpa = 1074;
// The host altimeter follows UVO inside this range, in millibars x 16.
constexpr double kohlsman_low_mmhg = 712, kohlsman_high_mmhg = 812;

// The timer restarts even when air data is invalid and the setting stays put. A gain of 1 moves
// the setting by 0.5 and a gain of 10 by 5, held within low and high.
void turn(double& setting, int32_t& hold_timer, int32_t gain, double direction, double low, double high) {
    hold_timer = knob_hold_frames;
    if (air_data_2_ok != 0) {
        setting = std::clamp(setting + direction * gain * half_step, low, high);
    }
}

void uvo_turn(double direction) {
    turn(baro_setting_mmhg, uvo_knob_recent, uvo_knob_gain, direction, uvo_min_mmhg, uvo_max_mmhg);
    // Both ends are excluded, so 712 itself sends nothing. A setting of 760 goes out as about
    // 16212.
    if (baro_setting_mmhg > kohlsman_low_mmhg && baro_setting_mmhg < kohlsman_high_mmhg) {
        gauge::send_event(event_kohlsman_set, baro_setting_mmhg * kohlsman_mb_per_mmhg * kohlsman_scale);
    }
}

}  // namespace

int32_t HOSTAPI uvo_knob_down(const PixelPoint*, uint32_t) {
    uvo_turn(-1);
    return 1;
}
int32_t HOSTAPI uvo_knob_up(const PixelPoint*, uint32_t) {
    uvo_turn(+1);
    return 1;
}
int32_t HOSTAPI uvf_knob_down(const PixelPoint*, uint32_t) {
    turn(uvf_setting_hpa, uvf_knob_recent, uvf_knob_gain, -1, uvf_min_hpa, uvf_max_hpa);
    return 1;
}
int32_t HOSTAPI uvf_knob_up(const PixelPoint*, uint32_t) {
    turn(uvf_setting_hpa, uvf_knob_recent, uvf_knob_gain, +1, uvf_min_hpa, uvf_max_hpa);
    return 1;
}
