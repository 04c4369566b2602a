// The pressure-setting knobs of the altimeters UVO (mm of mercury) and UVF (hectopascal). A
// click restarts the knob's hold timer; while air-data system 2 is valid it moves the setting
// by half a step (the altimeters' per-frame routines raise the step to 5 after a long hold).
#pragma once

#include <cstdint>

#include "core/host_abi.h"

inline constexpr uint32_t event_kohlsman_set = 66040;  // millibars x 16
inline constexpr int32_t knob_hold_frames = 10;

int32_t HOSTAPI uvo_knob_down(const PixelPoint* point, uint32_t flags);
int32_t HOSTAPI uvo_knob_up(const PixelPoint* point, uint32_t flags);
int32_t HOSTAPI uvf_knob_down(const PixelPoint* point, uint32_t flags);
int32_t HOSTAPI uvf_knob_up(const PixelPoint* point, uint32_t flags);
