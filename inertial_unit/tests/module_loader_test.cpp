// The built Ardex_Kirsa_N2_V1_02.so as a host sees it: its two records, the seven gauges, start,
// frames served through the host's function table, published variables, and stop.
#include <gtest/gtest.h>

#include <iterator>

#include "core/host_abi.h"
#include "core/host_tokens.h"
#include "test_support/host_table.h"
#include "test_support/module_checks.h"

namespace {

const char* const module_path = VOLMAR_BINARY_DIR "/lib/Ardex_Kirsa_N2_V1_02.so";

using test_support::LoadedModule;
test_support::TableHostState& host = test_support::table_host();

void click(GaugeHeader* g, int x, int y) {
    for (const MouseArea* a = g->mouse_areas; a->kind != MOUSE_AREA_END; ++a) {
        if (a->kind == MOUSE_AREA_CLICK && x >= a->x && x < a->x + a->width && y >= a->y && y < a->y + a->height) {
            PixelPoint p{x, y};
            a->handler.click(&p, MOUSE_LEFTSINGLE);
            return;
        }
    }
    ADD_FAILURE() << "no area at " << x << "," << y;
}

}  // namespace

// ImportTable and Linkage with module id 0x13, version 0x800 and the seven gauges in order,
// each with header version 0x320, its width, elements, mouse list and the standard routines.
TEST(KirsaModuleLoader, ExportsItsRecords) {
    LoadedModule m(module_path);
    ASSERT_NE(m.handle, nullptr) << m.error;
    ASSERT_NO_FATAL_FAILURE(test_support::expect_linkage_records(m, 0x800));
    struct Expected {
        const char* name;
        int32_t width;
    } expected[] = {{"Kirsa_UVI", 160}, {"Kirsa_PUR", 140}, {"Kirsa_SYS", 20}, {"DigTest", 120},
                    {"Kirsa_def_AP_Key", 15}, {"Koord_i", 120}, {"Koord_s", 120}};
    GaugeHeader* const* gauges = m.gauges();
    for (size_t i = 0; i < std::size(expected); ++i) {
        ASSERT_NE(gauges[i], nullptr) << i;
        const GaugeHeader* g = gauges[i];
        EXPECT_STREQ(g->name, expected[i].name);
        EXPECT_EQ(g->width_mm, expected[i].width) << g->name;
        EXPECT_NE(g->callback, nullptr) << g->name;
        test_support::expect_gauge_header(*g);
    }
    EXPECT_EQ(gauges[std::size(expected)], nullptr);
}

// Start installs the keyboard hook; the logic gauge publishes, computes on service 6 through
// the host's table and frame clock, and withdraws its names when killed; stop removes the hook.
TEST(KirsaModuleLoader, StartsFramesPublishesAndStops) {
    LoadedModule m(module_path);
    ASSERT_NE(m.handle, nullptr) << m.error;
    host.program_file = "/nonexistent/sim/simulator";
    HostFunctionTable table = test_support::make_host_table(test_support::HostExtensions::offered);
    m.start(&table);
    EXPECT_NE(host.hook, nullptr);

    GaugeHeader* sys = m.gauge("Kirsa_SYS");
    GaugeHeader* pur = m.gauge("Kirsa_PUR");
    GaugeHeader* uvi = m.gauge("Kirsa_UVI");
    ASSERT_NE(sys, nullptr);
    for (GaugeHeader* const* g = m.gauges(); *g != nullptr; ++g) {
        for (int code : {0, 1, 2, 3, 4, 5, 14}) (*g)->callback(*g, code, 0);
    }
    ASSERT_EQ(host.published.size(), 6u);
    EXPECT_EQ(host.published.at("Kirsa_N2_GOT").type, 0x22);
    EXPECT_EQ(host.published.at("Kirsa_N2_LBU").type, 0x21);

    host.tokens[HOST_TOKEN_BUS_VOLTAGE] = 27.0;
    host.tokens[HOST_TOKEN_SIM_RATE] = 256.0;
    host.tokens[HOST_TOKEN_LATITUDE] = 55.0 / 8.998425275576774e-6;
    auto frame = [&] {
        ++host.clock;
        host.tokens[HOST_TOKEN_SIM_TIME] += 1.0 / 18.0;
        for (GaugeHeader* const* g = m.gauges(); *g != nullptr; ++g) {
            (*g)->callback(*g, GAUGE_SERVICE_PRE_UPDATE, 0);
            (*g)->update(*g);
        }
    };
    click(pur, 320, 60);
    frame();
    click(pur, 320, 60);
    for (int i = 0; i < 200; ++i) frame();
    // In alignment: the crew takes the true position, the service button shortens the count.
    for (int i = 0; i < 8; ++i) click(uvi, 130, 450);  // parameter selector 1 → 9
    for (int i = 0; i < 7; ++i) click(uvi, 100, 450);  // back to 2
    click(uvi, 50, 55);
    frame();
    click(uvi, 300, 140);
    for (int i = 0; i < 600; ++i) frame();
    click(pur, 320, 60);
    frame();
    EXPECT_EQ(*static_cast<int32_t*>(host.published.at("Kirsa_N2_GOT").address), 1);

    for (GaugeHeader* const* g = m.gauges(); *g != nullptr; ++g) {
        for (int code : {15, 12, 13}) (*g)->callback(*g, code, 0);
    }
    EXPECT_TRUE(host.published.empty());
    m.stop();
    EXPECT_EQ(host.hook, nullptr);
    EXPECT_EQ(host.removed_hook, host.hook_handle);
}

// Without a host table the module does nothing, and stop after it is safe, also twice.
TEST(KirsaModuleLoader, StopIsSafeAfterAFailedStart) {
    LoadedModule m(module_path);
    ASSERT_NE(m.handle, nullptr) << m.error;
    m.linkage->module_start();
    GaugeHeader* sys = m.gauge("Kirsa_SYS");
    for (int code : {2, 4, 6, 12}) sys->callback(sys, code, 0);
    m.linkage->module_stop();
    m.linkage->module_stop();
    EXPECT_TRUE(host.published.empty());
}
