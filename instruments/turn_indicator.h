// Turn indicators EUP.
//
// Step:   start routine 24, tick step 31.
// Reads:  nothing yet.
// Writes: the gauges EUP_L, EUP_P.
#pragma once

// Start routine 24.
void eup_start();
// Tick step 31.
void eup_update();
