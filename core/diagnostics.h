// Three diagnostic displays: DigTest (two values of the ADF computation and two host values of
// the sensor layer), DigTest_2 (the centre and external tanks and the first service tank, kg)
// and AnalogTest (three dials: the elevator command, its smoothed value and the elevator trim,
// each value / 16384 x 180 deg).
// Their callbacks copy the values on every frame in which the host serves them.
#pragma once

#include <cstdint>

#include "core/host_abi.h"

extern double dig_test_values[4];
extern double dig_test_2_values[4];
extern double analog_test_values[3];  // needle angles, degrees

void HOSTAPI dig_test_callback(GaugeHeader* gauge, int32_t service_code, uintptr_t extra);
void HOSTAPI dig_test_2_callback(GaugeHeader* gauge, int32_t service_code, uintptr_t extra);
void HOSTAPI analog_test_callback(GaugeHeader* gauge, int32_t service_code, uintptr_t extra);
