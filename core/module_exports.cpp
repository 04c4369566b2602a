// The two records the host finds in the module by name: ImportTable, whose slot the host fills
// with its function table before start, and Linkage with the start and stop routines and the
// gauge headers in the order of the gauge list.
#include <cstddef>

#include "core/gauge_list.h"
#include "core/host_abi.h"
#include "core/lifecycle.h"
#include "host_adapter/module_linkage.h"

#define VOLMAR_EXPORT __attribute__((visibility("default")))

struct LinkageRecord {
    ModuleLinkageHead head;
    GaugeHeader* gauges[gauge_count + 1];  // null-terminated
};

namespace {

void HOSTAPI linkage_start();
void HOSTAPI linkage_stop();

}  // namespace

extern "C" {

VOLMAR_EXPORT ImportTableRecord ImportTable = {
    {IMPORT_MARKER_PANEL_SERVICES, nullptr},
    {0, nullptr},
};

#define VOLMAR_GAUGE_POINTER(name) &gauge_header_##name,
VOLMAR_EXPORT LinkageRecord Linkage = {
    {LINKAGE_MODULE_ID, linkage_start, linkage_stop, 0, 0, LINKAGE_MODULE_VERSION},
    {VOLMAR_GAUGE_LIST(VOLMAR_GAUGE_POINTER) nullptr},
};
#undef VOLMAR_GAUGE_POINTER

}  // extern "C"

static_assert(offsetof(LinkageRecord, gauges) == sizeof(ModuleLinkageHead),
              "the gauge array follows the head of Linkage directly");

namespace {

void HOSTAPI linkage_start() { linkage_start_module(ImportTable, module_start); }
void HOSTAPI linkage_stop() { linkage_stop_module(module_stop); }

}  // namespace
