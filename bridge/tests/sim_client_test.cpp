// The client connection: what start defines, the writes, the masking, and the dispatch of the
// host's messages (view, spoiler toggle, saved and loaded flights).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bridge/flight_state.h"
#include "bridge/sensor_layer.h"
#include "bridge/sim_client.h"
#include "core/spoiler_lever.h"
#include "core/tests/fake_host.h"

namespace {

struct ClientFixture : testing::Test {
    FakeHost host;
    FakeSimClient& client = FakeSimClient::get();
    void SetUp() override {
        // A flight named without a folder has its state files written in the working folder.
        const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "volmar_sim_client";
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        FakeSimClient::offer(host);
        simconnect_start();
    }
    void TearDown() override { simconnect_stop(); }

    void deliver_event(uint32_t event, uint32_t data = 0) {
        SimClientRecvEvent m{};
        m.base = {sizeof m, 1, SIM_CLIENT_RECV_EVENT};
        m.event_id = event;
        m.data = data;
        client.dispatch(&m.base, sizeof m, nullptr);
    }
};

}  // namespace

// Start opens the client and defines the eight data definitions, the events and groups.
TEST_F(ClientFixture, StartDefinesDataEventsAndGroups) {
    ASSERT_NE(client.dispatch, nullptr);
    EXPECT_NE(sim_client.handle, 0u);
    ASSERT_EQ(client.definitions.size(), 9u);
    EXPECT_EQ(client.definitions[0].first, 0u);
    EXPECT_EQ(client.definitions[0].second, "FUEL TANK LEFT TIP QUANTITY|Gallons");
    EXPECT_EQ(client.definitions[6].second, "FUEL TANK CENTER QUANTITY|Gallons");
    EXPECT_EQ(client.definitions[7].first, 7u);
    EXPECT_EQ(client.definitions[7].second, "PAYLOAD STATION WEIGHT:1|Pounds");
    EXPECT_EQ(client.definitions[8].second, "PAYLOAD STATION WEIGHT:2|Pounds");
    EXPECT_EQ(client.system_events, (std::vector<std::string>{"3:FlightSaved", "1:View"}));
    EXPECT_EQ(client.mapped[5], "SPOILERS_TOGGLE");
    EXPECT_EQ(client.mapped[14], "RUDDER_LEFT");
    EXPECT_EQ(client.mapped[15], "RUDDER_CENTER");
    EXPECT_EQ(client.mapped[16], "RUDDER_RIGHT");
    EXPECT_EQ(client.groups[0][5], 0);
    EXPECT_EQ(client.priorities[0], 1u);
}

// Tanks 0..6 are written in gallons at the host's fuel density; tank 7 or −1 does nothing, and
// nothing is written before a density is known.
TEST_F(ClientFixture, TankQuantities) {
    sens_fuel_density = 0.0;
    set_tank_quantity(6700.0, 0);
    EXPECT_TRUE(client.writes.empty());
    sens_fuel_density = 6.7;
    for (int32_t tank : {0, 6, 7, -1}) set_tank_quantity(6700.0, tank);
    ASSERT_EQ(client.writes.size(), 2u);
    EXPECT_EQ(client.writes[0].definition, 0u);
    EXPECT_EQ(client.writes[1].definition, 6u);
    ASSERT_EQ(client.writes[1].values.size(), 1u);
    EXPECT_DOUBLE_EQ(client.writes[1].values[0], 1000.0);
}

// The payload: both stations in one 16-byte write; read back through the panel services.
TEST_F(ClientFixture, PayloadWriteAndRead) {
    set_payload(1200.0, 3400.0);
    ASSERT_EQ(client.writes.size(), 1u);
    EXPECT_EQ(client.writes[0].definition, 7u);
    EXPECT_EQ(client.writes[0].values, (std::vector<double>{1200.0, 3400.0}));
    host.set_sim("PAYLOAD STATION WEIGHT", 11.0, 1);
    host.set_sim("PAYLOAD STATION WEIGHT", 22.0, 2);
    double s1 = 0.0, s2 = 0.0;
    read_payload(s1, s2);
    EXPECT_EQ(s1, 11.0);
    EXPECT_EQ(s2, 22.0);
}

// Masking adds the three rudder events to the maskable group and removing takes them out.
TEST_F(ClientFixture, RudderMasking) {
    mask_rudder_events(true);
    EXPECT_EQ(client.groups[1].size(), 3u);
    for (uint32_t e : {14u, 15u, 16u}) EXPECT_EQ(client.groups[1][e], 1);
    EXPECT_EQ(client.priorities[1], 10000000u);
    mask_rudder_events(false);
    EXPECT_TRUE(client.groups[1].empty());
}

// The View event keeps the view number; the spoiler toggle pressed twice returns to 0 %.
TEST_F(ClientFixture, ViewAndSpoilerToggle) {
    spoiler_lever_start();
    deliver_event(sim_event_view, 3);
    EXPECT_EQ(current_view, 3);
    deliver_event(sim_event_spoilers_toggle);
    EXPECT_DOUBLE_EQ(spoiler_lever, 100.0);
    EXPECT_DOUBLE_EQ(host.var("spoil_tr_pos"), 100.0);
    deliver_event(sim_event_spoilers_toggle);
    EXPECT_DOUBLE_EQ(spoiler_lever, 0.0);
    const auto events = host.events_of(65786);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].value, 10035);
    EXPECT_EQ(events[1].value, 0);
    deliver_event(99, 7);  // other events are ignored
    EXPECT_EQ(current_view, 3);
}

// The host's default flight and its previous-flight save, in any case and as a substring, are
// excluded; other names are not.
TEST(FlightFileNames, DefaultAndPreviousFlightAreExcluded) {
    struct Case {
        const char* name;
        bool excluded;
    };
    for (const Case& c : {Case{"C:/Flights/Previous Flight.FLT", true}, Case{"previous flight.flt", true},
                          Case{"PREVIOUS FLIGHT.FLT", true}, Case{"mydefault.flt", true}, Case{"DEFAULT.FLT", true},
                          Case{"Leg2.FLT", false}, Case{"default.flt.bak", true}, Case{"previous.flt", false},
                          Case{"", false}}) {
        EXPECT_EQ(flight_file_excluded(c.name), c.excluded) << c.name;
    }
}

// Without the client library, or when it cannot open, every call has no effect.
TEST(SimClientOffline, CallsDoNothingWithoutAConnection) {
    FakeHost host;
    FakeSimClient& client = FakeSimClient::get();
    client.open_fails = true;
    FakeSimClient::offer(host);
    simconnect_start();
    EXPECT_EQ(sim_client.handle, 0u);
    sens_fuel_density = 6.7;
    set_tank_quantity(100.0, 1);
    set_payload(1.0, 2.0);
    mask_rudder_events(true);
    request_flight_loaded();
    EXPECT_TRUE(client.writes.empty());
    EXPECT_TRUE(client.groups[1].empty());
    EXPECT_TRUE(client.requests.empty());
    EXPECT_TRUE(client.definitions.empty());
    simconnect_stop();
    EXPECT_EQ(client.closes, 0);
}

// The flight-loaded request goes out as request 0.
TEST_F(ClientFixture, RequestFlightLoaded) {
    request_flight_loaded();
    EXPECT_EQ(client.requests, (std::vector<std::string>{"0:FlightLoaded"}));
}

// A short or malformed message is ignored, and a name is read only within the message's size;
// each message sits in a buffer of exactly its size, so a read past its end is caught by the
// sanitizer build.
TEST_F(ClientFixture, ShortMessagesAreIgnored) {
    auto dispatch_first = [&](const void* message, size_t size) {
        std::vector<unsigned char> exact(static_cast<const unsigned char*>(message),
                                         static_cast<const unsigned char*>(message) + size);
        client.dispatch(reinterpret_cast<const SimClientRecv*>(exact.data()), static_cast<uint32_t>(size), nullptr);
    };
    spoiler_lever_start();
    current_view = 7;
    SimClientRecvEvent view{};
    view.base = {sizeof view, 1, SIM_CLIENT_RECV_EVENT};
    view.event_id = sim_event_view;
    view.data = 3;
    for (size_t size : {size_t{4}, sizeof(SimClientRecv), sizeof(SimClientRecvEvent) - 1}) {
        dispatch_first(&view, size);
        EXPECT_EQ(current_view, 7) << size;
    }
    client.dispatch(nullptr, 0, nullptr);
    SimClientRecvEvent toggle = view;
    toggle.event_id = sim_event_spoilers_toggle;
    dispatch_first(&toggle, sizeof toggle - 1);
    EXPECT_DOUBLE_EQ(spoiler_lever, 0.0);
    EXPECT_TRUE(host.events_of(65786).empty());
    dispatch_first(&view, sizeof view);
    EXPECT_EQ(current_view, 3) << "a whole message acts";

    // A flight name without its terminator, whole and cut short, is read up to the message's
    // end and handed on; a message cut inside its event header is not.
    SimClientRecvEventFilename saved{};
    saved.event.base = {sizeof saved, 1, SIM_CLIENT_RECV_EVENT_FILENAME};
    saved.event.event_id = sim_event_flight_saved;
    std::memset(saved.file_name, 'A', sizeof saved.file_name);
    dispatch_first(&saved, sizeof saved);
    EXPECT_EQ(sim_client.flights_saved, 1u);
    dispatch_first(&saved, offsetof(SimClientRecvEventFilename, file_name) + 3);
    EXPECT_EQ(sim_client.flights_saved, 2u);
    dispatch_first(&saved, offsetof(SimClientRecvEventFilename, file_name));
    dispatch_first(&saved, sizeof(SimClientRecvEvent) - 1);
    EXPECT_EQ(sim_client.flights_saved, 2u);
    SimClientRecvSystemState state{};
    state.base = {sizeof state, 1, SIM_CLIENT_RECV_SYSTEM_STATE};
    std::memset(state.text, 'B', sizeof state.text);
    dispatch_first(&state, sizeof state);
    EXPECT_EQ(sim_client.flights_loaded, 1u);
    dispatch_first(&state, offsetof(SimClientRecvSystemState, text) - 1);
    EXPECT_EQ(sim_client.flights_loaded, 1u);
}

// A flight saved or loaded under the host's default or previous-flight name reaches the module's
// dispatch but is not handed on to the state files; any other name is.
TEST_F(ClientFixture, HostFlightNamesAreNotHandedOnToTheStateFiles) {
    struct Case {
        const char* name;
        uint32_t handed_on;
    };
    uint32_t expected = 0;
    for (const Case& c : {Case{"C:/Sim/Flights/Previous Flight.FLT", 0}, Case{"C:/Sim/Flights/previous flight.flt", 0},
                          Case{"C:/Sim/Flights/DEFAULT.FLT", 0}, Case{"C:/Sim/Flights/Leg2.FLT", 1}}) {
        expected += c.handed_on;
        SimClientRecvEventFilename saved{};
        saved.event.base = {sizeof saved, 1, SIM_CLIENT_RECV_EVENT_FILENAME};
        saved.event.event_id = sim_event_flight_saved;
        std::strncpy(saved.file_name, c.name, sizeof saved.file_name - 1);
        client.dispatch(&saved.event.base, sizeof saved, nullptr);
        EXPECT_EQ(sim_client.flights_saved, expected) << c.name;
        SimClientRecvSystemState state{};
        state.base = {sizeof state, 1, SIM_CLIENT_RECV_SYSTEM_STATE};
        state.request_id = sim_request_flight_loaded;
        std::strncpy(state.text, c.name, sizeof state.text - 1);
        client.dispatch(&state.base, sizeof state, nullptr);
        EXPECT_EQ(sim_client.flights_loaded, expected) << c.name;
    }
}
