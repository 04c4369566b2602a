// The quick start of realism level 1: the NV's present position and the gyro units' latitude
// follow the aircraft every frame, and on frames 14 and 16 after start the gyro units, the
// punched-card computer and the radio altimeters are powered and the gyro units aligned, so the
// crew finds a cockpit ready to fly. At level 2 the crew powers and aligns everything.
//
// Step:   tick step 1.
// Reads:  realism_level, start_frame_count (core/lifecycle, module start); sens_latitude,
//         sens_longitude, sens_heading_true, sens_heading_mag (bridge/sensor_layer, step 3,
//         previous frame); the gyro units' state (references/gyro_units, step 15, previous frame).
// Writes: nv_route[0] (nav_computer/nv_computer); lat_knob, lat_set, ikv_* and the BSKV_Pult states
//         (references/gyro_units); KursMP_Selekt (radio_nav/kurs_mp); the gyro-unit,
//         punched-card and radio-altimeter breakers (core/switch_states).
#pragma once

#include <cstdint>

// Frames of the quick start.
inline constexpr uint32_t quick_start_power_frame = 14;
inline constexpr uint32_t quick_start_align_frame = 16;
// start_frame_count is counted up to this and then held.
inline constexpr uint32_t start_frame_count_limit = 100;

// Tick step 1.
void quick_start_update();

// The pieces of frame 14, also used by the restore of a saved flight.
// Closes the nine gyro-unit breakers and the punched-card computer's breaker.
void quick_start_close_breakers();
// The heading-system panel in its working state and every gyro unit aligned and operating.
void quick_start_set_gyro_flags();
// The same without the panel's switches: the mode byte and the units' flags only.
void quick_start_set_unit_flags();

// |latitude| rounded down to a multiple of 0.5° (from the tenths of a degree: below .5 → .0,
// otherwise .5), as the heading-system panel's latitude knob takes it.
double quick_start_half_degree(double latitude_deg);
