// Inputs of the control laws whose owner is still being built: the navigation-source link's
// rate of the cross-track deviation. A weak definition (autopilot/laws_awaited_inputs.cpp)
// stands in until the owner defines it; the owner's definition wins at link time. The
// receivers' glide-slope flags and the rest of the steering signal stand in through
// autopilot/awaited_inputs.
#pragma once

#include <cstdint>

#include "autopilot/awaited_inputs.h"

// Navigation-source link (radio_nav/nav_link): the NV-PB steering signal's lateral rate.
extern double nav_steer_z_rate;  // km/h, right positive
