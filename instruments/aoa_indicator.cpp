/*
 * Works out a critical angle, a pointer angle and a load factor each tick, lets the sector creep
 * towards the critical angle, and derives the warnings, the lamp and the bell from the results.
 * The gauge callbacks and the named variables read the same globals, so they show what the last
 * update left. Power and the test state are settled first because the later steps depend on them.
 * Without power the shown values freeze, and both warnings are forced to 0 because they take their
 * on value from auasp_powered.
 */
#include "instruments/aoa_indicator.h"

#include <algorithm>
#include <cmath>

#include "autopilot/autopilot_laws.h"
#include "bridge/sensor_layer.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "core/system_gauges.h"
#include "instruments/drum_counter.h"
#include "instruments/instrument_elements.h"

int32_t auasp_test = 0;
int32_t auasp_powered = 0;
int32_t aoa_vane_ok = 0;
double aoa_critical = 0;
double aoa_sector = 0;
double aoa_pointer = 0;
double auasp_load = 0;
int32_t aoa_warning = 0;
int32_t overload_warning = 0;
int32_t aoa_warning_long = 0;
int32_t auasp_blink = 0;
int32_t auasp_lamp = 0;
int32_t auasp_bell = 0;
int32_t auasp_overload_count = 0;
int32_t auasp_warning_count = 0;

namespace {

constexpr int32_t test_switch_on = 0, test_switch_off = 2;  // positions of AZS_AUASP_Test
constexpr double critical_deg = 13;            // up to Mach 0.5, with flaps out and in the test
constexpr double critical_mach_from = 0.5;
constexpr double critical_deg_per_mach = 10;   // the critical angle falls above Mach 0.5
constexpr double flaps_out_above = 100;        // host flap units
constexpr double pointer_no_vane_deg = 2;
constexpr double vane_offset_deg = 3;          // the pointer reads the vane 3° above the body angle
constexpr double test_load_g = 1.5;
constexpr double sector_band_deg = 0.05, sector_step_deg = 0.03;
constexpr double warning_margin_deg = 0.5;
constexpr double overload_g = 1.3;
constexpr int32_t overload_after_frames = 9;
constexpr int32_t count_restart = 100;
constexpr int32_t long_after_frames = 18, long_after_frames_approach = 54;
constexpr int32_t approach_modes_from = 5;     // ap_vert_mode 5 and 6
constexpr int32_t blink_ticks = 7;
constexpr double load_shown_min = -1, load_shown_max = 3;

int32_t sector_id = named_var_none, pointer_id = named_var_none, load_id = named_var_none, lamp_id = named_var_none;

// Limits only what is displayed; the overload warning compares the unlimited auasp_load.
double load_shown() { return std::clamp(auasp_load, load_shown_min, load_shown_max); }

}  // namespace

void auasp_start() {
    sector_id = named_var_ensure("uap_sektor_pos");
    pointer_id = named_var_ensure("uap_alfa");
    load_id = named_var_ensure("uap_p");
    lamp_id = named_var_ensure("uap_lamp");
}

void auasp_update() {
    auasp_powered = bus27_main != 0 || bus27_backup != 0 ? 1 : 0;  // 1
    aoa_vane_ok = sens_on_ground != 0 ? 0 : bus115;
    // Positions other than 0 and 2 change nothing, so the test state persists until the opposite
    // end is reached.
    if (AZS_AUASP_Test == test_switch_on) auasp_test = 1;         // 2
    if (AZS_AUASP_Test == test_switch_off) auasp_test = 0;
    if (auasp_powered != 0) {                                     // 3
        // At Mach 0.8 with flaps in and no test, the result is 13 - 0.3 * 10 = 10°.
        aoa_critical = auasp_test != 0 || sens_flaps > flaps_out_above || sens_mach < critical_mach_from
                           ? critical_deg
                           : critical_deg - (sens_mach - critical_mach_from) * critical_deg_per_mach;
        // In the test the pointer goes to 13°, the same angle as the critical one, so the angle
        // warning comes on once the sector has come close; the test load of 1.5 g likewise exceeds
        // the 1.3 g limit.
        aoa_pointer = auasp_test != 0 ? critical_deg : aoa_vane_ok == 0 ? pointer_no_vane_deg : sens_aoa + vane_offset_deg;
        auasp_load = auasp_test != 0 ? test_load_g : sens_load_factor;
        // A NaN Mach number passes through the formula above; without this check it would enter
        // the sector, which builds on its own last value and could not recover.
        if (std::isfinite(aoa_critical)) {
            // The band is wider than the step, so the sector lands on its target instead of
            // swinging around it. From 0 to 13° it takes 433 powered ticks: 432 steps reach 12.96,
            // and the next tick takes the target.
            aoa_sector = std::fabs(aoa_sector - aoa_critical) < sector_band_deg ? aoa_critical
                         : aoa_sector < aoa_critical                            ? aoa_sector + sector_step_deg
                                                                                : aoa_sector - sector_step_deg;
        }
    }
    // The warning starts half a degree early: with the sector at 10° a pointer at 9.6° already
    // sets it, one at 9.4° does not.
    aoa_warning = aoa_sector - aoa_pointer < warning_margin_deg ? auasp_powered : 0;  // 4
    // The tenth tick of an unbroken overload raises the warning. After count 100 the next tick
    // restarts the count, so the warning drops for ten ticks: the restart and counts 1 to 9.
    if (auasp_load > overload_g && auasp_overload_count < count_restart) {           // 5
        ++auasp_overload_count;
        overload_warning = auasp_overload_count > overload_after_frames ? auasp_powered : 0;
    } else {
        overload_warning = 0;
        auasp_overload_count = 0;
    }
    const bool warning = aoa_warning != 0 || overload_warning != 0;
    auasp_lamp = warning ? auasp_blink : 0;                                           // 6
    // This count also restarts after 100, which clears aoa_warning_long until the threshold is
    // passed again.
    auasp_warning_count = aoa_warning != 0 && auasp_warning_count < count_restart ? auasp_warning_count + 1 : 0;  // 7
    aoa_warning_long =
        auasp_warning_count > (ap_vert_mode < approach_modes_from ? long_after_frames : long_after_frames_approach) ? 1 : 0;
    auasp_bell = warning && sens_doors_closed != 0 ? 1 : 0;                          // 8
    // Flipped after the lamp was set, so a new phase reaches the lamp on the next tick.
    if (sens_tick % blink_ticks == 0 && auasp_powered != 0) auasp_blink = auasp_blink != 0 ? 0 : 1;  // 9
    publish(sector_id, aoa_sector);                                                   // 10
    publish(pointer_id, aoa_pointer);
    publish(load_id, load_shown());
    publish(lamp_id, auasp_lamp);
}

// The gauge: the sector and the pointer turned on one pivot, the load-factor needle, the lamp.
namespace {
using namespace gauge;

constexpr double deg_per_aoa = 12;
// The two zeros lie 270° apart and the scale is the same, so equal angles always give the same
// relative position: 13° puts the pointer at 222° and the sector at -48°.
constexpr double pointer_zero_deg = 66, sector_zero_deg = -204;
constexpr double load_deg_per_g = -45, load_zero_deg = 45;

double HOSTAPI zero(const GaugeElement*) { return 0; }
double HOSTAPI sector_angle(const GaugeElement*) { return aoa_sector * deg_per_aoa + sector_zero_deg; }
double HOSTAPI pointer_angle(const GaugeElement*) { return aoa_pointer * deg_per_aoa + pointer_zero_deg; }
double HOSTAPI load_angle(const GaugeElement*) { return load_deg_per_g * load_shown() + load_zero_deg; }
// Lamp on gives 0, the icon's single picture; lamp off gives -1, which is no picture.
double HOSTAPI lamp(const GaugeElement*) { return auasp_lamp - 1; }

constexpr GaugeElement sector = sprite(instrument_bitmap::auasp_sector, 0, 0, zero, zero, sector_angle);
constexpr GaugeElement pointer = sprite(instrument_bitmap::auasp_pointer, 0, 0, zero, zero, pointer_angle);
constexpr GaugeElement face = static_image(instrument_bitmap::auasp_face, 0, 0);
constexpr GaugeElement load = needle(instrument_bitmap::auasp_load_needle, 150, 210, load_angle);
constexpr GaugeElement warning_lamp = icon(instrument_bitmap::auasp_lamp, 130, 250, lamp, nullptr, 1, image_lit);
constexpr const GaugeElement* children[] = {&sector, &pointer, &face, &load, &warning_lamp, nullptr};
constexpr GaugeElement root = static_image(instrument_bitmap::auasp_background, 0, 0, children);
}  // namespace

GaugeHeader gauge_header_AUASP = make_gauge_header("AUASP", &root, 100, gauge::placeholder_mouse, nullptr);
