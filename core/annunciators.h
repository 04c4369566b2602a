// Annunciator services shared by all lamp panels: the lamp test, the two blink phases and the
// warning lamp.
#pragma once

#include <cstdint>

extern int32_t lamp_test;            // lamp test running (all lamps lit)
extern int32_t lamp_test_countdown;  // frames of TabloVolmar_2 until the test ends
extern int32_t lamp_test_panel_served;  // TabloVolmar_2 was served since the last countdown
extern int32_t blink_a;              // toggles on ticks that are multiples of 6
extern int32_t blink_b;              // toggles on ticks that are multiples of 5
extern int32_t warning_lamp_flag;    // a warning opened the central annunciator window

// Frames the lamp test lasts after the last press (or repeat) of its button.
inline constexpr int32_t lamp_test_frames = 18;

// The lamp-test button: starts the test when the main, backup or standby supply is on.
void lamp_test_press();
// One frame of TabloVolmar_2: the countdown may run down at the next tick.
void lamp_test_frame();
// The annunciator services of the tick, before any lamp is computed: when TabloVolmar_2 was
// served since the last tick the countdown runs down, and the test ends when it reaches 0. So
// every panel goes out on the same frame, whichever is served first, and the countdown runs
// once per frame and only while TabloVolmar_2 is shown.
void lamp_test_countdown_step();

// Recomputes the lamps of the central annunciator panel from lamp_test and their conditions.
void tablo_centr_update();
