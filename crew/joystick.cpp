#include "crew/joystick.h"

#include "core/system_gauges.h"

void joystick_open() {}

void joystick_release() {}

void joystick_start() {}

void joystick_update() {}

// Its gauges until the system draws them.
VOLMAR_PLACEHOLDER_GAUGE(JoyService, 480)
