/*
 * Computes altitude, airspeed, Mach, true airspeed, ground speed and drift from the simulator's
 * sensor values, and drives two gauges with them: a test button and the Doppler indicator.
 * air_data_update takes one snapshot of the inputs, derives the power flags, then runs each
 * calculation against that snapshot and leaves the results in globals. diss_indicator_update turns
 * the Doppler globals into digit and lamp values, which the gauge elements read through pointers.
 * Mouse handlers change only mode, test and switch variables, so a click shows its effect on the
 * results at the next update.
 */
#include "systems/air_data.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/gauge_elements.h"
#include "core/gauge_list.h"
#include "core/gauge_routines.h"
#include "core/power_supply.h"
#include "core/switch_states.h"

double baro_setting_mmhg = mmhg_standard;
int32_t air_data_test = 0;
// Updates left in the self-test. The flag above is cleared by test_timer when this reaches zero,
// so the two must be set together.
int32_t air_data_test_count = 0;
// A reference, not a copy: the indicator's button writes straight into the switch variable. Zero
// is the setting that lights the sea lamp.
int32_t& diss_land_sea = AZS_DISS_SushaMore;
int32_t diss_lamp_test = 0;

int32_t air_data_ok = 0;
int32_t air_data_1_ok = 0;
int32_t air_data_2_ok = 0;
// The altitudes, Mach and true airspeed are kept, not zeroed, while air_data_ok is 0; readers that
// care must check the flag as well.
double alt_indicated = 0.0;
double alt_std = 0.0;
double ias_1 = 0.0;
double ias_2 = 0.0;
double mach_air_data = 0.0;
int32_t mach_over_09 = 0;
double tas = 0.0;
// Keeps its last value in standby and after a power loss, where only drift and validity are
// cleared. Check diss_valid or diss_test before using it.
double diss_w = 0.0;
double diss_drift = 0.0;
int32_t diss_valid = 0;
int32_t diss_test = 0;

int32_t diss_ind_powered = 0;
int32_t diss_mode_lamp = 0;
int32_t diss_sea_lamp = 0;
int32_t diss_fail_lamp = 0;
// Lowest digit first: index 0 holds the units and index 3 the thousands, matching the order of
// speed_x.
int32_t diss_w_digit[4] = {diss_digit_blank, diss_digit_blank, diss_digit_blank, diss_digit_blank};
int32_t diss_drift_tenths = diss_digit_blank;
int32_t diss_drift_units = diss_digit_blank;
int32_t diss_drift_tens = diss_digit_blank;
int32_t diss_drift_point = 0;
int32_t diss_drift_left = 0;
int32_t diss_drift_right = 0;

namespace {

constexpr double degrees_per_radian = 57.29578;
constexpr double kelvin_offset = 273.15;
constexpr double sound_speed_per_sqrt_kelvin = 20.0;  // a ≈ 20 √T m/s
constexpr double kmh_per_ms = 3.6;
constexpr int8_t units_metres = 2;                    // host units setting: metres

bool on(int32_t flag) { return flag != 0; }
int32_t flag(bool b) { return b ? 1 : 0; }
// Replaces NaN and infinity, which would otherwise stay in the held values or reach an integer
// cast in the indicator.
double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// What the air data routine reads, gathered once per frame.
struct AirDataInputs {
    // The return in gather fills these fields by position. Swapping two doubles or two bools here
    // without doing the same there still compiles and silently mixes up the inputs.
    double baro_alt_m;
    double host_setting_hpa;
    double oat_c;
    double mach;
    double ias_kmh;
    double v_north_kmh;
    double v_east_kmh;
    double heading_true_deg;
    bool bus27;
    bool bus36;
    bool bus115;
};

AirDataInputs gather() {
    // The host's altitude is in metres only under one units setting; under the others it is taken
    // as feet and converted here, so the rest of the code works in metres.
    const double k = sens_units_setting == units_metres ? 1.0 : metres_per_foot;
    return AirDataInputs{
        finite_or(k * sens_baro_alt, 0.0),
        finite_or(sens_altimeter_setting, mmhg_standard / mmhg_per_hpa),
        finite_or(sens_oat, 15.0),
        finite_or(sens_mach, 0.0),
        finite_or(sens_ias, 0.0),
        finite_or(sens_world_vx, 0.0),
        finite_or(sens_world_vz, 0.0),
        finite_or(sens_heading_true, 0.0),
        on(bus27_main) || on(bus27_backup),
        on(bus36_main) || on(bus36_backup),
        on(bus115),
    };
}

// Runs before the calculations because they test these flags in the same frame. The common flag
// accepts either 27 V bus, while channel 1 needs the main bus and channel 2 the backup one. Losing
// the main bus alone therefore freezes ias_1, but altitude, Mach and ias_2 carry on.
void validity(const AirDataInputs& in) {
    const bool svs115 = in.bus115 && on(AZS115_SVS);
    air_data_ok = flag(on(AZS27_SVS) && svs115 && in.bus27);
    air_data_1_ok = flag(on(AZS27_SVS_L) && on(bus27_main) && svs115);
    air_data_2_ok = flag(on(AZS27_SVS_P) && on(bus27_backup) && svs115);
}

void altitudes(const AirDataInputs& in) {
    if (!on(air_data_ok)) {
        return;  // held
    }
    if (!on(air_data_test)) {
        // Re-references the host's altitude to the crew's pressure setting, then limits only large
        // downward changes; a rise is shown at once. The standard altitude below has no such limit
        // and is not updated during the test.
        alt_indicated = air_data_rundown(alt_indicated,
                                         air_data_altitude_m(in.baro_alt_m, baro_setting_mmhg, in.host_setting_hpa));
        alt_std = air_data_altitude_m(in.baro_alt_m, mmhg_standard, in.host_setting_hpa);
        return;
    }
    // The test altitude follows the crew's setting; it is approached at 37 m per frame both ways.
    const double e = (baro_setting_mmhg - mmhg_standard) * metres_per_mmhg + alt_test_m;
    // This branch handles only a target far above the shown value. The rundown in the other branch
    // steps down from far above and lands exactly on the target once the gap is within the
    // threshold.
    if (alt_indicated - e < -alt_rundown_threshold_m) {
        alt_indicated += alt_rundown_step_m;
    } else {
        alt_indicated = air_data_rundown(alt_indicated, e);
    }
}

void mach_and_tas(const AirDataInputs& in) {
    if (!on(air_data_ok)) {
        return;  // held
    }
    if (!on(air_data_test)) {
        mach_air_data = in.mach;
        mach_over_09 = flag(in.mach > mach_warning);
        // Keeps the square root real if the temperature input falls below absolute zero.
        const double kelvin = std::max(0.0, in.oat_c + kelvin_offset);
        // Mach times the speed of sound, in km/h. At 15 °C and Mach 0.5: √288.15 is about 16.97,
        // times 0.5 × 20 gives 169.7 m/s, or about 611 km/h.
        const double c = std::sqrt(kelvin) * (mach_air_data * sound_speed_per_sqrt_kelvin) * kmh_per_ms;
        // Like the altitude, a large drop is walked down one step per frame, while a rise or a
        // small drop is taken over directly.
        tas = tas - c > tas_rundown_threshold_kmh ? tas - tas_step_kmh : c;
        return;
    }
    // The test leaves mach_over_09 as it was; only the normal branch updates it.
    mach_air_data = mach_test;
    // Steps toward the test speed from either side and snaps to it inside the band. A step must
    // not exceed twice the band, or the value could hop over it back and forth.
    if (tas < tas_test_kmh - tas_test_band_kmh) {
        tas += tas_step_kmh;
    } else if (tas > tas_test_kmh + tas_test_band_kmh) {
        tas -= tas_step_kmh;
    } else {
        tas = tas_test_kmh;
    }
}

// Each channel holds its last reading when its own supply fails. The self-test does not touch the
// airspeeds.
void airspeeds(const AirDataInputs& in) {
    if (on(air_data_1_ok)) ias_1 = in.ias_kmh;
    if (on(air_data_2_ok)) ias_2 = in.ias_kmh;
}

// Called after the altitude and Mach steps, so the update that brings the count to zero still uses
// test values. It counts down without power too.
void test_timer() {
    if (air_data_test_count > 0) {
        --air_data_test_count;
        if (air_data_test_count == 0) {
            air_data_test = 0;
        }
    }
}

void doppler(const AirDataInputs& in) {
    diss_test = 0;
    // The sensor needs all three supplies with their breakers, whereas the indicator needs only 27
    // V. With 115 V lost, the indicator stays lit, showing zeros and the failure lamp.
    const bool works = on(AZS27_DISS) && on(AZS36_DISS) && on(AZS115_DISS) && in.bus115 && in.bus27 && in.bus36;
    if (!works) {
        diss_drift = 0.0;
        diss_valid = 0;
        return;
    }
    switch (diss_mode) {
        case diss_mode_work: {
            diss_w = std::hypot(in.v_north_kmh, in.v_east_kmh);
            // Below the minimum speed the track is not used, and the result is marked invalid with
            // both values zeroed.
            if (diss_w > diss_min_speed_kmh) {
                double drift = diss_track_deg(in.v_north_kmh, in.v_east_kmh, diss_w) - in.heading_true_deg;
                // Brings the difference into ±180°; one correction is enough for a heading within
                // 0 to 360. Track 2° with heading 358° gives -356°, which becomes 4° to the right.
                if (drift > 180.0) drift -= 360.0;
                if (drift < -180.0) drift += 360.0;
                diss_drift = drift;
                diss_valid = 1;
            } else {
                diss_w = 0.0;
                diss_drift = 0.0;
                diss_valid = 0;
            }
            break;
        }
        case diss_mode_test:
            diss_test = 1;
            diss_w = diss_test_speed_kmh;
            diss_drift = diss_test_drift_deg;
            // Test figures are not a valid measurement: the indicator shows them because diss_test
            // is set, with its failure lamp lit.
            diss_valid = 0;
            break;
        default:  // standby (and any value the switch cannot take)
            diss_drift = 0.0;
            diss_valid = 0;
            break;
    }
}

}  // namespace

// Removes the host's own pressure setting and applies the given one. Equal settings return the
// altitude unchanged, and each mmHg above the host's adds metres_per_mmhg.
double air_data_altitude_m(double baro_alt_m, double setting_mmhg, double host_setting_hpa) {
    return baro_alt_m + (setting_mmhg - host_setting_hpa * mmhg_per_hpa) * metres_per_mmhg;
}

// Returns the next value to show, without keeping state; the caller must feed the result back as
// shown_m each frame.
double air_data_rundown(double shown_m, double target_m) {
    return shown_m - target_m > alt_rundown_threshold_m ? shown_m - alt_rundown_step_m : target_m;
}

// Track from north, clockwise, by quadrant; w must be the length of the same vector. For north
// -300 and east 300, w is about 424.3, the arcsine of the north part is -45°, and the result is 90
// + 45 = 135°.
double diss_track_deg(double v_north, double v_east, double w) {
    if (!(w > 0.0)) {
        return 0.0;
    }
    // Rounding can push the ratio slightly past 1, where asin would return NaN, hence the clamp.
    auto asin_deg = [w](double v) { return std::asin(std::clamp(v / w, -1.0, 1.0)) * degrees_per_radian; };
    if (v_north >= 0.0 && v_east >= 0.0) return asin_deg(v_east);
    if (v_north < 0.0 && v_east >= 0.0) return 90.0 - asin_deg(v_north);
    if (v_north < 0.0) return 180.0 - asin_deg(v_east);
    return asin_deg(v_north) + 270.0;
}

void air_data_update() {
    const AirDataInputs in = gather();
    validity(in);
    altitudes(in);
    mach_and_tas(in);
    airspeeds(in);
    test_timer();
    doppler(in);
}

void diss_indicator_update() {
    diss_ind_powered = flag(on(AZS27_DISS) && (on(bus27_main) || on(bus27_backup)));
    diss_mode_lamp = flag(diss_mode != diss_mode_test);
    diss_sea_lamp = flag(diss_land_sea == 0);

    // Everything is blanked before the power check, so the early return leaves a dark display
    // instead of the last figures.
    std::fill(std::begin(diss_w_digit), std::end(diss_w_digit), diss_digit_blank);
    diss_drift_tenths = diss_drift_units = diss_drift_tens = diss_digit_blank;
    diss_drift_point = 0;
    diss_drift_left = diss_drift_right = 0;
    diss_fail_lamp = 0;
    if (!on(diss_ind_powered)) {
        return;
    }
    diss_fail_lamp = 1 - flag(on(diss_valid));
    diss_drift_point = 1;
    if (on(diss_valid) || on(diss_test)) {
        // The upper bound keeps the integer cast defined. A speed of 843.7 fills the drums with 3,
        // 4, 8, 0, so leading zeros are shown and fractions dropped; above 9999 only the last four
        // digits remain.
        const double w = std::clamp(finite_or(diss_w, 0.0), 0.0, 1e9);
        int64_t a = static_cast<int64_t>(w);
        for (int32_t& digit : diss_w_digit) {
            digit = static_cast<int32_t>(a % 10);
            a /= 10;
        }
        const double drift = finite_or(diss_drift, 0.0);
        const double b = std::min(std::fabs(drift), 1e9);
        const int64_t whole = static_cast<int64_t>(std::floor(b));
        // Digits come from the magnitude and are cut, not rounded: 12.36 gives tens 1, units 2,
        // tenths 3. The sign appears only through the arrows, which stay dark for drifts smaller
        // than diss_sign_lamp_deg.
        diss_drift_tenths = static_cast<int32_t>(static_cast<int64_t>(std::floor(b * 10.0)) % 10);
        diss_drift_units = static_cast<int32_t>(whole % 10);
        diss_drift_tens = static_cast<int32_t>(whole % 100 / 10);
        if (drift <= -diss_sign_lamp_deg) {
            diss_drift_left = 1;
        } else if (drift >= diss_sign_lamp_deg) {
            diss_drift_right = 1;
        }
    } else {
        std::fill(std::begin(diss_w_digit), std::end(diss_w_digit), 0);
        diss_drift_tenths = diss_drift_units = diss_drift_tens = 0;
    }
    // Comes last so that it overrides the lamps set above; an unpowered indicator has already
    // returned and stays dark.
    if (on(diss_lamp_test)) {
        diss_drift_left = diss_drift_right = diss_fail_lamp = 1;
    }
}

// --- Mouse handlers ------------------------------------------------------------------------------

int32_t HOSTAPI contr_svs_click(const PixelPoint*, uint32_t) {
    // Each call restarts the full count, so repeated clicks extend a running test.
    air_data_test_count = air_data_test_frames;
    air_data_test = 1;
    return 1;
}

int32_t HOSTAPI diss_mode_click(const PixelPoint*, uint32_t) {
    // Any mode other than test, standby included, goes to test, and test goes to work; this button
    // never selects standby.
    diss_mode = diss_mode == diss_mode_test ? diss_mode_work : diss_mode_test;
    return 1;
}

int32_t HOSTAPI diss_land_sea_click(const PixelPoint*, uint32_t) {
    diss_land_sea = flag(diss_land_sea == 0);
    return 1;
}

// Held while the host reports exactly a left click or the button held; any other event
// (the leave above all) releases it.
int32_t HOSTAPI diss_lamp_test_click(const PixelPoint*, uint32_t flags) {
    diss_lamp_test = flag(flags == MOUSE_LEFTSINGLE || flags == MOUSE_DOWN_REPEAT);
    return 1;
}

// --- Gauges --------------------------------------------------------------------------------------

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t contr_svs_button = 28100;  // 0 released, 1 pressed
inline constexpr int32_t diss_panel = 28101;
inline constexpr int32_t diss_digits = 28102;       // 0..9, 10 blank
inline constexpr int32_t diss_point = 28103;
inline constexpr int32_t diss_lamp = 28104;         // lit lamp
inline constexpr int32_t diss_sign = 28105;         // lit drift-sign arrow
}  // namespace bitmap_id

// Ten digits and the blank, so a drum value must lie within 0 to 10.
constexpr int32_t diss_digit_pictures = 11;

// The button looks pressed for the whole self-test, not just while the mouse is held.
double HOSTAPI contr_svs_picture(const GaugeElement*) { return on(air_data_test) ? 1 : 0; }

// The mode and sea lamps light only on a powered indicator: with its breaker open it is dark.
double HOSTAPI powered_lamp(const GaugeElement* e) { return on(diss_ind_powered) ? lamp_icon(e) : hidden; }

constexpr int32_t contr_svs_w = 44;
constexpr int32_t contr_svs_h = 43;
constexpr GaugeElement tree_ContrSVS = icon(bitmap_id::contr_svs_button, 0, 0, contr_svs_picture, nullptr, 2);
constexpr MouseArea mouse_ContrSVS[] = {
    begin_group(), hand(0, 0, contr_svs_w, contr_svs_h, left_repeat, contr_svs_click), end_group(), end_list()};

// The Doppler indicator: ground speed in four drums at the left, drift in three with the
// decimal point and the two sign arrows at the right, the three lamps along the bottom.
constexpr int32_t digit_y = 40;
constexpr int32_t speed_x[4] = {250, 200, 150, 100};  // units, tens, hundreds, thousands
constexpr int32_t drift_tens_x = 520, drift_units_x = 570, drift_point_x = 615, drift_tenths_x = 630;
constexpr int32_t sign_y = 45, sign_left_x = 470, sign_right_x = 690;
constexpr int32_t lamp_y = 150;
constexpr int32_t mode_lamp_x = 100, sea_lamp_x = 260, fail_lamp_x = 420;

constexpr GaugeElement diss_elements[] = {
    icon(bitmap_id::diss_digits, speed_x[0], digit_y, picture_value, &diss_w_digit[0], diss_digit_pictures, image_lit),
    icon(bitmap_id::diss_digits, speed_x[1], digit_y, picture_value, &diss_w_digit[1], diss_digit_pictures, image_lit),
    icon(bitmap_id::diss_digits, speed_x[2], digit_y, picture_value, &diss_w_digit[2], diss_digit_pictures, image_lit),
    icon(bitmap_id::diss_digits, speed_x[3], digit_y, picture_value, &diss_w_digit[3], diss_digit_pictures, image_lit),
    icon(bitmap_id::diss_digits, drift_tens_x, digit_y, picture_value, &diss_drift_tens, diss_digit_pictures, image_lit),
    icon(bitmap_id::diss_digits, drift_units_x, digit_y, picture_value, &diss_drift_units, diss_digit_pictures, image_lit),
    icon(bitmap_id::diss_digits, drift_tenths_x, digit_y, picture_value, &diss_drift_tenths, diss_digit_pictures,
         image_lit),
    icon(bitmap_id::diss_point, drift_point_x, digit_y, lamp_icon, &diss_drift_point, 1, image_lit),
    icon(bitmap_id::diss_sign, sign_left_x, sign_y, lamp_icon, &diss_drift_left, 1, image_lit),
    icon(bitmap_id::diss_sign, sign_right_x, sign_y, lamp_icon, &diss_drift_right, 1, image_lit),
    icon(bitmap_id::diss_lamp, mode_lamp_x, lamp_y, powered_lamp, &diss_mode_lamp, 1, image_lit),
    icon(bitmap_id::diss_lamp, sea_lamp_x, lamp_y, powered_lamp, &diss_sea_lamp, 1, image_lit),
    icon(bitmap_id::diss_lamp, fail_lamp_x, lamp_y, lamp_icon, &diss_fail_lamp, 1, image_lit),
};
// A new element must be added here as well as in diss_elements, before the null that ends the
// list.
constexpr const GaugeElement* diss_children[] = {
    &diss_elements[0], &diss_elements[1], &diss_elements[2],  &diss_elements[3],  &diss_elements[4],
    &diss_elements[5], &diss_elements[6], &diss_elements[7],  &diss_elements[8],  &diss_elements[9],
    &diss_elements[10], &diss_elements[11], &diss_elements[12], nullptr};
constexpr GaugeElement tree_diss_ind_w_us = static_image(bitmap_id::diss_panel, 0, 0, diss_children);

// The buttons under the lamps: mode under the mode lamp, land/sea under the sea lamp, lamp test
// under the failure lamp.
constexpr int32_t button_y = 200, button_w = 80, button_h = 60;
constexpr MouseArea mouse_diss_ind_w_us[] = {
    begin_group(),
    hand(mode_lamp_x, button_y, button_w, button_h, left, diss_mode_click),
    hand(sea_lamp_x, button_y, button_w, button_h, left, diss_land_sea_click),
    hand(fail_lamp_x, button_y, button_w, button_h, left_repeat_leave, diss_lamp_test_click),
    end_group(),
    end_list()};

}  // namespace

GaugeHeader gauge_header_ContrSVS = make_gauge_header("ContrSVS", &tree_ContrSVS, 20, mouse_ContrSVS, nullptr);
GaugeHeader gauge_header_diss_ind_w_us =
    make_gauge_header("diss_ind_w_us", &tree_diss_ind_w_us, 400, mouse_diss_ind_w_us, nullptr);

namespace {
// Only the pressure setting is listed; altitudes, speeds and drift are computed again by later
// powered updates.
constexpr StateSlot state_slot_rows[] = {
    std_slot(80, baro_setting_mmhg, apply_load, "baro_setting_mmhg"),
};
}  // namespace
const StateSlotTable air_data_state_slots{"systems", state_slot_rows};
