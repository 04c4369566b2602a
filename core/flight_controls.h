// The control wheel (Shturval), the elevator-trim switch (TrimmEl_RV), the nose-wheel steering
// handle (UprStoykRuchk) and the spoiler lever (SpoilersThrottle). Their handlers set the
// module-wide positions below; the nose-wheel steering and the spoiler routines of the frame
// tick act on them.
#pragma once

#include <cstdint>

#include "core/host_abi.h"
#include "core/spoiler_lever.h"

extern double nose_handle;    // steering handle, -65..+65

// The stabilizer-trim switch of the control wheel: picture 0, 1 (rest) or 2, set by the
// joystick's stabilizer commands.
extern int32_t wheel_trim_switch_picture;
// The elevator-trim switch: picture 2 (upper) or 0 (lower) for 16 frames after a click, then 1.
extern int32_t trim_switch_picture;
extern int32_t trim_switch_countdown;

// Steering handle drag state: handle position p (0..454, centre 227) and the drawn width of
// the gauge in pixels.
extern double steering_handle_position;
extern int32_t steering_drawn_width_px;

void HOSTAPI trim_switch_callback(GaugeHeader* gauge, int32_t service_code, uintptr_t extra);
void HOSTAPI steering_handle_callback(GaugeHeader* gauge, int32_t service_code, uintptr_t extra);
