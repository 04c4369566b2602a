/*
 * Turns the host's values for two navigation receivers into flags, a smoothed radial and indicator
 * deviations, and runs their tuning, course and selector panels. Each tick kurs_mp_update takes a
 * snapshot of the inputs, sets the flags, filters the radial, runs dme_update, then sets
 * deviations, sources and markers. Clicks and gauge callbacks come between ticks and meet this
 * work in shared arrays: a click changes a value or leaves a request, which the panel callback or
 * the next tick carries out. Element 0 of the receiver arrays is unused.
 */
#include "radio_nav/kurs_mp.h"

#include <cmath>

#include "autopilot/autopilot_laws.h"
#include "autopilot/situation_indicator.h"
#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "core/host_tokens.h"
#include "core/panel_services.h"
#include "core/power_supply.h"
#include "core/system_gauges.h"
#include "nav_computer/nv_computer.h"
#include "radio_nav/adf_receivers.h"
#include "radio_nav/dme.h"
#include "radio_nav/radio_power.h"

int32_t vor_valid[kmp_receivers + 1] = {};
int32_t loc_tuned[kmp_receivers + 1] = {};
int32_t gs_flag[kmp_receivers + 1] = {};
double vor_needle[kmp_receivers + 1] = {};
double vor_radial_filt[kmp_receivers + 1] = {};
double vor_radial_rate[kmp_receivers + 1] = {};
double vor_radial_error[kmp_receivers + 1] = {};
double vor_host_radial[kmp_receivers + 1] = {};

// Hundredths of a megahertz without the leading 1: 1170 stands for 111.70 MHz. In manual mode it
// is refreshed from the host; in automatic mode it keeps the last manual frequency.
int32_t nav_freq_panel[kmp_receivers + 1] = {};
int32_t nav_auto[kmp_receivers + 1] = {};
// Raised by the knobs, by leaving automatic mode and by kurs_mp_send_saved_frequencies; cleared by
// pult_callback once the frequency is sent. In automatic mode a request stays pending.
int32_t nav_send_req[kmp_receivers + 1] = {};
int32_t nav_course[kmp_receivers + 1] = {};
int32_t kmp_pult_switch[kmp_receivers + 1] = {};

uint8_t hsi_source[kmp_receivers + 1] = {};
double hsi_course_dev[kmp_receivers + 1] = {};
double hsi_glide_dev[kmp_receivers + 1] = {};
// The source a button asked for, 0 for none. source_selection clears it in the next tick, whether
// it grants the request or not.
int32_t hsi_source_req[kmp_receivers + 1] = {};

int32_t marker_flags[3] = {};
int32_t KursMP_Selekt = 0;

namespace {

// Host events.
constexpr uint32_t ev_nav_frequency[kmp_receivers + 1] = {0, 65708, 65709};
constexpr uint32_t ev_nav_course[kmp_receivers + 1] = {0, 65716, 65717};
constexpr uint32_t ev_panel_light = 65750;

constexpr int32_t freq_no_bearing_rule = 1599;  // 116.00 MHz and up: a bearing of exactly 0 is no station
constexpr int32_t loc_flag_bit = 0x2;           // bit 1 of the NAV flags word
constexpr double radial_rate_max_dps = 20.0;
constexpr double radial_error_max_deg = 13.0;
constexpr double radial_gain = 0.1;

// Lateral modes of the autopilot that hold the situation indicators' sources: heading (2),
// approach (4, which still takes a request for the ILS source) and mode 5.
constexpr int32_t lat_mode_heading_hold = 2, lat_mode_approach = 4, lat_mode_5 = 5;
constexpr uint8_t source_vor = 1, source_ils = 2;

// Tuning knobs, in hundredths of a megahertz without the leading 1.
constexpr int32_t mhz_step = 100, mhz_top = 17, mhz_bottom = 8;  // 117.xx and 108.xx
constexpr int32_t khz_step = 5, khz_top = 95, khz_bottom = 4;    // 50 kHz steps, .95 and .00
constexpr int32_t freq_digits_modulus = 10000;
constexpr double hundredths_per_mhz = 100.0;
constexpr double max_tune_mhz = 1000.0;
constexpr int32_t course_full = 360;
constexpr int32_t course_small_step = 1, course_large_step = 5;

// What the tuning panels remember between their callbacks.
int32_t nav_auto_prev[kmp_receivers + 1] = {};
// -1 can never equal a four-digit frequency, so the first one the NV offers is always sent.
int32_t nav_last_sent[kmp_receivers + 1] = {0, -1, -1};
// The radial filter's memory.
double radial_prev[kmp_receivers + 1] = {};
// time_prev is the time of the last tick, time_last_change that of the last radial step; the first
// scales the movement, the second the rate.
double time_prev[kmp_receivers + 1] = {};
double time_last_change[kmp_receivers + 1] = {};

bool powered(int n) { return (n == 1 ? kmp1_power : kmp2_power) != 0; }

// The host's values of receiver n, as the sensor layer holds them.
struct NavInputs {
    int32_t freq, flags, signal, glide_flag, host_course;
    double radial, bearing, course_dev, glide_dev, needle_target;
};
// Both lists are filled by position and must keep the order of the NavInputs members. The sources
// are not symmetric: the glide deviation of receiver 2 and the needle targets of both come from
// the sens_adf_value_ variables.
NavInputs inputs(int n) {
    if (n == 1) {
        return {sens_nav_freq_1, sens_nav_flags_1, sens_nav_word_1, sens_nav_code_1, sens_nav_int_1,
                sens_nav_radial_1, sens_nav_bearing_1, sens_nav_course_dev_1, sens_nav_gs_dev_1, sens_adf_value_b};
    }
    return {sens_nav_freq_2, sens_nav_flags_2, sens_nav_word_2, sens_nav_code_2, sens_nav_int_2,
            sens_nav_radial_2, sens_nav_bearing_2, sens_nav_course_dev_2, sens_adf_value_c, sens_adf_value_a};
}

double clamp(double v, double limit) { return v > limit ? limit : v < -limit ? -limit : v; }
// fmod leaves a value between -360 and 360 with the sign of d, so one correction is enough: 350
// becomes -10, and -358 becomes 2.
double wrap_180(double d) {
    d = std::fmod(d, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}
double wrap_360(double d) {
    d = std::fmod(d, 360.0);
    return d < 0.0 ? d + 360.0 : d;
}
double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Must run before radial_filter, which multiplies by vor_valid. Without power the flags drop at
// once, but the needle stays where it was, since the function returns before moving it.
void receiver_flags(int n, const NavInputs& in) {
    if (!powered(n)) {
        vor_valid[n] = gs_flag[n] = loc_tuned[n] = 0;
        return;
    }
    // A bearing of exactly 0 only counts as no station from 1600 (116.00 MHz) up; at 1170 it is
    // accepted as long as there is a signal.
    const bool no_station = in.signal == 0 || (in.bearing == 0.0 && in.freq > freq_no_bearing_rule);
    vor_valid[n] = no_station ? 0 : 1;
    gs_flag[n] = in.glide_flag != 0 ? 1 : 0;
    loc_tuned[n] = (in.flags & loc_flag_bit) != 0 ? 1 : 0;
    // A NaN taken into the needle would stay there, as each step starts from the old position.
    if (std::isfinite(in.needle_target)) vor_needle[n] = needle_step(vor_needle[n], in.needle_target);
}

// The radial filter: the rate is taken when the host's radial moves (or the aircraft stands),
// the error toward the host's radial every tick.
void radial_filter(int n, const NavInputs& in) {
    // An unusable reading is replaced by the previous one and so counts as no change, leaving the
    // last rate in force.
    const double radial = finite_or(in.radial, radial_prev[n]);
    // Used as a factor of 0 or 1: without a station the error is 0 and the filtered radial holds
    // still.
    const double valid = vor_valid[n];
    vor_host_radial[n] = radial;
    if (radial != radial_prev[n] || sens_speed_long == 0.0) {
        const double since_s = sens_sim_time - time_last_change[n];
        // The short way round: from 359 to 1 the change is +2, not -358, and over 0.5 s that makes
        // a rate of 4 degrees per second.
        const double change = wrap_180(radial - radial_prev[n]);
        // If the simulation time has not moved on since the last change there is nothing to divide
        // by, and the rate is 0.
        vor_radial_rate[n] = since_s > 0.0 ? clamp(change / since_s * valid, radial_rate_max_dps) : 0.0;
        time_last_change[n] = sens_sim_time;
    }
    vor_radial_error[n] = clamp(wrap_180(radial - vor_radial_filt[n]) * valid, radial_error_max_deg);
    const double dt_s = sens_sim_time - time_prev[n];
    // The error term is at most 0.1 × 13 = 1.3 degrees and the rate term at most 20 degrees per
    // second of simulation time, both scaled by sens_time_advanced. A factor of 0 there freezes
    // the radial.
    vor_radial_filt[n] = wrap_360(vor_radial_filt[n] + (radial_gain * vor_radial_error[n] + dt_s * vor_radial_rate[n]) *
                                                           valid * sens_time_advanced);
    // Stored last, because the change and dt_s above are measured against the previous tick's
    // values.
    radial_prev[n] = radial;
    time_prev[n] = sens_sim_time;
}

// The tuned station type must suit the chosen source: VOR shows no course deviation on a
// localizer, and ILS shows none without one. The glide deviation goes through for ILS alone.
// Source 3 falls to the default and gives zeros, as does 0.
void deviation_outputs(int n, const NavInputs& in) {
    const double course_dev = finite_or(in.course_dev, 0.0), glide_dev = finite_or(in.glide_dev, 0.0);
    switch (hsi_source[n]) {
    case source_vor:
        hsi_course_dev[n] = loc_tuned[n] != 0 ? 0.0 : course_dev;
        hsi_glide_dev[n] = 0.0;
        break;
    case source_ils:
        hsi_course_dev[n] = loc_tuned[n] != 0 ? course_dev : 0.0;
        hsi_glide_dev[n] = glide_dev;
        break;
    default:
        hsi_course_dev[n] = 0.0;
        hsi_glide_dev[n] = 0.0;
        break;
    }
}

void source_selection(int n) {
    const int32_t req = hsi_source_req[n];
    if (req != 0) {
        const bool held = ap_lat_mode == lat_mode_heading_hold || ap_lat_mode == lat_mode_approach || ap_lat_mode == lat_mode_5;
        // In approach mode only a request for ILS passes; in heading hold and mode 5 none does.
        // For example, request 1 with mode 4 is refused.
        const bool allowed = !held || (req == source_ils && ap_lat_mode == lat_mode_approach);
        if (pnp_power[n] != 0 && allowed) hsi_source[n] = static_cast<uint8_t>(req);
        // Cleared even when refused, so a button pressed in a held mode does not take effect later
        // when the mode ends.
        hsi_source_req[n] = 0;
    }
    // Runs in every tick, not just on a request, so entering heading hold drops whatever source
    // was chosen before.
    if (ap_lat_mode == lat_mode_heading_hold) hsi_source[n] = 0;
}

void marker_update() {
    const double d = sens_adf_value_d;
    // The range is tested before the cast, since converting NaN or a huge value to an integer is
    // undefined. 2.7 becomes state 2 and sets marker_flags[1]; this array counts from 0, unlike
    // those of the receivers.
    const int32_t state = std::isfinite(d) && d >= 0.0 && d < 4.0 ? static_cast<int32_t>(d) : 0;
    for (int m = 0; m < 3; ++m) marker_flags[m] = bus115 != 0 && state == m + 1 ? 1 : 0;
}

void send_frequency(int n, int32_t digits) { send_key_event(ev_nav_frequency[n], kmp_bcd(digits)); }

// The tuning panel's callback of receiver n.
template <int N>
void HOSTAPI pult_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code != GAUGE_SERVICE_PRE_UPDATE) return;
    // Back in manual mode the host still has the NV's frequency, so the manual one kept in
    // nav_freq_panel is sent again.
    if (nav_auto_prev[N] != 0 && nav_auto[N] == 0) nav_send_req[N] = 1;
    if (nav_send_req[N] != 0 && nav_auto[N] == 0) {
        send_frequency(N, nav_freq_panel[N]);
        nav_send_req[N] = 0;
    }
    // The NV offers 108.00..117.95 MHz, or -1 for none; anything else is not a frequency.
    if (nav_auto[N] != 0 && nv_tune_nav_mhz > 0.0 && nv_tune_nav_mhz < max_tune_mhz) {
        // The remainder removes the leading 1: 110.5 MHz gives 11050 and then 1050. The limit
        // tested above keeps the cast within range.
        const int32_t c = static_cast<int32_t>(nv_tune_nav_mhz * hundredths_per_mhz) % freq_digits_modulus;
        // Sent again on entry to automatic mode even if unchanged, because the host may have been
        // tuned by hand in between.
        if (c != nav_last_sent[N] || nav_auto_prev[N] == 0) {
            send_frequency(N, c);
            nav_last_sent[N] = c;
        }
    }
    // Must follow the send above: it replaces the panel's value with the host's, and a knob turn
    // not yet sent would be lost.
    if (nav_auto[N] == 0) nav_freq_panel[N] = N == 1 ? sens_nav_freq_1 : sens_nav_freq_2;
    nav_auto_prev[N] = nav_auto[N];
}

}  // namespace

// Puts each decimal digit into four bits of its own: 1170 gives 4096 + 256 + 7 × 16 = 4464, which
// is 0x1170. Digits above the thousands are dropped.
int32_t kmp_bcd(int32_t digits) {
    return (digits / 1000 % 10) * 4096 + (digits / 100 % 10) * 256 + (digits / 10 % 10) * 16 + digits % 10;
}

void kurs_mp_start() {
    for (int n = 1; n <= kmp_receivers; ++n) {
        // Taking over the present switch position keeps the first callback from seeing a change of
        // mode that never happened.
        nav_auto_prev[n] = nav_auto[n];
        nav_last_sent[n] = -1;
        radial_prev[n] = time_prev[n] = time_last_change[n] = 0.0;
    }
}

// The work takes two passes because dme_update handles both receivers at once and needs vor_valid
// and vor_radial_filt of both from this tick. The snapshot lets the second pass use the same
// inputs as the first.
void kurs_mp_update() {
    NavInputs in[kmp_receivers + 1] = {};
    for (int n = 1; n <= kmp_receivers; ++n) {
        in[n] = inputs(n);
        receiver_flags(n, in[n]);
        radial_filter(n, in[n]);
    }
    dme_update();
    for (int n = 1; n <= kmp_receivers; ++n) {
        deviation_outputs(n, in[n]);
        // Comes after the deviations, so a newly granted source shows in hsi_course_dev and
        // hsi_glide_dev one tick later.
        source_selection(n);
        // The host owns the course: a value set by a click lasts only until here unless the host
        // has accepted the event.
        nav_course[n] = in[n].host_course;
    }
    marker_update();
}

// Only raises the requests. The sending is left to pult_callback, and for a receiver in automatic
// mode it waits until the switch goes back to manual.
void kurs_mp_send_saved_frequencies() {
    for (int n = 1; n <= kmp_receivers; ++n) nav_send_req[n] = 1;
}

// --- Gauges -------------------------------------------------------------------------------------

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t pult_panel = 28720;
inline constexpr int32_t pult_digit = 28721;  // 0..9
inline constexpr int32_t pult_switch = 28722;  // switch strip (0 off, 2 on)
inline constexpr int32_t zpu_panel = 28730;
inline constexpr int32_t zpu_drum = 28731;     // the digits 0..9 and 0 again, rolled by the drum value
inline constexpr int32_t selekt_panel = 28740;
inline constexpr int32_t selekt_lamp = 28741;
}  // namespace bitmap_id

// KursMP_Pult_1, KursMP_Pult_2.
template <int N>
bool knobs_act() {
    return powered(N) && nav_auto[N] == 0;
}
template <int N, int Direction>
int32_t HOSTAPI mhz_click(const PixelPoint*, uint32_t) {
    if (!knobs_act<N>()) return 1;
    const int32_t mhz = nav_freq_panel[N] / mhz_step;
    if ((Direction > 0 && mhz < mhz_top) || (Direction < 0 && mhz > mhz_bottom)) {
        nav_freq_panel[N] += Direction * mhz_step;
        nav_send_req[N] = 1;
    }
    return 1;
}
template <int N, int Direction>
int32_t HOSTAPI khz_click(const PixelPoint*, uint32_t) {
    if (!knobs_act<N>()) return 1;
    const int32_t last = nav_freq_panel[N] % mhz_step;
    if ((Direction > 0 && last < khz_top) || (Direction < 0 && last > khz_bottom)) {
        nav_freq_panel[N] += Direction * khz_step;
        nav_send_req[N] = 1;
    }
    return 1;
}
template <int32_t* State>
int32_t HOSTAPI toggle(const PixelPoint*, uint32_t) {
    *State = *State != 0 ? 0 : 1;
    return 1;
}
int32_t HOSTAPI no_effect(const PixelPoint*, uint32_t) { return 1; }

// A switch of receiver N's panel (the array and the receiver, since an array element's address
// cannot be a template argument for every compiler).
template <int32_t (&States)[kmp_receivers + 1], int N>
int32_t HOSTAPI toggle_of(const PixelPoint*, uint32_t) {
    // Here the change is only stored. For nav_auto, pult_callback notices it by comparing with
    // nav_auto_prev; isd_km is read by the ISD indicators in radio_nav/dme.
    States[N] = States[N] != 0 ? 0 : 1;
    return 1;
}

// The three switch areas have the same positions as the switch pictures in PultTree; move them
// together.
template <int N>
constexpr MouseArea pult_areas[] = {
    click(77, 165, 40, 65, MOUSE_CURSOR_UPARROW, left_repeat, mhz_click<N, 1>),
    click(33, 165, 40, 65, MOUSE_CURSOR_DOWNARROW, left_repeat, mhz_click<N, -1>),
    click(322, 165, 40, 65, MOUSE_CURSOR_UPARROW, left_repeat, khz_click<N, 1>),
    click(278, 165, 40, 65, MOUSE_CURSOR_DOWNARROW, left_repeat, khz_click<N, -1>),
    hand(310, 73, 28, 46, left, toggle_of<nav_auto, N>),
    hand(178, 132, 46, 28, left, toggle_of<isd_km, N>),
    hand(61, 73, 28, 46, left, toggle_of<kmp_pult_switch, N>),
    hand(139, 205, 35, 35, left, no_effect),
    hand(184, 205, 35, 35, left, no_effect),
    hand(229, 205, 35, 35, left, no_effect),
};
constexpr auto mouse_KursMP_Pult_1 = mouse_list(pult_areas<1>);
constexpr auto mouse_KursMP_Pult_2 = mouse_list(pult_areas<2>);

// The digits of the host's frequency: 1 thousands, 2 hundreds, 3 tens, 4 units; 0 the fixed 1.
template <int N, int Place>
double HOSTAPI frequency_digit(const GaugeElement*) {
    if (!powered(N)) return hidden;
    if (Place == 0) return 1.0;
    const int32_t f = N == 1 ? sens_nav_freq_1 : sens_nav_freq_2;
    constexpr int32_t divisor = Place == 1 ? 1000 : Place == 2 ? 100 : Place == 3 ? 10 : 1;
    return (f / divisor) % 10;
}

constexpr int32_t digit_y = 60, digit_x0 = 120, digit_dx = 22;

// The child list points to members of the same object and ends with null, so a new element needs a
// place in children and a larger array size.
template <int N>
struct PultTree {
    GaugeElement digits[5] = {
        icon(bitmap_id::pult_digit, digit_x0, digit_y, frequency_digit<N, 0>, nullptr, 10, image_lit),
        icon(bitmap_id::pult_digit, digit_x0 + digit_dx, digit_y, frequency_digit<N, 1>, nullptr, 10, image_lit),
        icon(bitmap_id::pult_digit, digit_x0 + 2 * digit_dx, digit_y, frequency_digit<N, 2>, nullptr, 10, image_lit),
        icon(bitmap_id::pult_digit, digit_x0 + 3 * digit_dx, digit_y, frequency_digit<N, 3>, nullptr, 10, image_lit),
        icon(bitmap_id::pult_digit, digit_x0 + 4 * digit_dx, digit_y, frequency_digit<N, 4>, nullptr, 10, image_lit),
    };
    GaugeElement auto_switch = icon(bitmap_id::pult_switch, 310, 73, picture_on_off, &nav_auto[N]);
    GaugeElement km_switch = icon(bitmap_id::pult_switch, 178, 132, picture_on_off, &isd_km[N]);
    GaugeElement picture_switch = icon(bitmap_id::pult_switch, 61, 73, picture_on_off, &kmp_pult_switch[N]);
    const GaugeElement* children[9] = {&digits[0], &digits[1], &digits[2], &digits[3], &digits[4],
                                       &auto_switch, &km_switch, &picture_switch, nullptr};
    GaugeElement root = static_image(bitmap_id::pult_panel, 0, 0, children);
};
constexpr PultTree<1> tree_KursMP_Pult_1;
constexpr PultTree<2> tree_KursMP_Pult_2;

// KursMP_ZPU_1, KursMP_ZPU_2: the course drums.
template <int N, int Direction>
int32_t HOSTAPI course_click(const PixelPoint*, uint32_t flags) {
    const auto step = [](int32_t by) {
        int32_t c = nav_course[N] + Direction * by;
        if (c > course_full) c -= course_full;
        if (c < 0) c += course_full;
        // Kept locally as well as sent, so a repeated click before the next tick continues from
        // the new course.
        nav_course[N] = c;
        send_key_event(ev_nav_course[N], c);
    };
    if (is_left_click(flags)) step(course_small_step);
    if (is_right_click(flags)) step(course_large_step);
    return 1;
}

template <int N>
constexpr MouseArea zpu_areas[] = {
    click(264, 68, 50, 65, MOUSE_CURSOR_DOWNARROW, left_right_repeat, course_click<N, -1>),
    click(318, 68, 50, 65, MOUSE_CURSOR_UPARROW, left_right_repeat, course_click<N, 1>),
};
constexpr auto mouse_KursMP_ZPU_1 = mouse_list(zpu_areas<1>);
constexpr auto mouse_KursMP_ZPU_2 = mouse_list(zpu_areas<2>);

// The course × 100 on three drums; a lower drum between 900 and 1000 rolls the next one on.
constexpr int32_t drum_scale = 100, drum_span = 1000, drum_roll_from = 900;
// Takes the lower drum in hundredths of a digit, 0..999: 900 gives 0, 950 gives 0.5, and anything
// below 900 gives 0.
double drum_fraction(int32_t lower) {
    return lower >= drum_roll_from && lower < drum_span ? static_cast<double>(lower - drum_roll_from) / drum_scale : 0.0;
}
template <int N, int Drum>
double HOSTAPI course_drum(const GaugeElement*) {
    const int32_t v = nav_course[N] * drum_scale;
    const int32_t units = v % drum_span;  // the units drum, 0..999
    const double tens = (v / drum_span) % 10 + drum_fraction(units);
    if (Drum == 0) return static_cast<double>(units) / drum_scale;
    if (Drum == 1) return tens;
    // Brings the tens drum to the 0..999 scale that drum_fraction expects.
    return (v / (10 * drum_span)) % 10 + drum_fraction(static_cast<int32_t>(tens * drum_scale));
}

constexpr int32_t drum_y = 20, drum_x0 = 140, drum_dx = 30;
template <int N>
struct ZpuTree {
    GaugeElement drums[3] = {
        drum_image(bitmap_id::zpu_drum, drum_x0 + 2 * drum_dx, drum_y, course_drum<N, 0>),
        drum_image(bitmap_id::zpu_drum, drum_x0 + drum_dx, drum_y, course_drum<N, 1>),
        drum_image(bitmap_id::zpu_drum, drum_x0, drum_y, course_drum<N, 2>),
    };
    const GaugeElement* children[4] = {&drums[0], &drums[1], &drums[2], nullptr};
    GaugeElement root = static_image(bitmap_id::zpu_panel, 0, 0, children);
};
constexpr ZpuTree<1> tree_KursMP_ZPU_1;
constexpr ZpuTree<2> tree_KursMP_ZPU_2;

// KursMP_Selekt.
int32_t HOSTAPI panel_light_click(const PixelPoint*, uint32_t) {
    send_key_event(ev_panel_light, 0);
    return 1;
}
constexpr MouseArea selekt_areas[] = {
    hand(325, 82, 30, 60, left, toggle<&isd2_source>),
    hand(72, 82, 30, 60, left, toggle<&KursMP_Selekt>),
    hand(250, 82, 30, 60, left, panel_light_click),
};
constexpr auto mouse_KursMP_Selekt = mouse_list(selekt_areas);

template <int N, int32_t (&Flags)[kmp_receivers + 1]>
double HOSTAPI selekt_lamp(const GaugeElement*) {
    return powered(N) && Flags[N] != 0 ? 0.0 : hidden;
}

struct SelektTree {
    GaugeElement isd2_switch = icon(bitmap_id::pult_switch, 325, 82, picture_on_off, &isd2_source);
    GaugeElement picture_switch = icon(bitmap_id::pult_switch, 72, 82, picture_on_off, &KursMP_Selekt);
    GaugeElement light_switch = with_token(element(GAUGE_ELEMENT_ICON, bitmap_id::pult_switch, 250, 82, image_normal,
                                                   nullptr),
                                           HOST_TOKEN_PANEL_LIGHTS);
    GaugeElement lamps[4] = {
        icon(bitmap_id::selekt_lamp, 130, 20, selekt_lamp<1, vor_valid>, nullptr, 1, image_lit),
        icon(bitmap_id::selekt_lamp, 170, 20, selekt_lamp<1, gs_flag>, nullptr, 1, image_lit),
        icon(bitmap_id::selekt_lamp, 210, 20, selekt_lamp<2, vor_valid>, nullptr, 1, image_lit),
        icon(bitmap_id::selekt_lamp, 250, 20, selekt_lamp<2, gs_flag>, nullptr, 1, image_lit),
    };
    const GaugeElement* children[8] = {&isd2_switch, &picture_switch, &light_switch, &lamps[0],
                                       &lamps[1],    &lamps[2],       &lamps[3],     nullptr};
    GaugeElement root = static_image(bitmap_id::selekt_panel, 0, 0, children);
    // The light switch is built with element() from a host token, unlike the icon() switches, and
    // gets its picture count here.
    constexpr SelektTree() { light_switch.picture_count = switch_pictures; }
};
constexpr SelektTree tree_KursMP_Selekt;

// The source buttons of TabloVolmar_PNP (left) and TabloVolmar_PNP_P (right), over their lamps.
template <int Side, int32_t Source>
int32_t HOSTAPI source_click(const PixelPoint*, uint32_t) {
    hsi_source_req[Side] = Source;
    return 1;
}
constexpr int32_t source_w = 70, source_h = 40, source_y = 19;
// The three buttons of a side over the lamps of sources 3, 1 and 2.
#define KMP_PNP_MOUSE(side)                                                                    \
    {begin_group(),                                                                            \
     hand(30, source_y, source_w, source_h, left, source_click<side, 3>),                      \
     hand(105, source_y, source_w, source_h, left, source_click<side, 1>),                     \
     hand(282, source_y, source_w, source_h, left, source_click<side, 2>),                     \
     end_group(),                                                                              \
     end_list()}

// The numbers 640, 652 and 656 under the same "radio_nav" name belong to dme_state_slots. Loading
// nav_freq_panel does not tune the host by itself; that takes a send request.
constexpr StateSlot state_slot_rows[] = {
    sti_slot(616, hsi_source[1], apply_load, "hsi_source[1]"),
    sti_slot(620, hsi_source[2], apply_load, "hsi_source[2]"),
    sti_slot(628, kmp_pult_switch[1], apply_load, "KursMP_Pult_1 switch"),
    sti_slot(632, nav_auto[1], apply_load, "nav_auto[1]"),
    sti_slot(644, kmp_pult_switch[2], apply_load, "KursMP_Pult_2 switch"),
    sti_slot(648, nav_auto[2], apply_load, "nav_auto[2]"),
    sti_slot(664, nav_freq_panel[1], apply_load_staged, "nav_freq_panel[1]"),
    sti_slot(668, nav_freq_panel[2], apply_load_staged, "nav_freq_panel[2]"),
};

}  // namespace

// Six entries: the group's begin and end, three buttons and the list end. The size must change
// along with the macro.
const MouseArea kmp_pnp_mouse_left[6] = KMP_PNP_MOUSE(1);
const MouseArea kmp_pnp_mouse_right[6] = KMP_PNP_MOUSE(2);
#undef KMP_PNP_MOUSE

// Only the two tuning panels pass a callback, as they alone have frequencies to send; the other
// gauges work through clicks and drawing functions.
GaugeHeader gauge_header_KursMP_Pult_1 = make_gauge_header("KursMP_Pult_1", &tree_KursMP_Pult_1.root, 180,
                                                           mouse_KursMP_Pult_1.data(), pult_callback<1>);
GaugeHeader gauge_header_KursMP_Pult_2 = make_gauge_header("KursMP_Pult_2", &tree_KursMP_Pult_2.root, 180,
                                                           mouse_KursMP_Pult_2.data(), pult_callback<2>);
GaugeHeader gauge_header_KursMP_ZPU_1 =
    make_gauge_header("KursMP_ZPU_1", &tree_KursMP_ZPU_1.root, 180, mouse_KursMP_ZPU_1.data(), nullptr);
GaugeHeader gauge_header_KursMP_ZPU_2 =
    make_gauge_header("KursMP_ZPU_2", &tree_KursMP_ZPU_2.root, 180, mouse_KursMP_ZPU_2.data(), nullptr);
GaugeHeader gauge_header_KursMP_Selekt =
    make_gauge_header("KursMP_Selekt", &tree_KursMP_Selekt.root, 180, mouse_KursMP_Selekt.data(), nullptr);

const StateSlotTable kurs_mp_state_slots{"radio_nav", state_slot_rows};
