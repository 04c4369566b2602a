// Mach meter UM-S.
//
// Step:   start routine 22, tick step 28.
// Reads:  nothing yet.
// Writes: the gauge UM_S.
#pragma once

// Start routine 22.
void ums_start();
// Tick step 28.
void ums_update();
