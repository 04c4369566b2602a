#include "core/lifecycle.h"

#include <algorithm>
#include <iterator>

#include "autopilot/attitude_director.h"
#include "autopilot/autopilot_laws.h"
#include "autopilot/control_panels.h"
#include "autopilot/situation_indicator.h"
#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "bridge/sim_client.h"
#include "core/annunciator_services.h"
#include "core/config_paths.h"
#include "core/keyboard_entry.h"
#include "core/gauge_list.h"
#include "core/load_balance.h"
#include "core/nose_wheel_steering.h"
#include "core/panel_services.h"
#include "core/power_supply.h"
#include "core/quick_start.h"
#include "core/settings.h"
#include "core/spoiler_lever.h"
#include "crew/flight_recorder.h"
#include "crew/joystick.h"
#include "crew/sound.h"
#include "instruments/altimeter_uvf.h"
#include "instruments/altimeter_uvo.h"
#include "instruments/aoa_indicator.h"
#include "instruments/course_indicator.h"
#include "instruments/gear_lamps.h"
#include "instruments/mach_meter.h"
#include "instruments/radio_altimeter.h"
#include "instruments/speed_indicator.h"
#include "instruments/throttle_position.h"
#include "instruments/turn_indicator.h"
#include "nav_computer/nv_computer.h"
#include "nav_computer/pvi_panel.h"
#include "radio_nav/adf_receivers.h"
#include "radio_nav/nav_link.h"
#include "radio_nav/rsbn.h"
#include "references/gyro_units.h"
#include "references/gyro_verticals.h"
#include "references/standby_horizon.h"
#include "systems/air_data.h"
#include "systems/fuel_system.h"

int32_t logic_owner = logic_owner_none;
int8_t realism_level = 1;
uint32_t start_frame_count = 0;
int32_t trim_rate = trim_rate_start;
uint32_t frame_count = 0;
int32_t module_running = 0;
int32_t vr75_str_id = named_var_none;
int32_t rul_ind_pit_on_id = named_var_none;

namespace {
constexpr StateSlot state_slot_rows[] = {
    sti_slot(612, realism_level, apply_load, "realism_level"),
};
}  // namespace
const StateSlotTable core_lifecycle_state_slots{"core", state_slot_rows};

void ensure_vr75_str() { vr75_str_id = named_var_ensure("vr75_str"); }
void ensure_rul_ind_pit_on() { rul_ind_pit_on_id = named_var_ensure("rul_ind_pit_on"); }

void steering_and_annunciators() {
    nose_wheel_steering_update();
    annunciator_services_update();
}

void publish_vr75_str() {
    panel_services->named_var_set(vr75_str_id, std::clamp(sens_vertical_speed, -vr75_limit_mps, vr75_limit_mps));
}

void publish_rul_ind_pit_on() {
    panel_services->named_var_set(rul_ind_pit_on_id, rul_ind_powered != 0 && bus115 != 0 ? 1.0 : 0.0);
}

// The start routines of the systems, in their order (module start, step 9).
const LifecycleStep start_routines[] = {
    {1, "sensor layer: units and simulation-variable ids", sensor_start},
    {2, "heading system: random initial errors", verticals_start},
    {3, "joystick: trim and flap simulation-variable ids", joystick_start},
    {4, "autopilot: coefficients file, initial modes", ap_start},
    {5, "sound: device, sound table, sound_on", sound_start},
    {6, "lighting, engine-instrument and inertial-unit named variables", nav_link_start},
    {7, "ADF: simulation-variable ids", radio_nav_start},
    {8, "RSBN: start flag", rsbn_start},
    {9, "flight data recorder settings", recorder_start},
    {10, "flight-state restore sequencer: counters", restore_start},
    {11, "gyro units: random initial errors", ikv_start},
    {12, "fuel: tank simulation-variable ids", fuel_start},
    {13, "load and balance: load_in_luft", load_balance_start},
    {14, "attitude director indicator", pkp_start},
    {15, "horizontal situation indicator", pnp_start},
    {16, "speed indicators USIM", usim_start},
    {17, "course indicator IKU", iku_start},
    {18, "altimeter UVO", uvo_start},
    {19, "altimeter UVF", uvf_start},
    {20, "standby attitude indicator AGR-72", agr72_start},
    {0, "named variable vr75_str", ensure_vr75_str},
    {21, "radio altimeter RV-5M", rv1_start},
    {22, "Mach meter UM-S", ums_start},
    {23, "angle-of-attack and load-factor indicator AUASP", auasp_start},
    {0, "named variable rul_ind_pit_on", ensure_rul_ind_pit_on},
    {24, "turn indicator EUP", eup_start},
    {25, "throttle-position indicators, engines 1-2", ip33_start12},
    {26, "throttle-position indicators, engines 3-4", ip33_start34},
    {27, "autopilot control panels", sau_panels_start},
    {28, "NV input panel PVI", pvi_start},
    {29, "spoiler lever: spoil_tr_pos", spoiler_lever_start},
};
const size_t start_routine_count = std::size(start_routines);

// The frame, in its order.
const LifecycleStep frame_steps[] = {
    {1, "quick start of realism level 1", quick_start_update},
    {2, "nose-wheel steering and annunciator services", steering_and_annunciators},
    {3, "sensor layer", sensor_update},
    {4, "power-supply gate", power_supply_update},
    {5, "heading system", verticals_tick},
    {6, "joystick channels and buttons", joystick_update},
    {7, "autopilot and flight director computation", ap_tick},
    {8, "warning sounds", sound_update},
    {9, "air data and Doppler computation", air_data_update},
    {10, "engine instruments, lighting and inertial-unit link", nav_link_update},
    {11, "ADF and VOR/DME receivers", radio_nav_update},
    {12, "RSBN", rsbn_update},
    {13, "flight data recorder", recorder_update},
    {14, "flight-state restore sequencer", restore_update},
    {15, "gyro units", ikv_tick},
    {16, "NV navigation computer", nv_update},
    {17, "fuel system", fuel_tick},
    {18, "load and balance", load_balance_update},
    {19, "attitude director indicator", pkp_update},
    {20, "horizontal situation indicator", pnp_update},
    {21, "speed indicators USIM", usim_update},
    {22, "course indicator IKU", iku_update},
    {23, "altimeter UVO", uvo_update},
    {24, "altimeter UVF", uvf_update},
    {25, "standby attitude indicator AGR-72", agr72_update},
    {26, "vr75_str: vertical speed within ±75 m/s", publish_vr75_str},
    {27, "radio altimeter RV-5M", rv1_update},
    {28, "Mach meter UM-S", ums_update},
    {29, "angle-of-attack and load-factor indicator AUASP", auasp_update},
    {30, "rul_ind_pit_on: position indicator powered", publish_rul_ind_pit_on},
    {31, "turn indicator EUP", eup_update},
    {32, "throttle-position indicators 1-2", ip33_update12},
    {33, "throttle-position indicators 3-4", ip33_update34},
    {34, "autopilot control panels", sau_panels_update},
    {35, "NV input panel PVI", pvi_update},
    {36, "spoiler lever", spoiler_lever_update},
    {37, "landing-gear indicator lamps", gear_lamps_update},
    {38, "Doppler ground-speed and drift indicator digits", diss_indicator_update},
};
const size_t frame_step_count = std::size(frame_steps);

void module_start() {
    logic_owner = logic_owner_none;                          // 1
    frame_count = 0;
    build_paths();                                           // 2
    volmar_settings = read_settings(settings_file_path());
    simconnect_start();                                      // 3
    joystick_open();                                         // 4
    hook_install();                                          // 5
    trim_rate = trim_rate_start;                             // 6
    realism_level = static_cast<int8_t>(volmar_settings.realism_level);  // 7 (read clamped to 1..2)
    start_frame_count = 0;                                   // 8
    nose_wheel_steering_reset();
    annunciator_services_reset();
    for (const LifecycleStep& step : start_routines) {       // 9
        step.run();
    }
    module_running = 1;
}

// Each release step checks that its resource exists, so stop is safe after a failed start.
void module_stop() {
    logic_owner = logic_owner_none;
    module_running = 0;
    simconnect_stop();
    joystick_release();
    hook_remove();
    sound_stop();
    nav_link_stop();
    recorder_close();
    load_balance_stop();
}

void HOSTAPI logic_gauge_callback(GaugeHeader* gauge, int32_t service_code, uintptr_t /*extra*/) {
    if (service_code != GAUGE_SERVICE_PRE_UPDATE || gauge == nullptr || module_running == 0) {
        return;
    }
    // Instances may be copies of the header; the name pointer identifies the gauge.
    const int32_t own = gauge->name == gauge_header_logic_started_in_2D.name ? logic_owner_2d : logic_owner_vc;
    if (logic_owner == logic_owner_none) {
        logic_owner = own;
    }
    if (logic_owner == own) {
        frame_tick();
    }
}

void frame_tick() {
    for (const LifecycleStep& step : frame_steps) {
        step.run();
    }
    ++frame_count;
}
