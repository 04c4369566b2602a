// What the systems' gauges take from the cockpit core: the placeholder a system's gauge shows
// until the system draws it, the mouse areas of the throttle quadrant and of the heading-system
// panel that belong to the core, and mouse_list, which builds a gauge's mouse list from its
// parts. Each system defines its own gauge headers in its folder; the setting knobs of the
// altimeters come from core/altimeter_knobs.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/bitmap_ids.h"
#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/panel_windows.h"
#include "core/tooltips.h"

inline constexpr uint32_t event_throttle_lever_1 = 66494;  // sent by the host itself

namespace gauge {

// A gauge's mouse list: one outer group holding the parts in their order, then the list end.
template <size_t... N>
constexpr std::array<MouseArea, (N + ... + 0) + 3> mouse_list(const MouseArea (&... parts)[N]) {
    std::array<MouseArea, (N + ... + 0) + 3> list{};
    size_t at = 0;
    list[at++] = begin_group();
    (
        [&] {
            for (const MouseArea& a : parts) {
                list[at++] = a;
            }
        }(),
        ...);
    list[at++] = end_group();
    list[at] = end_list();
    return list;
}

// The mouse list of a gauge that has no areas yet.
inline constexpr MouseArea placeholder_mouse[] = {begin_group(), end_group(), end_list()};

// The throttle quadrant RUD: four lever areas whose events the host sends itself, and the
// window button.
inline constexpr MouseArea rud_core_areas[] = {
    host_event(19, 180, 55, 80, left, event_throttle_lever_1),
    host_event(80, 180, 40, 80, left, event_throttle_lever_1 + 1),
    host_event(123, 180, 40, 80, left, event_throttle_lever_1 + 2),
    host_event(168, 180, 55, 80, left, event_throttle_lever_1 + 3),
    hand(230, 226, 50, 50, left, window_click<event_window_toggle, window_throttles>),
};

// The tooltip groups of the heading-system panel BSKV_Pult (latitude knob, heading setting).
inline constexpr MouseArea bskv_pult_tooltip_areas[] = {
    begin_group(40, 143, 55, 60),
    tooltip(tooltip_bskv_latitude, 1, tooltip_bskv_latitude_args),
    end_group(),
    begin_group(306, 143, 55, 50),
    tooltip(tooltip_bskv_heading, 2, tooltip_bskv_heading_args),
    end_group(),
};

}  // namespace gauge

// A system's gauge with a background image and the mouse list given. Written once at namespace
// scope in the owner's source.
#define VOLMAR_BACKGROUND_GAUGE(name, width_mm, mouse)                                                     \
    namespace {                                                                                            \
    constexpr GaugeElement tree_##name = gauge::static_image(bitmap::system_gauge, 0, 0);                  \
    }                                                                                                      \
    GaugeHeader gauge_header_##name = make_gauge_header(#name, &tree_##name, width_mm, (mouse), nullptr);

// A system's gauge before the system draws it: its name, its width in millimetres, a
// background image and no mouse areas.
#define VOLMAR_PLACEHOLDER_GAUGE(name, width_mm) VOLMAR_BACKGROUND_GAUGE(name, width_mm, gauge::placeholder_mouse)
