// Inputs of the cockpit gauges that other systems own: lamp conditions, tooltip values, the
// supplies of the panels and the few routines the panels call. Each is declared and defined by
// its owner, in the owner's folder, at the value the owner starts it with; this header only
// gathers the owners' headers for the core's panels.
#pragma once

#include "autopilot/autopilot_laws.h"
#include "autopilot/control_panels.h"
#include "autopilot/situation_indicator.h"
#include "bridge/sensor_layer.h"
#include "bridge/sim_client.h"
#include "core/flight_controls.h"
#include "core/lifecycle.h"
#include "core/load_balance.h"
#include "core/nose_wheel_steering.h"
#include "core/power_supply.h"
#include "instruments/altimeter_uvf.h"
#include "instruments/altimeter_uvo.h"
#include "instruments/radio_altimeter.h"
#include "nav_computer/nv_computer.h"
#include "radio_nav/adf_receivers.h"
#include "radio_nav/dme.h"
#include "radio_nav/kurs_mp.h"
#include "radio_nav/radio_power.h"
#include "radio_nav/rsbn.h"
#include "references/gyro_units.h"
#include "references/gyro_verticals.h"
#include "systems/air_data.h"
#include "systems/fuel_system.h"
