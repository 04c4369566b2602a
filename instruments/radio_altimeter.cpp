/*
 * Simulates two radio altimeter sets that share the same code but are driven differently. For
 * each, rv_update_set works out power, alert, tone, calibration, warm-up and failure from the
 * height of the previous pass, and rv_radio_height then computes the new height from the host's
 * values. Set 1 does both in rv1_update; set 2 does the first in its gauge callback and the second
 * in its height element. The two calls pass offset, warmup, calib_height and height to each other
 * through the RadioAltimeter record.
 */
#include "instruments/radio_altimeter.h"

#include <algorithm>
#include <cmath>

#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "core/system_gauges.h"
#include "instruments/drum_counter.h"
#include "instruments/instrument_elements.h"

RadioAltimeter rv1;
RadioAltimeter rv2;

// These are aliases into the records, not copies: a write through rv1_dh changes rv1.dh itself.
int32_t& rv1_alert = rv1.alert;
int32_t& rv1_powered = rv1.powered;
int32_t& rv2_powered = rv2.powered;
int32_t& rv1_valid = rv1.valid;
int32_t& rv2_valid = rv2.valid;
double& rv1_height_ap = rv1.height_ap;
double& rv2_height_ap = rv2.height_ap;
int32_t& rv1_tone = rv1.tone;
double& rv1_dh = rv1.dh;
double& rv2_dh = rv2.dh;

namespace {

constexpr double deg_per_rad = 57.3;
constexpr double inverted_above_deg = 89, inverted_below_deg = 271;  // bank range read as inverted
constexpr double cos_min = 0.01;
constexpr double calib_height_above_m = 10;  // a raw height above it gives the fixed candidate
constexpr double calib_height_fixed_m = 2.5;
constexpr uint8_t calib_frames = 5;
constexpr int32_t warmup_max_m = 4000;
constexpr int32_t warmup_step_m = 4;
constexpr double alert_floor_m = 30;      // below it the set counts as below the decision height
constexpr double arm_margin_m = 2, arm_above_m = 32;
constexpr double alert_clear_below_m = 18;
constexpr double fail_from_m = 830;       // the set counts as failed from this height up...
constexpr double fail_above_altitude_m = 3000;  // ...except above this altitude
constexpr double failed_height_ap_m = 3000;
constexpr int32_t tone_steps = 19;
constexpr int32_t tone_ticks = 4;        // the sequencer's period in host ticks
constexpr int32_t tone_phase_offset = 2;
constexpr double dh_max_m = 750, dh_fine_below_m = 100;
constexpr double dh_fine_step_m = 2.5, dh_coarse_step_m = 10;

struct Rv1Ids {
    int32_t fail = named_var_none, dh = named_var_none, height = named_var_none, lamp = named_var_none;
};
Rv1Ids ids;

bool bus27() { return bus27_main != 0 || bus27_backup != 0; }

// Without panel services the record keeps its last values, which start at zero.
void read(TokenVar& t) {
    if (panel_services != nullptr) panel_services->token_var_read(t);
}

// Holds the tone on for a limited time after the set goes below. While below is 0 the counter is
// reloaded to 19, so each new descent gets a full run. Afterwards two half-steps alternate, and
// every second one counts down; the tone stays 1 for 19 counts and drops to 0 on the twentieth.
// Seen on every tick that is 19 × 4 = 76 ticks.
void tone_sequencer(RadioAltimeter& rv) {
    if (rv.below == 0) {
        rv.tone_count = tone_steps;
        rv.tone_running = 1;
        rv.tone = 0;
        return;
    }
    read(rv.tick);
    // Adding tone_ticks before the second remainder keeps p in 0..3 even for a negative tick. With
    // phase 0 it matches ticks 0, 4, 8; with phase 2 it matches 2, 6, 10, which puts the
    // half-steps two ticks apart. A call that misses the matching tick waits for a later one.
    const int32_t p = ((token_int(rv.tick) + rv.tone_phase) % tone_ticks + tone_ticks) % tone_ticks;
    if (p != 0) return;
    if (rv.tone_step != 0) {
        rv.tone_step = 0;
        rv.tone_phase = tone_phase_offset;
        if (rv.tone_count > 0) {
            --rv.tone_count;
        } else {
            rv.tone_running = 0;
        }
        rv.tone = rv.tone_running;
    } else {
        rv.tone_step = 1;
        rv.tone_phase = 0;
    }
}

double lamp_value_1() { return AZS_RV_5_1 != 0 && bus27() ? rv1.below : 0; }

}  // namespace

// A decision height that is not a number (a damaged saved flight) starts again from 200 m; one
// outside 0..750 is held there.
void rv_dh_decrease(double& dh) {
    if (!std::isfinite(dh)) dh = rv_dh_start_m;
    // The two steps cannot both apply: the first leaves at most 98.5, below the limit of the
    // second. 110 goes to 100, 100 to 97.5, and 1 would go to −1.5 and is held at 0.
    if (dh > 0 && dh < dh_fine_below_m + 1) dh -= dh_fine_step_m;
    if (dh > dh_fine_below_m) dh -= dh_coarse_step_m;
    dh = std::max(dh, 0.0);
}

void rv_dh_increase(double& dh) {
    if (!std::isfinite(dh)) dh = rv_dh_start_m;
    // The coarse step is tested first, so 97.5 takes only the fine step to 100 and the next press
    // gives 110. From 745 the result 755 is held at 750.
    if (dh > dh_fine_below_m - 1 && dh < dh_max_m) dh += dh_coarse_step_m;
    if (dh < dh_fine_below_m) dh += dh_fine_step_m;
    dh = std::min(dh, dh_max_m);
}

void rv_radio_height(RadioAltimeter& rv, int32_t set_switch) {
    if (set_switch == 0) {
        rv.height = 0;
        return;
    }
    read(rv.bank);
    const double b = rv.bank.value;
    // Upside down, the set reads full scale. calib_height keeps its earlier value on this path.
    if (b > inverted_above_deg && b < inverted_below_deg) {
        rv.height = rv_height_max_m;
        return;
    }
    read(rv.pitch);
    read(rv.radio_height);
    // The floor keeps the divisions below away from zero and from negative cosines at steep
    // angles.
    const double cb = std::max(std::cos(b / deg_per_rad), cos_min);
    const double cp = std::max(std::cos(rv.pitch.value / deg_per_rad), cos_min);
    const double h = rv.radio_height.value;
    // The ground calibration's candidate is the raw height, without the bank and pitch correction:
    // 3.4 stays 3.4, while 12 is replaced by 2.5.
    rv.calib_height = h > calib_height_above_m ? calib_height_fixed_m : h;
    // Bank and pitch lengthen the slant distance: 100 m at 60° of bank gives about 200, less the
    // offset of 3.443, so about 196.6 once warm-up has reached 0.
    const double height = h / cp / cb - rv.offset + rv.warmup;
    // A NaN token ends up here as 850, which the next rv_update_set treats as failed because it is
    // not below 830.
    rv.height = std::isfinite(height) ? std::clamp(height, 0.0, rv_height_max_m) : rv_height_max_m;
}

void rv_update_set(RadioAltimeter& rv, int32_t set_switch, int32_t breaker27, int32_t breaker115) {
    rv.powered = set_switch != 0 && breaker27 != 0 && breaker115 != 0 && bus115 != 0 && bus27() ? 1 : 0;  // 1
    rv.dh = std::isfinite(rv.dh) ? std::clamp(rv.dh, 0.0, dh_max_m) : rv_dh_start_m;  // a damaged saved flight
    const double h = rv.height, d = rv.dh;
    // low and clear_above cannot both hold; the 2 m gap between them stops the alert from
    // flickering around the threshold. With a decision height of 60, below 60 is low, above 62 is
    // clear, and in between nothing changes.
    const bool low = d > h || h < alert_floor_m;
    const bool clear_above = h > d + arm_margin_m && h > arm_above_m;
    // Disarming on the alert gives one alert per descent; the set must climb clear again to rearm.
    // The 850 m shown during warm-up also counts as clear and arms it.
    if (low && rv.alert == 0 && rv.powered != 0 && rv.armed != 0) {                                  // 2
        rv.alert = 1;
        rv.armed = 0;
    }
    if (clear_above) rv.armed = 1;
    // Runs after the latch is set, so a first low reading under 18 m raises and clears the alert
    // within one pass.
    if ((h < alert_clear_below_m && rv.alert == 1) || rv.powered == 0 || clear_above) rv.alert = 0;
    rv.below = low && rv.powered != 0 ? 1 : 0;                                                      // 3
    tone_sequencer(rv);                                                                             // 4
    read(rv.on_ground);                                                                             // 5
    // The offset becomes the height measured on the ground, bringing the indication there to about
    // 0. calib_height comes from the last rv_radio_height call, so the first of the five frames
    // may use an older candidate and later ones replace it. Loss of power grants five new frames.
    if (rv.calib != 0 && token_int(rv.on_ground) != 0 && rv.powered != 0) {
        rv.offset = rv.calib_height;
        --rv.calib;
    }
    if (rv.powered == 0) rv.calib = calib_frames;
    // Warming up from 4000 takes 1000 powered passes, cooling down four times as many. The surplus
    // pins the height at 850 at first, so at low altitude the failure flag stays up until it has
    // mostly run off.
    rv.warmup = rv.powered != 0 ? std::max(rv.warmup - warmup_step_m, 0) : std::min(rv.warmup + 1, warmup_max_m);  // 6
    rv.fail = (rv.powered != 0 && h < fail_from_m) || sens_altitude > fail_above_altitude_m ? 0 : 1;  // 7
    rv.valid = 1 - rv.fail;
    rv.height_ap = rv.fail != 0 ? failed_height_ap_m : h;
}

void rv1_start() {
    ids.fail = named_var_ensure("rv_a031_num1_blenk");
    ids.dh = named_var_ensure("rv_a031_num1_ind");
    ids.height = named_var_ensure("rv_a031_num1_str");
    ids.lamp = named_var_ensure("rv_a031_num1_lamp");
}

void rv1_update() {
    // Uses the height left by the previous tick, while the height published below is the new one.
    // The decision height is brought into range here, before it is published.
    rv_update_set(rv1, AZS_RV_5_1, AZS27_RV_5_1, AZS115_RV_5_1);
    publish(ids.fail, rv1.fail);  // 8
    publish(ids.dh, rv1.dh);
    rv_radio_height(rv1, AZS_RV_5_1);
    publish(ids.height, rv1.height);
    publish(ids.lamp, lamp_value_1());
}

// The gauges: the height needle, the decision-height index, the failure flag and the
// decision-height lamp, with the decision-height knob (left lowers, right raises).
namespace {
using namespace gauge;

constexpr double needle_deg_per_m = 300.0 / rv_height_max_m;  // the dial spans 300° for 0..850 m
constexpr double needle_zero_deg = -150;
constexpr int32_t pivot_x = 150, pivot_y = 150;

// 0 m gives −150°, 425 m gives 0° and 850 m gives 150°.
double height_angle(double m) { return m * needle_deg_per_m + needle_zero_deg; }

template <RadioAltimeter& Rv>
double HOSTAPI height_needle(const GaugeElement*) { return height_angle(Rv.height); }
// Set 2's height element computes the set's radio height as the host draws it.
double HOSTAPI rv2_height_element(const GaugeElement*) {
    rv_radio_height(rv2, AZS_RV_5_2);
    return height_angle(rv2.height);
}
template <RadioAltimeter& Rv>
double HOSTAPI dh_index(const GaugeElement*) { return height_angle(Rv.dh); }
// Turns the flag into an icon value: 0 shows it, −1 hides it.
template <RadioAltimeter& Rv>
double HOSTAPI fail_flag(const GaugeElement*) { return Rv.fail - 1; }
double HOSTAPI lamp_1(const GaugeElement*) { return lamp_value_1() - 1; }
double HOSTAPI lamp_2(const GaugeElement*) { return AZS_RV_5_2 != 0 && bus27() ? rv2.below - 1 : hidden; }

template <RadioAltimeter& Rv>
int32_t HOSTAPI dh_down(const PixelPoint*, uint32_t) {
    rv_dh_decrease(Rv.dh);
    return 1;
}
template <RadioAltimeter& Rv>
int32_t HOSTAPI dh_up(const PixelPoint*, uint32_t) {
    rv_dh_increase(Rv.dh);
    return 1;
}

template <RadioAltimeter& Rv>
constexpr MouseArea dh_knob[] = {
    click(230, 240, 35, 50, MOUSE_CURSOR_DOWNARROW, left_repeat, dh_down<Rv>),
    click(265, 240, 35, 50, MOUSE_CURSOR_UPARROW, left_repeat, dh_up<Rv>),
};

// The child list and root point at members of the same object, so a copied tree would still refer
// to the original's elements.
struct RvTree {
    GaugeElement face, height, index, flag, lamp;
    const GaugeElement* children[6];
    GaugeElement root;
    constexpr RvTree(GaugeValueFn height_fn, GaugeValueFn index_fn, GaugeValueFn flag_fn, GaugeValueFn lamp_fn)
        : face(static_image(instrument_bitmap::rv_face, 0, 0)),
          height(needle(instrument_bitmap::rv_needle, pivot_x, pivot_y, height_fn)),
          index(needle(instrument_bitmap::rv_index, pivot_x, pivot_y, index_fn)),
          flag(icon(instrument_bitmap::rv_flag, 120, 200, flag_fn, nullptr, 1)),
          lamp(icon(instrument_bitmap::rv_lamp, 30, 240, lamp_fn, nullptr, 1, image_lit)),
          children{&index, &height, &face, &flag, &lamp, nullptr},
          root(static_image(instrument_bitmap::rv_background, 0, 0, children)) {}
};

constexpr RvTree rv1_tree{height_needle<rv1>, dh_index<rv1>, fail_flag<rv1>, lamp_1};
constexpr RvTree rv2_tree{rv2_height_element, dh_index<rv2>, fail_flag<rv2>, lamp_2};
// The second dial only reads rv2.height, so drawing it does not compute the set's height again.
constexpr RvTree rv2_1_tree{height_needle<rv2>, dh_index<rv2>, fail_flag<rv2>, lamp_2};
constexpr auto rv1_mouse = mouse_list(dh_knob<rv1>);
constexpr auto rv2_mouse = mouse_list(dh_knob<rv2>);

void HOSTAPI rv2_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    // This step precedes drawing, so the set is updated with the height from the last draw, and
    // the height element then refreshes it.
    if (service_code == GAUGE_SERVICE_PRE_UPDATE) {
        rv_update_set(rv2, AZS_RV_5_2, AZS27_RV_5_2, AZS115_RV_5_2);
    } else if (service_code == GAUGE_SERVICE_CONNECT_TO_WINDOW) {
        rv2.warmup = warmup_max_m;
    }
}

constexpr StateSlot state_slot_rows[] = {
    std_slot(64, rv1.dh, apply_load, "rv1_dh"),
    std_slot(72, rv2.dh, apply_load, "rv2_dh"),
};

}  // namespace

GaugeHeader gauge_header_RV_5M_1 = make_gauge_header("RV_5M_1", &rv1_tree.root, 100, rv1_mouse.data(), nullptr);
GaugeHeader gauge_header_RV_5M_2 = make_gauge_header("RV_5M_2", &rv2_tree.root, 100, rv2_mouse.data(), rv2_callback);
GaugeHeader gauge_header_RV_5M_2_1 = make_gauge_header("RV_5M_2_1", &rv2_1_tree.root, 100, rv2_mouse.data(), nullptr);

const StateSlotTable radio_altimeter_state_slots{"instruments", state_slot_rows};
