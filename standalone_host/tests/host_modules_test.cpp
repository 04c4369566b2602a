// The host with two small probe modules loaded: what the modules see of it through their
// exported records and the function table.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cmath>
#include <cstring>
#include <sstream>

#include "standalone_host/host.h"
#include "standalone_host/scripted_world.h"
#include "standalone_host/world/flight_model_world.h"
#include "standalone_host/units.h"

using namespace volmar_host;
namespace fs = std::filesystem;

namespace {

const std::string probe_a = VOLMAR_BINARY_DIR "/lib/test_modules/HostProbe_A.so";
const std::string probe_b = VOLMAR_BINARY_DIR "/lib/test_modules/HostProbe_B.so";

struct ProbeHost {
    std::ostringstream log;
    ScriptedWorld* world = nullptr;
    std::unique_ptr<Host> host;
    fs::path root;

    explicit ProbeHost(std::vector<std::string> modules = {probe_a, probe_b}, bool client_fails = false) {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(testing::TempDir()) / (std::string("host_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
        std::ofstream(root / "panel.cfg") << "[view 1]\n"
                                             "gauge = HostProbe_A!Probe\n"
                                             "gauge = HostProbe_B!Probe\n"
                                             "gauge = NoSuchModule!Nothing\n"
                                             "[view 2]\n"
                                             "gauge = HostProbe_A!Probe\n"
                                             "[window 500]\n"
                                             "name = Probe window\n"
                                             "gauge = HostProbe_A!DigTest\n"
                                             "gauge = HostProbe_A!Missing\n";
        HostOptions options;
        options.sim_root = root.string();
        options.panel_file = (root / "panel.cfg").string();
        options.modules = std::move(modules);
        options.client_open_fails = client_fails;
        auto w = std::make_unique<ScriptedWorld>();
        world = w.get();
        host = std::make_unique<Host>(options, std::move(w), log);
    }
    double var(const std::string& name) {
        const int32_t id = host->named_variables().find(name);
        EXPECT_NE(id, NamedVariables::none) << name;
        return host->named_variables().get(id);
    }
    size_t gauge(const std::string& name) {
        size_t instance = 0;
        std::string error;
        EXPECT_TRUE(host->find_gauge(name, instance, error)) << error;
        return instance;
    }
};

}  // namespace

// A variable created by one module is found by the other with its value; both started.
TEST(HostModules, NamedVariablesAreHostWide) {
    ProbeHost p;
    ASSERT_TRUE(p.host->start()) << p.log.str();
    EXPECT_EQ(p.var("ProbeA_started"), 1.0);
    EXPECT_EQ(p.var("ProbeB_started"), 1.0);
    EXPECT_EQ(p.var("probe_shared"), 2.0) << "B found A's variable and kept its value";
    p.host->shutdown();
    EXPECT_EQ(p.var("ProbeA_stopped"), 1.0);
    EXPECT_EQ(p.var("ProbeB_stopped"), 1.0);
}

// Each module binds the other's published double through var_bind and reads it by pointer;
// unpublish at stop withdraws the names.
TEST(HostModules, PublishAndBindAcrossModules) {
    ProbeHost p;
    ASSERT_TRUE(p.host->start());
    p.host->run_frames(5);
    EXPECT_GT(p.var("ProbeA_seen"), 0.0);
    EXPECT_GT(p.var("ProbeB_seen"), 0.0);
    const Publication* flag = p.host->published().find("ProbeA_flag");
    ASSERT_NE(flag, nullptr);
    double value = 0;
    ASSERT_TRUE(read_published(*flag, value));
    EXPECT_EQ(value, 1.0);
    p.host->shutdown();
    EXPECT_EQ(p.host->published().find("ProbeA_value"), nullptr);
    EXPECT_EQ(p.host->published().find("ProbeB_flag"), nullptr);
}

// A name nobody published leaves the pointer null; a module loaded alone keeps retrying.
TEST(HostModules, BindOfUnpublishedNameStaysNull) {
    ProbeHost p({probe_a});
    ASSERT_TRUE(p.host->start());
    p.host->run_frames(3);
    EXPECT_EQ(p.var("ProbeA_seen"), 0.0);
    TokenVar record{0, reinterpret_cast<void*>(1), 0, 0, 0};
    reinterpret_cast<HostVarBindFn>(p.host->table().entry[HOST_VAR_BIND])(&record, "Nobody_published_this");
    void* const bound = record.pointer;  // a packed field: read it by value
    EXPECT_EQ(bound, nullptr);
}

// Service codes in the simulator's order: query, install, initialise at load, connect before
// the first frame, then 6 and 7 every frame; disconnect and kill at the end.
TEST(HostModules, ServiceCodeOrder) {
    ProbeHost p({probe_a});
    ASSERT_TRUE(p.host->start());
    p.host->run_frames(4);
    // Probe sits in view 1 and view 2 (two instances); the window's DigTest shares the callback.
    for (int code : {0, 1, 2, 3, 4, 5}) {
        EXPECT_EQ(p.var("ProbeA_svc" + std::to_string(code) + "_n"), 3.0) << "three instances installed, code " << code;
        EXPECT_EQ(p.var("ProbeA_svc" + std::to_string(code) + "_at"), code + 1.0) << code;
    }
    EXPECT_EQ(p.var("ProbeA_svc14_n"), 1.0) << "only the gauge on screen is connected";
    EXPECT_EQ(p.var("ProbeA_svc14_at"), 7.0);
    EXPECT_EQ(p.var("ProbeA_svc6_at"), 8.0);
    EXPECT_EQ(p.var("ProbeA_svc7_at"), 9.0);
    EXPECT_EQ(p.var("ProbeA_svc6_n"), 4.0);
    EXPECT_EQ(p.var("ProbeA_svc7_n"), 4.0);
    p.host->set_view(view_virtual_cockpit);
    p.host->run_frames(1);
    EXPECT_EQ(p.var("ProbeA_svc14_n"), 2.0) << "the VC instance connects when its view is first shown";
    EXPECT_EQ(p.var("ProbeA_svc6_n"), 5.0) << "only the view's own instance is served";
    p.host->shutdown();
    EXPECT_EQ(p.var("ProbeA_svc15_n"), 2.0) << "the connected instances are disconnected";
    EXPECT_EQ(p.var("ProbeA_svc12_n"), 3.0);
    EXPECT_EQ(p.var("ProbeA_svc13_n"), 3.0);
}

// Windows: only open windows are served; 66506, 66507, 66508 toggle, open and close.
TEST(HostModules, PanelWindowEvents) {
    ProbeHost p({probe_a});
    ASSERT_TRUE(p.host->start());
    p.host->run_frames(1);
    const size_t digtest = p.gauge("DigTest");
    EXPECT_FALSE(p.host->on_screen(digtest));
    p.host->send_event(event_window_open, 500);
    EXPECT_TRUE(p.host->on_screen(digtest));
    p.host->run_frames(1);
    EXPECT_EQ(p.var("ProbeA_svc14_n"), 2.0);
    p.host->send_event(event_window_toggle, 500);
    EXPECT_FALSE(p.host->on_screen(digtest));
    p.host->send_event(event_window_toggle, 500);
    p.host->send_event(event_window_close, 500);
    EXPECT_FALSE(p.host->on_screen(digtest));
    EXPECT_EQ(p.host->events().find(event_window_toggle)->count, 2u) << "window events are logged";
    EXPECT_NE(p.log.str().find("Missing"), std::string::npos) << "a gauge the module lacks is reported";
    EXPECT_NE(p.log.str().find("NoSuchModule (module not loaded)"), std::string::npos);
}

// Element values in drawing order, token sources, texts; the first element at a position wins.
TEST(HostModules, ElementValues) {
    ProbeHost p({probe_a});
    ASSERT_TRUE(p.host->start());
    p.host->set_token(61, 240.0);
    p.host->run_frames(3);
    const size_t probe = p.gauge("HostProbe_A!Probe");
    const GaugeElement* e = nullptr;
    std::string error;
    ASSERT_TRUE(p.host->element_at(probe, 10, 20, e, error)) << error;
    EXPECT_EQ(e->kind, GAUGE_ELEMENT_NEEDLE) << "the first in drawing order at that position";
    EXPECT_EQ(p.host->element_value(*e), 3.0) << "the module's own value after three frames";
    ASSERT_TRUE(p.host->element_by_order(probe, 3, e, error));
    EXPECT_EQ(p.host->element_value(*e), 240.0) << "an icon reading token 61";
    ASSERT_TRUE(p.host->element_by_order(probe, 4, e, error));
    EXPECT_EQ(p.host->element_text(*e), "probe A");
    EXPECT_FALSE(p.host->element_by_order(probe, 5, e, error));
    EXPECT_FALSE(p.host->element_at(probe, 99, 99, e, error));
}

// Clicks reach the innermost area that takes the flags; areas without handler send their
// event; points no area covers and flags no area takes are errors.
TEST(HostModules, ClicksAndTooltips) {
    ProbeHost p({probe_a});
    ASSERT_TRUE(p.host->start());
    const size_t probe = p.gauge("Probe");
    std::string error;
    struct Case {
        int32_t x, y;
        uint32_t flags;
        bool ok;
        const char* what;
    };
    const Case cases[] = {
        {5, 5, MOUSE_LEFTSINGLE, true, "outer area"},
        {15, 15, MOUSE_RIGHTSINGLE, true, "inner area (nested group, box of its group)"},
        {5, 5, MOUSE_RIGHTSINGLE, false, "outer area does not take a right click"},
        {65, 5, MOUSE_LEFTSINGLE, true, "area without handler"},
        {200, 200, MOUSE_LEFTSINGLE, false, "no area there"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p.host->click(probe, c.x, c.y, c.flags, error), c.ok) << c.what << ": " << error;
    }
    EXPECT_EQ(p.var("ProbeA_clicks"), 1.0);
    EXPECT_EQ(p.var("ProbeA_inner"), static_cast<double>(MOUSE_RIGHTSINGLE));
    EXPECT_EQ(p.var("ProbeA_inner_x"), 15.0) << "the point in gauge pixels";
    ASSERT_NE(p.host->events().find(65750), nullptr) << "the area's own event, sent by the host";
    std::string text;
    ASSERT_TRUE(p.host->tooltip(probe, 12, 12, text, error)) << error;
    EXPECT_EQ(text, "1013.2 MB");
    EXPECT_FALSE(p.host->tooltip(probe, 45, 45, text, error));
    EXPECT_FALSE(p.host->click(p.gauge("DigTest"), 5, 5, MOUSE_LEFTSINGLE, error)) << "its window is closed";
    EXPECT_NE(error.find("closed"), std::string::npos) << error;
}

// A gauge name in two modules needs its module; alone it resolves.
TEST(HostModules, GaugeNamesAcrossModules) {
    ProbeHost p;
    ASSERT_TRUE(p.host->start());
    size_t instance = 0;
    std::string error;
    EXPECT_FALSE(p.host->find_gauge("Probe", instance, error));
    EXPECT_NE(error.find("several modules"), std::string::npos) << error;
    EXPECT_TRUE(p.host->find_gauge("HostProbe_B!Probe", instance, error)) << error;
    EXPECT_EQ(p.host->instances()[instance].qualified, "HostProbe_B!Probe");
    EXPECT_FALSE(p.host->find_gauge("Nothing", instance, error));
}

// Hooks are called newest first; a withheld key goes no further, the rest pass to the
// simulator's key assignments; releases always reach the hooks.
TEST(HostModules, KeyboardHookChain) {
    ProbeHost p;
    ASSERT_TRUE(p.host->start());
    EXPECT_EQ(p.host->keyboard().hook_count(), 2);
    p.host->key(48, KeyAction::press);  // B withholds its key: A never sees it
    EXPECT_EQ(p.host->keyboard().last_delivery(48), KeyDelivery::withheld);
    EXPECT_EQ(p.var("ProbeB_keys"), 1.0);
    EXPECT_EQ(p.var("ProbeA_keys"), 0.0);
    p.host->key(30, KeyAction::press);  // A's key passes B, then A withholds it
    EXPECT_EQ(p.host->keyboard().last_delivery(30), KeyDelivery::withheld);
    EXPECT_EQ(p.var("ProbeA_keys"), 1.0);
    p.host->key(30, KeyAction::release);
    EXPECT_EQ(p.host->keyboard().last_delivery(30), KeyDelivery::passed);
    p.host->key(53, KeyAction::press);  // slash: nobody withholds, the simulator toggles spoilers
    EXPECT_EQ(p.host->keyboard().last_delivery(53), KeyDelivery::passed);
    EXPECT_NE(p.host->events().find(sim_event_spoilers_toggle), nullptr);
    EXPECT_EQ(p.host->keyboard().key_state(0x91) & 1, 0);
    p.host->key(70, KeyAction::press);
    EXPECT_NE(p.host->keyboard().key_state(0x91) & 0x8000, 0) << "Scroll Lock down";
    EXPECT_EQ(p.host->keyboard().key_state(0x91) & 1, 1) << "and toggled";
    p.host->shutdown();
    EXPECT_EQ(p.host->keyboard().hook_count(), 0) << "the modules removed their hooks at stop";
}

// The lparam word: repeat count, scan code, previous state and release bits.
TEST(HostModules, KeyLparam) {
    EXPECT_EQ(Keyboard::make_lparam(70, KeyAction::press, 1), (70 << 16) | 1);
    EXPECT_EQ(Keyboard::make_lparam(82, KeyAction::repeat, 3), (82 << 16) | 3 | (1 << 30));
    EXPECT_EQ(static_cast<uint64_t>(Keyboard::make_lparam(82, KeyAction::release, 1)),
              (82ull << 16) | 1 | (1ull << 30) | (1ull << 31));
}

// A maskable client event in a group above the simulator's priority keeps the simulator
// event from the aircraft; the client still hears it; removing it unmasks.
TEST(HostModules, MaskingKeepsEventsFromTheAircraft) {
    ProbeHost p({probe_a});
    ASSERT_TRUE(p.host->start());
    const uint32_t rudder_left = p.host->sim_event_id("RUDDER_LEFT");
    EXPECT_EQ(rudder_left, sim_event_rudder_left);
    int32_t value = 0;
    p.host->key(82, KeyAction::press);  // keypad 0: rudder left
    p.host->run_frames(2);
    EXPECT_TRUE(p.world->last_key_event(rudder_left, value)) << "not masked: the aircraft receives it";
    EXPECT_EQ(p.var("ProbeA_rudder"), 1.0) << "the client hears it in its group";

    p.host->named_variables().set(p.host->named_variables().find("ProbeA_mask"), 1);
    p.host->run_frames(1);
    ScriptedWorld fresh;
    std::string ignored;
    ASSERT_TRUE(p.world->load_state(fresh.save_state(), ignored));  // forget the first delivery
    p.host->key(82, KeyAction::press);
    p.host->run_frames(2);
    EXPECT_FALSE(p.world->last_key_event(rudder_left, value)) << "masked";
    EXPECT_EQ(p.var("ProbeA_rudder"), 2.0);
    EXPECT_EQ(p.host->events().find(rudder_left)->masked, 1u);

    p.host->named_variables().set(p.host->named_variables().find("ProbeA_mask"), 0);
    p.host->run_frames(1);
    p.host->send_event(rudder_left, 0);
    p.host->run_frames(1);
    EXPECT_TRUE(p.world->last_key_event(rudder_left, value)) << "removed from the group: unmasked";
}

// View events reach the dispatch procedure (the current view at once, then each change);
// FlightSaved carries the file; the FlightLoaded answer names the loaded flight.
TEST(HostModules, ClientSystemEventsAndFlights) {
    ProbeHost p({probe_a});
    ASSERT_TRUE(p.host->start());
    p.host->run_frames(1);
    EXPECT_EQ(p.var("ProbeA_view"), 1.0);
    p.host->set_view(view_virtual_cockpit);
    p.host->run_frames(1);
    EXPECT_EQ(p.var("ProbeA_view"), 2.0);

    p.host->named_variables().set(p.host->named_variables().find("ProbeA_request"), 1);
    p.host->run_frames(3);
    EXPECT_EQ(p.var("ProbeA_loaded_count"), 1.0);
    EXPECT_EQ(p.var("ProbeA_loaded_default"), 1.0) << "at start the loaded flight is the default flight";

    p.host->set_token(61, 250.0);
    p.host->world().set_sim_var(p.host->world().sim_var_id("FUEL TANK CENTER QUANTITY"), 0, 1234.5);
    std::string path, error;
    ASSERT_TRUE(p.host->save_flight("Cruise", path, error)) << error;
    EXPECT_EQ(fs::path(path).filename(), "Cruise.FLT");
    p.host->run_frames(1);
    EXPECT_EQ(p.var("ProbeA_saved"), 1.0);

    p.host->set_token(61, 0.0);
    p.host->world().set_sim_var(p.host->world().sim_var_id("FUEL TANK CENTER QUANTITY"), 0, 0.0);
    ASSERT_TRUE(p.host->load_flight("Cruise", path, error)) << error;
    EXPECT_EQ(p.host->token_value(61), 250.0);
    EXPECT_EQ(p.host->world().sim_var(p.host->world().sim_var_id("FUEL TANK CENTER QUANTITY"), 0), 1234.5);
    p.host->named_variables().set(p.host->named_variables().find("ProbeA_request"), 1);
    p.host->run_frames(3);
    EXPECT_EQ(p.var("ProbeA_loaded_default"), 0.0);
    EXPECT_EQ(p.var("ProbeA_loaded_len"), static_cast<double>(path.size()));

    for (const char* bad : {"../x", "a/b", ".hidden", ""}) {
        EXPECT_FALSE(p.host->save_flight(bad, path, error)) << bad;
    }
    EXPECT_FALSE(p.host->load_flight("NoSuchFlight", path, error));
}

// A save that cannot be written whole (here the disk is full at 1 KB) keeps the previous flight
// file as it was, says so, and tells the clients nothing.
TEST(HostModules, FailedSaveKeepsThePreviousFlight) {
    ProbeHost p({probe_a});
    ASSERT_TRUE(p.host->start());
    std::string path, error;
    ASSERT_TRUE(p.host->save_flight("Cruise", path, error)) << error;
    std::ifstream first(path, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 64u);
    for (int i = 0; i < 300; ++i) p.host->set_token(i, 12345.678901234);  // a longer file
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit full = before;
    full.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    const bool saved = p.host->save_flight("Cruise", path, error);
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find("the previous flight file is kept"), std::string::npos) << error;
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), good);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
    ASSERT_TRUE(p.host->load_flight("Cruise", path, error)) << error;
}

// A flight file with a value out of its range is refused with the file's line named, and the
// flight in the host stays as it was.
TEST(HostModules, LoadFlightRefusesValuesOutOfRange) {
    const fs::path root = fs::path(testing::TempDir()) / "host_flight_ranges";
    fs::create_directories(root);
    std::ofstream(root / "panel.cfg") << "[view 1]\n";
    HostOptions options;
    options.sim_root = root.string();
    options.panel_file = (root / "panel.cfg").string();
    options.modules = {probe_a};
    std::ostringstream log;
    Host host(options, std::make_unique<volmar_world::FlightModelWorld>(), log);
    ASSERT_TRUE(host.start()) << log.str();
    host.run_frames(2);
    std::string path, error;
    ASSERT_TRUE(host.save_flight("Good", path, error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* find;     // the start of the line replaced
        const char* line;     // its replacement
    };
    const Case cases[] = {{"\nvn ", "\nvn 1e200"},
                          {"\ne1_n2 ", "\ne1_n2 7e17"},
                          {"\nview = ", "\nview = 4294967297"},
                          {"\n[token overrides]", "\n[token overrides]\n99999999999 = 1"},
                          {"\n[token overrides]", "\n[token overrides]\n5 = nan"},
                          {"\n[simvar overrides]", "\n[simvar overrides]\n4294967297 FUEL TANK CENTER QUANTITY = 1"}};
    for (const Case& c : cases) {
        std::string text = good;
        const size_t at = text.find(c.find);
        ASSERT_NE(at, std::string::npos) << c.find;
        const size_t end = std::string(c.find).back() == ']' ? at + std::strlen(c.find) : text.find('\n', at + 1);
        text.replace(at, end - at, c.line);
        const long line = 2 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n') +
                          (std::string(c.find).back() == ']' ? 1 : 0);
        std::ofstream(path, std::ios::binary) << text;
        EXPECT_FALSE(host.load_flight("Good", path, error)) << c.line;
        EXPECT_EQ(error.rfind(path + ":" + std::to_string(line) + ": ", 0), 0u) << c.line << " gave " << error;
    }
    std::ofstream(path, std::ios::binary) << good;
    EXPECT_TRUE(host.load_flight("Good", path, error)) << error;
    fs::remove_all(root);
}

// A client that failed to open has a zero handle, and every call on it does nothing.
TEST(HostModules, FailedClientHasZeroHandle) {
    ProbeHost p({probe_a}, true);
    ASSERT_TRUE(p.host->start());
    p.host->run_frames(2);
    EXPECT_EQ(p.host->client_library().open_clients(), 0);
    EXPECT_EQ(p.var("ProbeA_view"), 0.0);
    const SimClientApi* api = p.host->client_library().api();
    EXPECT_EQ(api->map_client_event_to_sim_event(0, 1, "RUDDER_LEFT"), SIM_CLIENT_FAIL);
    EXPECT_EQ(api->set_notification_group_priority(0, 1, 1), SIM_CLIENT_FAIL);
}

// The frame clock advances one frame period per frame, whatever the wall clock does.
TEST(HostModules, FrameClockIsSimulated) {
    ProbeHost p({probe_a});
    ASSERT_TRUE(p.host->start());
    p.host->run_frames(10);
    EXPECT_NEAR(p.var("ProbeA_dt"), 1.0 / 18.0, 1e-9);
    EXPECT_EQ(p.host->counter_now(), std::llround(10.0 * 1e9 / 18.0));
}

// The program file name the modules get lies in the simulator folder; too small a buffer
// gives 0 and an empty name.
TEST(HostModules, ProgramFileName) {
    ProbeHost p({probe_a});
    auto fn = reinterpret_cast<HostFileNameFn>(p.host->table().entry[HOST_EXT_PROGRAM_FILE_NAME]);
    char buffer[512];
    const int32_t n = fn(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), (fs::absolute(p.root).lexically_normal() / "volmar-host").string());
    EXPECT_EQ(n, static_cast<int32_t>(std::strlen(buffer)));
    EXPECT_EQ(fn(buffer, 4), 0);
    EXPECT_EQ(buffer[0], '\0');
}

// Integer-coded tokens arrive in the low 32 bits of the value field, the rest as doubles;
// a script's value wins until released.
TEST(HostModules, TokenDelivery) {
    ProbeHost p({probe_a});
    TokenVar com{23, nullptr, 0, 0, 0};
    p.host->set_token(23, 0x1852);
    p.host->read_token(com);
    uint64_t bits = 0;
    std::memcpy(&bits, &com.value, sizeof bits);
    EXPECT_EQ(bits, 0x1852u);
    TokenVar tick{1, nullptr, 0, 0, 0};
    p.host->run_frames(36);
    p.host->read_token(tick);
    EXPECT_EQ(tick.value, 36.0) << "the world's tick counter, 18 per second";
    p.host->set_token(1, 5);
    p.host->read_token(tick);
    EXPECT_EQ(tick.value, 5.0);
    p.host->release_token(1);
    p.host->read_token(tick);
    EXPECT_EQ(tick.value, 36.0);
}

// Simulation variables convert from the world's units; a variable the world will not take
// is held by the host until released.
TEST(HostModules, SimulationVariables) {
    ProbeHost p({probe_a});
    const int32_t fuel = p.host->sim_var_lookup("FUEL TANK CENTER QUANTITY");
    EXPECT_EQ(p.host->sim_var_lookup("fuel tank center quantity:1"), fuel);
    p.host->set_sim_var(fuel, 0, 3785.411784, units_lookup("liters"));
    EXPECT_NEAR(p.host->sim_var_read(fuel, units_lookup("gallon"), 0), 1000.0, 1e-9);
    EXPECT_NEAR(p.host->sim_var_read(fuel, units_lookup("Gallons"), 0), 1000.0, 1e-9);
    EXPECT_EQ(p.host->sim_var_read(fuel, units_lookup("gallon"), 1), 0.0) << "another index";
    const int32_t density = p.host->sim_var_lookup("FUEL WEIGHT PER GALLON");
    EXPECT_NEAR(p.host->sim_var_read(density, units_lookup("pound per gallon"), 0), 6.7, 1e-12);
}

namespace {

// A world that knows no simulation variable (as a flight model knows only its own): the
// host holds whatever a script sets.
class NoVariablesWorld final : public World {
public:
    void advance(double dt_s) override { inner_.advance(dt_s); }
    void set_paused(bool paused) override { inner_.set_paused(paused); }
    bool paused() const override { return inner_.paused(); }
    double simulation_time_s() const override { return inner_.simulation_time_s(); }
    bool token(int32_t token_id, double& value) const override { return inner_.token(token_id, value); }
    int32_t sim_var_id(std::string_view) const override { return -1; }
    const char* sim_var_units(int32_t) const override { return "number"; }
    double sim_var(int32_t, int32_t) const override { return 0.0; }
    bool set_sim_var(int32_t, int32_t, double) override { return false; }
    void key_event(uint32_t event_id, int32_t value) override { inner_.key_event(event_id, value); }
    std::string save_state() const override { return inner_.save_state(); }
    bool load_state(const std::string& text, std::string& error) override { return inner_.load_state(text, error); }
    bool load_scenario(const std::string& path, std::string& error) override { return inner_.load_scenario(path, error); }

private:
    ScriptedWorld inner_;
};

}  // namespace

// A variable the world does not know keeps the units it was set in: read in other units it
// converts.
TEST(HostModules, HeldSimulationVariablesConvert) {
    std::ostringstream log;
    HostOptions options;
    options.sim_root = testing::TempDir();
    options.modules = {probe_a};
    Host host(options, std::make_unique<NoVariablesWorld>(), log);
    const int32_t payload = host.sim_var_lookup("PAYLOAD STATION WEIGHT");
    host.set_sim_var(payload, 2, 1000.0, units_lookup("pound"));
    EXPECT_NEAR(host.sim_var_read(payload, units_lookup("kilogram"), 2), 453.59237, 1e-9);
    EXPECT_NEAR(host.sim_var_read(payload, units_lookup("Pound"), 2), 1000.0, 1e-9);
    host.set_sim_var(payload, 1, 100.0, units_lookup("kilogram"));
    EXPECT_NEAR(host.sim_var_read(payload, units_lookup("pound"), 1), 220.462262, 1e-5);
}

namespace {

// A world whose state stops being a number on its third frame.
class FailingWorld final : public World {
public:
    void advance(double dt_s) override {
        if (++frames_ >= 3) fault_ = "the state is not a number";
        if (fault_.empty()) time_s_ += dt_s;
    }
    void set_paused(bool) override {}
    bool paused() const override { return false; }
    double simulation_time_s() const override { return time_s_; }
    bool token(int32_t, double&) const override { return false; }
    int32_t sim_var_id(std::string_view) const override { return -1; }
    const char* sim_var_units(int32_t) const override { return ""; }
    double sim_var(int32_t, int32_t) const override { return 0.0; }
    bool set_sim_var(int32_t, int32_t, double) override { return false; }
    void key_event(uint32_t, int32_t) override {}
    std::string save_state() const override { return {}; }
    bool load_state(const std::string&, std::string&) override { return false; }
    bool load_scenario(const std::string&, std::string&) override { return false; }
    bool failed(std::string& why) const override {
        why = fault_;
        return !fault_.empty();
    }
    int frames_ = 0;

private:
    double time_s_ = 0.0;
    std::string fault_;
};

}  // namespace

// The run stops, with the world's reason in the log, at the frame the world fails; no frame,
// script command or expect runs after it.
TEST(HostModules, FailedWorldStopsTheRun) {
    const fs::path root = fs::path(testing::TempDir()) / "host_failed_world";
    fs::create_directories(root);
    std::ofstream(root / "panel.cfg") << "[view 1]\n";
    HostOptions options;
    options.sim_root = root.string();
    options.panel_file = (root / "panel.cfg").string();
    options.modules = {probe_a};
    auto w = std::make_unique<FailingWorld>();
    FailingWorld* world = w.get();
    std::ostringstream log;
    Host host(options, std::move(w), log);
    ASSERT_TRUE(host.start()) << log.str();
    host.run_frames(10);
    EXPECT_TRUE(host.stopped());
    EXPECT_EQ(world->frames_, 3);
    EXPECT_NE(host.stop_reason().find("the state is not a number"), std::string::npos) << host.stop_reason();
    EXPECT_NE(log.str().find("volmar-host: the run is stopped: the world stopped: the state is not a number"), std::string::npos)
        << log.str();
    fs::remove_all(root);
}
