// The simulator's own autopilot flown in the world: engaged by its panel events, it turns to
// the heading bug without overshoot and holds the altitude in the turn; it lets go of the
// controls when switched off. And the world's account of the events it received.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/host_tokens.h"
#include "standalone_host/world/flight_model_world.h"

using namespace volmar_world;

namespace {

constexpr double kFrame = 1.0 / 18.0;

double tok(const FlightModelWorld& w, int id) {
    double v = 0.0;
    w.token(id, v);
    return v;
}

// A cruise start on a magnetic heading (the scenario takes true headings).
void start_cruise(FlightModelWorld& w, double heading_mag_deg) {
    // One file per test: the tests run side by side.
    const std::string path = std::string(VOLMAR_BINARY_DIR) + "/sim_autopilot_" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + ".scn";
    std::string error;
    for (int pass = 0; pass < 2; ++pass) {
        std::ofstream(path) << "world_data = " << default_world_data_path() << "\nposition = 56.20 35.40\nheading = "
                            << heading_mag_deg + w.magnetic_variation_deg() << "\naltitude_m = 10650\nmach = 0.78\n"
                            << "fuel_kg = 42000\npayload_kg = 14000\n";
        ASSERT_TRUE(w.load_scenario(path, error)) << error;
    }
    ASSERT_NEAR(tok(w, HOST_TOKEN_MAGNETIC_HEADING), heading_mag_deg, 0.01);
}

}  // namespace

// From 240 to a bug of 330 with heading and altitude hold: the turn ends within 1 degree of the
// bug and stays there, overshooting by no more than 5 degrees, the altitude held within 20 m
// and the bank within the limit.
TEST(SimAutopilot, TurnsToTheBugAndHoldsAltitude) {
    FlightModelWorld w;
    start_cruise(w, 240.0);
    const double alt0 = w.model().body().alt;
    w.key_event(volmar_host::sim_event_heading_bug_set, 330);
    w.key_event(volmar_host::sim_event_ap_hdg_hold, 0);
    w.key_event(volmar_host::sim_event_ap_alt_hold, 0);
    w.key_event(volmar_host::sim_event_ap_master, 0);
    EXPECT_TRUE(w.sim_autopilot().master());
    double overshoot = 0.0, max_alt_error = 0.0, max_bank = 0.0, settled_error = 0.0;
    for (int f = 0; f < 18 * 240; ++f) {
        w.advance(kFrame);
        const double err = std::remainder(tok(w, HOST_TOKEN_MAGNETIC_HEADING) - 330.0, 360.0);
        overshoot = std::max(overshoot, err);
        max_alt_error = std::max(max_alt_error, std::fabs(w.model().body().alt - alt0));
        max_bank = std::max(max_bank, std::fabs(tok(w, HOST_TOKEN_BANK)));
        if (f > 18 * 150) settled_error = std::max(settled_error, std::fabs(err));
    }
    EXPECT_LE(settled_error, 1.0);
    EXPECT_LE(overshoot, 5.0);
    EXPECT_LE(max_alt_error, 20.0);
    EXPECT_LE(max_bank, SimAutopilot::kDefaultMaxBankDeg + 1.0);
    EXPECT_GT(max_bank, SimAutopilot::kDefaultMaxBankDeg - 3.0);   // the turn used the bank it may
}

// Altitude select: a new altitude is captured without overshooting by more than 20 m; the bank
// limit steps by 5 degrees within 5 .. 30; master off hands the controls back to the crew.
TEST(SimAutopilot, AltitudeSelectBankLimitAndRelease) {
    FlightModelWorld w;
    start_cruise(w, 90.0);
    const double alt0 = w.model().body().alt;
    w.key_event(volmar_host::sim_event_ap_alt_var_set_metric, static_cast<int32_t>(alt0 + 300.0));
    w.key_event(volmar_host::sim_event_ap_alt_hold, 0);
    w.key_event(volmar_host::sim_event_autopilot_on, 0);
    double highest = 0.0;
    for (int f = 0; f < 18 * 120; ++f) {
        w.advance(kFrame);
        highest = std::max(highest, w.model().body().alt);
    }
    EXPECT_NEAR(w.model().body().alt, alt0 + 300.0, 20.0);
    EXPECT_LE(highest, alt0 + 320.0);
    const int32_t limit = w.sim_var_id("AUTOPILOT MAX BANK");
    for (int i = 0; i < 8; ++i) w.key_event(volmar_host::sim_event_ap_max_bank_inc, 0);
    EXPECT_EQ(w.sim_var(limit, 0), 30.0);
    for (int i = 0; i < 8; ++i) w.key_event(volmar_host::sim_event_ap_max_bank_dec, 0);
    EXPECT_EQ(w.sim_var(limit, 0), 5.0);
    EXPECT_EQ(w.sim_var(w.sim_var_id("AUTOPILOT ALTITUDE LOCK"), 0), 1.0);
    EXPECT_NEAR(w.sim_var(w.sim_var_id("AUTOPILOT ALTITUDE LOCK VAR"), 0), alt0 + 300.0, 1.0);
    // The crew moved the stick while the autopilot flew: off, their positions are back.
    w.key_event(65695, 1000);
    w.key_event(65762, -500);
    w.advance(kFrame);
    EXPECT_NE(w.model().controls().elevator, -500.0 / 16384.0);
    w.key_event(volmar_host::sim_event_autopilot_off, 0);
    w.advance(kFrame);
    EXPECT_DOUBLE_EQ(w.model().controls().aileron, 1000.0 / 16384.0);
    EXPECT_DOUBLE_EQ(w.model().controls().elevator, -500.0 / 16384.0);
    EXPECT_EQ(w.sim_var(w.sim_var_id("AUTOPILOT MASTER"), 0), 0.0);
}

// The autopilot's panel and integrators go with a saved state.
TEST(SimAutopilot, SavedWithTheState) {
    FlightModelWorld w;
    start_cruise(w, 240.0);
    w.key_event(volmar_host::sim_event_heading_bug_set, 300);
    w.key_event(volmar_host::sim_event_ap_hdg_hold, 0);
    w.key_event(volmar_host::sim_event_ap_master, 0);
    for (int f = 0; f < 18 * 10; ++f) w.advance(kFrame);
    const std::string saved = w.save_state();
    FlightModelWorld copy;
    std::string error;
    ASSERT_TRUE(copy.load_state(saved, error)) << error;
    for (int f = 0; f < 18 * 20; ++f) {
        w.advance(kFrame);
        copy.advance(kFrame);
    }
    EXPECT_TRUE(copy.sim_autopilot().heading_hold());
    EXPECT_NEAR(tok(copy, HOST_TOKEN_TRUE_HEADING), tok(w, HOST_TOKEN_TRUE_HEADING), 1e-6);
}

// Events the world does nothing with are counted, in the order they first came; the ones it
// acts on are not.
TEST(WorldEvents, EventsNotActedOnAreCounted) {
    FlightModelWorld w;
    std::vector<volmar_host::World::IgnoredEvent> ignored;
    ASSERT_TRUE(w.events_not_acted_on(ignored));
    EXPECT_TRUE(ignored.empty());
    w.key_event(65695, 100);
    w.key_event(70001, 0);
    w.key_event(70000, 0);
    w.key_event(70001, 5);
    w.events_not_acted_on(ignored);
    ASSERT_EQ(ignored.size(), 2u);
    EXPECT_EQ(ignored[0].id, 70001u);
    EXPECT_EQ(ignored[0].count, 2u);
    EXPECT_EQ(ignored[1].id, 70000u);
    EXPECT_EQ(ignored[1].count, 1u);
    // More distinct ids than the table keeps: the rest are counted together under id 0.
    for (uint32_t id = 71000; id < 71100; ++id) w.key_event(id, 0);
    w.events_not_acted_on(ignored);
    EXPECT_EQ(ignored.back().id, 0u);
    uint64_t total = 0;
    for (const auto& e : ignored) total += e.count;
    EXPECT_EQ(total, 103u);
}

// The host states the events set: view direction and its return, the host's sound, the
// identification audio, COM selection and the automatic-landing log.
TEST(WorldEvents, HostStatesFollowTheirEvents) {
    FlightModelWorld w;
    w.key_event(65672, 0);   // look right
    EXPECT_EQ(w.view_direction_deg(), 90.0);
    w.key_event(65854, 0);   // forward-left
    EXPECT_EQ(w.view_direction_deg(), 315.0);
    w.key_event(66415, 0);
    EXPECT_EQ(w.view_direction_deg(), 0.0);
    w.key_event(66478, 0);
    EXPECT_FALSE(w.host_sound_on());
    w.key_event(66478, 1);
    EXPECT_TRUE(w.host_sound_on());
    w.key_event(65841, 0);
    EXPECT_TRUE(w.ident_audio(FlightModelWorld::kIdentAdf1));
    w.key_event(65836, 0);
    EXPECT_FALSE(w.ident_audio(FlightModelWorld::kIdentAdf1));
    w.key_event(66558, 0);
    EXPECT_TRUE(w.ident_audio(FlightModelWorld::kIdentAdf2));
    w.key_event(65839, 0);
    EXPECT_TRUE(w.ident_audio(FlightModelWorld::kIdentDme1));
    w.key_event(66464, 0);
    EXPECT_EQ(w.com_transmit(), 1);
    w.key_event(66466, 0);
    EXPECT_TRUE(w.com_receive_all());
    EXPECT_TRUE(w.run_notes().empty());
    w.key_event(66064, 0);
    w.key_event(66064, 0);
    const auto notes = w.run_notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("66064"), std::string::npos);
    EXPECT_NE(notes[0].find("2 time(s)"), std::string::npos);
    std::vector<volmar_host::World::IgnoredEvent> ignored;
    w.events_not_acted_on(ignored);
    EXPECT_TRUE(ignored.empty());
}
