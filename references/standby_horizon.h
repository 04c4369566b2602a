// Indicator values of the standby attitude indicator AGR-72.
//
// Step:   start routine 20, tick step 25.
// Reads:  nothing yet.
// Writes: the gauge AGR_72.
#pragma once

// Start routine 20.
void agr72_start();
// Tick step 25.
void agr72_update();
