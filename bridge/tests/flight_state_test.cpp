// The companion files of a saved flight: where they go and what they hold, every slot's round
// trip, the load's order against the quick start, the staged and the final restore, and files
// that are short, garbage or cannot be written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "autopilot/autopilot_laws.h"
#include "bridge/flight_state.h"
#include "radio_nav/kurs_mp.h"
#include "bridge/sensor_layer.h"
#include "bridge/sim_client.h"
#include "core/gauge_list.h"
#include "core/lifecycle.h"
#include "core/nose_wheel_steering.h"
#include "core/spoiler_lever.h"
#include "core/switch_states.h"
#include "core/tests/fake_host.h"
#include "nav_computer/nv_computer.h"
#include "nav_computer/tests/nv_flying_route.h"
#include "references/gyro_units.h"
#include "systems/air_data.h"

namespace fs = std::filesystem;

namespace {

constexpr StateRecord all_records[] = {StateRecord::std, StateRecord::sti, StateRecord::pzm};

const char* suffix(StateRecord r) { return r == StateRecord::std ? ".std" : r == StateRecord::sti ? ".sti" : ".pzm"; }

size_t record_size(StateRecord r) {
    return r == StateRecord::std ? std_record_bytes : r == StateRecord::sti ? sti_record_bytes : pzm_record_bytes;
}

std::span<uint8_t> bytes(StateRecords& records, StateRecord r) {
    return r == StateRecord::std ? std::span<uint8_t>(records.std_bytes)
           : r == StateRecord::sti ? std::span<uint8_t>(records.sti_bytes)
                                   : std::span<uint8_t>(records.pzm_bytes);
}

size_t slot_bytes(SlotKind kind) { return kind == SlotKind::f64 ? 8 : kind == SlotKind::route_entry ? 24 : 4; }

// A fresh folder for the test's flights.
std::string flights_folder(const char* name) {
    const fs::path dir = fs::path(testing::TempDir()) / (std::string("volmar_flight_state_") + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::vector<uint8_t> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every variable of every table set to values of one pattern: each element distinct, each
// fitting its slot (8-bit slots small, doubles with a fraction, ranged slots in their range;
// two patterns of neighbouring seeds differ in every slot), the realism level 1 or 2.
void set_pattern(uint32_t seed) {
    uint32_t k = seed * 7919u;
    for (const StateSlotTable* table : state_slot_tables) {
        for (const StateSlot& row : table->rows) {
            for (size_t i = 0; i < row.count; ++i) {
                ++k;
                switch (row.var_type) {
                case SlotVar::f64: static_cast<double*>(row.variable)[i] = k * 1.25 + 0.5; break;
                case SlotVar::i32:
                    static_cast<int32_t*>(row.variable)[i] =
                        row.min != INT32_MIN || row.max != INT32_MAX
                            ? row.min + static_cast<int32_t>(k % static_cast<uint32_t>(row.max - row.min + 1))
                        : row.kind == SlotKind::i8 ? static_cast<int32_t>(k % 120) - 60
                                                   : static_cast<int32_t>(k * 3 + 1);
                    break;
                case SlotVar::i8: static_cast<int8_t*>(row.variable)[i] = static_cast<int8_t>(k % 120 - 60); break;
                case SlotVar::u8: static_cast<uint8_t*>(row.variable)[i] = static_cast<uint8_t>(k % 250); break;
                case SlotVar::route_entry: {
                    auto& e = static_cast<NvRouteEntry*>(row.variable)[i];
                    e = {static_cast<int32_t>(k), static_cast<int32_t>(k + 1), static_cast<int32_t>(k + 2),
                         static_cast<int32_t>(k + 3), static_cast<int32_t>(k + 4), static_cast<int32_t>(k + 5)};
                    break;
                }
                }
            }
        }
    }
    realism_level = static_cast<int8_t>(1 + seed % 2);
}

StateRecords gathered() {
    StateRecords r;
    gather_state_slots(state_slot_tables, r);
    return r;
}

// Each claimed slot of the record: its offset and size.
struct Claim {
    StateRecord record;
    size_t offset, size;
    std::string who;
    bool shared;  // the variable is claimed by another slot too (the heading knob)
};
std::vector<Claim> claims() {
    std::vector<Claim> all;
    for (const StateSlotTable* table : state_slot_tables) {
        for (const StateSlot& row : table->rows) {
            for (size_t i = 0; i < row.count; ++i) {
                const size_t size = slot_bytes(row.kind);
                all.push_back({row.record, row.offset + i * size, size,
                               std::string(table->owner) + " " + row.name + "[" + std::to_string(i) + "]", false});
            }
        }
    }
    for (const StateSlotTable* table : state_slot_tables) {
        for (const StateSlot& row : table->rows) {
            for (const StateSlotTable* other_table : state_slot_tables) {
                for (const StateSlot& other : other_table->rows) {
                    if (&other != &row && other.variable == row.variable) {
                        for (Claim& c : all) {
                            c.shared = c.shared || (c.record == row.record && c.offset == row.offset);
                        }
                    }
                }
            }
        }
    }
    return all;
}

bool same_slot(StateRecords& a, StateRecords& b, const Claim& c) {
    return std::memcmp(bytes(a, c.record).data() + c.offset, bytes(b, c.record).data() + c.offset, c.size) == 0;
}

void frame() { gauge_header_logic_started_in_2D.callback(&gauge_header_logic_started_in_2D, 6, 0); }

// The host's answer to the flight-loaded request.
void answer_flight_loaded(FakeSimClient& client, const std::string& name) {
    SimClientRecvSystemState state{};
    state.base = {sizeof state, 1, SIM_CLIENT_RECV_SYSTEM_STATE};
    state.request_id = sim_request_flight_loaded;
    std::strncpy(state.text, name.c_str(), sizeof state.text - 1);
    client.dispatch(&state.base, sizeof state, nullptr);
}

void announce_saved(FakeSimClient& client, const std::string& name) {
    SimClientRecvEventFilename saved{};
    saved.event.base = {sizeof saved, 1, SIM_CLIENT_RECV_EVENT_FILENAME};
    saved.event.event_id = sim_event_flight_saved;
    std::strncpy(saved.file_name, name.c_str(), sizeof saved.file_name - 1);
    client.dispatch(&saved.event.base, sizeof saved, nullptr);
}

struct FlightStateFiles : testing::Test {
    FakeHost host;
    FakeSimClient& client = FakeSimClient::get();
    void SetUp() override {
        FakeSimClient::offer(host);
        simconnect_start();
        restore_start();
    }
    void TearDown() override { simconnect_stop(); }
};

}  // namespace

// Leg2.FLT gets Leg2.FLT.std, .sti and .pzm of their full sizes in its folder, and nothing else
// is left there; the host's default and previous-flight names write nothing.
TEST_F(FlightStateFiles, CompanionFilesBesideTheFlightAndNoneForTheHostsOwnFlights) {
    const std::string dir = flights_folder("names");
    for (const char* excluded : {"/Previous Flight.FLT", "/DEFAULT.FLT", "/default.flt"}) {
        announce_saved(client, dir + excluded);
    }
    EXPECT_TRUE(fs::is_empty(dir));
    announce_saved(client, dir + "/Leg2.FLT");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Leg2.FLT.pzm", "Leg2.FLT.std", "Leg2.FLT.sti"}));
    for (StateRecord r : all_records) {
        EXPECT_EQ(fs::file_size(dir + "/Leg2.FLT" + suffix(r)), record_size(r)) << suffix(r);
    }
}

// Every slot of every table: saved at its offset, changed, loaded, equal to its saved value.
TEST_F(FlightStateFiles, EverySlotRoundTripsThroughTheFiles) {
    const std::string flight = flights_folder("round_trip") + "/Cruise.FLT";
    set_pattern(1);
    StateRecords saved = gathered();
    ASSERT_TRUE(flight_state_save(flight.c_str()));
    std::vector<uint8_t> files[3];
    for (StateRecord r : all_records) files[static_cast<size_t>(r)] = read_all(flight + suffix(r));

    set_pattern(2);
    StateRecords changed = gathered();
    flight_state_load(flight.c_str());
    StateRecords loaded = gathered();
    size_t checked = 0;
    for (const Claim& c : claims()) {
        const auto& file = files[static_cast<size_t>(c.record)];
        ASSERT_GE(file.size(), c.offset + c.size) << c.who;
        EXPECT_EQ(std::memcmp(file.data() + c.offset, bytes(saved, c.record).data() + c.offset, c.size), 0)
            << c.who << ": the file holds the saved value at its offset";
        EXPECT_TRUE(same_slot(loaded, saved, c)) << c.who << " is restored";
        EXPECT_FALSE(same_slot(changed, saved, c)) << c.who << ": the change must differ for the test to see it";
        ++checked;
    }
    // every slot of the layout that a system claims
    const StateSlotReport report = check_state_slots(state_slot_layout, state_slot_tables);
    size_t layout_slots = 0;
    for (const StateSlotLayout& slot : state_slot_layout) {
        const bool route_table = slot.record == StateRecord::pzm && slot.offset == 0;
        layout_slots += std::strcmp(slot.owner, "reserved") == 0 ? 0 : route_table ? nv_route_entries : 1;
    }
    EXPECT_EQ(checked, layout_slots - report.unclaimed.size());
    EXPECT_EQ(state_loaded, 1);
    EXPECT_EQ(staged_restore, 1);
}

// A file cut at every length from empty to whole: the slots it holds whole are restored, every
// other slot keeps its variable's value, and nothing breaks.
TEST_F(FlightStateFiles, ShortFilesRestoreWhatTheyHoldWhole) {
    const std::string flight = flights_folder("short") + "/Short.FLT";
    set_pattern(3);
    StateRecords saved = gathered();
    ASSERT_TRUE(flight_state_save(flight.c_str()));
    const std::vector<Claim> all = claims();
    for (StateRecord r : all_records) {
        const std::string name = flight + suffix(r);
        const std::vector<uint8_t> whole = read_all(name);
        auto cut_and_load = [&](size_t length) {
            {
                std::ofstream out(name, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(length));
            }
            set_pattern(4);
            flight_state_load(flight.c_str());
        };
        // What the load itself sets (the gyro breakers and flags), with nothing of this file.
        cut_and_load(0);
        StateRecords before = gathered();
        for (size_t length = 0; length <= whole.size(); ++length) {
            cut_and_load(length);
            StateRecords after = gathered();
            for (const Claim& c : all) {
                if (c.record != r || c.shared) continue;
                const bool held = c.offset + c.size <= length;
                // the realism level of a file is limited to 1..2, so it is checked by its own test
                if (c.record == StateRecord::sti && c.offset == 612) continue;
                ASSERT_TRUE(same_slot(after, held ? saved : before, c))
                    << suffix(r) << " cut at " << length << ": " << c.who << (held ? " restored" : " kept");
            }
        }
        std::ofstream(name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(whole.size()));
    }
}

// Without a .std file the four wing tanks are filled with 10 000 kg each (in gallons at the
// host's density), and nothing else is written; with one, the tanks are left alone.
TEST_F(FlightStateFiles, WithoutAStdFileTheWingTanksGetTenTonnesEach) {
    const std::string dir = flights_folder("tanks");
    sens_fuel_density = 6.7;
    flight_state_load((dir + "/Nothing.FLT").c_str());
    EXPECT_EQ(state_loaded, 0);
    ASSERT_EQ(client.writes.size(), 4u);
    for (uint32_t tank = 0; tank < 4; ++tank) {
        EXPECT_EQ(client.writes[tank].definition, tank);
        ASSERT_EQ(client.writes[tank].values.size(), 1u);
        EXPECT_NEAR(client.writes[tank].values[0] * 6.7, 22046.2442018378, 1e-9);
    }
    ASSERT_TRUE(flight_state_save((dir + "/Saved.FLT").c_str()));
    client.writes.clear();
    flight_state_load((dir + "/Saved.FLT").c_str());
    EXPECT_TRUE(client.writes.empty());
}

// The restored UVO setting is sent to the host altimeter, millibars x 16.
TEST_F(FlightStateFiles, TheRestoredUvoSettingIsSentToTheHost) {
    const std::string flight = flights_folder("uvo") + "/Uvo.FLT";
    baro_setting_mmhg = 745.0;
    ASSERT_TRUE(flight_state_save(flight.c_str()));
    baro_setting_mmhg = 760.0;
    host.events.clear();
    flight_state_load(flight.c_str());
    EXPECT_DOUBLE_EQ(baro_setting_mmhg, 745.0);
    const auto sent = host.events_of(66040);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value, static_cast<int32_t>(745.0 * 1.333224 * 16.0));
}

// The staged restore: in each of its 6 frames the staged slots are copied back over what the
// systems did; frame 2 closes the gyro breakers again, frame 4 brings back the gyro units'
// continuous state, frame 6 restarts their clocks and ends it. The final restore comes in the
// 18th frame after the load: the view-return event, the horizon's 50-frame cage hold, the
// spoiler value sent again, and the slots applied at the load only stay as the crew left them.
TEST_F(FlightStateFiles, StagedFramesAndTheFinalRestore) {
    const std::string flight = flights_folder("staged") + "/Staged.FLT";
    nv_z = 1234.5;           // staged
    ikv_drift[1] = 0.75;     // staged, and again on frame 4
    bank_knob = 12.0;        // at the load only
    ASSERT_TRUE(flight_state_save(flight.c_str()));
    flight_query_countdown = 0;  // the question was asked already
    flight_state_load(flight.c_str());
    host.events.clear();
    for (int tick = 1; tick <= 18; ++tick) {
        nv_z = -1.0;
        ikv_drift[1] = -1.0;
        bank_knob = -5.0;
        azs36_ikv72_2 = 0;
        nav_send_req[1] = nav_send_req[2] = 0;
        sens_sim_time = 1000.0 + tick;
        restore_update();
        const bool staged = tick <= staged_frame_last;
        EXPECT_EQ(nv_z, staged ? 1234.5 : -1.0) << tick;
        EXPECT_EQ(ikv_drift[1], staged ? 0.75 : -1.0) << tick;
        EXPECT_EQ(bank_knob, -5.0) << tick;
        EXPECT_EQ(azs36_ikv72_2, tick == staged_frame_breakers ? 1 : 0) << tick;
        EXPECT_EQ(staged_restore, tick < staged_frame_last ? 1 : 0) << tick;
        if (tick == staged_frame_last) {
            EXPECT_DOUBLE_EQ(ikv_drift_step_time[0], 1000.0 + tick) << "the gyro clocks restart at the host's time";
        }
        const int32_t resend = tick == staged_frame_last ? 1 : 0;  // the restored NAV frequencies
        EXPECT_EQ(nav_send_req[1], resend) << tick;
        EXPECT_EQ(nav_send_req[2], resend) << tick;
        EXPECT_EQ(host.events_of(event_view_return).size(), tick == 18 ? 1u : 0u) << tick;
    }
    EXPECT_EQ(state_loaded, 0);
    EXPECT_EQ(final_restore_due, 0);
    EXPECT_EQ(restore_hold_flag, 1);
    EXPECT_EQ(restore_hold_count, -32);
    EXPECT_EQ(spoiler_resend_flag, 1);
    for (int tick = 0; tick < 40; ++tick) restore_update();
    EXPECT_EQ(host.events_of(event_view_return).size(), 1u) << "once";
}

// In a running module: the host is asked on the 125th frame; a state saved at realism level 2
// and loaded into a module started at level 1 sets the level back to 2 after the quick start
// of frames 14 and 16 has acted; a .std file of garbage and .sti and .pzm files of garbage fly
// on without harm.
TEST(FlightStateInTheModule, AskedOnFrame125AndTheRealismLevelRestoredAfterTheQuickStart) {
    const std::string flight = flights_folder("module") + "/Leg2.FLT";
    FakeHost host;
    power_all_buses(host);
    FakeSimClient& client = FakeSimClient::get();
    FakeSimClient::offer(host);
    realism_level = 2;
    ASSERT_TRUE(flight_state_save(flight.c_str()));
    module_start();
    ASSERT_EQ(realism_level, 1);
    while (frame_count < 124) frame();
    EXPECT_TRUE(client.requests.empty());
    frame();
    EXPECT_EQ(client.requests, (std::vector<std::string>{"0:FlightLoaded"}));
    EXPECT_EQ(azs36_ikv72_1, 1) << "the quick start acted on frame 14";
    answer_flight_loaded(client, flight);
    EXPECT_EQ(realism_level, 2);
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_EQ(realism_level, 2);
    EXPECT_EQ(client.requests.size(), 1u) << "asked once per start";
    module_stop();
}

TEST(FlightStateInTheModule, GarbageFilesLoadWithoutHarm) {
    const std::string flight = flights_folder("garbage") + "/Garbage.FLT";
    std::mt19937 random(26);
    for (StateRecord r : all_records) {
        std::vector<char> noise(record_size(r));
        for (char& c : noise) c = static_cast<char>(random());
        std::ofstream(flight + suffix(r), std::ios::binary).write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    FakeHost host;
    power_all_buses(host);
    FakeSimClient& client = FakeSimClient::get();
    FakeSimClient::offer(host);
    module_start();
    while (frame_count < 125) frame();
    answer_flight_loaded(client, flight);
    EXPECT_GE(realism_level, 1);
    EXPECT_LE(realism_level, 2);
    for (int i = 0; i < 300; ++i) frame();
    EXPECT_TRUE(std::isfinite(nv_z));
    module_stop();
}

// A save that cannot be written keeps the previous good files: the disk is full (no file may
// grow beyond 16 bytes), which binds however the process's rights stand. A flights folder that
// does not exist writes nothing and breaks nothing.
TEST_F(FlightStateFiles, AFailedSaveKeepsThePreviousFile) {
    const std::string dir = flights_folder("failed");
    const std::string flight = dir + "/Kept.FLT";
    nv_z = 111.0;
    ikv_mode = 1;
    ASSERT_TRUE(flight_state_save(flight.c_str()));
    std::vector<uint8_t> kept[3];
    for (StateRecord r : all_records) kept[static_cast<size_t>(r)] = read_all(flight + suffix(r));
    nv_z = 222.0;
    ikv_mode = 2;
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit full = before;
    full.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    const bool saved = flight_state_save(flight.c_str());
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_FALSE(saved);
    for (StateRecord r : all_records) EXPECT_EQ(read_all(flight + suffix(r)), kept[static_cast<size_t>(r)]) << suffix(r);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.size(), 3u) << "no temporary file is left beside them";
    nv_z = 0.0;
    ikv_mode = 0;
    flight_state_load(flight.c_str());
    EXPECT_EQ(nv_z, 111.0);
    EXPECT_EQ(ikv_mode, 1);

    EXPECT_FALSE(flight_state_save((dir + "/no such folder/Lost.FLT").c_str()));
    EXPECT_FALSE(fs::exists(dir + "/no such folder"));
}

// A flights folder the module may not write into (where permissions bind): every save fails,
// the three previous files are kept whole and they still load.
TEST_F(FlightStateFiles, AReadOnlyFlightsFolderKeepsThePreviousFiles) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string dir = flights_folder("read_only");
    const std::string flight = dir + "/Kept.FLT";
    nv_z = 111.0;
    ASSERT_TRUE(flight_state_save(flight.c_str()));
    std::vector<uint8_t> kept[3];
    for (StateRecord r : all_records) kept[static_cast<size_t>(r)] = read_all(flight + suffix(r));
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    nv_z = 222.0;
    EXPECT_FALSE(flight_state_save(flight.c_str()));
    fs::permissions(dir, fs::perms::owner_all);
    for (StateRecord r : all_records) EXPECT_EQ(read_all(flight + suffix(r)), kept[static_cast<size_t>(r)]) << suffix(r);
    flight_state_load(flight.c_str());
    EXPECT_EQ(nv_z, 111.0);
}

// The NV on its leg when the flight is saved is on it again after the module starts anew with
// the flight: its route, active point, leg coordinates and modes come back and it goes on
// counting.
TEST(FlightStateInTheModule, TheNvIsOnItsLegAgainAfterTheRestore) {
    const std::string flight = flights_folder("nv") + "/Leg2.FLT";
    FakeHost host;
    power_all_buses(host);
    FakeSimClient& client = FakeSimClient::get();
    FakeSimClient::offer(host);
    module_start();
    while (frame_count < 130) frame();
    nv_fly_sample_route();
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_EQ(nv_working, 1);
    const double saved_s = nv_s;
    const NvRouteEntry saved_point = nv_route[2];
    announce_saved(client, flight);
    module_stop();

    module_start();
    nv_working = nv_counting = 0;
    nv_active_point = 5;
    nv_route[2] = {};
    while (frame_count < 125) frame();
    answer_flight_loaded(client, flight);
    EXPECT_EQ(nv_route[2].lat, saved_point.lat);
    EXPECT_EQ(nv_route[2].lon, saved_point.lon);
    EXPECT_EQ(nv_active_point, 1);
    EXPECT_DOUBLE_EQ(nv_s, saved_s);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(nv_working, 1);
    EXPECT_EQ(nv_counting, 1);
    EXPECT_EQ(nv_active_point, 1);
    module_stop();
}
