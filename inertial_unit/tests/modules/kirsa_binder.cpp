// A small gauge module built only for the tests: another module that reads the inertial unit's
// published variables by name, the way the main module's navigation-source link does. Its one
// gauge binds Kirsa_N2_GOT and Kirsa_N2_LBU on every frame until both are bound, then copies
// their values into the named variables binder_bound, binder_got and binder_lbu.
#include <cstdint>

#include "core/host_abi.h"

#define BINDER_EXPORT __attribute__((visibility("default")))

namespace {

const HostFunctionTable* host = nullptr;
TokenVar got{0, nullptr, 0, 0.0, 0.0};
TokenVar lbu{0, nullptr, 0, 0.0, 0.0};
int32_t bound_id = -1;
int32_t got_id = -1;
int32_t lbu_id = -1;

template <typename Fn>
Fn entry(int index) {
    return reinterpret_cast<Fn>(host->entry[index]);
}

int32_t ensure(const char* name) {
    const int32_t id = entry<HostNamedVarLookupFn>(HOST_NAMED_VAR_FIND)(name);
    return id != -1 ? id : entry<HostNamedVarLookupFn>(HOST_NAMED_VAR_CREATE)(name);
}

void set(int32_t id, double value) { entry<HostNamedVarSetFn>(HOST_NAMED_VAR_SET)(id, value); }

void HOSTAPI binder_start();
void HOSTAPI binder_stop();

void HOSTAPI binder_callback(GaugeHeader*, int32_t service_code, uintptr_t) {
    if (host == nullptr || service_code != GAUGE_SERVICE_PRE_UPDATE) {
        return;
    }
    if (got.pointer == nullptr) entry<HostVarBindFn>(HOST_VAR_BIND)(&got, "Kirsa_N2_GOT");
    if (lbu.pointer == nullptr) entry<HostVarBindFn>(HOST_VAR_BIND)(&lbu, "Kirsa_N2_LBU");
    const bool both = got.pointer != nullptr && lbu.pointer != nullptr;
    set(bound_id, both ? 1.0 : 0.0);
    if (both) {
        set(got_id, *static_cast<const int32_t*>(got.pointer));
        set(lbu_id, *static_cast<const double*>(lbu.pointer));
    }
}

void HOSTAPI no_routine(GaugeHeader*) {}
void HOSTAPI no_install(GaugeHeader*, void*) {}
void HOSTAPI no_generate(GaugeHeader*, uint32_t) {}

const GaugeElement background{GAUGE_ELEMENT_STATIC, 0, 0, 0, 0, 0, {}, nullptr, nullptr, 0, nullptr};
const MouseArea mouse[] = {
    {MOUSE_AREA_BEGIN_GROUP, 0, 0, 0, 0, MOUSE_CURSOR_NONE, 0, 0, 0, {nullptr}, nullptr},
    {MOUSE_AREA_END_GROUP, 0, 0, 0, 0, 0, 0, 0, 0, {nullptr}, nullptr},
    {MOUSE_AREA_END, 0, 0, 0, 0, 0, 0, 0, 0, {nullptr}, nullptr},
};

GaugeHeader binder_gauge{GAUGE_HEADER_VERSION, "Binder", &background, no_routine, no_install, no_routine,
                         no_routine, no_generate, no_routine, no_routine, nullptr, 10, {nullptr, nullptr},
                         mouse, binder_callback, {nullptr, nullptr, nullptr, nullptr}};

}  // namespace

struct BinderLinkage {
    ModuleLinkageHead head;
    GaugeHeader* gauges[2];
};

extern "C" {
BINDER_EXPORT ImportTableRecord ImportTable = {{IMPORT_MARKER_PANEL_SERVICES, nullptr}, {0, nullptr}};
BINDER_EXPORT BinderLinkage Linkage = {
    {LINKAGE_MODULE_ID, binder_start, binder_stop, 0, 0, LINKAGE_MODULE_VERSION},
    {&binder_gauge, nullptr},
};
}

namespace {

void HOSTAPI binder_start() {
    host = static_cast<const HostFunctionTable*>(ImportTable.panel_services.table);
    if (host == nullptr) return;
    bound_id = ensure("binder_bound");
    got_id = ensure("binder_got");
    lbu_id = ensure("binder_lbu");
}

void HOSTAPI binder_stop() { host = nullptr; }

}  // namespace
