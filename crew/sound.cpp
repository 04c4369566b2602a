#include "crew/sound.h"

void sound_start() {}

void sound_update() {}

void sound_stop() {}

