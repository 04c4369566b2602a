// Angle-of-attack and load-factor indicator AUASP.
//
// Step:   start routine 23, tick step 29.
// Reads:  nothing yet.
// Writes: the gauge AUASP.
#pragma once

// Start routine 23.
void auasp_start();
// Tick step 29.
void auasp_update();
