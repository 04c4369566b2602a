// Gyro verticals, the standby horizon's vertical, the turn cut-off and the heading system.
//
// Step:   start routine 2, tick step 5.
// Reads:  nothing yet.
// Writes: the variables below.
#pragma once

#include <cstdint>

extern int32_t agr_caged;        // the standby horizon is caged (locked to the airframe)
extern uint8_t agr_cage_timer;   // frames until the cage releases

extern int32_t verticals_ok;
extern int32_t bkk_off_lamp;
extern int32_t pt125_lamp;
extern int32_t pt125_off_lamp;
extern int32_t bkk_lamp;
extern int32_t bsg_lamp;
// Frames of the control vertical's caging after a press of Arret_CGV_K, counted down here.
extern int32_t cgv_k_cage_timer;
inline constexpr int32_t cgv_k_cage_frames = 18;

// Start routine 2: random initial errors seeded from the tick counter.
void verticals_start();
// Tick step 5.
void verticals_tick();
