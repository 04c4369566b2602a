// The published variables of unit 2, their types and lifetime, and the steering output.
#include "inertial_unit/tests/kirsa_rig.h"

#include "inertial_unit/great_circle.h"
#include "inertial_unit/steering_output.h"

using namespace kirsa;
using kirsa_test::Rig;

// Service 2 of Kirsa_SYS publishes the six names with their types; service 12 withdraws them.
TEST(Published, PublishAndUnpublish) {
    Rig rig;
    struct Name {
        const char* name;
        int32_t type;
    } names[] = {{"Kirsa_N2_LBU", 0x21},  {"Kirsa_N2_LBU_DIF", 0x21}, {"Kirsa_N2_PU_DELTA", 0x21},
                 {"Kirsa_N2_GOT", 0x22},  {"Kirsa_N2_HOOK", 0x22},    {"Kirsa_N2_OST_IND", 0x22}};
    for (const Name& n : names) {
        ASSERT_EQ(rig.host.published.count(n.name), 1u) << n.name;
        EXPECT_EQ(rig.host.published.at(n.name).type, n.type) << n.name;
    }
    EXPECT_EQ(rig.host.published.size(), 6u);
    gauge_header_Kirsa_SYS.callback(&gauge_header_Kirsa_SYS, GAUGE_SERVICE_PRE_KILL, 0);
    EXPECT_TRUE(rig.host.published.empty());
    // Published again by a new install.
    gauge_header_Kirsa_SYS.callback(&gauge_header_Kirsa_SYS, GAUGE_SERVICE_INSTALL, 0);
    EXPECT_EQ(rig.host.published.size(), 6u);
}

// A module stopped without its gauges killed withdraws its names (no pointers into an unloaded
// library are left with the host).
TEST(Published, StopWithdrawsWhatIsStillPublished) {
    Rig rig;
    kirsa::module_stop();
    EXPECT_TRUE(rig.host.published.empty());
}

// What the other module reads through the pointers while the unit navigates a leg.
TEST(Published, ValuesWhileNavigating) {
    Rig rig;
    const auto& p = rig.host.published;
    auto got = [&] { return *static_cast<int32_t*>(p.at("Kirsa_N2_GOT").address); };
    auto lbu = [&] { return *static_cast<double*>(p.at("Kirsa_N2_LBU").address); };
    auto dif = [&] { return *static_cast<double*>(p.at("Kirsa_N2_LBU_DIF").address); };
    auto delta = [&] { return *static_cast<double*>(p.at("Kirsa_N2_PU_DELTA").address); };
    EXPECT_EQ(got(), 0);
    rig.align_and_navigate(50.0, 10.0);
    route.point[1] = {50.0, 10.0};
    route.point[2] = {51.0, 10.0};
    unit.present_lon = 10.1;                // right of the track
    rig.set_velocity_kmh(600.0, -60.0);    // and closing from the right
    rig.frame();
    EXPECT_EQ(got(), 1);
    EXPECT_NEAR(lbu(), nav.cross_track * 1000.0, 1e-9);
    EXPECT_GT(lbu(), 7000.0);
    EXPECT_LT(dif(), 0.0);
    // Track 5.71° left of the meridian, measured from the "from" meridian (convergence ≈ 0.1° × sin 50°).
    EXPECT_NEAR(delta(), -5.71 - 0.1 * std::sin(50.0 * deg_to_rad), 0.01);
    // Navigation ends: GOT drops, the values keep their last value.
    const double last = lbu();
    rig.mode_down(1);
    unit.present_lon = 10.2;
    rig.frame();
    EXPECT_EQ(got(), 0);
    EXPECT_EQ(lbu(), last);
}

// The steering output: key event 66042 with the heading truncated, only with the switch on and
// the unit navigating; the bank term is held within ±60°.
TEST(Published, SteeringOutput) {
    Rig rig;
    rig.align_and_navigate(50.0, 10.0);
    route.point[1] = {50.0, 10.0};
    route.point[2] = {51.0, 10.0};
    rig.set_heading(5.0, 3.7);
    rig.set_velocity_kmh(600.0, 0.0);
    rig.host.sent.clear();
    rig.frame();
    EXPECT_TRUE(rig.host.sent.empty());  // switch off
    rig.click(gauge_header_Kirsa_def_AP_Key, 10, 30);
    EXPECT_EQ(gauge_header_Kirsa_def_AP_Key.elements->children[0]->values[0].callback(nullptr), 2.0);
    rig.frame();
    ASSERT_EQ(rig.host.sent.size(), 1u);
    EXPECT_EQ(rig.host.sent[0].first, 66042u);
    EXPECT_EQ(rig.host.sent[0].second, 3);  // on track: the magnetic heading, truncated

    struct Case {
        double lbu_m, lbu_dif, pu_delta, magnetic, heading;
    } cases[] = {
        {100.0, 0.0, 0.0, 90.0, 84.0},       // 100 m right: 6° left
        {-100.0, 10.0, 0.0, 90.0, 95.0},     // left, closing: 6° − 1°
        {5000.0, 0.0, 0.0, 90.0, 30.0},      // far right: the bank term stops at 60°
        {0.0, 0.0, -10.0, 355.0, 5.0},       // track error across north
        {0.0, 0.0, 0.0, 359.9, 359.9},
    };
    for (const Case& c : cases) {
        published.lbu = c.lbu_m;
        published.lbu_dif = c.lbu_dif;
        published.pu_delta = c.pu_delta;
        EXPECT_NEAR(steering_heading(c.magnetic), c.heading, 1e-9);
    }
    published.lbu = published.lbu_dif = published.pu_delta = 0.0;
    rig.host.tokens[HOST_TOKEN_MAGNETIC_HEADING] = 359.9;
    rig.host.sent.clear();
    gauge_header_Kirsa_def_AP_Key.callback(&gauge_header_Kirsa_def_AP_Key, GAUGE_SERVICE_PRE_UPDATE, 0);
    ASSERT_EQ(rig.host.sent.size(), 1u);
    EXPECT_EQ(rig.host.sent[0].second, 359);
}

// The other unit's capture flag is bound at service 4 and, while nobody published it, bound
// again each frame, so a unit loaded later is picked up.
TEST(Published, OtherUnitBindingIsRetried) {
    Rig rig;
    EXPECT_EQ(rig.host.binds["Kirsa_N1_HOOK"], 1);
    rig.frames(3);
    EXPECT_EQ(rig.host.binds["Kirsa_N1_HOOK"], 4);
    int32_t other = 0;
    rig.host.var_publish(&other, var_type_bool32, "Kirsa_N1_HOOK");
    rig.frames(3);
    EXPECT_EQ(rig.host.binds["Kirsa_N1_HOOK"], 5);  // bound: no more lookups
}
