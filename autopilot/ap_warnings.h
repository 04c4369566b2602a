// The autopilot's warnings: the radio height it uses, the approach monitor with its bank limit,
// the bank warnings, the SSOS ground-proximity warning and the elevator out-of-trim lamps.
//
// Step:   inside tick step 7 (ap_tick, its sixteenth and seventeenth steps).
// Reads:  rv1_height_ap, rv1_valid, rv1_powered, rv2_height_ap, rv2_valid
//         (instruments/radio_altimeter, previous frame); sens_bank,
//         sens_vertical_velocity, sens_gear_1..3, sens_nav_course_dev_1/2, sens_tick
//         (bridge/sensor_layer); ikv_attitude_ready (references/gyro_units); air_data_2_ok
//         (systems/air_data); aoa_warning (instruments/aoa_indicator, previous frame); the buses
//         (core/power_supply); AZS36_SSOS (core/switch_states); the modes, the approach signals
//         and the channel availability (autopilot/autopilot_laws, the mode logic).
// Writes: radio_height, radio_height_valid, bank_excess_latch (autopilot/autopilot_laws);
//         bank_limit_shown, bank_warning, approach_loc_alarm, approach_glide_alarm,
//         approach_abort, ssos_warning, ssos_lamp_blink, trim_up_lamp, trim_down_lamp.
#pragma once

// Steps 16 and 17 of the autopilot tick, with the out-of-trim lamps.
void ap_warnings_step();
// Every state at its start value.
void ap_warnings_reset();
// The approach monitor's localizer limit at a radio height, needle units.
double approach_loc_limit(double radio_height_m);
// SSOS mode B: the sink rate (m/s, negative) below which it warns at a radio height.
double ssos_sink_limit(double radio_height_m);
