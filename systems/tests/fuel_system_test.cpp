// The fuel system: engine feed through the cross-feed valves, service tanks, the external and
// centre transfers into the host's tanks, the pumps' cut-off latch, the valves' travel, the
// time step's rules and the panel's switches, cover and lamps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "bridge/sim_client.h"
#include "core/lifecycle.h"
#include "core/power_supply.h"
#include "core/tests/fake_host.h"
#include "systems/fuel_system.h"

namespace {

constexpr double density_lb_gal = 6.7;
constexpr double capacity_l = 10000.0;
constexpr double kg_per_percent = capacity_l * 0.8028 * 0.01;  // of a 10 000-litre tank
constexpr double lb_per_kg_per_h_s = 0.00061239567;
constexpr const char* tank_names[7] = {"FUEL TANK LEFT TIP QUANTITY",  "FUEL TANK LEFT AUX QUANTITY",
                                       "FUEL TANK RIGHT AUX QUANTITY", "FUEL TANK RIGHT TIP QUANTITY",
                                       "FUEL TANK EXTERNAL1 QUANTITY", "FUEL TANK EXTERNAL2 QUANTITY",
                                       "FUEL TANK CENTER QUANTITY"};
double* const levels[7] = {&sens_tank_level_lt, &sens_tank_level_la, &sens_tank_level_ra, &sens_tank_level_rt,
                           &sens_ext1_level,    &sens_ext2_level,    &sens_tank_level_c};
double* const capacities[7] = {&sens_tank_capacity_lt, &sens_tank_capacity_la, &sens_tank_capacity_ra,
                               &sens_tank_capacity_rt, &sens_ext1_capacity,    &sens_ext2_capacity,
                               &sens_tank_capacity_c};

struct FuelFixture : testing::Test {
    FakeHost host;
    FakeSimClient& client = FakeSimClient::get();
    void SetUp() override {
        FakeSimClient::offer(host);
        simconnect_start();
        client.writes.clear();
        bus27_main = bus115 = 1;
        sens_fuel_density = density_lb_gal;
        sens_sim_rate = 1.0;
        sens_time_advanced = 1;
        sens_tick = 1;
        sens_sim_time = 100.0;
        sens_gear_2 = 16384.0;
        sens_fuel_flow_1 = 0.0;
        for (int t = 0; t < 7; ++t) {
            *capacities[t] = capacity_l;
            tank_kg(t, 0.0);
        }
        fuel_start();
    }
    void TearDown() override { simconnect_stop(); }

    // The host holds kg in tank t: its level for the sensor layer and its gallons.
    void tank_kg(int t, double kg) {
        *levels[t] = kg / kg_per_percent;
        host.set_sim(tank_names[t], kg / 0.453592 / density_lb_gal);
    }
    double tank_pounds(int t) { return host.sims[{host.sim_var_lookup(tank_names[t]), 0}] * density_lb_gal; }
    // The pounds last written to tank t, or NaN.
    double written_pounds(int t) {
        double v = NAN;
        for (const auto& w : client.writes) {
            if (w.definition == static_cast<uint32_t>(t)) v = w.values[0] * density_lb_gal;
        }
        return v;
    }
    void open_valves(bool crossfeed) {
        for (int g = 0; g < fuel_groups; ++g) engine_valve_travel[g] = valve_travel_full;
        for (int k = 0; k < fuel_crossfeeds; ++k) {
            crossfeed_switch[k] = crossfeed ? 1 : 0;
            crossfeed_travel[k] = crossfeed ? valve_travel_full : 0;
        }
    }
    // The selector values engine i (1..4) got over n feed periods.
    std::vector<int32_t> feed_sequence(int engine, int periods) {
        host.events.clear();
        for (int p = 1; p <= periods; ++p) {
            sens_tick = p * feed_period_ticks;
            fuel_tick();
        }
        std::vector<int32_t> values;
        for (const auto& e : host.events_of(fuel_selector_event[engine - 1])) values.push_back(e.value);
        return values;
    }
};

}  // namespace

// Engine 2 alternates between the left tip and the left aux tank with valve 1 open and both
// groups pressurised, stays on its own with the valve closed; with no pump running and every
// valve open each engine goes round all four groups; with its shut-off valve shut it gets off.
TEST_F(FuelFixture, EngineFeedAlternatesAmongConnectedGroups) {
    for (int t = 0; t < 4; ++t) tank_kg(t, 5000.0);
    struct Case {
        const char* what;
        bool all_crossfeeds, valve_1, boost_on;
        int empty_group;  // 0: none
        int engine;
        std::vector<int32_t> selectors;
    };
    const Case cases[] = {
        {"valve 1 open", false, true, true, 0, 2, {12, 4, 12, 4}},
        {"valve 1 closed", false, false, true, 0, 2, {4, 4, 4, 4}},
        {"no pressure, all open", true, true, false, 0, 1, {4, 5, 11, 12, 4}},
        {"no pressure, all open, engine 3", true, true, false, 0, 3, {11, 12, 4, 5}},
        {"own group empty, valve 1 open", false, true, true, 2, 2, {12, 12, 12}},
        {"own group empty, valves closed", false, false, true, 2, 2, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        for (int t = 0; t < 4; ++t) tank_kg(t, t + 1 == c.empty_group ? 0.0 : 5000.0);
        for (int g = 0; g < fuel_groups; ++g) {
            feed_source[g] = static_cast<uint8_t>(g + 1);
            boost_switch[g][0] = boost_switch[g][1] = c.boost_on ? 1 : 0;
            boost_running[g][0] = boost_running[g][1] = 0;
        }
        open_valves(c.all_crossfeeds);
        crossfeed_switch[0] = c.valve_1 ? 1 : 0;
        crossfeed_travel[0] = c.valve_1 ? valve_travel_full : 0;
        EXPECT_EQ(feed_sequence(c.engine, static_cast<int>(c.selectors.size())), c.selectors) << c.what;
    }
    engine_valve_travel[1] = 0;
    EXPECT_EQ(feed_sequence(2, 2), (std::vector<int32_t>{0, 0})) << "the shut-off valve is shut";
}

// Between the multiples of 36 ticks, and while a paused host holds its tick, nothing is sent.
TEST_F(FuelFixture, EngineFeedOncePerPeriod) {
    for (int t = 0; t < 4; ++t) tank_kg(t, 5000.0);
    open_valves(false);
    host.events.clear();
    for (int32_t tick : {35, 36, 36, 36, 37, 71, 72}) {
        sens_tick = tick;
        fuel_tick();
    }
    EXPECT_EQ(host.events_of(fuel_selector_event[0]).size(), 2u);
}

// The engines' shut-off valves open 36 frames after 27 V comes on, and not without it.
TEST_F(FuelFixture, ValvesTravel36Frames) {
    bus27_main = 0;
    for (int f = 0; f < 50; ++f) fuel_tick();
    EXPECT_EQ(engine_valve_open[0], 0);
    bus27_main = 1;
    for (int f = 1; f <= 36; ++f) {
        fuel_tick();
        EXPECT_EQ(engine_valve_open[0], f >= 36 ? 1 : 0) << f;
    }
}

// A cross-feed switch flipped open and back within 36 frames never opens the valve; held, it
// opens on the 36th frame and its lamp lights with 27 V.
TEST_F(FuelFixture, CrossfeedFlippedBackNeverOpens) {
    crossfeed_switch[1] = 1;
    for (int f = 0; f < 30; ++f) fuel_tick();
    crossfeed_switch[1] = 0;
    for (int f = 0; f < 40; ++f) {
        fuel_tick();
        EXPECT_EQ(crossfeed_open[1], 0);
    }
    EXPECT_EQ(crossfeed_travel[1], 0);
    crossfeed_switch[1] = 1;
    for (int f = 0; f < 36; ++f) fuel_tick();
    EXPECT_EQ(crossfeed_open[1], 1);
    EXPECT_EQ(crossfeed_lamp[1], 1);
    bus27_main = 0;
    fuel_tick();
    EXPECT_EQ(crossfeed_lamp[1], 0);
    EXPECT_EQ(crossfeed_travel[1], 36) << "holds without 27 V";
}

// At start the service tanks take 3450 kg from a group tank above 3650 kg, else its mass less
// 200; the floor keeps group 2's at a third and group 1's at 22 % of the group tank.
TEST_F(FuelFixture, ServiceTankStartValuesAndFloors) {
    struct Case {
        double group_kg;
        double reset_kg;
    };
    for (const Case& c : {Case{5000.0, 3450.0}, Case{2000.0, 1800.0}, Case{3650.0, 3450.0}, Case{3700.0, 3450.0}}) {
        for (int t = 0; t < 4; ++t) tank_kg(t, c.group_kg);
        for (int g = 0; g < fuel_groups; ++g) boost_switch[g][0] = boost_switch[g][1] = 0;
        service_reset_count = 1;
        fuel_tick();
        EXPECT_NEAR(service_tank[0], c.reset_kg, 1e-6) << c.group_kg;
        EXPECT_EQ(service_reset_count, 0);
    }
    for (int t = 0; t < 4; ++t) tank_kg(t, 2000.0);
    for (double& s : service_tank) s = 100.0;
    fuel_tick();
    EXPECT_NEAR(service_tank[1], 660.0, 1e-6);
    EXPECT_NEAR(service_tank[0], 440.0, 1e-6);
}

// The first 36 ticks after load set the service tanks; then engine 1's flow empties all four.
TEST_F(FuelFixture, ServiceTanksFollowEngineOnesFlow) {
    for (int t = 0; t < 4; ++t) tank_kg(t, 8000.0);
    for (int g = 0; g < fuel_groups; ++g) boost_switch[g][0] = boost_switch[g][1] = 0;
    service_reset_count = service_reset_start;
    for (int f = 0; f < 36; ++f) fuel_tick();
    EXPECT_EQ(service_reset_count, 0);
    sens_fuel_flow_1 = 3600.0;  // 1 kg/s
    sens_sim_time += 2.0;
    fuel_tick();
    for (double s : service_tank) EXPECT_NEAR(s, 3450.0 - 2.0 * 1.017, 1e-9);
    sens_time_advanced = 0;  // paused: nothing used
    sens_sim_time += 2.0;
    fuel_tick();
    for (double s : service_tank) EXPECT_NEAR(s, 3450.0 - 2.0 * 1.017, 1e-9);
}

// The time step: the simulation time since the last powered update, 0 when above 10 s or
// negative, kept without power.
TEST_F(FuelFixture, TimeStepRules) {
    struct Case {
        double advance_s;
        int32_t power;
        double dt;
    };
    fuel_tick();
    for (const Case& c : {Case{0.5, 1, 0.5}, Case{10.0, 1, 10.0}, Case{10.5, 1, 0.0}, Case{-3.0, 1, 0.0},
                          Case{2.0, 0, 0.0}, Case{1.0, 1, 3.0}}) {
        bus115 = c.power;
        sens_sim_time += c.advance_s;
        fuel_tick();
        EXPECT_DOUBLE_EQ(fuel_dt, c.dt) << c.advance_s << " " << c.power;
    }
}

// A simulation time that is not a number leaves the step and the last time as they were.
TEST_F(FuelFixture, TimeNotANumberIsSkipped) {
    fuel_tick();
    sens_sim_time = NAN;
    fuel_tick();
    sens_sim_time = 101.0;
    fuel_tick();
    EXPECT_DOUBLE_EQ(fuel_dt, 1.0);
    sens_sim_rate = NAN;
    sens_fuel_flow_1 = NAN;
    for (int t = 0; t < 4; ++t) tank_kg(t, 5000.0);
    fuel_tick();
    for (double s : service_tank) EXPECT_TRUE(std::isfinite(s));
}

// Boost and transfer pumps run from 27 V and 115 V while their tank has fuel; their pressure
// lamps show a stopped pump while 27 V is there.
TEST_F(FuelFixture, GroupPumpsAndTheirLamps) {
    for (int t = 0; t < 4; ++t) tank_kg(t, 5000.0);
    tank_kg(2, 0.0);
    struct Case {
        int32_t b27, b115;
        int32_t running, lamp, empty_running, empty_lamp;
    };
    for (const Case& c : {Case{1, 1, 1, 0, 0, 1}, Case{1, 0, 0, 1, 0, 1}, Case{0, 1, 0, 0, 0, 0}}) {
        bus27_main = c.b27;
        bus115 = c.b115;
        service_reset_count = 1;
        fuel_tick();
        fuel_tick();  // the transfer pumps follow the boost pumps of the frame before
        EXPECT_EQ(boost_running[0][1], c.running) << c.b27 << c.b115;
        EXPECT_EQ(boost_lamp[0][1], c.lamp) << c.b27 << c.b115;
        EXPECT_EQ(transfer_running[0][0], c.running) << c.b27 << c.b115;
        EXPECT_EQ(transfer_lamp[0][0], c.lamp) << c.b27 << c.b115;
        EXPECT_EQ(boost_running[2][0], c.empty_running) << "empty group tank";
        EXPECT_EQ(boost_lamp[2][0], c.empty_lamp) << "empty group tank";
    }
}

// Both pumps of external tank 1 running and service tank 1 at 3000 kg: each frame 7000 kg/h
// at 18 frames per second moves from tank 4 to tank 0 and 0.108 kg into the service tank; at
// 3440 kg nothing moves; one pump moves as much as two.
TEST_F(FuelFixture, ExternalTankTransferPerFrame) {
    tank_kg(0, 2000.0);  // below the service tank: its transfer pumps stand
    tank_kg(4, 3000.0);
    service_reset_count = 0;
    fuel_tick();  // the boost pumps run, and command the external pumps
    const double u = 7000.0 * lb_per_kg_per_h_s / 18.0;
    EXPECT_NEAR(u, 0.238, 1e-3);
    struct Case {
        double service_kg;
        int32_t pump_b_cutoff;
        double moved;
    };
    for (const Case& c : {Case{3000.0, 0, u}, Case{3000.0, 1, u}, Case{3440.0, 0, 0.0}}) {
        ext_pump[0][1].cutoff = c.pump_b_cutoff;
        ext_pump[0][1].fuel_auto_cutoff = c.pump_b_cutoff;
        service_tank[0] = c.service_kg;
        client.writes.clear();
        const double group_before = tank_pounds(0), ext_before = tank_pounds(4);
        fuel_tick();
        ASSERT_EQ(ext_pump[0][0].running, 1);
        if (c.moved > 0.0) {
            EXPECT_NEAR(written_pounds(0), group_before + c.moved, 1e-9) << c.service_kg;
            EXPECT_NEAR(written_pounds(4), ext_before - c.moved, 1e-9) << c.service_kg;
            EXPECT_NEAR(service_tank[0] - c.service_kg, c.moved * 0.453592, 1e-9);
            EXPECT_NEAR(service_tank[0] - c.service_kg, 0.108, 1e-3);
        } else {
            EXPECT_TRUE(client.writes.empty()) << c.service_kg;
        }
    }
}

// Two centre pumps running with only groups 1 and 4 below 3460 kg: each of them gains t and
// the centre tank loses 2 t.
TEST_F(FuelFixture, CenterTransferToGroupsBelowTheGate) {
    for (int t = 0; t < 4; ++t) tank_kg(t, 2000.0);
    tank_kg(6, 10000.0);
    center_pump_switch[0] = center_pump_switch[1] = 1;
    center_pump_switch[2] = 0;
    service_reset_count = 0;
    fuel_tick();
    ASSERT_EQ(center_pump[0].running + center_pump[1].running + center_pump[2].running, 2);
    const double service[4] = {3000.0, 3500.0, 3470.0, 3000.0};
    for (int g = 0; g < 4; ++g) service_tank[g] = service[g];
    client.writes.clear();
    double before[7];
    for (int t = 0; t < 7; ++t) before[t] = tank_pounds(t);
    fuel_tick();
    const double t_each = 12000.0 * lb_per_kg_per_h_s / 18.0 / 4.0;
    EXPECT_NEAR(written_pounds(0), before[0] + t_each, 1e-9);
    EXPECT_NEAR(written_pounds(3), before[3] + t_each, 1e-9);
    EXPECT_TRUE(std::isnan(written_pounds(1)));
    EXPECT_TRUE(std::isnan(written_pounds(2)));
    EXPECT_NEAR(written_pounds(6), before[6] - 2.0 * t_each, 1e-9);
    EXPECT_NEAR(service_tank[0] - 3000.0, t_each * 0.453592, 1e-9);
}

// A transfer moves no more than the emptying tank holds and no more than the group tank has
// room for: the host's fuel is neither made nor lost, and no tank is written below 0.
TEST_F(FuelFixture, TransferNeverMakesOrLosesFuel) {
    const double full_kg = capacity_l * 0.8028;
    struct Case {
        const char* what;
        double group_kg, center_kg;
        double group_gain_lb, center_loss_lb;
    };
    const double t_each = 12000.0 * lb_per_kg_per_h_s / 18.0 / 4.0;
    const Case cases[] = {
        {"nearly empty centre tank", 2000.0, 0.05 * 0.453592, 0.05, 0.05},
        {"full group tank", full_kg, 5000.0, 0.0, 3.0 * t_each},
    };
    for (const Case& c : cases) {
        tank_kg(0, c.group_kg);
        for (int t = 1; t < 4; ++t) tank_kg(t, 2000.0);
        tank_kg(6, c.center_kg);
        center_pump_switch[0] = 1;
        service_reset_count = 0;
        for (double& s : service_tank) s = 3000.0;
        fuel_tick();
        for (double& s : service_tank) s = 3000.0;
        client.writes.clear();
        const double g_before = tank_pounds(0), c_before = tank_pounds(6);
        fuel_tick();
        const double g_after = std::isnan(written_pounds(0)) ? g_before : written_pounds(0);
        EXPECT_NEAR(g_after - g_before, c.group_gain_lb, 1e-9) << c.what;
        EXPECT_NEAR(c_before - written_pounds(6), c.center_loss_lb, 1e-9) << c.what;
        EXPECT_GE(written_pounds(6), 0.0) << c.what;
    }
}

// A paused host moves nothing.
TEST_F(FuelFixture, NoTransferWhilePaused) {
    tank_kg(0, 2000.0);
    tank_kg(4, 3000.0);
    tank_kg(6, 3000.0);
    service_reset_count = 0;
    fuel_tick();
    for (double& s : service_tank) s = 3000.0;
    sens_time_advanced = 0;
    client.writes.clear();
    fuel_tick();
    EXPECT_TRUE(client.writes.empty());
}

// A pump that stops while its tank holds less than 800 kg stays off while its flag holds; the
// flag cleared, it runs again.
TEST_F(FuelFixture, LowLevelCutoffLatch) {
    tank_kg(6, 700.0);
    center_pump_switch[0] = 1;
    FuelPump& p = center_pump[0];
    p = FuelPump{};
    p.fuel_auto_cutoff = 1;
    fuel_tick();
    EXPECT_EQ(p.cutoff, 1) << "stopped and low";
    for (int f = 0; f < 5; ++f) fuel_tick();
    EXPECT_EQ(p.running, 0);
    EXPECT_EQ(p.lamp, 0);
    p.fuel_auto_cutoff = 0;
    fuel_tick();
    fuel_tick();
    EXPECT_EQ(p.running, 1);
    fuel_tick();
    EXPECT_EQ(p.lamp, 1);
    p.fuel_auto_cutoff = 1;
    fuel_tick();
    EXPECT_EQ(p.running, 1) << "a running pump is not cut off";
}

// The centre-fuel lamp: 27 V, no centre pump running, gear up and more than 800 kg in the
// centre tank.
TEST_F(FuelFixture, CenterFuelLamp) {
    struct Case {
        double gear, center_kg;
        int32_t switch_1, b27;
        int32_t lit;
    };
    for (const Case& c : {Case{0.0, 5000.0, 0, 1, 1}, Case{16384.0, 5000.0, 0, 1, 0}, Case{0.0, 700.0, 0, 1, 0},
                          Case{0.0, 5000.0, 1, 1, 0}, Case{0.0, 5000.0, 0, 0, 0}}) {
        sens_gear_2 = c.gear;
        tank_kg(6, c.center_kg);
        center_pump_switch[0] = c.switch_1;
        bus27_main = c.b27;
        fuel_tick();
        fuel_tick();
        EXPECT_EQ(center_fuel_lamp, c.lit) << c.gear << " " << c.center_kg << " " << c.switch_1 << " " << c.b27;
    }
}

// Closing the cover of centre pump 3 switches it off; its switch does not move while the cover
// is closed; a switch found on (a restored flight) opens the cover.
TEST_F(FuelFixture, CenterPump3Cover) {
    const PixelPoint at{};
    struct Step {
        uint32_t flags;
        int32_t cover, pump;
    };
    center_pump3_cover = 1;
    center_pump_switch[2] = 0;
    for (const Step& s : {Step{MOUSE_LEFTSINGLE, 1, 0}, Step{MOUSE_RIGHTSINGLE, 0, 0}, Step{MOUSE_LEFTSINGLE, 0, 1},
                          Step{MOUSE_RIGHTSINGLE, 1, 0}, Step{MOUSE_LEFTSINGLE, 1, 0}}) {
        EXPECT_EQ(fuel_center_pump3_click(&at, s.flags), 1);
        EXPECT_EQ(center_pump3_cover, s.cover);
        EXPECT_EQ(center_pump_switch[2], s.pump);
    }
    center_pump_switch[2] = 1;
    fuel_tick();
    EXPECT_EQ(center_pump3_cover, 0);
}

// The lamp test lasts 36 frames and runs down once per frame however often the panel is served.
TEST_F(FuelFixture, LampTestCountsDownOncePerFrame) {
    fuel_lamp_test_click(nullptr, MOUSE_LEFTSINGLE);
    EXPECT_EQ(fuel_lamp_test, 36);
    for (uint32_t f = 1; f <= 36; ++f) {
        frame_count = f;
        fuel_lamp_test_countdown();
        fuel_lamp_test_countdown();  // the same panel in the other view
    }
    EXPECT_EQ(fuel_lamp_test, 0);
}

// The panel switches and the cross-feed switches go into the .sti record at 784..836 and come
// back at the load; centre pump 3 found on has its cover open.
TEST_F(FuelFixture, PanelSwitchesSavedWithTheFlight) {
    const StateSlotTable* const tables[] = {&fuel_system_state_slots};
    center_pump_switch[0] = 0;
    center_pump_switch[2] = 1;
    boost_switch[3][1] = 0;
    crossfeed_switch[2] = 1;
    StateRecords records;
    gather_state_slots(tables, records);
    auto sti = [&](size_t offset) {
        int32_t v = 0;
        std::memcpy(&v, records.sti_bytes.data() + offset, sizeof v);
        return v;
    };
    EXPECT_EQ(sti(784), 0);
    EXPECT_EQ(sti(792), 1);
    EXPECT_EQ(sti(796), 1);
    EXPECT_EQ(sti(824), 0);
    EXPECT_EQ(sti(836), 1);
    center_pump_switch[0] = 1;
    center_pump_switch[2] = 0;
    boost_switch[3][1] = 1;
    crossfeed_switch[2] = 0;
    center_pump3_cover = 1;
    apply_state_slots(tables, records, apply_load);
    EXPECT_EQ(center_pump_switch[0], 0);
    EXPECT_EQ(center_pump_switch[2], 1);
    EXPECT_EQ(boost_switch[3][1], 0);
    EXPECT_EQ(crossfeed_switch[2], 1);
    fuel_tick();
    EXPECT_EQ(center_pump3_cover, 0);
}
