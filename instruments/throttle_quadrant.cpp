/*
 * Draws four engine levers as sliders over one fixed picture. On each draw a slider calls its own
 * callback, which passes a fixed engine number to rud_lever, and that turns the engine's running
 * state and throttle into a pixel offset. Nothing is stored between draws.
 */
#include "instruments/throttle_quadrant.h"

#include <algorithm>
#include <cmath>

#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/system_gauges.h"
#include "instruments/throttle_position.h"

double rud_lever(int engine) {
    // A stopped engine gives -20, below the 0 of a running engine at idle, so the two stay
    // distinguishable whatever the throttle reads.
    if (!engine_running(engine)) return rud_lever_stopped;
    const double t = engine_throttle(engine);
    // The finite test comes before the clamp because std::clamp would let a NaN through. A
    // throttle of 0.5 gives 85 pixels, 1.3 gives 170.
    return rud_lever_travel * (std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0);
}

namespace {

using namespace gauge;

namespace bitmap_id {
inline constexpr int32_t quadrant = 29710;
inline constexpr int32_t lever = 29711;
inline constexpr int32_t window_mark = 29712;
}  // namespace bitmap_id

constexpr int32_t lever_y = 195;
constexpr int32_t lever_x[ip33_engine_count] = {19, 80, 123, 168};

double HOSTAPI zero(const GaugeElement*) { return 0.0; }
template <int E>
double HOSTAPI lever(const GaugeElement*) {
    return rud_lever(E);
}

// The levers move up the quadrant; the mark of the window button shows picture 0.
constexpr GaugeElement elements[] = {
    slider(bitmap_id::lever, lever_x[0], lever_y, zero, lever<1>),
    slider(bitmap_id::lever, lever_x[1], lever_y, zero, lever<2>),
    slider(bitmap_id::lever, lever_x[2], lever_y, zero, lever<3>),
    slider(bitmap_id::lever, lever_x[3], lever_y, zero, lever<4>),
    icon(bitmap_id::window_mark, 226, 0, zero, nullptr, 1),
};
constexpr const GaugeElement* children[] = {&elements[0], &elements[1], &elements[2], &elements[3], &elements[4], nullptr};
constexpr GaugeElement tree_RUD = static_image(bitmap_id::quadrant, 0, 0, children);

constexpr auto rud_mouse = gauge::mouse_list(gauge::rud_core_areas);

}  // namespace

GaugeHeader gauge_header_RUD = make_gauge_header("RUD", &tree_RUD, 281, rud_mouse.data(), nullptr);
