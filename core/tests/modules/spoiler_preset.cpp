// A small gauge module built only for the tests: another add-on loaded before the main module
// that leaves 50 % in the named variable spoil_tr_pos at its start, as a loaded flight or
// another aircraft's gauges may. It has no gauges.
#include <cstdint>

#include "core/host_abi.h"

#define PRESET_EXPORT __attribute__((visibility("default")))

namespace {

constexpr double preset_spoiler_percent = 50.0;

void HOSTAPI preset_start();
void HOSTAPI preset_stop() {}

}  // namespace

struct PresetLinkage {
    ModuleLinkageHead head;
    GaugeHeader* gauges[1];
};

extern "C" {
PRESET_EXPORT ImportTableRecord ImportTable = {{IMPORT_MARKER_PANEL_SERVICES, nullptr}, {0, nullptr}};
PRESET_EXPORT PresetLinkage Linkage = {
    {LINKAGE_MODULE_ID, preset_start, preset_stop, 0, 0, LINKAGE_MODULE_VERSION},
    {nullptr},
};
}

namespace {

void HOSTAPI preset_start() {
    const auto* host = static_cast<const HostFunctionTable*>(ImportTable.panel_services.table);
    if (host == nullptr) return;
    auto find = reinterpret_cast<HostNamedVarLookupFn>(host->entry[HOST_NAMED_VAR_FIND]);
    auto create = reinterpret_cast<HostNamedVarLookupFn>(host->entry[HOST_NAMED_VAR_CREATE]);
    auto set = reinterpret_cast<HostNamedVarSetFn>(host->entry[HOST_NAMED_VAR_SET]);
    int32_t id = find("spoil_tr_pos");
    if (id == -1) id = create("spoil_tr_pos");
    set(id, preset_spoiler_percent);
}

}  // namespace
