// Autopilot and flight director control laws.
//
// Step:   start routine 4, tick step 7.
// Reads:  sens_rudder_defl, sens_aileron_defl (bridge/sensor_layer, step 3).
// Writes: the variables below; its saved-state slots (autopilot_laws_state_slots). The
//         working coefficients and the service page are autopilot/ap_coefficients'.
#pragma once

#include <cstdint>

// The channel flags, the crew's references and the selector are autopilot/mode_logic's.
#include "autopilot/mode_logic.h"

extern int32_t ap_lat_mode;         // lateral mode
extern int32_t ap_vert_mode;        // vertical mode
extern int32_t ap_yaw_mode;         // yaw mode: 0 off, 1 yaw damper
extern int32_t at_mode;             // autothrottle mode
extern int32_t glide_captured;
extern int32_t approach_loc_alarm;
extern int32_t approach_glide_alarm;
extern int32_t approach_abort;
extern int32_t ssos_lamp_blink;
extern int32_t bank_limit_shown;    // bank limit shown, degrees
extern int32_t trim_up_lamp;
extern int32_t trim_down_lamp;
extern double elev_trim_units;      // elevator trim, ±2621.44
extern double elev_cmd;             // last elevator position sent
extern double elev_cmd_shown;       // the same smoothed
// Kept every frame for the control-position indicator IN_3_V: the elevator out of trim
// (elev_cmd − elev_trim_units, smoothed), the rudder and the aileron positions in host units.
extern double elev_out_of_trim_shown;
extern double rudder_position_units;
extern double aileron_position_units;
inline constexpr double elev_out_of_trim_smoothing = 0.2;
inline constexpr double rudder_full_deg = 19.0;   // the rudder's deflection at full host travel
inline constexpr double aileron_full_deg = 22.0;  // the ailerons'
inline constexpr double control_full_units = 16383.0;

extern int32_t yaw_damper_override;  // the rudder is held by the yaw damper
extern int32_t aps_trim_up;  // the two trim flags that the stabilizer commands clear
extern int32_t aps_trim_down;
extern double speed_index;  // indicated airspeed as the SAU sees it, 0..1000 km/h
extern int32_t ssos_warning;  // SSOS ground-proximity warning
extern int32_t bank_warning;  // bank beyond 30° without landing flaps

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable autopilot_laws_state_slots;

// Start routine 4: coefficients file, initial modes.
void ap_start();
// Tick step 7: autopilot and flight director computation.
void ap_tick();
// The control positions above, first in the tick.
void ap_control_positions_update();
