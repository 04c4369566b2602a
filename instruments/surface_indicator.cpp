/*
 * Works out the offsets of the seven pointers on the RulInd gauge while it is drawn. Each slider
 * element calls its own callback, which passes a slider number to rul_ind_value; that returns the
 * scaled surface reading while powered and a fixed offset otherwise. Nothing is kept between
 * frames, so a pointer goes straight to its new place when power or a reading changes.
 */
#include "instruments/surface_indicator.h"

#include <algorithm>
#include <cmath>

#include "bridge/sensor_layer.h"
#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "core/system_gauges.h"

namespace {

constexpr double rudder_full_deg = -27.0, rudder_scale = 36.0;
constexpr double trim_scale = -0.9;
// The scale is negative, so the stop is a lower bound and std::max applies it: a reading of 5000
// gives -17.44, and beyond about 10034 the pointer stays at -35.
constexpr double spoiler_scale = -0.003488, spoiler_stop = -35.0;
constexpr double aileron_full_deg = 22.0, aileron_scale = 35.0;
constexpr double elevator_scale = 1.88 * -25.0 / 100.0, elevator_offset = -2.0;

// Indexed by RulIndSlider, so the entries must stay in the order of that enum.
constexpr double rest[rul_ind_slider_count] = {41.0, 20.0, 38.0, 38.0, 38.0, 38.0, 28.0};

double powered_value(int slider) {
    switch (slider) {
        case rul_ind_rudder: return sens_rudder_defl / rudder_full_deg * rudder_scale;
        case rul_ind_elevator_trim: return sens_elevator_trim * trim_scale;
        case rul_ind_spoiler_right: return std::max(sens_spoiler_right * spoiler_scale, spoiler_stop);
        case rul_ind_spoiler_left: return std::max(sens_spoiler_left * spoiler_scale, spoiler_stop);
        case rul_ind_aileron_right: return sens_aileron_defl / aileron_full_deg * aileron_scale;
        // Both ailerons come from one deflection with opposite signs: 11 degrees gives 17.5 on the
        // right and -17.5 here.
        case rul_ind_aileron_left: return sens_aileron_defl / -aileron_full_deg * aileron_scale;
        case rul_ind_elevator: return sens_elevator_pos * elevator_scale + elevator_offset;
        default: return 0.0;
    }
}

}  // namespace

double rul_ind_value(int slider) {
    if (slider < 0 || slider >= rul_ind_slider_count) return 0.0;
    // The range check above must come first, because slider indexes the rest table here and below.
    if (bus115 * AZS36_UkazatZakr != 1) return rest[slider];
    const double v = powered_value(slider);
    return std::isfinite(v) ? v : rest[slider];
}

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t face = 29620;
inline constexpr int32_t pointer_across = 29621;  // moves sideways (rudder)
inline constexpr int32_t pointer_up = 29622;      // moves up and down (the others)
}  // namespace bitmap_id

double HOSTAPI zero(const GaugeElement*) { return 0.0; }
// The callback receives only the element, so the slider number is built in as a template argument.
template <int S>
double HOSTAPI value(const GaugeElement*) {
    return rul_ind_value(S);
}

// The rudder's pointer moves across; the others up and down.
constexpr GaugeElement sliders[] = {
    slider(bitmap_id::pointer_across, 122, 198, value<rul_ind_rudder>, zero),
    slider(bitmap_id::pointer_up, 88, 147, zero, value<rul_ind_elevator_trim>),
    slider(bitmap_id::pointer_up, 154, 343, zero, value<rul_ind_spoiler_right>),
    slider(bitmap_id::pointer_up, 88, 343, zero, value<rul_ind_spoiler_left>),
    slider(bitmap_id::pointer_up, 202, 343, zero, value<rul_ind_aileron_right>),
    slider(bitmap_id::pointer_up, 40, 343, zero, value<rul_ind_aileron_left>),
    slider(bitmap_id::pointer_up, 40, 147, zero, value<rul_ind_elevator>),
};
constexpr const GaugeElement* children[] = {&sliders[0], &sliders[1], &sliders[2], &sliders[3],
                                            &sliders[4], &sliders[5], &sliders[6], nullptr};
constexpr GaugeElement tree_RulInd = static_image(bitmap_id::face, 0, 0, children);

}  // namespace

GaugeHeader gauge_header_RulInd = make_gauge_header("RulInd", &tree_RulInd, 105, gauge::placeholder_mouse, nullptr);
