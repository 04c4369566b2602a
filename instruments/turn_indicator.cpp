/*
 * Turns the host's ball and turn-rate tokens into ball offsets and a needle angle for two
 * instruments. The captain's values are computed in eup_update, kept in globals and published, so
 * its element callbacks only return stored numbers. The co-pilot's callbacks read their own token
 * records and compute afresh at each draw. Both sides use the same limits and scales, but each
 * needle has its own switch and bus. eup_start must run before eup_update can publish anything.
 */
#include "instruments/turn_indicator.h"

#include <algorithm>
#include <cmath>

#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/host_tokens.h"
#include "core/panel_services.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "core/system_gauges.h"

double eup_ball_x = 0.0;
double eup_ball_z = 0.0;
double eup_turn = eup_needle_centre;

namespace {

// These stay named_var_none until eup_start has run, and publish drops every write to such an id.
int32_t skol_x_id = named_var_none;
int32_t skol_z_id = named_var_none;
int32_t r_str_id = named_var_none;

// The captain's records, read by eup_update; the co-pilot's, read by EUP_P's elements.
TokenVar ball_token{HOST_TOKEN_TURN_BALL, nullptr, 0, 0.0, 0.0};
TokenVar turn_token{HOST_TOKEN_TURN_RATE, nullptr, 0, 0.0, 0.0};
TokenVar ball_token_p{HOST_TOKEN_TURN_BALL, nullptr, 0, 0.0, 0.0};
TokenVar turn_token_p{HOST_TOKEN_TURN_RATE, nullptr, 0, 0.0, 0.0};

// Gives 0 when the panel services are absent or the host value is not finite, so the clamps and
// scales that follow never meet a NaN.
double read(TokenVar& record) {
    if (panel_services == nullptr) return 0.0;
    panel_services->token_var_read(record);
    return std::isfinite(record.value) ? record.value : 0.0;
}

double held_ball(TokenVar& record) { return std::clamp(read(record), -eup_ball_limit, eup_ball_limit); }

void publish(int32_t id, double value) {
    if (panel_services != nullptr && id != named_var_none) panel_services->named_var_set(id, value);
}

}  // namespace

void eup_start() {
    skol_x_id = named_var_ensure("eup_skol_x");
    skol_z_id = named_var_ensure("eup_skol_z");
    r_str_id = named_var_ensure("eup_r_str");
}

void eup_update() {
    const double b = held_ball(ball_token);
    // The across value is published in token units, before scaling, whereas the up value below is
    // published after scaling. A ball token of 100 is held at 80: 80 is published here, and
    // eup_ball_x becomes 40.
    publish(skol_x_id, b);
    eup_ball_x = b * eup_ball_x_per_unit;
    eup_ball_z = b * eup_ball_z_per_unit;
    publish(skol_z_id, eup_ball_z);
    const double rate = read(turn_token);
    // The product is 1 when switch and bus are both 1; otherwise the needle centres and the
    // published rate is 0. The ball needs no power.
    const double t = AZS_EUP_Left * bus27_main == 1
                         ? std::clamp(rate * eup_turn_per_unit, -eup_turn_limit, eup_turn_limit)
                         : 0.0;
    // Dividing by the scale turns the limited angle back into token units. A rate of 1000 gives
    // 50, held at 35, so 700 is published and the needle stands at -55.
    publish(r_str_id, t / eup_turn_per_unit);
    eup_turn = t + eup_needle_centre;
}

double eup_p_ball_x() { return held_ball(ball_token_p) * eup_ball_x_per_unit; }
double eup_p_ball_z() { return held_ball(ball_token_p) * eup_ball_z_per_unit; }

// Unpowered the needle stands centred; powered, past the left stop it shows the stop.
double eup_p_needle() {
    // Only the right side is limited here; the left stop is handled in the return below. A rate of
    // -800 gives -40, which is past -35, so the needle shows -125.
    const double t = std::min(read(turn_token_p) * eup_turn_per_unit, eup_turn_limit);
    if (AZS_EUP_Right * bus27_backup != 1) return eup_needle_centre;
    return t < -eup_turn_limit ? eup_p_needle_left_stop : t + eup_needle_centre;
}

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t face_l = 29500;
inline constexpr int32_t face_p = 29501;
inline constexpr int32_t ball = 29502;
inline constexpr int32_t needle = 29503;
}  // namespace bitmap_id

constexpr int32_t ball_x = 40, ball_y = 110;
constexpr int32_t pivot_x = 116, pivot_y = 180;

double HOSTAPI zero(const GaugeElement*) { return 0.0; }
double HOSTAPI l_ball_x(const GaugeElement*) { return eup_ball_x; }
double HOSTAPI l_ball_z(const GaugeElement*) { return eup_ball_z; }
double HOSTAPI l_needle(const GaugeElement*) { return eup_turn; }
double HOSTAPI p_ball_x(const GaugeElement*) { return eup_p_ball_x(); }
double HOSTAPI p_ball_z(const GaugeElement*) { return eup_p_ball_z(); }
double HOSTAPI p_needle(const GaugeElement*) { return eup_p_needle(); }

constexpr GaugeElement l_elements[] = {
    sprite(bitmap_id::ball, ball_x, ball_y, l_ball_x, l_ball_z, zero),
    needle(bitmap_id::needle, pivot_x, pivot_y, l_needle),
};
constexpr const GaugeElement* l_children[] = {&l_elements[0], &l_elements[1], nullptr};
constexpr GaugeElement tree_EUP_L = static_image(bitmap_id::face_l, 0, 0, l_children);

constexpr GaugeElement p_elements[] = {
    sprite(bitmap_id::ball, ball_x, ball_y, p_ball_x, p_ball_z, zero),
    needle(bitmap_id::needle, pivot_x, pivot_y, p_needle),
};
constexpr const GaugeElement* p_children[] = {&p_elements[0], &p_elements[1], nullptr};
constexpr GaugeElement tree_EUP_P = static_image(bitmap_id::face_p, 0, 0, p_children);

constexpr int32_t eup_width_mm = 100;

}  // namespace

GaugeHeader gauge_header_EUP_L = make_gauge_header("EUP_L", &tree_EUP_L, eup_width_mm, gauge::placeholder_mouse, nullptr);
GaugeHeader gauge_header_EUP_P = make_gauge_header("EUP_P", &tree_EUP_P, eup_width_mm, gauge::placeholder_mouse, nullptr);
