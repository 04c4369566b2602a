// Angle-of-attack and load-factor indicator AUASP.
//
// Step:   start routine 23, tick step 29.
// Reads:  nothing yet.
// Writes: the variables below; the gauge AUASP.
#pragma once

#include <cstdint>

extern int32_t auasp_bell;  // angle-of-attack and load-factor warning for the bell

// Start routine 23.
void auasp_start();
// Tick step 29.
void auasp_update();
