#include "instruments/altimeter_uvo.h"

#include "core/system_gauges.h"
#include "core/altimeter_knobs.h"

void uvo_start() {}

void uvo_update() {}

int32_t uvo_knob_recent = 0;
int32_t uvo_knob_gain = 1;

// The altimeter with the setting knob of the core.
namespace {
constexpr auto uvo_mouse = gauge::mouse_list(gauge::uvo_knob_areas);
}
VOLMAR_BACKGROUND_GAUGE(UVO, 100, uvo_mouse.data())
