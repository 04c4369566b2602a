#include "instruments/throttle_position.h"

#include "core/system_gauges.h"

void ip33_start12() {}

void ip33_start34() {}

void ip33_update12() {}

void ip33_update34() {}

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(IN_3_V, 62)
VOLMAR_PLACEHOLDER_GAUGE(IP_33_12, 90)
VOLMAR_PLACEHOLDER_GAUGE(IP_33_34, 90)

// The throttle quadrant with the lever areas and the window button of the core.
namespace {
constexpr auto rud_mouse = gauge::mouse_list(gauge::rud_core_areas);
}
VOLMAR_BACKGROUND_GAUGE(RUD, 281, rud_mouse.data())
