#include "instruments/altimeter_uvf.h"

#include "bridge/flight_state.h"
#include "core/system_gauges.h"
#include "core/altimeter_knobs.h"

void uvf_start() {}

void uvf_update() {}

double uvf_setting_hpa = 1013.0;
int32_t uvf_knob_recent = 0;
int32_t uvf_knob_gain = 1;

// The altimeter with the setting knob of the core.
namespace {
constexpr auto uvf_mouse = gauge::mouse_list(gauge::uvf_knob_areas);
}
VOLMAR_BACKGROUND_GAUGE(UVF, 100, uvf_mouse.data())

namespace {
constexpr StateSlot state_slot_rows[] = {
    std_slot(88, uvf_setting_hpa, apply_load, "uvf_setting_hpa"),
};
}  // namespace
const StateSlotTable altimeter_uvf_state_slots{"instruments", state_slot_rows};
