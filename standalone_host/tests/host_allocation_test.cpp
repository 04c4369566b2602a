// The host's frame path allocates nothing once the first frames have run: the real main
// module loaded, every panel window open, a key event and a client message every frame.
#include <gtest/gtest.h>

#include <sstream>

#include "standalone_host/host.h"
#include "standalone_host/scripted_world.h"
#include "test_support/counting_new.h"

using volmar_test::allocations;
using volmar_test::counting;

using namespace volmar_host;

TEST(HostAllocation, FramesAllocateNothingAfterTheFirst) {
    std::ostringstream log;
    HostOptions options;
    options.sim_root = VOLMAR_SIM_ROOT;
    auto host = std::make_unique<Host>(options, std::make_unique<ScriptedWorld>(), log);
    ASSERT_TRUE(host->start()) << log.str();
    for (const PanelWindow& w : host->windows()) {
        if (w.id != 0) host->set_window(w.id, 1);
    }
    auto frame_with_traffic = [&](int frame) {
        host->send_event(65786, frame);
        host->client_library().on_view(frame % 2 + 1);
        host->run_frame();
    };
    for (int frame = 0; frame < 50; ++frame) frame_with_traffic(frame);
    counting = true;
    const long before = allocations.load();
    for (int frame = 0; frame < 500; ++frame) frame_with_traffic(frame);
    counting = false;
    EXPECT_EQ(allocations.load() - before, 0) << "allocations in 500 frames";
    host->shutdown();
}

// Binding a name nobody published, as a module retries every frame until the publishing
// module is loaded, allocates nothing (the names are longer than a short string holds).
TEST(HostAllocation, RetriedBindAllocatesNothing) {
    std::ostringstream log;
    HostOptions options;
    options.sim_root = VOLMAR_SIM_ROOT;
    Host host(options, std::make_unique<ScriptedWorld>(), log);
    auto bind = reinterpret_cast<HostVarBindFn>(host.table().entry[HOST_VAR_BIND]);
    auto find = reinterpret_cast<HostNamedVarLookupFn>(host.table().entry[HOST_NAMED_VAR_FIND]);
    TokenVar record{0, nullptr, 0, 0.0, 0.0};
    bind(&record, "Kirsa_N1_PU_DELTA_of_a_unit_not_loaded");
    find("a_named_variable_with_a_long_name");
    counting = true;
    const long before = allocations.load();
    for (int frame = 0; frame < 100; ++frame) {
        bind(&record, "Kirsa_N1_PU_DELTA_of_a_unit_not_loaded");
        find("a_named_variable_with_a_long_name");
    }
    counting = false;
    EXPECT_EQ(allocations.load() - before, 0) << "allocations in 100 binds and finds";
}
