// Horizontal situation indicators PNP.
//
// Step:   start routine 15, tick step 20.
// Reads:  nothing yet.
// Writes: the variables below; the gauges PNP_L, PNP_P.
#pragma once

#include <cstdint>

extern int32_t pnp_power[3];        // situation indicators 1 (left) and 2 (right) supplied

// Start routine 15.
void pnp_start();
// Tick step 20.
void pnp_update();
