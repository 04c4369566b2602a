// Throttle-position indicators IP-33.
//
// Step:   start routines 25 and 26, tick steps 32 and 33.
// Reads:  nothing yet.
// Writes: the gauges IN_3_V, IP_33_12, IP_33_34, RUD.
#pragma once

// Start routine 25: engines 1-2.
void ip33_start12();
// Start routine 26: engines 3-4.
void ip33_start34();
// Tick step 32.
void ip33_update12();
// Tick step 33.
void ip33_update34();
