// The 134 circuit-breaker and switch gauges: toggles, covered switches, the battery switch,
// the spring-loaded test switches, the latching three-position switch, the emergency-light
// switch, the selectors, the switches that mirror a host state, and two buttons. Their states
// live in core/switch_states.h; the handlers only set states, which the next frame reads.
#pragma once

#include <cstdint>

#include "core/host_abi.h"

// Host events of the switches that mirror a host state (value 0).
inline constexpr uint32_t event_panel_light_toggle = 65750;
inline constexpr uint32_t event_pitot_heat_toggle = 65858;
inline constexpr uint32_t event_battery_toggle = 66241;

// Per-frame callbacks: the battery switch follows the host's battery master and opens its
// cover while the battery is off; the punched-card computer breaker carries its panel breaker.
void HOSTAPI akkum_callback(GaugeHeader* gauge, int32_t service_code, uintptr_t extra);
void HOSTAPI pizma_cvm_callback(GaugeHeader* gauge, int32_t service_code, uintptr_t extra);

// The nose-wheel steering button, shared by AZS_Nose_Gear_Contr and the control wheel: the
// click toggles the setting between 1 and 255; the picture is 0 for 255, 2 for 1, else 1.
int32_t HOSTAPI nose_steering_click(const PixelPoint* point, uint32_t flags);
double HOSTAPI nose_steering_picture(const GaugeElement* element);
