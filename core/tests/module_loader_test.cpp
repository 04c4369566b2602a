// The built Ardex_VolmarX.so as a host sees it: its two records, their layout, start and stop.
#include <gtest/gtest.h>

#include "core/host_abi.h"
#include "test_support/host_table.h"
#include "test_support/module_checks.h"

namespace {

const char* const module_path = VOLMAR_BINARY_DIR "/lib/Ardex_VolmarX.so";

using test_support::LoadedModule;

}  // namespace

// The two records are found by name and laid out as the host reads them.
TEST(ModuleLoader, ExportsImportTableAndLinkage) {
    LoadedModule m(module_path);
    ASSERT_NE(m.handle, nullptr) << m.error;
    ASSERT_NO_FATAL_FAILURE(test_support::expect_linkage_records(m, LINKAGE_MODULE_VERSION));

    GaugeHeader* const* gauges = m.gauges();
    ASSERT_NE(gauges[0], nullptr);
    ASSERT_NE(gauges[1], nullptr);
    EXPECT_STREQ(gauges[0]->name, "logic_started_in_2D");
    EXPECT_STREQ(gauges[1]->name, "logic_started_in_VC");
    for (int i = 0; gauges[i] != nullptr; ++i) {
        const GaugeHeader* g = gauges[i];
        test_support::expect_gauge_header(*g);
        EXPECT_GT(g->width_mm, 0) << g->name;
    }
}

// Start after the host filled the slot, frames through a logic gauge, then stop and unload.
TEST(ModuleLoader, StartsFramesAndStops) {
    LoadedModule m(module_path);
    ASSERT_NE(m.handle, nullptr) << m.error;
    HostFunctionTable table = test_support::make_host_table(test_support::HostExtensions::none);
    m.start(&table);
    GaugeHeader* logic = m.gauges()[0];
    for (int frame = 0; frame < 20; ++frame) {
        logic->callback(logic, GAUGE_SERVICE_PRE_UPDATE, 0);
        logic->update(logic);
    }
    m.stop();
}

// A start without a host table does nothing, and stop after it is safe (also stop twice).
TEST(ModuleLoader, StopIsSafeAfterAFailedStart) {
    LoadedModule m(module_path);
    ASSERT_NE(m.handle, nullptr) << m.error;
    m.linkage->module_start();
    GaugeHeader* logic = m.gauges()[1];
    logic->callback(logic, GAUGE_SERVICE_PRE_UPDATE, 0);
    logic->update(logic);
    m.linkage->module_stop();
    m.linkage->module_stop();
}
