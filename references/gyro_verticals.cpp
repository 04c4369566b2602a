#include "references/gyro_verticals.h"

int32_t agr_caged = 0;
uint8_t agr_cage_timer = 0;

void verticals_start() {}

void verticals_tick() {}

int32_t verticals_ok = 0;
int32_t bkk_off_lamp = 0;
int32_t pt125_lamp = 0;
int32_t pt125_off_lamp = 0;
int32_t bkk_lamp = 0;
int32_t bsg_lamp = 0;
int32_t cgv_k_cage_timer = 0;
