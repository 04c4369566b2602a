/*
 * Keeps the laws linkable by defining nav_steer_z_rate weakly as zero.
 */
#include "autopilot/laws_awaited_inputs.h"

#define VOLMAR_AWAITED __attribute__((weak))

VOLMAR_AWAITED double nav_steer_z_rate = 0;
