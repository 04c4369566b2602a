// The pressure-setting knobs of the altimeters UVO (mm of mercury) and UVF (hectopascal). A
// click restarts the knob's hold timer; while air-data system 2 is valid it moves the setting
// by half a step (the altimeters' per-frame routines raise the step to 5 after a long hold).
// uvo_knob_areas and uvf_knob_areas are the knobs' mouse areas, which the altimeters put in
// their gauges.
#pragma once

#include <cstdint>

#include "core/gauge_elements.h"
#include "core/host_abi.h"
#include "core/tooltips.h"

inline constexpr uint32_t event_kohlsman_set = 66040;  // millibars x 16
inline constexpr int32_t knob_hold_frames = 10;
inline constexpr double kohlsman_mb_per_mmhg = 1.333224;
inline constexpr double kohlsman_scale = 16;  // the event's units per millibar

int32_t HOSTAPI uvo_knob_down(const PixelPoint* point, uint32_t flags);
int32_t HOSTAPI uvo_knob_up(const PixelPoint* point, uint32_t flags);
int32_t HOSTAPI uvf_knob_down(const PixelPoint* point, uint32_t flags);
int32_t HOSTAPI uvf_knob_up(const PixelPoint* point, uint32_t flags);

namespace gauge {

// A down-arrow area at the left and an up-arrow area at the right, inside the group of the
// pressure tooltip.
inline constexpr int32_t knob_group_x = 239, knob_group_y = 238, knob_group_w = 50, knob_group_h = 45;
inline constexpr int32_t knob_area_w = 25;
inline constexpr int32_t knob_up_x = 268;

inline constexpr MouseArea uvo_knob_areas[] = {
    begin_group(knob_group_x, knob_group_y, knob_group_w, knob_group_h),
    tooltip(tooltip_uvo, 2, tooltip_uvo_args),
    click(knob_group_x, knob_group_y, knob_area_w, knob_group_h, MOUSE_CURSOR_DOWNARROW, left_repeat, uvo_knob_down),
    click(knob_up_x, knob_group_y, knob_area_w, knob_group_h, MOUSE_CURSOR_UPARROW, left_repeat, uvo_knob_up),
    end_group(),
};

inline constexpr MouseArea uvf_knob_areas[] = {
    begin_group(knob_group_x, knob_group_y, knob_group_w, knob_group_h),
    tooltip(tooltip_uvf, 1, tooltip_uvf_args),
    click(knob_group_x, knob_group_y, knob_area_w, knob_group_h, MOUSE_CURSOR_DOWNARROW, left_repeat, uvf_knob_down),
    click(knob_up_x, knob_group_y, knob_area_w, knob_group_h, MOUSE_CURSOR_UPARROW, left_repeat, uvf_knob_up),
    end_group(),
};

}  // namespace gauge
