// The fuel system laid over the host's seven tanks: four group tanks, each feeding its engine
// through two boost pumps, three cross-feed valves between neighbouring groups, two external
// tanks and a centre tank emptied into the groups by their pumps, a module-only service tank per
// group that gates the transfers, and the fuel panel FuelPult.
//
// Step:   start routine 12 (fuel_start), tick step 17 (fuel_tick); the panel's lamp test counts
//         down in FuelPult's own callback, once per frame.
// Reads:  sens_tank_*, sens_ext1_*, sens_ext2_*, sens_fuel_density, sens_fuel_flow_1,
//         sens_sim_time, sens_sim_rate, sens_time_advanced, sens_tick, sens_gear_2
//         (bridge/sensor_layer, step 3); bus27_main, bus115 (core/power_supply, step 4);
//         service_reset_count (also set by core/load_panel on a fuel change) and the pumps'
//         fuel_auto_cutoff flags (cleared at start on the ground and set at stop by
//         core/load_balance); frame_count (core/lifecycle) for the lamp test.
// Writes: the variables below; the host's tanks through set_tank_quantity (bridge/sim_client);
//         the engines' fuel selectors (events 65962, 66523, 66568, 66576); the gauge FuelPult;
//         its saved-state slots (fuel_system_state_slots: the panel switches and the cross-feed
//         switches).
//
// Arrays run from 0: group g of the panel (1..4) is index g − 1, pump k (1, 2) index k − 1,
// cross-feed valve k (joining groups k and k + 1) index k − 1.
#pragma once

#include <cstdint>

#include "core/host_abi.h"

inline constexpr int fuel_groups = 4;
inline constexpr int fuel_group_pumps = 2;
inline constexpr int fuel_crossfeeds = 3;
inline constexpr int fuel_external_tanks = 2;
inline constexpr int fuel_center_pumps = 3;

// One pump of the external and centre tanks.
struct FuelPump {
    int32_t cmd;               // commanded
    int32_t running;
    int32_t shown;             // running as the lamp shows it
    int32_t cutoff;            // low-level cut-off latch
    int32_t fuel_auto_cutoff;  // the latch may act
    int32_t lamp;              // the running lamp
};

// External tank 1 pumps A, B; external tank 2 pumps A, B (ext_pump[tank][pump], from 0).
extern FuelPump ext_pump[fuel_external_tanks][2];
// Centre-tank pumps 1, 2, 3 (from 0).
extern FuelPump center_pump[fuel_center_pumps];
inline constexpr int fuel_pump_count = 7;

// Ticks left of the service-tank reset (starts 36; the load panel sets it after a fuel change).
extern uint8_t service_reset_count;

// Masses of the host's tanks, kg: capacity × level of each tank from the sensor layer, every
// tick (the load panel's fuel rows start from them).
extern double mass_left_tip;   // group tank 1, host tank 0
extern double mass_left_aux;   // group tank 2, host tank 1
extern double mass_right_aux;  // group tank 3, host tank 2
extern double mass_right_tip;  // group tank 4, host tank 3
extern double mass_ext1;       // external tank 1, host tank 4, empties into group 1
extern double mass_ext2;       // external tank 2, host tank 5, empties into group 4
extern double mass_center;     // centre tank, host tank 6, empties into all four groups

extern double service_tank[fuel_groups];  // service-tank levels of the groups, kg

// Group state.
extern int32_t boost_running[fuel_groups][fuel_group_pumps];
extern int32_t boost_lamp[fuel_groups][fuel_group_pumps];      // pressure lamp: the pump stands
extern int32_t transfer_cmd[fuel_groups][fuel_group_pumps];    // follows the group's boost pumps
extern int32_t transfer_running[fuel_groups][fuel_group_pumps];
extern int32_t transfer_lamp[fuel_groups][fuel_group_pumps];
extern uint8_t feed_source[fuel_groups];  // group tank (1..4) that each engine draws from
extern int32_t engine_valve_travel[fuel_groups];  // 0..70
extern int32_t engine_valve_open[fuel_groups];
// The external tanks' pumps as the boost pumps of groups 1 and 4 command them (step 3).
extern int32_t ext_pump_follow[fuel_external_tanks];

// Cross-feed valves.
extern int32_t crossfeed_switch[fuel_crossfeeds];  // starts closed
extern int32_t crossfeed_travel[fuel_crossfeeds];  // 0..70
extern int32_t crossfeed_open[fuel_crossfeeds];
extern int32_t crossfeed_lamp[fuel_crossfeeds];

// Panel switches.
extern int32_t boost_switch[fuel_groups][fuel_group_pumps];  // start on
extern int32_t center_pump_switch[fuel_center_pumps];        // 1 on, 2 and 3 off at load
extern int32_t center_pump3_cover;                           // 1 closed (at load)
extern int32_t center_fuel_lamp;  // centre tank holds fuel, gear up and no centre pump runs

// Other.
extern int32_t fuel_power;     // bus27_main × bus115
extern double fuel_dt;         // s, simulation time since the last powered update
extern double fuel_last_time;  // s, simulation time of the last powered update
extern int32_t fuel_lamp_test;  // frames left of the panel's lamp test

// Valve travel: counts per frame toward these while commanded; open from valve_open_travel.
inline constexpr int32_t valve_travel_full = 70;
inline constexpr int32_t valve_open_travel = 36;
// The engine feed is chosen again every 36 host ticks (2 s).
inline constexpr int32_t feed_period_ticks = 36;
// The service-tank reset runs this many ticks after start.
inline constexpr uint8_t service_reset_start = 36;
// Frames of the lamp test after a click.
inline constexpr int32_t fuel_lamp_test_frames = 36;

// The host's fuel-selector codes by group tank (1..4), and off.
inline constexpr int32_t fuel_selector_off = 0;
inline constexpr int32_t fuel_selector_code[fuel_groups] = {12, 4, 5, 11};
// The engines' fuel-selector events, engines 1..4.
inline constexpr uint32_t fuel_selector_event[fuel_groups] = {65962, 66523, 66568, 66576};

struct StateSlotTable;
// The slots of the companion files this system saves and restores (bridge/flight_state).
extern const StateSlotTable fuel_system_state_slots;

// Start routine 12: the units and the tank simulation-variable ids.
void fuel_start();
// Tick step 17.
void fuel_tick();
// Step 1 of the tick: the seven masses from the host's tanks.
void fuel_masses_update();

// Group j (1..4) can feed engine i (1..4): every cross-feed valve between them is open.
bool fuel_group_reachable(int engine, int group);

// FuelPult's mouse handlers, for the tests.
int32_t HOSTAPI fuel_lamp_test_click(const PixelPoint* point, uint32_t flags);
int32_t HOSTAPI fuel_center_pump3_click(const PixelPoint* point, uint32_t flags);
// The panel's lamp-test countdown, run once per frame by the gauge's callback.
void fuel_lamp_test_countdown();
