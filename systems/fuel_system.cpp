#include "systems/fuel_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <utility>

#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "bridge/sim_client.h"
#include "core/gauge_elements.h"
#include "core/gauge_routines.h"
#include "core/host_tokens.h"
#include "core/lifecycle.h"
#include "core/panel_services.h"
#include "core/power_supply.h"

FuelPump ext_pump[fuel_external_tanks][2] = {};
FuelPump center_pump[fuel_center_pumps] = {};
uint8_t service_reset_count = service_reset_start;

double mass_left_tip = 0.0;
double mass_left_aux = 0.0;
double mass_right_aux = 0.0;
double mass_right_tip = 0.0;
double mass_ext1 = 0.0;
double mass_ext2 = 0.0;
double mass_center = 0.0;

double service_tank[fuel_groups] = {};

int32_t boost_running[fuel_groups][fuel_group_pumps] = {};
int32_t boost_lamp[fuel_groups][fuel_group_pumps] = {};
int32_t transfer_cmd[fuel_groups][fuel_group_pumps] = {};
int32_t transfer_running[fuel_groups][fuel_group_pumps] = {};
int32_t transfer_lamp[fuel_groups][fuel_group_pumps] = {};
uint8_t feed_source[fuel_groups] = {1, 2, 3, 4};
int32_t engine_valve_travel[fuel_groups] = {};
int32_t engine_valve_open[fuel_groups] = {};
int32_t ext_pump_follow[fuel_external_tanks] = {};

int32_t crossfeed_switch[fuel_crossfeeds] = {};
int32_t crossfeed_travel[fuel_crossfeeds] = {};
int32_t crossfeed_open[fuel_crossfeeds] = {};
int32_t crossfeed_lamp[fuel_crossfeeds] = {};

int32_t boost_switch[fuel_groups][fuel_group_pumps] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
int32_t center_pump_switch[fuel_center_pumps] = {1, 0, 0};
int32_t center_pump3_cover = 1;
int32_t center_fuel_lamp = 0;

int32_t fuel_power = 0;
double fuel_dt = 0.0;
double fuel_last_time = 0.0;
int32_t fuel_lamp_test = 0;

namespace {

constexpr double fuel_kg_per_litre = 0.8028;  // the fuel system's fixed density
constexpr double fraction_per_percent = 0.01;
constexpr double kg_per_pound = 0.453592;
constexpr double max_fuel_dt_s = 10.0;  // a longer interval (a reload, a time jump) counts as 0
constexpr double seconds_per_hour = 3600.0;
constexpr double frames_per_second = host_token_ticks_per_second;  // the transfer amounts are per frame at 18 Hz
constexpr double pounds_per_s_per_kg_per_h = 0.00061239567;

// Service tanks.
constexpr double service_full_kg = 3450.0;        // the reset level and the refill limit
constexpr double service_reset_above_kg = 3650.0;  // a fuller group tank resets to service_full_kg
constexpr double service_reset_margin_kg = 200.0;  // else the group tank's mass less this
constexpr double consumption_factor = 1.017;      // engine 1's flow with the feed losses
constexpr double outer_floor_fraction = 0.22;     // groups 1 and 4
constexpr double inner_floor_fraction = 0.33;     // groups 2 and 3
constexpr double refill_kg_per_frame = 0.09568;   // per running transfer pump at rate 1

// External and centre pumps.
constexpr double pump_low_level_kg = 800.0;
constexpr double external_gate_kg = 3440.0;  // an external tank feeds its group below this
constexpr double center_gate_kg = 3460.0;    // the centre tank feeds a group below this
constexpr double external_rate_kg_h = 7000.0;
constexpr double center_rate_kg_h = 12000.0;  // shared by the four groups
constexpr double gear_up_below = 163.0;       // sens_gear_2 below this: the left leg is up

// The host's tanks (set_tank_quantity indices) and their simulation variables.
constexpr int32_t group_host_tank[fuel_groups] = {0, 1, 2, 3};
constexpr int32_t ext_host_tank[fuel_external_tanks] = {4, 5};
constexpr int32_t ext_feeds_group[fuel_external_tanks] = {0, 3};
constexpr int32_t center_host_tank = 6;
constexpr const char* tank_var_names[sim_tank_count] = {
    "FUEL TANK LEFT TIP QUANTITY",  "FUEL TANK LEFT AUX QUANTITY", "FUEL TANK RIGHT AUX QUANTITY",
    "FUEL TANK RIGHT TIP QUANTITY", "FUEL TANK EXTERNAL1 QUANTITY", "FUEL TANK EXTERNAL2 QUANTITY",
    "FUEL TANK CENTER QUANTITY"};
int32_t tank_var_ids[sim_tank_count] = {-1, -1, -1, -1, -1, -1, -1};
int32_t gallon_units = -1;

// The last host tick at which the engine feed was chosen (a paused host holds its tick).
int32_t last_feed_tick = -1;
// The frame whose lamp-test countdown ran.
uint32_t lamp_test_counted_frame = 0;
bool lamp_test_counted = false;

double tank_mass_kg(double capacity_l, double level_percent) {
    return capacity_l * level_percent * fuel_kg_per_litre * fraction_per_percent;
}

const double* const group_level[fuel_groups] = {&sens_tank_level_lt, &sens_tank_level_la, &sens_tank_level_ra,
                                                &sens_tank_level_rt};
const double* const group_capacity[fuel_groups] = {&sens_tank_capacity_lt, &sens_tank_capacity_la,
                                                   &sens_tank_capacity_ra, &sens_tank_capacity_rt};
double* const group_mass[fuel_groups] = {&mass_left_tip, &mass_left_aux, &mass_right_aux, &mass_right_tip};
double* const ext_mass[fuel_external_tanks] = {&mass_ext1, &mass_ext2};

// The host's tank can be read (its variable was found at start).
bool tank_known(int32_t tank) { return panel_services != nullptr && tank_var_ids[tank] >= 0; }

// A host tank's fuel in pounds, as the host holds it.
double tank_pounds(int32_t tank) {
    if (!tank_known(tank)) return 0.0;
    const double gallons = panel_services->sim_var_read(tank_var_ids[tank], gallon_units, 0);
    const double pounds = gallons * sens_fuel_density;
    return std::isfinite(pounds) ? std::max(pounds, 0.0) : 0.0;
}

// Room left in a group tank, pounds (its capacity at the fuel system's density).
double group_room_pounds(int g) {
    const double room_kg = *group_capacity[g] * fuel_kg_per_litre - *group_mass[g];
    return std::isfinite(room_kg) ? std::max(room_kg, 0.0) / kg_per_pound : 0.0;
}

int32_t either(const int32_t (&pumps)[fuel_group_pumps]) { return pumps[0] != 0 || pumps[1] != 0 ? 1 : 0; }

// 2. Time step.
void time_step() {
    if (fuel_power == 0 || !std::isfinite(sens_sim_time)) return;
    fuel_dt = sens_sim_time - fuel_last_time;
    if (!(fuel_dt >= 0.0 && fuel_dt <= max_fuel_dt_s)) fuel_dt = 0.0;
    fuel_last_time = sens_sim_time;
}

// The simulation rate as the per-frame amounts scale with it (none while it is not a number).
double sim_rate() { return std::isfinite(sens_sim_rate) ? std::max(sens_sim_rate, 0.0) : 0.0; }

// 3. Commands that follow the boost pumps of the previous frame.
void follow_boost_pumps() {
    for (int g = 0; g < fuel_groups; ++g) {
        const int32_t on = either(boost_running[g]);
        for (int k = 0; k < fuel_group_pumps; ++k) transfer_cmd[g][k] = on;
    }
    for (int t = 0; t < fuel_external_tanks; ++t) ext_pump_follow[t] = either(boost_running[ext_feeds_group[t]]);
}

// 4. Boost pumps; 5. transfer pumps.
void group_pumps() {
    const int32_t supply = bus27_main * bus115;
    for (int g = 0; g < fuel_groups; ++g) {
        const bool has_fuel = *group_level[g] > 0.0;
        const bool above_service = *group_mass[g] > service_tank[g];
        for (int k = 0; k < fuel_group_pumps; ++k) {
            boost_running[g][k] = has_fuel ? boost_switch[g][k] * supply : 0;
            boost_lamp[g][k] = bus27_main != 0 && boost_running[g][k] == 0 ? 1 : 0;
            transfer_running[g][k] = above_service ? transfer_cmd[g][k] * supply : 0;
            transfer_lamp[g][k] = bus27_main != 0 && transfer_running[g][k] == 0 ? 1 : 0;
        }
    }
}

void move_valve(int32_t& travel, int32_t& open, bool commanded_open) {
    if (bus27_main != 0) {
        travel = commanded_open ? std::min(travel + 1, valve_travel_full) : std::max(travel - 1, 0);
    }
    open = travel >= valve_open_travel ? 1 : 0;
}

// 6. Valves.
void valves() {
    for (int g = 0; g < fuel_groups; ++g) move_valve(engine_valve_travel[g], engine_valve_open[g], true);
    for (int k = 0; k < fuel_crossfeeds; ++k) {
        move_valve(crossfeed_travel[k], crossfeed_open[k], crossfeed_switch[k] != 0);
        crossfeed_lamp[k] = crossfeed_open[k] * bus27_main;
    }
}

// 7. Engine feed: each engine steps on to the next connected group that has pressure.
void engine_feed() {
    if (sens_tick % feed_period_ticks != 0 || sens_tick == last_feed_tick) return;
    last_feed_tick = sens_tick;
    for (int i = 1; i <= fuel_groups; ++i) {
        const uint32_t event = fuel_selector_event[i - 1];
        if (engine_valve_open[i - 1] == 0) {
            gauge::send_event(event, fuel_selector_off);
            continue;
        }
        bool candidate[fuel_groups + 1] = {};
        bool any_pressure = false;
        for (int j = 1; j <= fuel_groups; ++j) {
            any_pressure = any_pressure || (fuel_group_reachable(i, j) && either(boost_running[j - 1]) != 0);
        }
        for (int j = 1; j <= fuel_groups; ++j) {
            candidate[j] = fuel_group_reachable(i, j) && (!any_pressure || either(boost_running[j - 1]) != 0);
        }
        const int s = feed_source[i - 1];
        for (int step = 1; step < fuel_groups; ++step) {
            const int next = (s - 1 + step) % fuel_groups + 1;
            if (candidate[next]) {
                feed_source[i - 1] = static_cast<uint8_t>(next);
                break;
            }
        }
        gauge::send_event(event, fuel_selector_code[feed_source[i - 1] - 1]);
    }
}

// 8. Service tanks.
void service_tanks() {
    if (service_reset_count >= 1) {
        for (int g = 0; g < fuel_groups; ++g) {
            service_tank[g] =
                *group_mass[g] > service_reset_above_kg ? service_full_kg : *group_mass[g] - service_reset_margin_kg;
        }
        --service_reset_count;
    }
    if (sens_time_advanced != 0) {
        const double used = sens_fuel_flow_1 * fuel_dt / seconds_per_hour * consumption_factor;
        if (std::isfinite(used)) {
            for (double& s : service_tank) s -= used;
        }
    }
    for (int g = 0; g < fuel_groups; ++g) {
        const bool outer = g == 0 || g == fuel_groups - 1;
        service_tank[g] = std::max(service_tank[g], (outer ? outer_floor_fraction : inner_floor_fraction) * *group_mass[g]);
    }
    const double refill = refill_kg_per_frame * sim_rate() * sens_time_advanced;
    for (int g = 0; g < fuel_groups; ++g) {
        for (int k = 0; k < fuel_group_pumps; ++k) {
            if (transfer_running[g][k] != 0 && service_tank[g] < service_full_kg) service_tank[g] += refill;
        }
    }
}

// 9. One pump of the external and centre tanks.
void tank_pump(FuelPump& p, double tank_mass, int32_t command) {
    const bool low = fuel_power != 0 && tank_mass < pump_low_level_kg;
    p.cmd = p.cutoff != 0 ? 0 : bus27_main * command;
    p.shown = p.cutoff != 0 ? 0 : bus27_main * p.running;
    p.cutoff = p.shown == 0 && bus27_main != 0 && p.fuel_auto_cutoff != 0 && (low || p.cutoff != 0) ? 1 : 0;
    p.running = tank_mass > 0.0 && bus115 * p.cmd == 1 ? 1 : 0;
    p.lamp = bus27_main * p.shown;
}

void tank_pumps() {
    for (int t = 0; t < fuel_external_tanks; ++t) {
        for (FuelPump& p : ext_pump[t]) tank_pump(p, *ext_mass[t], ext_pump_follow[t]);
    }
    bool center_running = false;
    for (int k = 0; k < fuel_center_pumps; ++k) {
        tank_pump(center_pump[k], mass_center, center_pump_switch[k]);
        center_running = center_running || center_pump[k].running != 0;
    }
    center_fuel_lamp =
        bus27_main != 0 && !center_running && sens_gear_2 < gear_up_below && mass_center > pump_low_level_kg ? 1 : 0;
}

// Puts up to `pounds` into group g's host tank (no more than it has room for); returns what went in.
double fill_group(int g, double pounds) {
    const double put = std::min(pounds, group_room_pounds(g));
    if (!(put > 0.0) || !tank_known(group_host_tank[g])) return 0.0;
    set_tank_quantity(tank_pounds(group_host_tank[g]) + put, group_host_tank[g]);
    service_tank[g] += put * kg_per_pound;
    return put;
}

// 10. Transfers into the host's tanks. The emptying tank gives no more than it holds and the
// group tank takes no more than it has room for, so no fuel is made or lost by a transfer.
void transfers() {
    if (sens_time_advanced == 0) return;
    const double rate = sim_rate();
    for (int t = 0; t < fuel_external_tanks; ++t) {
        const int g = ext_feeds_group[t];
        if ((ext_pump[t][0].running == 0 && ext_pump[t][1].running == 0) || service_tank[g] >= external_gate_kg ||
            !tank_known(ext_host_tank[t])) {
            continue;
        }
        const double from = tank_pounds(ext_host_tank[t]);
        const double u = external_rate_kg_h * pounds_per_s_per_kg_per_h * rate / frames_per_second;
        const double moved = fill_group(g, std::min(u, from));
        if (moved > 0.0) set_tank_quantity(std::max(from - moved, 0.0), ext_host_tank[t]);
    }
    bool center_running = false;
    for (const FuelPump& p : center_pump) center_running = center_running || p.running != 0;
    if (!center_running || !tank_known(center_host_tank)) return;
    double left = tank_pounds(center_host_tank);
    const double t_each = center_rate_kg_h * pounds_per_s_per_kg_per_h * rate / frames_per_second / fuel_groups;
    double moved = 0.0;
    for (int g = 0; g < fuel_groups; ++g) {
        if (service_tank[g] >= center_gate_kg) continue;
        const double put = fill_group(g, std::min(t_each, left - moved));
        moved += put;
    }
    if (moved > 0.0) set_tank_quantity(std::max(left - moved, 0.0), center_host_tank);
}

// The centre pump 3's switch sits under its cover: a switch found on (a restored flight) has
// the cover open.
void cover_rule() {
    if (center_pump_switch[2] != 0) center_pump3_cover = 0;
}

}  // namespace

bool fuel_group_reachable(int engine, int group) {
    const int lo = std::min(engine, group), hi = std::max(engine, group);
    for (int k = lo; k < hi; ++k) {
        if (crossfeed_open[k - 1] == 0) return false;
    }
    return true;
}

void fuel_masses_update() {
    mass_left_tip = tank_mass_kg(sens_tank_capacity_lt, sens_tank_level_lt);
    mass_left_aux = tank_mass_kg(sens_tank_capacity_la, sens_tank_level_la);
    mass_right_aux = tank_mass_kg(sens_tank_capacity_ra, sens_tank_level_ra);
    mass_right_tip = tank_mass_kg(sens_tank_capacity_rt, sens_tank_level_rt);
    mass_ext1 = tank_mass_kg(sens_ext1_capacity, sens_ext1_level);
    mass_ext2 = tank_mass_kg(sens_ext2_capacity, sens_ext2_level);
    mass_center = tank_mass_kg(sens_tank_capacity_c, sens_tank_level_c);
}

void fuel_start() {
    last_feed_tick = -1;
    if (panel_services == nullptr) return;
    gallon_units = panel_services->units_lookup("gallon");
    for (int t = 0; t < sim_tank_count; ++t) tank_var_ids[t] = panel_services->sim_var_lookup(tank_var_names[t]);
}

void fuel_tick() {
    fuel_masses_update();       // 1
    fuel_power = bus27_main * bus115;
    time_step();                // 2
    follow_boost_pumps();       // 3
    group_pumps();              // 4, 5
    valves();                   // 6
    engine_feed();              // 7
    service_tanks();            // 8
    cover_rule();
    tank_pumps();               // 9
    transfers();                // 10
}

// ---------------------------------------------------------------------------------------------
// The fuel panel FuelPult

int32_t HOSTAPI fuel_lamp_test_click(const PixelPoint*, uint32_t) {
    fuel_lamp_test = fuel_lamp_test_frames;
    return 1;
}

void fuel_lamp_test_countdown() {
    if (lamp_test_counted && lamp_test_counted_frame == frame_count) return;
    lamp_test_counted = true;
    lamp_test_counted_frame = frame_count;
    if (fuel_lamp_test > 0) --fuel_lamp_test;
}

// Left click toggles the switch while the cover is open; right click toggles the cover, and
// closing it switches the pump off.
int32_t HOSTAPI fuel_center_pump3_click(const PixelPoint*, uint32_t flags) {
    if (gauge::is_right_click(flags)) {
        center_pump3_cover = center_pump3_cover != 0 ? 0 : 1;
        if (center_pump3_cover != 0) center_pump_switch[2] = 0;
    } else if (gauge::is_left_click(flags) && center_pump3_cover == 0) {
        center_pump_switch[2] = center_pump_switch[2] != 0 ? 0 : 1;
    }
    return 1;
}

namespace {

using namespace gauge;

// The switch is named by its array and index (a pointer to an element is no template argument
// for every compiler).
template <auto& Switches, size_t Index>
int32_t HOSTAPI toggle(const PixelPoint*, uint32_t) {
    Switches[Index] = Switches[Index] != 0 ? 0 : 1;
    return 1;
}

template <auto& Switches, size_t Group, size_t Index>
int32_t HOSTAPI toggle(const PixelPoint*, uint32_t) {
    Switches[Group][Index] = Switches[Group][Index] != 0 ? 0 : 1;
    return 1;
}

namespace bitmap_id {
inline constexpr int32_t panel = 29400;
inline constexpr int32_t lamp = 29401;         // a round lamp, picture 0 lit
inline constexpr int32_t toggle_switch = 29402;  // 0 off, 1 middle, 2 on
inline constexpr int32_t cover = 29403;        // 0 open, 1 closed
inline constexpr int32_t command_mark = 29404;  // the pump-command mark beside a switch, picture 0 lit
}  // namespace bitmap_id

// A lamp: lit (picture 0) while its flag is 1 or the lamp test runs, else hidden.
double HOSTAPI lamp_value(const GaugeElement* e) { return datum(e) != 0 || fuel_lamp_test > 0 ? 0.0 : hidden; }
// A lamp that only the lamp test lights.
double HOSTAPI test_lamp_value(const GaugeElement*) { return fuel_lamp_test > 0 ? 0.0 : hidden; }
double HOSTAPI cover_value(const GaugeElement*) { return center_pump3_cover != 0 ? 1.0 : 0.0; }

constexpr int32_t switch_w = 30, switch_h = 65;
constexpr int32_t lamp_dy = -35;  // a switch's lamps stand above it
constexpr int32_t command_dy = 70;  // the pump-command mark below it
constexpr int32_t lamp_pictures = 1;

constexpr int32_t center_x[fuel_center_pumps] = {402, 452, 502};
constexpr int32_t center_y = 105;
constexpr int32_t boost_x[fuel_groups][fuel_group_pumps] = {{162, 212}, {282, 332}, {622, 672}, {742, 792}};
constexpr int32_t boost_y = 256;
constexpr int32_t crossfeed_x[fuel_crossfeeds] = {257, 476, 697};
constexpr int32_t crossfeed_y = 390;
constexpr int32_t lamp_test_x = 954, lamp_test_y = 260, lamp_test_size = 40;
constexpr int32_t ext_lamp_x[fuel_external_tanks][2] = {{162, 212}, {742, 792}};
constexpr int32_t ext_lamp_y = 60;
constexpr int32_t transfer_lamp_dy = -70;
constexpr int32_t center_fuel_lamp_x = 452, center_fuel_lamp_y = 30;
constexpr int32_t test_lamp_x0 = 560, test_lamp_dx = 50, test_lamp_y = 460;

constexpr GaugeElement lamp_at(int32_t x, int32_t y, const int32_t* flag) {
    return icon(bitmap_id::lamp, x, y, lamp_value, flag, lamp_pictures, image_lit);
}

// Elements: switches, their lamps, the pump-command marks, the cover, then the lamps of their own.
constexpr GaugeElement fuel_elements[] = {
    // Centre pumps: switch, running lamp.
    icon(bitmap_id::toggle_switch, center_x[0], center_y, picture_on_off, &center_pump_switch[0]),
    icon(bitmap_id::toggle_switch, center_x[1], center_y, picture_on_off, &center_pump_switch[1]),
    icon(bitmap_id::toggle_switch, center_x[2], center_y, picture_on_off, &center_pump_switch[2]),
    icon(bitmap_id::cover, center_x[2], center_y, cover_value, nullptr, 2),
    lamp_at(center_x[0], center_y + lamp_dy, &center_pump[0].lamp),
    lamp_at(center_x[1], center_y + lamp_dy, &center_pump[1].lamp),
    lamp_at(center_x[2], center_y + lamp_dy, &center_pump[2].lamp),
    lamp_at(center_fuel_lamp_x, center_fuel_lamp_y, &center_fuel_lamp),
    // External pumps: running lamps and the commands the boost pumps give them.
    lamp_at(ext_lamp_x[0][0], ext_lamp_y, &ext_pump[0][0].lamp),
    lamp_at(ext_lamp_x[0][1], ext_lamp_y, &ext_pump[0][1].lamp),
    lamp_at(ext_lamp_x[1][0], ext_lamp_y, &ext_pump[1][0].lamp),
    lamp_at(ext_lamp_x[1][1], ext_lamp_y, &ext_pump[1][1].lamp),
    icon(bitmap_id::command_mark, ext_lamp_x[0][0], ext_lamp_y + command_dy, lamp_icon, &ext_pump_follow[0], 1),
    icon(bitmap_id::command_mark, ext_lamp_x[1][0], ext_lamp_y + command_dy, lamp_icon, &ext_pump_follow[1], 1),
#define VOLMAR_FUEL_GROUP_ELEMENTS(g, k)                                                                           \
    icon(bitmap_id::toggle_switch, boost_x[g][k], boost_y, picture_on_off, &boost_switch[g][k]),                   \
        lamp_at(boost_x[g][k], boost_y + lamp_dy, &boost_lamp[g][k]),                                              \
        lamp_at(boost_x[g][k], boost_y + transfer_lamp_dy, &transfer_lamp[g][k]),                                  \
        icon(bitmap_id::command_mark, boost_x[g][k], boost_y + command_dy, lamp_icon, &transfer_cmd[g][k], 1),
    VOLMAR_FUEL_GROUP_ELEMENTS(0, 0) VOLMAR_FUEL_GROUP_ELEMENTS(0, 1) VOLMAR_FUEL_GROUP_ELEMENTS(1, 0)
    VOLMAR_FUEL_GROUP_ELEMENTS(1, 1) VOLMAR_FUEL_GROUP_ELEMENTS(2, 0) VOLMAR_FUEL_GROUP_ELEMENTS(2, 1)
    VOLMAR_FUEL_GROUP_ELEMENTS(3, 0) VOLMAR_FUEL_GROUP_ELEMENTS(3, 1)
#undef VOLMAR_FUEL_GROUP_ELEMENTS
    // Cross-feed valves: switch, valve lamp.
    icon(bitmap_id::toggle_switch, crossfeed_x[0], crossfeed_y, picture_on_off, &crossfeed_switch[0]),
    icon(bitmap_id::toggle_switch, crossfeed_x[1], crossfeed_y, picture_on_off, &crossfeed_switch[1]),
    icon(bitmap_id::toggle_switch, crossfeed_x[2], crossfeed_y, picture_on_off, &crossfeed_switch[2]),
    lamp_at(crossfeed_x[0], crossfeed_y + lamp_dy, &crossfeed_lamp[0]),
    lamp_at(crossfeed_x[1], crossfeed_y + lamp_dy, &crossfeed_lamp[1]),
    lamp_at(crossfeed_x[2], crossfeed_y + lamp_dy, &crossfeed_lamp[2]),
    // The lamps only the lamp test lights.
    icon(bitmap_id::lamp, test_lamp_x0 + 0 * test_lamp_dx, test_lamp_y, test_lamp_value, nullptr, lamp_pictures, image_lit),
    icon(bitmap_id::lamp, test_lamp_x0 + 1 * test_lamp_dx, test_lamp_y, test_lamp_value, nullptr, lamp_pictures, image_lit),
    icon(bitmap_id::lamp, test_lamp_x0 + 2 * test_lamp_dx, test_lamp_y, test_lamp_value, nullptr, lamp_pictures, image_lit),
    icon(bitmap_id::lamp, test_lamp_x0 + 3 * test_lamp_dx, test_lamp_y, test_lamp_value, nullptr, lamp_pictures, image_lit),
    icon(bitmap_id::lamp, test_lamp_x0 + 4 * test_lamp_dx, test_lamp_y, test_lamp_value, nullptr, lamp_pictures, image_lit),
    icon(bitmap_id::lamp, test_lamp_x0 + 5 * test_lamp_dx, test_lamp_y, test_lamp_value, nullptr, lamp_pictures, image_lit),
    icon(bitmap_id::lamp, test_lamp_x0 + 6 * test_lamp_dx, test_lamp_y, test_lamp_value, nullptr, lamp_pictures, image_lit),
};

template <size_t... I>
constexpr std::array<const GaugeElement*, sizeof...(I) + 1> children_of(std::index_sequence<I...>) {
    return {&fuel_elements[I]..., nullptr};
}
constexpr auto fuel_children = children_of(std::make_index_sequence<std::size(fuel_elements)>());
constexpr GaugeElement tree_FuelPult = static_image(bitmap_id::panel, 0, 0, fuel_children.data());

constexpr MouseArea switch_area(int32_t x, int32_t y, uint32_t flags, MouseHandler handler) {
    return hand(x, y, switch_w, switch_h, flags, handler);
}

constexpr MouseArea mouse_FuelPult[] = {
    begin_group(),
    hand(lamp_test_x, lamp_test_y, lamp_test_size, lamp_test_size, left_repeat, fuel_lamp_test_click),
    switch_area(center_x[0], center_y, left, toggle<center_pump_switch, 0>),
    switch_area(center_x[1], center_y, left, toggle<center_pump_switch, 1>),
    switch_area(center_x[2], center_y, left_right, fuel_center_pump3_click),
    switch_area(boost_x[0][0], boost_y, left, toggle<boost_switch, 0, 0>),
    switch_area(boost_x[0][1], boost_y, left, toggle<boost_switch, 0, 1>),
    switch_area(boost_x[1][0], boost_y, left, toggle<boost_switch, 1, 0>),
    switch_area(boost_x[1][1], boost_y, left, toggle<boost_switch, 1, 1>),
    switch_area(boost_x[2][0], boost_y, left, toggle<boost_switch, 2, 0>),
    switch_area(boost_x[2][1], boost_y, left, toggle<boost_switch, 2, 1>),
    switch_area(boost_x[3][0], boost_y, left, toggle<boost_switch, 3, 0>),
    switch_area(boost_x[3][1], boost_y, left, toggle<boost_switch, 3, 1>),
    switch_area(crossfeed_x[0], crossfeed_y, left, toggle<crossfeed_switch, 0>),
    switch_area(crossfeed_x[1], crossfeed_y, left, toggle<crossfeed_switch, 1>),
    switch_area(crossfeed_x[2], crossfeed_y, left, toggle<crossfeed_switch, 2>),
    end_group(),
    end_list(),
};

// The lamp test runs down once per frame, however often the panel is served.
void HOSTAPI fuel_pult_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (service_code == GAUGE_SERVICE_PRE_UPDATE) fuel_lamp_test_countdown();
}

constexpr StateSlot state_slot_rows[] = {
    sti_slot(784, center_pump_switch[0], apply_load, "center_pump_switch", fuel_center_pumps),
    sti_slot(796, boost_switch[0][0], apply_load, "boost_switch", fuel_groups * fuel_group_pumps),
    sti_slot(828, crossfeed_switch[0], apply_load, "crossfeed_switch", fuel_crossfeeds),
};

}  // namespace

GaugeHeader gauge_header_FuelPult = make_gauge_header("FuelPult", &tree_FuelPult, 511, mouse_FuelPult, fuel_pult_callback);

const StateSlotTable fuel_system_state_slots{"systems", state_slot_rows};
