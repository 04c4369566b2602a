// Checks of a loaded module's records as every host reads them, for the modules' loader tests.
#pragma once

#include <gtest/gtest.h>

#include "core/host_abi.h"
#include "test_support/host_table.h"

namespace test_support {

// ImportTable with its empty slot for the host and its end entry; the head of Linkage with the
// module id, `module_version`, zero reserved fields and both routines.
inline void expect_linkage_records(const LoadedModule& m, int32_t module_version) {
    ASSERT_NE(m.import_table, nullptr);
    ASSERT_NE(m.linkage, nullptr);
    EXPECT_EQ(m.import_table->panel_services.marker, IMPORT_MARKER_PANEL_SERVICES);
    EXPECT_EQ(m.import_table->panel_services.table, nullptr);  // the host fills it
    EXPECT_EQ(m.import_table->end.marker, 0);
    EXPECT_EQ(m.import_table->end.table, nullptr);
    EXPECT_EQ(m.linkage->module_id, LINKAGE_MODULE_ID);
    EXPECT_EQ(m.linkage->module_version, module_version);
    EXPECT_EQ(m.linkage->reserved0, 0);
    EXPECT_EQ(m.linkage->reserved1, 0);
    EXPECT_NE(m.linkage->module_start, nullptr);
    EXPECT_NE(m.linkage->module_stop, nullptr);
}

// A gauge header of the host's version with its element tree, a mouse list that opens with a
// group, and every standard routine.
inline void expect_gauge_header(const GaugeHeader& g) {
    EXPECT_EQ(g.version, GAUGE_HEADER_VERSION) << g.name;
    EXPECT_NE(g.elements, nullptr) << g.name;
    ASSERT_NE(g.mouse_areas, nullptr) << g.name;
    EXPECT_EQ(g.mouse_areas[0].kind, MOUSE_AREA_BEGIN_GROUP) << g.name;
    for (auto* routine : {reinterpret_cast<void*>(g.query), reinterpret_cast<void*>(g.install),
                          reinterpret_cast<void*>(g.initialize), reinterpret_cast<void*>(g.update),
                          reinterpret_cast<void*>(g.generate), reinterpret_cast<void*>(g.plot),
                          reinterpret_cast<void*>(g.kill)}) {
        EXPECT_NE(routine, nullptr) << g.name;
    }
}

}  // namespace test_support
