// The navigation-source link: the inertial units' values bound by name in either load order,
// the steering outputs by the selector, the spoiler sections' motion, the switches mirrored with
// the virtual cockpit and the autopilot's navigation selector.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "autopilot/autopilot_laws.h"
#include "bridge/sensor_layer.h"
#include "core/host_tokens.h"
#include "core/power_supply.h"
#include "core/spoiler_lever.h"
#include "core/switch_states.h"
#include "nav_computer/nv_computer.h"
#include "radio_nav/nav_link.h"
#include "references/gyro_units.h"
#include "systems/air_data.h"
#include "systems/fuel_system.h"
#include "core/tests/fake_host.h"

namespace {

using LinkHost = FakeHost;
int count(const FakeHost& host, uint32_t id) { return static_cast<int>(host.events_of(id).size()); }

// What an inertial unit's module publishes.
struct Unit {
    int32_t got = 0;
    double lbu = 0.0, lbu_dif = 0.0, pu_delta = 0.0;
    void publish(LinkHost& host, const std::string& prefix) {
        host.var_publish(&got, 0x22, (prefix + "GOT").c_str());
        host.var_publish(&lbu, 0x21, (prefix + "LBU").c_str());
        host.var_publish(&lbu_dif, 0x21, (prefix + "LBU_DIF").c_str());
        host.var_publish(&pu_delta, 0x21, (prefix + "PU_DELTA").c_str());
    }
};

}  // namespace

// Both load orders: bound at once when the unit published first, and on the first tick after
// it publishes otherwise; the first unit stays unbound and its values 0 while it is absent.
TEST(NavLink, BindsTheUnitsInEitherOrder) {
    for (bool unit_first : {true, false}) {
        LinkHost host;
        Unit unit;
        unit.got = 1;
        unit.lbu = 250.0;
        unit.lbu_dif = -12.0;
        unit.pu_delta = 4.0;
        if (unit_first) unit.publish(host, "Kirsa_N2_");
        nav_link_start();
        EXPECT_EQ(host.published.count("Kirsa_SAWE_PR"), 1u);
        EXPECT_EQ(host.published.count("Kirsa_READ_PR"), 1u);
        nav_link_update();
        if (!unit_first) {
            EXPECT_EQ(kirsa_got[2], 0);
            nav_link_update();
            EXPECT_EQ(kirsa_got[2], 0);
            unit.publish(host, "Kirsa_N2_");
            nav_link_update();  // binds
        }
        nav_link_update();  // reads
        EXPECT_EQ(kirsa_got[2], 1) << unit_first;
        EXPECT_EQ(kirsa_lbu[2], 250.0);
        EXPECT_EQ(kirsa_lbu_rate[2], -12.0);
        EXPECT_EQ(kirsa_track_error[2], 4.0);
        unit.lbu = -80.0;
        nav_link_update();
        EXPECT_EQ(kirsa_lbu[2], -80.0);
        EXPECT_EQ(kirsa_got[1], 0);
        // The first unit is looked for every tick.
        const int binds = host.binds;
        nav_link_update();
        EXPECT_EQ(host.binds - binds, 4);
        nav_link_stop();
        EXPECT_EQ(host.unpublishes, 2);
        EXPECT_EQ(host.published.count("Kirsa_SAWE_PR"), 0u);
        EXPECT_EQ(host.published.count("Kirsa_READ_PR"), 0u);
        EXPECT_EQ(host.published.count("Kirsa_N2_GOT"), 1u);  // the unit's own names stay
    }
}

// The steering outputs by the selector: an inertial unit's track is heading + drift − track
// error, normalised; the NV's are its own.
TEST(NavLink, SteeringBySource) {
    LinkHost host;
    Unit one, two;
    one.publish(host, "Kirsa_N1_");
    two.publish(host, "Kirsa_N2_");
    nav_link_start();
    nav_link_update();
    struct Case {
        int32_t source;
        double heading, drift, error1, error2, track;
    };
    const Case cases[] = {
        {nav_source_inertial_2, 100.0, 3.0, 0.0, -5.0, 108.0},
        {nav_source_inertial_2, 358.0, 4.0, 0.0, 1.0, 1.0},
        {nav_source_inertial_1, 5.0, -3.0, 4.0, 0.0, 358.0},
        {nav_source_inertial_1, 90.0, 0.0, -10.0, 50.0, 100.0},
    };
    for (const Case& c : cases) {
        nav_source = c.source;
        voted_heading = c.heading;
        diss_drift = c.drift;
        one.pu_delta = c.error1;
        two.pu_delta = c.error2;
        one.got = c.source == nav_source_inertial_1 ? 1 : 0;
        two.got = 1 - one.got;
        one.lbu = 11.0;
        two.lbu = 22.0;
        nav_link_update();
        EXPECT_NEAR(nav_steer_track, c.track, 1e-9) << c.heading;
        EXPECT_EQ(nav_steer_s, 0.0);
        EXPECT_EQ(nav_steer_valid, 1);
        EXPECT_EQ(nav_steer_z, c.source == nav_source_inertial_1 ? 11.0 : 22.0);
    }
    nav_source = nav_source_nv;
    nv_working = 1;
    nv_z = -30.0;
    nv_lateral_speed = 15.0;
    nv_s = -42000.0;
    nv_zpu = 271.5;
    nav_link_update();
    EXPECT_EQ(nav_steer_valid, 1);
    EXPECT_EQ(nav_steer_z, -30.0);
    EXPECT_EQ(nav_steer_z_rate, 15.0);
    EXPECT_EQ(nav_steer_s, -42000.0);
    EXPECT_EQ(nav_steer_track, 271.5);
}

// A unit whose module is absent gives no valid steering.
TEST(NavLink, AbsentUnitIsNotValid) {
    LinkHost host;
    nav_link_start();
    nav_source = nav_source_inertial_1;
    nav_link_update();
    nav_link_update();
    EXPECT_EQ(nav_steer_valid, 0);
    EXPECT_EQ(nav_steer_z, 0.0);
}

// Handle at 100 % on the ground: sections B-D 10, 20 … 100 over ten ticks, the centre 7 … 91
// and 100; back to 0: the centre 93 … 9 and 0. In the air with aileron +50 %: 24 and 82, A 0
// and 29.
TEST(NavLink, SpoilerSections) {
    LinkHost host;
    nav_link_start();
    spoiler_center = spoiler_left_bcd = spoiler_right_bcd = 0.0;
    sens_on_ground = 1;
    sens_aileron_pos = 0.0;
    spoiler_lever = 100.0;
    for (int t = 1; t <= 10; ++t) {
        nav_link_update();
        EXPECT_EQ(spoiler_left_bcd, 10.0 * t);
        EXPECT_EQ(host.var("RIGHT_WING_INTR_C_percent"), 10.0 * t);
    }
    EXPECT_EQ(spoiler_center, 70.0);
    for (int t = 0; t < 3; ++t) nav_link_update();
    EXPECT_EQ(spoiler_center, 91.0);
    nav_link_update();
    EXPECT_EQ(spoiler_center, 100.0);
    EXPECT_EQ(host.var("CNTR_INTR_percent"), 100.0);
    spoiler_lever = 0.0;
    for (int t = 1; t <= 13; ++t) {
        nav_link_update();
        EXPECT_EQ(spoiler_center, 100.0 - 7.0 * t);
    }
    nav_link_update();
    EXPECT_EQ(spoiler_center, 0.0);

    sens_on_ground = 0;
    spoiler_lever = 100.0;
    sens_aileron_pos = 50.0;
    for (int t = 0; t < 12; ++t) nav_link_update();
    EXPECT_NEAR(host.var("LEFT_WING_INTR_B_percent"), 24.0, 1e-9);
    EXPECT_NEAR(host.var("LEFT_WING_INTR_D_percent"), 24.0, 1e-9);
    EXPECT_NEAR(host.var("RIGHT_WING_INTR_B_percent"), 82.0, 1e-9);
    EXPECT_EQ(host.var("LEFT_WING_INTR_A_percent"), 0.0);
    EXPECT_NEAR(host.var("RIGHT_WING_INTR_A_percent"), 29.0, 1e-9);
    EXPECT_EQ(host.var("CNTR_INTR_percent"), 0.0);
}

// The virtual cockpit turns the beacon on while the host's is off: the state becomes 1 and
// 66239 goes once; once the host's token reads 1 nothing more is sent. A plain switch follows
// its variable and is written back; the 2D panel's state reaches the variable.
TEST(NavLink, MirroredSwitches) {
    LinkHost host;
    nav_link_start();
    nav_link_update();
    host.set_var("key_majak", 1.0);
    nav_link_update();
    EXPECT_EQ(key_majak, 1);
    EXPECT_EQ(count(host, 66239), 1);
    host.tokens[HOST_TOKEN_BEACON_LIGHT] = 1.0;
    for (int t = 0; t < 5; ++t) nav_link_update();
    EXPECT_EQ(count(host, 66239), 1);
    EXPECT_EQ(host.var("key_majak"), 1.0);
    // The host's own switch wins while the variable does not change.
    host.tokens[HOST_TOKEN_BEACON_LIGHT] = 0.0;
    nav_link_update();
    EXPECT_EQ(key_majak, 0);
    EXPECT_EQ(host.var("key_majak"), 0.0);
    EXPECT_EQ(count(host, 66239), 1);

    host.set_var("key_groza_2", 3.7);  // another add-on's value is truncated
    nav_link_update();
    EXPECT_EQ(key_groza_2, 3);
    key_no_smoking = 1;  // clicked on the 2D panel, on and off again
    nav_link_update();
    EXPECT_EQ(host.var("key_no_smoking"), 1.0);
    key_no_smoking = 0;
    nav_link_update();
    EXPECT_EQ(key_no_smoking, 0);
    EXPECT_EQ(host.var("key_no_smoking"), 0.0);
}

// The emergency light: its cover does not close over the switch that is on, and the switch
// does not turn under the closed cover.
TEST(NavLink, EmergencyLightInterlock) {
    LinkHost host;
    nav_link_start();
    AzsAvarOsvTrap_cover = switch_cover_closed;
    AzsAvarOsvTrap = 0;
    nav_link_update();
    host.set_var("azs_avar_osv_trap", 1.0);
    nav_link_update();
    EXPECT_EQ(AzsAvarOsvTrap, 0);
    EXPECT_EQ(host.var("azs_avar_osv_trap"), 0.0);
    host.set_var("azs_avar_osv_trap_kry", 0.0);  // opened
    nav_link_update();
    host.set_var("azs_avar_osv_trap", 1.0);
    nav_link_update();
    EXPECT_EQ(AzsAvarOsvTrap_cover, switch_cover_open);
    EXPECT_EQ(AzsAvarOsvTrap, 1);
    host.set_var("azs_avar_osv_trap_kry", 1.0);  // closing over the switch on
    nav_link_update();
    EXPECT_EQ(AzsAvarOsvTrap_cover, switch_cover_open);
    EXPECT_EQ(host.var("azs_avar_osv_trap_kry"), 0.0);
}

// "sau_pult_nav_key" 2 gives APR (0) and is written back as 2; at 0 the first tick gives HEAD.
TEST(NavLink, NavigationSelectorMirror) {
    LinkHost host;
    nav_link_start();
    nav_key = 2;
    nav_link_update();
    EXPECT_EQ(nav_key, 1);
    EXPECT_EQ(host.var("sau_pult_nav_key"), 0.0);
    host.set_var("sau_pult_nav_key", 2.0);
    nav_link_update();
    EXPECT_EQ(nav_key, 0);
    EXPECT_EQ(host.var("sau_pult_nav_key"), 2.0);
    nav_key = 2;  // the autopilot panel, twice in two ticks
    nav_link_update();
    EXPECT_EQ(host.var("sau_pult_nav_key"), 1.0);
    EXPECT_EQ(nav_key, 2);
    nav_key = 0;
    nav_link_update();
    EXPECT_EQ(nav_key, 0);
    EXPECT_EQ(host.var("sau_pult_nav_key"), 2.0);
}

// Landing lights every tick, the lamp variables, the engine instruments and the fuel needle.
TEST(NavLink, LightsEnginesAndFuel) {
    LinkHost host;
    nav_link_start();
    nav_link_update();
    EXPECT_EQ(count(host, 66060), 1);
    key_nose_light = 1;
    key_nose_light_vyp = 1;
    nav_link_update();
    EXPECT_EQ(count(host, 66059), 1);
    EXPECT_EQ(host.var("Fary_svet_f"), 1.0);
    EXPECT_EQ(host.var("Fary_povor"), 1.0);
    key_nose_light = 0;
    key_center_light = 1;
    sens_gear_2 = 16384.0;
    nav_link_update();
    EXPECT_EQ(count(host, 66059), 2);
    EXPECT_EQ(host.var("Fary_svet_r"), 1.0);
    EXPECT_EQ(host.var("Fary_svet_f"), 0.0);

    host.tokens[HOST_TOKEN_ENGINE3_N2] = 97.5;
    host.tokens[HOST_TOKEN_ENGINE4_EGT] = 491.67 + 900.0;
    mass_center = 1000.0;
    mass_left_tip = 250.0;
    bus27_main = 0;
    bus27_backup = 0;
    azs_osv_trap = 1;
    nav_link_update();
    EXPECT_EQ(host.var("ite_3_n2"), 97.5);
    EXPECT_NEAR(host.var("tvg_4"), 500.0, 1e-9);
    EXPECT_EQ(host.var("IT1_str"), 0.0);
    EXPECT_EQ(host.var("osv_trap"), 0.0);
    bus27_backup = 1;
    nav_link_update();
    EXPECT_EQ(host.var("IT1_str"), 1250.0);
    EXPECT_EQ(host.var("osv_trap"), 1.0);
}
