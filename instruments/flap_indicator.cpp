/*
 * Scales the flap sensor reading into the pointer's sideways travel whenever the gauge is drawn,
 * keeping nothing between draws. The vertical callback returns 0, so the pointer moves along one
 * line.
 */
#include "instruments/flap_indicator.h"

#include <cmath>

#include "bridge/sensor_layer.h"
#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "core/system_gauges.h"

double flaps_ind_value() {
    // A product other than 1, as with either factor at 0, parks the pointer at 150, and so does a
    // NaN or infinite reading. With power, 8192 gives about 75.
    if (bus115 * AZS36_UkazatZakr != 1 || !std::isfinite(sens_flaps)) return flaps_ind_rest;
    return sens_flaps * flaps_ind_per_unit;
}

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t face = 29610;
inline constexpr int32_t pointer = 29611;
}  // namespace bitmap_id

double HOSTAPI pointer_x(const GaugeElement*) { return flaps_ind_value(); }
double HOSTAPI zero(const GaugeElement*) { return 0.0; }

constexpr GaugeElement pointer = slider(bitmap_id::pointer, 32, 79, pointer_x, zero);
constexpr const GaugeElement* children[] = {&pointer, nullptr};
constexpr GaugeElement tree_FlapsInd = static_image(bitmap_id::face, 0, 0, children);

}  // namespace

GaugeHeader gauge_header_FlapsInd = make_gauge_header("FlapsInd", &tree_FlapsInd, 120, gauge::placeholder_mouse, nullptr);
