// Flight data recorder.
//
// Step:   start routine 9, tick step 13.
// Reads:  nothing yet.
// Writes: the gauge msrp_pult.
#pragma once

// Start routine 9: recorder settings.
void recorder_start();
// Tick step 13.
void recorder_update();
// Module stop: closes the recorder file if open.
void recorder_close();
