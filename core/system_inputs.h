// Inputs of the cockpit gauges that other systems own: lamp conditions, tooltip values, the
// supplies of the panels and the few routines the panels call. Each is declared here under
// the name its owner gives it, with the owner in the comment, so that the owning system only
// has to define and write it; until that system is built, core/system_inputs.cpp holds the
// definition (at the value the owner starts it with).
#pragma once

#include <cstdint>

// Inputs whose owners are built: their own headers declare them.
#include "bridge/sensor_layer.h"
#include "bridge/sim_client.h"
#include "core/flight_controls.h"
#include "core/lifecycle.h"
#include "core/load_balance.h"
#include "core/nose_wheel_steering.h"
#include "core/power_supply.h"
#include "nav_computer/nv_computer.h"
#include "references/gyro_units.h"
#include "references/gyro_verticals.h"
#include "systems/air_data.h"
#include "systems/fuel_system.h"

// --- Autopilot (autopilot/) ------------------------------------------------------------------
extern int32_t ap_lat_mode;
extern int32_t ap_vert_mode;
extern int32_t at_mode;
extern int32_t glide_captured;
extern int32_t approach_loc_alarm;
extern int32_t approach_glide_alarm;
extern int32_t approach_abort;
extern int32_t bank_main;
extern int32_t bank_backup;
extern int32_t bank_main_failed;
extern int32_t bank_backup_failed;
extern int32_t pitch_main_failed;
extern int32_t pitch_backup_failed;
extern int32_t aps_main;
extern int32_t aps_backup;
extern int32_t aps_main_failed;
extern int32_t aps_backup_failed;
extern int32_t at_main_failed;
extern int32_t at_backup_failed;
extern int32_t ap_power_any;
extern int32_t ssos_lamp_blink;
extern int32_t loc_lost_flag;
extern int32_t glide_lost_flag;
extern int32_t bank_limit_shown;
extern int32_t trim_up_lamp;
extern int32_t trim_down_lamp;
extern int32_t req_ap_off;
extern double elev_trim_units;     // elevator trim, ±2621.44
extern double elev_cmd;            // last elevator position sent
extern double elev_cmd_shown;      // the same smoothed
extern int32_t pnp_power[3];       // situation indicators 1 (left) and 2 (right) supplied

// --- Navigation computer (nav_computer/) -----------------------------------------------------
extern int32_t nv_supply;
extern int32_t nv_ppm_lamp;
extern int32_t nv_aerodrome_zone;

// --- Radio navigation (radio_nav/) ------------------------------------------------------------
extern uint8_t hsi_source[3];      // source of situation indicators 1 and 2 (0..3)
extern int32_t marker_flags[3];    // outer, middle, inner marker
extern double adf_diag[2];         // two values of the ADF computation shown by DigTest

// --- Gyro units, verticals and heading system (references/) ---------------------------------
extern double lat_knob;            // latitude knob of BSKV_Pult, degrees
extern int32_t ikv_set_switch;
extern double ikv_set_heading;
extern int32_t ikv_align_lamp[3];

// --- Fuel system (systems/) -----------------------------------------------------------------
extern double service_tank[4];     // service-tank levels of groups 1..4 (at 0..3), kg

// --- Instruments (instruments/) ---------------------------------------------------------------
extern double uvf_setting_hpa;     // UVF pressure setting, 1013 at load
extern int32_t uvo_knob_recent;    // hold timers of the setting knobs
extern int32_t uvf_knob_recent;
extern int32_t uvo_knob_gain;      // step multipliers, 1 or 5
extern int32_t uvf_knob_gain;
extern int32_t rv1_alert;          // decision-height alert of radio altimeter 1
extern int32_t rv1_powered;
extern int32_t rv2_powered;
