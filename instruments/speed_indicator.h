// Speed indicators USIM.
//
// Step:   start routine 16, tick step 21.
// Reads:  nothing yet.
// Writes: the gauge USIM.
#pragma once

// Start routine 16.
void usim_start();
// Tick step 21.
void usim_update();
