// Warning sounds.
//
// Step:   start routine 5, tick step 8.
// Reads:  nothing yet.
// Writes: nothing yet.
#pragma once

// Start routine 5: sound device, sound table, [sound] sound_on.
void sound_start();
// Tick step 8.
void sound_update();
// Module stop: releases the sounds and the sound device.
void sound_stop();
