/*
 * Computes two situation indicators once per tick and draws them as gauges. pnp_update works out
 * each side's supply, then runs compute for the left and the right, which fills pnp[1] and pnp[2].
 * The gauge callbacks and the named variables both read that state through pnp_view, so the signs,
 * limits and offsets of the drawing are applied in one place. Card and needle are servos that
 * start from their own angles of the previous tick, so pnp must persist between ticks. pnp_start
 * has to run first, because it creates the variable ids and sets the resting state.
 */
#include "autopilot/situation_indicator.h"

#include <algorithm>
#include <cmath>

#include "autopilot/autopilot_laws.h"
#include "autopilot/autothrottle.h"
#include "nav_computer/nv_computer.h"
#include "radio_nav/kurs_mp.h"
#include "radio_nav/nav_link.h"
#include "radio_nav/radio_power.h"
#include "autopilot/control_panels.h"
#include "autopilot/digit_drums.h"
#include "autopilot/mode_logic.h"
#include "bridge/sensor_layer.h"
#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/panel_services.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "nav_computer/card_reader_panel.h"
#include "nav_computer/nv_computer.h"
#include "radio_nav/adf_receivers.h"
#include "radio_nav/kurs_mp.h"
#include "references/gyro_units.h"
#include "systems/air_data.h"

// Slot 0 is left unused in these three arrays, so the index equals the indicator number and also
// fits hsi_source, nav_course and vor_valid.
int32_t pnp_power[3] = {};
Pnp pnp[3] = {};
double pnp_heading_error[3] = {};

// Non-finite input gives 0, so a bad angle cannot stay in the servos.
double pnp_wrap360(double deg) {
    if (!std::isfinite(deg)) return 0;
    // The remainder is taken by 720, not 360, so that exactly 360 survives; the loops then need
    // two passes at most. 725 gives 5, -90 gives 270, 360 stays 360.
    deg = std::fmod(deg, 720.0);
    while (deg > 360.0) deg -= 360.0;
    while (deg < 0.0) deg += 360.0;
    return deg;
}

namespace {

// Gyro units are numbered from 0 here, while indicators and receivers are numbered from 1.
constexpr int unit_1 = 0, unit_2 = 1, unit_3 = 2;
// A selector with none of these values leaves the card on gyro heading or the knob mode's magnetic
// heading, the track on nav_course, the bars centred and both shutters closed.
constexpr uint8_t source_vor = 1, source_ils = 2, source_nv = 3;
// Largest card movement in one tick.
constexpr double card_step_deg = 2.5;
// The band is wider than the step, so a needle outside the band cannot pass the track in one step.
constexpr double needle_step_deg = 3, needle_band_deg = 4;
constexpr double vor_bar_scale = 0.473684;   // host deviation units to bar pixels
constexpr double glide_bar_scale = 0.45;
// 2000 m of cross-track gives -9 pixels; the 52 pixel limit is reached at about 11.6 km.
constexpr double nv_bar_per_m = -0.0045;     // cross-track metres to bar pixels
constexpr double range_max_km = 999;
constexpr double m_per_km = 1000;
constexpr double nv_fixed_error_deg = 30;    // the heading-select error with the NV as source
constexpr double drift_offset_deg = -90;
constexpr int32_t nav_flag_to = 1 << 0, nav_flag_from = 1 << 2;
// Range of nv_route indices accepted as aerodromes; anything else is treated as none.
constexpr int32_t aerodrome_first = 60, aerodrome_last = 68;
constexpr double tenths = 10;

double finite_or_0(double v) { return std::isfinite(v) ? v : 0.0; }
// Gives the shortest signed turn: 350 becomes -10 and -270 becomes 90. Both 180 and -180 are kept
// as they are, and non-finite input counts as 0.
double wrap180(double d) {
    d = std::fmod(finite_or_0(d), 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
bool on(int32_t v) { return v != 0; }

// The aerodrome the indicator refers to inside the approach zone: the destination when near
// it, else the departure when near it; -1 when none.
int near_aerodrome() {
    // The range check comes before the number is returned, because the callers use it directly as
    // an index into nv_route.
    auto usable = [](int32_t a) { return a >= aerodrome_first && a <= aerodrome_last; };
    if (on(nv_near_dest) && usable(nv_dest_aerodrome)) return nv_dest_aerodrome;
    if (on(nv_near_dep) && usable(nv_dep_aerodrome)) return nv_dep_aerodrome;
    return -1;
}
// Accepts -1 and then returns 0, so a heading or track is simply left uncorrected when no
// aerodrome is near. The table holds tenths of a degree: 105 means 10.5.
double variation_deg(int aerodrome) { return aerodrome < 0 ? 0.0 : nv_route[aerodrome].param2 / tenths; }
// Has no test for -1, so the caller must check the aerodrome first, as compute does.
double runway_course_deg(int aerodrome) { return nv_route[aerodrome].param1 / tenths; }

// What differs between the two indicators.
struct Side {
    int n;                   // 1 left, 2 right
    int heading_unit;        // the card's gyro heading
    int flag_unit;           // the heading flag's unit
    int card_unit;           // the card servo's unit
    // These are references, so compute sees the values the globals hold at the time of the call.
    const int32_t& nav_flags;
    const int32_t& receiver_power;
};

// The order of the steps matters: the card servo needs the heading source, the needle servo needs
// the track and the card's movement in this tick, and the course pointer needs the finished
// needle.
void compute(const Side& side) {
    Pnp& p = pnp[side.n];
    const int n = side.n;
    const uint8_t selector = hsi_source[n];
    const bool vor_ils = selector == source_vor || selector == source_ils;
    // If the NV is selected but its steering is not valid, the indicator falls back to the track
    // from nav_course, with a centred bar.
    const bool nv_valid = selector == source_nv && on(nav_steer_valid);
    const bool zone = on(nv_aerodrome_zone);
    const int aerodrome = near_aerodrome();
    const bool signal = on(vor_valid[n]);
    const bool on_loc = on(loc_tuned[n]);

    // 1. Heading source.
    if (vor_ils || on(heading_knob_mode)) {
        p.heading_source = mag_heading1;
    } else if (zone) {
        // Inside the zone the variation is subtracted from the gyro heading, and the NV track gets
        // the same correction, so the two stay comparable.
        p.heading_source = pnp_wrap360(ikv_heading[side.heading_unit] - variation_deg(aerodrome));
    } else {
        p.heading_source = ikv_heading[side.heading_unit];
    }
    // Brings the branches that copied a heading directly into 0..360 as well.
    p.heading_source = pnp_wrap360(p.heading_source);

    // 2. Desired track.
    p.track = nv_valid ? pnp_wrap360(nav_steer_track - (zone ? variation_deg(aerodrome) : 0.0))
                       : pnp_wrap360(nav_course[n]);

    // 4, 5. Deviation bars and flags.
    if ((selector == source_vor && signal && !on_loc) || (selector == source_ils && signal && on_loc)) {
        // Reached only when the tuned station fits the source. A localizer under the VOR source,
        // or a VOR under the ILS source, ends in the last branch with the bar centred. A deviation
        // of 100 becomes 47.4 pixels; this value is not limited until pnp_view::course_bar.
        p.course_bar = finite_or_0(hsi_course_dev[n]) * vor_bar_scale;
        p.course_flag = signal ? 0 : 1;
    } else if (nv_valid) {
        p.course_bar = std::clamp(nv_bar_per_m * finite_or_0(nav_steer_z), -pnp_bar_limit, pnp_bar_limit);
        p.course_flag = 1;
    } else {
        p.course_bar = 0;
        p.course_flag = 1;
    }
    // Glide needs the ILS source, a tuned localizer and gs_flag, but does not depend on vor_valid.
    if (selector == source_ils && on(gs_flag[n]) && on_loc) {
        p.glide_bar = finite_or_0(hsi_glide_dev[n]) * glide_bar_scale;
        p.glide_flag = 0;
    } else {
        p.glide_bar = 0;
        p.glide_flag = 1;
    }

    // 6. TO / FROM.
    const bool vor_shown = selector == source_vor && signal && !on_loc && on(side.receiver_power);
    // The bits are tested separately: flags of 1 show TO, 4 shows FROM, and neither bit hides
    // both.
    p.to_index = vor_shown && (side.nav_flags & nav_flag_to) != 0 ? 1 : 0;
    p.from_index = vor_shown && (side.nav_flags & nav_flag_from) != 0 ? 1 : 0;

    // 7, 8, 9, 10.
    p.drift = finite_or_0(diss_drift);
    const int f = side.flag_unit;
    // With a VOR or ILS source attitude readiness is enough. Otherwise ikv_valid is needed too,
    // even in the heading-knob mode, where the card follows mag_heading1.
    p.heading_flag = vor_ils ? (on(ikv_attitude_ready[f]) ? 0 : 1)
                             : (on(ikv_attitude_ready[f]) && on(ikv_valid[f]) ? 0 : 1);
    p.shutter_left = nv_valid ? 0 : 1;
    // The right shutter also opens for a VOR or ILS signal, while the left one opens for valid NV
    // steering alone.
    p.shutter_right = nv_valid || (vor_ils && signal) ? 0 : 1;
    // The sign is reversed: nav_steer_s of -250000 m shows 250 km, and a positive value shows 0.
    p.range_km = std::clamp(-finite_or_0(nav_steer_s) / m_per_km, 0.0, range_max_km);

    // 11. Card servo.
    const double card_prev = p.card;
    const int c = side.card_unit;
    // If one of these conditions fails, the card stays at its last angle instead of returning to
    // zero.
    if (on(ikv_operating[c]) && on(ikv_attitude_ready[c]) && on(pnp_power[n])) {
        // The card turns the short way round. From 355 towards 10 the error is 15, so it makes
        // five steps of 2.5 through 360 and lands exactly on 10 in the sixth tick.
        const double e = wrap180(p.heading_source - p.card);
        p.card = std::fabs(e) > card_step_deg ? pnp_wrap360(p.card + std::copysign(card_step_deg, e)) : p.heading_source;
    }

    // 12. Needle servo: the needle rides on the card and slews toward the desired track.
    if (on(ikv_operating[unit_1]) && on(ikv_attitude_ready[unit_1]) && on(pnp_power[n])) {
        // The needle first moves with the card: if the card went from 350 to 352.5, a needle at 40
        // is carried to 42.5. The sum may leave 0..360, which wrap180 and pnp_wrap360 take care
        // of.
        const double carried = p.needle - card_prev + p.card;
        const double d = wrap180(carried - p.track);
        // An error of 4.5 is cut to 1.5 in this tick and closed in the next; an error of 4 or less
        // is closed at once.
        if (d > needle_band_deg) {
            p.needle = pnp_wrap360(carried - needle_step_deg);
        } else if (d < -needle_band_deg) {
            p.needle = pnp_wrap360(carried + needle_step_deg);
        } else {
            p.needle = p.track;
        }
    }
    // Not wrapped, so it can be negative; the drawing functions form their own wrapped difference.
    p.needle_rel = p.needle - p.card;

    // 3. Selected-course pointer (from this frame's needle).
    if (on(heading_knob_mode)) {
        // The knob is an offset from the needle, so the pointer moves along while the needle is
        // still slewing.
        p.course = pnp_wrap360(p.needle + heading_knob);
    } else {
        if (on(nv_approach)) {
            if (aerodrome >= 0) {
                // The stored course is used as it stands when nv_landing_dir is set, otherwise its
                // reciprocal. A course of 257.0 with a variation of 10.0 gives 247, or 67 when
                // reversed. With no aerodrome near, the pointer keeps its last angle.
                const double reverse = on(nv_landing_dir) ? 0.0 : 180.0;
                p.course = pnp_wrap360(runway_course_deg(aerodrome) - variation_deg(aerodrome) + reverse);
            }
        } else {
            p.course = pnp_wrap360(p.needle);
        }
        // Clearing the knob here means the heading-knob mode begins with no offset from the
        // needle. The variable is shared by both indicators.
        heading_knob = 0;
    }

    // 13. Heading-select error.
    if (selector == source_nv) {
        p.heading_error = wrap180(voted_heading + p.drift - nv_fixed_error_deg);
    } else {
        // Positive when heading plus drift lies clockwise of the wanted direction. Heading 350,
        // drift 5 and track 10 give -15; a knob offset of 20 in the knob mode makes it -35.
        p.heading_error =
            wrap180(p.heading_source + p.drift - p.track - (on(heading_knob_mode) ? heading_knob : 0.0));
    }
    pnp_heading_error[n] = p.heading_error;
}

// The left indicator's named variables.
enum PnpVar {
    // The order must match var_names and the values array in pnp_update, since the three are
    // joined by position alone. Note that the glide flag comes before the course flag.
    v_zpu_1, v_zpu_2, v_zpu_3, v_daln_1, v_daln_2, v_daln_3, v_kurs_pl_0, v_index_na, v_index_ot, v_kurs_pl_x,
    v_glis_pl_y, v_schkala_0, v_zk_0, v_strelka, v_snos, v_bl_ks, v_bl_g, v_bl_k, v_kry_l, v_kry_p, v_count
};
// The array is sized by v_count, so a missing name would leave a null pointer for pnp_start to
// pass on.
constexpr const char* var_names[v_count] = {
    "pnp_l_zpu_cyfr_1", "pnp_l_zpu_cyfr_2", "pnp_l_zpu_cyfr_3", "pnp_l_daln_cyfr_1", "pnp_l_daln_cyfr_2",
    "pnp_l_daln_cyfr_3", "pnp_l_kurs_pl_0", "pnp_l_index_na", "pnp_l_index_ot", "pnp_l_kurs_pl_x",
    "pnp_l_glis_pl_y", "pnp_l_schkala_0", "pnp_l_zk_0", "pnp_l_strelka", "pnp_l_snos",
    "pnp_l_bl_ks", "pnp_l_bl_g", "pnp_l_bl_k", "pnp_l_kry_l", "pnp_l_kry_p"};
int32_t var_ids[v_count];

}  // namespace

namespace pnp_view {
double zpu_drum(const Pnp& p, int drum) { return drum_value(p.track, drum); }
double range_drum(const Pnp& p, int drum) { return drum_value(p.range_km, drum); }
// Turns in the opposite sense to index_to: needle 30 and card 350 give 320 here and 40 there.
double bar_rotation(const Pnp& p) { return pnp_wrap360(-(p.needle - p.card)); }
double index_to(const Pnp& p) { return pnp_wrap360(p.needle - p.card); }
double index_from(const Pnp& p) { return pnp_wrap360(pnp_wrap360(p.needle - p.card) + 180.0); }
// The drawn offset has the opposite sign to the stored one: -9 is drawn at +9. The limit matters
// for VOR and ILS deviations, which arrive here unlimited.
double course_bar(const Pnp& p) { return std::clamp(-p.course_bar, -pnp_bar_limit, pnp_bar_limit); }
double glide_bar(const Pnp& p) { return std::clamp(-p.glide_bar, -pnp_bar_limit, pnp_bar_limit); }
double card(const Pnp& p) { return pnp_wrap360(p.card); }
double course_pointer(const Pnp& p) { return pnp_wrap360(p.card - p.course); }
// Needle and card at the same angle give 270, not 0.
double needle(const Pnp& p) { return pnp_wrap360(p.needle - p.card - 90.0); }
// Not wrapped, so the result runs from -110 to -70, with -90 for no drift.
double drift(const Pnp& p) { return std::clamp(p.drift, -pnp_drift_limit_deg, pnp_drift_limit_deg) + drift_offset_deg; }
}  // namespace pnp_view

void pnp_start() {
    for (int v = 0; v < v_count; ++v) var_ids[v] = named_var_ensure(var_names[v]);
    for (int n = 1; n <= 2; ++n) {
        // Card and needle restart at 0, so after a start the card has to slew to its heading: a
        // heading of 180 takes 72 ticks.
        pnp[n] = Pnp{};
        // Until the first pnp_update the flags are set and the shutters closed.
        pnp[n].heading_flag = pnp[n].course_flag = pnp[n].glide_flag = 1;
        pnp[n].shutter_left = pnp[n].shutter_right = 1;
        pnp_heading_error[n] = 0;
    }
}

void pnp_update() {
    // The gyro unit's power, the breaker and the 36 V bus are all required. This must be set
    // before compute, whose servos test it in the same tick.
    pnp_power[1] = on(ikv_power[unit_1]) && on(azs36_ikv72_kurs_1) && on(bus36_main) ? 1 : 0;
    pnp_power[2] = on(ikv_power[unit_3]) && on(azs36_ikv72_kurs_3) && on(bus36_backup) ? 1 : 0;
    compute(Side{1, unit_1, unit_1, unit_1, sens_nav_flags_1, kmp1_power});
    // The right side takes its heading from unit 2, but its heading flag and card servo depend on
    // unit 3, so the card stops when unit 3 is not operating.
    compute(Side{2, unit_2, unit_3, unit_3, sens_nav_flags_2, kmp2_power});

    // Leaving here skips only the named variables; both indicators are already computed for the
    // gauges and the autopilot.
    if (panel_services == nullptr) return;
    const Pnp& p = pnp[1];
    using namespace pnp_view;
    // Listed in the order of PnpVar. Using pnp_view keeps these values equal to those the left
    // gauge draws.
    const double values[v_count] = {
        zpu_drum(p, 0), zpu_drum(p, 1), zpu_drum(p, 2), range_drum(p, 0), range_drum(p, 1), range_drum(p, 2),
        bar_rotation(p), index_to(p), index_from(p), course_bar(p), glide_bar(p), card(p), course_pointer(p),
        needle(p), drift(p), static_cast<double>(p.heading_flag), static_cast<double>(p.glide_flag),
        static_cast<double>(p.course_flag), static_cast<double>(p.shutter_left), static_cast<double>(p.shutter_right)};
    for (int v = 0; v < v_count; ++v) {
        // A variable that received no id is passed over and the rest are still written.
        if (var_ids[v] != named_var_none) panel_services->named_var_set(var_ids[v], values[v]);
    }
}

// ---------------------------------------------------------------------------------------------
// The gauges

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t pnp_case = 29000;
inline constexpr int32_t pnp_card = 29001;
inline constexpr int32_t pnp_course_pointer = 29002;
inline constexpr int32_t pnp_needle = 29003;
inline constexpr int32_t pnp_course_bar = 29004;
inline constexpr int32_t pnp_glide_bar = 29005;
inline constexpr int32_t pnp_index = 29006;
inline constexpr int32_t pnp_drift = 29007;
inline constexpr int32_t pnp_flag = 29008;
inline constexpr int32_t pnp_shutter = 29009;
inline constexpr int32_t pnp_drum = 29010;
inline constexpr int32_t pnp_glass = 29011;
}  // namespace bitmap_id

// A drum value counts 100 per digit, so 300 moves the strip by -60 pixels.
constexpr double drum_px_per_digit = 20;
constexpr double flag_travel_px = -50;
constexpr double index_hidden = -1;

template <int N>
struct View {
    // The indicator number is a template argument because the host calls plain functions that
    // receive only the element, with nothing to tell left from right.
    static const Pnp& p() { return pnp[N]; }
    static double HOSTAPI zero(const GaugeElement*) { return 0; }
    static double HOSTAPI card(const GaugeElement*) { return pnp_view::card(p()); }
    static double HOSTAPI course_pointer(const GaugeElement*) { return pnp_view::course_pointer(p()); }
    static double HOSTAPI needle(const GaugeElement*) { return pnp_view::needle(p()); }
    static double HOSTAPI bar_x(const GaugeElement*) { return pnp_view::course_bar(p()); }
    static double HOSTAPI bar_angle(const GaugeElement*) { return pnp_view::bar_rotation(p()); }
    static double HOSTAPI glide_y(const GaugeElement*) { return pnp_view::glide_bar(p()); }
    static double HOSTAPI to_angle(const GaugeElement*) { return pnp_view::index_to(p()); }
    static double HOSTAPI from_angle(const GaugeElement*) { return pnp_view::index_from(p()); }
    static double HOSTAPI to_shown(const GaugeElement*) { return p().to_index != 0 ? 0 : index_hidden; }
    static double HOSTAPI from_shown(const GaugeElement*) { return p().from_index != 0 ? 0 : index_hidden; }
    static double HOSTAPI drift(const GaugeElement*) { return pnp_view::drift(p()); }
    // Flags are moved rather than hidden: a set flag is displaced by -50 pixels, a cleared one
    // sits at its base position.
    static double HOSTAPI heading_flag(const GaugeElement*) { return p().heading_flag != 0 ? flag_travel_px : 0; }
    static double HOSTAPI course_flag(const GaugeElement*) { return p().course_flag != 0 ? flag_travel_px : 0; }
    static double HOSTAPI glide_flag(const GaugeElement*) { return p().glide_flag != 0 ? flag_travel_px : 0; }
    static double HOSTAPI shutter_left(const GaugeElement*) { return p().shutter_left != 0 ? 0 : hidden; }
    static double HOSTAPI shutter_right(const GaugeElement*) { return p().shutter_right != 0 ? 0 : hidden; }
    template <int Drum>
    static double HOSTAPI zpu(const GaugeElement*) { return -pnp_view::zpu_drum(p(), Drum) / 100.0 * drum_px_per_digit; }
    template <int Drum>
    static double HOSTAPI range(const GaugeElement*) { return -pnp_view::range_drum(p(), Drum) / 100.0 * drum_px_per_digit; }
};

constexpr int32_t centre = 150;
// #2 card, #3 course pointer, #4 needle, #5 course bar, #6 glide bar, #7 TO, #8 FROM, #9 drift,
// #10..#12 flags (heading, course, glide), #13..#15 track drums (hundreds, tens, units),
// #16..#18 range drums (hundreds, tens, units), #19, #20 shutters (left, right), #21 glass.
template <int N>
struct Tree {
    using V = View<N>;
    // The positions are tied to the children list below. Drums are numbered from the units upward,
    // so the leftmost drum of each group uses index 2.
    static constexpr GaugeElement elements[] = {
        needle(bitmap_id::pnp_card, centre, centre, V::card),
        needle(bitmap_id::pnp_course_pointer, centre, centre, V::course_pointer),
        needle(bitmap_id::pnp_needle, centre, centre, V::needle),
        sprite(bitmap_id::pnp_course_bar, centre, centre, V::bar_x, V::zero, V::bar_angle),
        moving(bitmap_id::pnp_glide_bar, 270, centre, V::zero, V::glide_y),
        icon(bitmap_id::pnp_index, centre, centre, V::to_shown, nullptr, 1),
        icon(bitmap_id::pnp_index, centre, centre, V::from_shown, nullptr, 1),
        needle(bitmap_id::pnp_drift, centre, centre, V::drift),
        moving(bitmap_id::pnp_flag, 60, 90, V::zero, V::heading_flag),
        moving(bitmap_id::pnp_flag, 60, 210, V::zero, V::course_flag),
        moving(bitmap_id::pnp_flag, 240, 210, V::zero, V::glide_flag),
        moving(bitmap_id::pnp_drum, 30, 20, V::zero, V::template zpu<2>),
        moving(bitmap_id::pnp_drum, 45, 20, V::zero, V::template zpu<1>),
        moving(bitmap_id::pnp_drum, 60, 20, V::zero, V::template zpu<0>),
        moving(bitmap_id::pnp_drum, 225, 20, V::zero, V::template range<2>),
        moving(bitmap_id::pnp_drum, 240, 20, V::zero, V::template range<1>),
        moving(bitmap_id::pnp_drum, 255, 20, V::zero, V::template range<0>),
        icon(bitmap_id::pnp_shutter, 25, 15, V::shutter_left, nullptr, 1),
        icon(bitmap_id::pnp_shutter, 220, 15, V::shutter_right, nullptr, 1),
        static_image(bitmap_id::pnp_glass, 0, 0),
    };
    // The list ends at the null pointer; a new element is not part of the tree until its address
    // is added before it.
    static constexpr const GaugeElement* children[] = {
        &elements[0],  &elements[1],  &elements[2],  &elements[3],  &elements[4],  &elements[5],  &elements[6],
        &elements[7],  &elements[8],  &elements[9],  &elements[10], &elements[11], &elements[12], &elements[13],
        &elements[14], &elements[15], &elements[16], &elements[17], &elements[18], &elements[19], nullptr};
    static constexpr GaugeElement tree = static_image(bitmap_id::pnp_case, 0, 0, children);
};

// The course set of the indicator's receiver, while the indicator is powered.
constexpr uint32_t event_nav1_course = 65716, event_nav2_course = 65717;
constexpr int32_t course_right_click_steps = 5;
template <int N, int Direction>
int32_t HOSTAPI course_click(const PixelPoint*, uint32_t flags) {
    // Without power the click is taken but changes nothing.
    if (pnp_power[N] == 0) return 1;
    const int32_t step = Direction * (is_right_click(flags) ? course_right_click_steps : 1);
    // The remainder of a negative number is negative in C++, so 360 is added and the remainder
    // taken again: 0 less 5 gives 355. The course stays within 0..359.
    nav_course[N] = ((nav_course[N] + step) % 360 + 360) % 360;
    // The host gets the new course as well, so its receiver and nav_course are set to the same
    // value.
    send_event(N == 1 ? event_nav1_course : event_nav2_course, nav_course[N]);
    return 1;
}

// One table per indicator, so that its clicks change that indicator's own receiver.
template <int N>
constexpr MouseArea mouse_pnp[] = {
    begin_group(),
    click(266, 86, 30, 30, MOUSE_CURSOR_DOWNARROW, left_right_repeat, course_click<N, -1>),
    click(300, 86, 30, 30, MOUSE_CURSOR_UPARROW, left_right_repeat, course_click<N, +1>),
    end_group(),
    end_list()};

}  // namespace

GaugeHeader gauge_header_PNP_L = make_gauge_header("PNP_L", &Tree<1>::tree, 300, mouse_pnp<1>, nullptr);
GaugeHeader gauge_header_PNP_P = make_gauge_header("PNP_P", &Tree<2>::tree, 300, mouse_pnp<2>, nullptr);
