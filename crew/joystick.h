// Game-controller channels and buttons.
//
// Step:   module start step 4, start routine 3, tick step 6.
// Reads:  nothing yet.
// Writes: the gauge JoyService.
#pragma once

// Module start, step 4: opens the controller layer and enumerates the game controllers.
void joystick_open();
// Module stop: releases the game controllers and the controller layer.
void joystick_release();
// Start routine 3: trim and flap simulation-variable ids.
void joystick_start();
// Tick step 6.
void joystick_update();
