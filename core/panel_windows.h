// The panel-window buttons: each opens, closes or toggles a window of the host's panel
// configuration by its panel id; MultiIcon gathers eighteen of them.
#pragma once

#include <cstdint>

#include "core/gauge_elements.h"
#include "core/host_abi.h"

inline constexpr uint32_t event_window_toggle = 66506;
inline constexpr uint32_t event_window_open = 66507;
inline constexpr uint32_t event_window_close = 66508;
inline constexpr uint32_t event_open_nav_panel = 66142;  // a host command, value 0

// Panel ids of the windows the module itself opens.
inline constexpr int32_t window_warnings = 12300;      // central annunciator window
inline constexpr int32_t window_panel_select = 13600;  // the panel of MultiIcon
inline constexpr int32_t window_throttles = 13625;

// A handler that sends a panel-window event.
template <uint32_t Event, int32_t Panel>
int32_t HOSTAPI window_click(const PixelPoint*, uint32_t) {
    gauge::send_event(Event, Panel);
    return 1;
}
