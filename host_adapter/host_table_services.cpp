/*
 * Forwards the gauge module's calls to the function table a host hands over in its import record,
 * and gives out the host's optional extension entries. host_bind checks the record, builds one
 * adapter in static storage, points panel_services at it and hands the platform layer the host's
 * counter, keyboard and file-name functions; host_unbind takes all of this back. The table is
 * borrowed, not copied, so it must stay valid while bound. The shared pointers have no lock, so
 * binding must not overlap calls through the adapter.
 */
#include "host_adapter/host_table_services.h"

#include <new>

#include "bridge/sim_client_abi.h"
#include "platform/host_services.h"

#ifdef _WIN32
#include <windows.h>

#include "host_adapter/sim_connect_client.h"
#endif

// An entry the host left empty is skipped (reads give 0), so a partial host cannot crash the
// module.
#define CALL_VOID(index, type, ...)               \
    do {                                          \
        if (auto fn = entry<type>(index)) {       \
            fn(__VA_ARGS__);                      \
        }                                         \
    } while (0)
// An expression, so it can be returned directly. The entry is fetched twice, to test and to call,
// and the arguments are evaluated only if it is filled.
#define CALL_VALUE(index, type, fallback, ...) \
    (entry<type>(index) ? entry<type>(index)(__VA_ARGS__) : (fallback))

void HostTableServices::elements_query(const GaugeElement* list) {
    CALL_VOID(HOST_ELEMENTS_QUERY, HostElementsFn, list);
}
void HostTableServices::elements_install(const GaugeElement* list, void* resource) {
    CALL_VOID(HOST_ELEMENTS_INSTALL, HostElementsInstallFn, list, resource);
}
void HostTableServices::elements_initialize(const GaugeElement* list) {
    CALL_VOID(HOST_ELEMENTS_INITIALIZE, HostElementsFn, list);
}
void HostTableServices::elements_update(const GaugeElement* list) {
    CALL_VOID(HOST_ELEMENTS_UPDATE, HostElementsFn, list);
}
void HostTableServices::elements_generate(const GaugeElement* list, uint32_t phase) {
    CALL_VOID(HOST_ELEMENTS_GENERATE, HostElementsGenerateFn, list, phase);
}
void HostTableServices::elements_plot(const GaugeElement* list) {
    CALL_VOID(HOST_ELEMENTS_PLOT, HostElementsFn, list);
}
void HostTableServices::elements_kill(const GaugeElement* list) {
    CALL_VOID(HOST_ELEMENTS_KILL, HostElementsFn, list);
}
void HostTableServices::key_event_send(uint32_t event_id, int32_t value) {
    CALL_VOID(HOST_KEY_EVENT_SEND, HostKeyEventFn, event_id, value);
}
void HostTableServices::var_publish(void* address, int32_t type, const char* name) {
    CALL_VOID(HOST_VAR_PUBLISH, HostVarPublishFn, address, type, name);
}
void HostTableServices::var_bind(TokenVar& record, const char* name) {
    CALL_VOID(HOST_VAR_BIND, HostVarBindFn, &record, name);
}
// The host gets the address of the caller's record; with an empty entry the record keeps what it
// held.
void HostTableServices::token_var_read(TokenVar& record) {
    CALL_VOID(HOST_TOKEN_VAR_READ, HostTokenVarReadFn, &record);
}
void HostTableServices::var_unpublish(const char* name) {
    CALL_VOID(HOST_VAR_UNPUBLISH, HostVarUnpublishFn, name);
}
int32_t HostTableServices::named_var_find(const char* name) {
    return CALL_VALUE(HOST_NAMED_VAR_FIND, HostNamedVarLookupFn, named_var_none, name);
}
int32_t HostTableServices::named_var_create(const char* name) {
    return CALL_VALUE(HOST_NAMED_VAR_CREATE, HostNamedVarLookupFn, named_var_none, name);
}
double HostTableServices::named_var_get(int32_t id) {
    return CALL_VALUE(HOST_NAMED_VAR_GET, HostNamedVarGetFn, 0.0, id);
}
double HostTableServices::named_var_get_in_units(int32_t id, int32_t units) {
    return CALL_VALUE(HOST_NAMED_VAR_GET_IN_UNITS, HostNamedVarGetInUnitsFn, 0.0, id, units);
}
void HostTableServices::named_var_set(int32_t id, double value) {
    CALL_VOID(HOST_NAMED_VAR_SET, HostNamedVarSetFn, id, value);
}
void HostTableServices::named_var_set_in_units(int32_t id, double value, int32_t units) {
    CALL_VOID(HOST_NAMED_VAR_SET_IN_UNITS, HostNamedVarSetInUnitsFn, id, value, units);
}
// Both lookups below answer -1 for an empty entry, where the value reads answer 0.0.
int32_t HostTableServices::units_lookup(const char* name) {
    return CALL_VALUE(HOST_UNITS_LOOKUP, HostLookupFn, -1, name);
}
int32_t HostTableServices::sim_var_lookup(const char* name) {
    return CALL_VALUE(HOST_SIM_VAR_LOOKUP, HostLookupFn, -1, name);
}
double HostTableServices::sim_var_read(int32_t variable, int32_t units, int32_t index) {
    return CALL_VALUE(HOST_SIM_VAR_READ, HostSimVarReadFn, 0.0, variable, units, index);
}
// Same signature as key_event_send but its own table entry, so a host may fill one and leave the
// other empty.
void HostTableServices::key_event_post(uint32_t event_id, int32_t value) {
    CALL_VOID(HOST_KEY_EVENT_POST, HostKeyEventFn, event_id, value);
}

namespace {

const HostFunctionTable* bound_table = nullptr;
// The adapter lives in static storage: binding allocates nothing.
alignas(HostTableServices) unsigned char adapter_storage[sizeof(HostTableServices)];
// Points into adapter_storage while an adapter lives there, otherwise null; host_unbind goes by
// it.
HostTableServices* adapter = nullptr;

// On Windows the simulator's own table ends before the extension entries; they are read only
// inside a host program that declares them by exporting HOST_EXTENSION_EXPORT.
bool host_declares_extensions() {
#ifdef _WIN32
    // A null module name means the program that started the process, not this module.
    return GetProcAddress(GetModuleHandleA(nullptr), HOST_EXTENSION_EXPORT) != nullptr;
#else
    // Here the magic entry alone decides, so a bound table must reach at least that far.
    return true;
#endif
}

bool has_extensions(const HostFunctionTable* table) {
    // The order matters: the magic entry is read only after the declaration check, since on
    // Windows it may lie past the table's end.
    return table != nullptr && host_declares_extensions() &&
           reinterpret_cast<uintptr_t>(table->entry[HOST_EXT_MAGIC]) == HOST_EXTENSION_MAGIC;
}

}  // namespace

bool host_bind(const ImportTableRecord& import_table) {
    // Ends any earlier adapter before its storage is reused. A rejected record therefore leaves
    // nothing bound, not the previous host.
    host_unbind();
    if (import_table.panel_services.marker != IMPORT_MARKER_PANEL_SERVICES ||
        import_table.panel_services.table == nullptr) {
        return false;
    }
    bound_table = static_cast<const HostFunctionTable*>(import_table.panel_services.table);
    adapter = new (adapter_storage) HostTableServices(bound_table);
    panel_services = adapter;

    // Starts with all pointers null and is passed on even without extensions, so no function of an
    // earlier host stays in use.
    PlatformHostServices services{};
    if (has_extensions(bound_table)) {
        const auto& e = bound_table->entry;
        services.counter_frequency = reinterpret_cast<HostCounterFn>(e[HOST_EXT_COUNTER_FREQUENCY]);
        services.counter_now = reinterpret_cast<HostCounterFn>(e[HOST_EXT_COUNTER_NOW]);
        services.hook_set = reinterpret_cast<KeyboardHookSetFn>(e[HOST_EXT_KEYBOARD_HOOK_SET]);
        services.hook_remove = reinterpret_cast<KeyboardHookRemoveFn>(e[HOST_EXT_KEYBOARD_HOOK_REMOVE]);
        services.hook_next = reinterpret_cast<KeyboardHookNextFn>(e[HOST_EXT_KEYBOARD_NEXT]);
        services.key_state = reinterpret_cast<HostKeyStateFn>(e[HOST_EXT_KEY_STATE]);
        services.program_file_name = reinterpret_cast<HostFileNameFn>(e[HOST_EXT_PROGRAM_FILE_NAME]);
    }
    platform_set_host_services(services);
    return true;
}

void host_unbind() {
#ifdef _WIN32
    sim_connect_release();
#endif
    platform_set_host_services(PlatformHostServices{});
    if (adapter != nullptr) {
        // Placement new needs an explicit destructor call; delete would try to free static
        // storage.
        adapter->~HostTableServices();
        adapter = nullptr;
    }
    panel_services = nullptr;
    bound_table = nullptr;
}

void* host_extension(int index) {
    // The magic entry itself is refused because it holds a mark, not a service: the first index
    // accepted is HOST_EXT_MAGIC + 1, the last HOST_TABLE_ENTRIES - 1. Unbound also gives null.
    if (!has_extensions(bound_table) || index <= HOST_EXT_MAGIC || index >= HOST_TABLE_ENTRIES) {
        return nullptr;
    }
    return bound_table->entry[index];
}

// On Windows the client library is the simulator's SimConnect.dll, whoever the host is.
const SimClientApi* host_sim_client() {
#ifdef _WIN32
    return sim_connect_client();
#else
    // Null when nothing is bound, the host has no extensions or the entry is empty, so callers
    // must check.
    return static_cast<const SimClientApi*>(host_extension(HOST_EXT_SIM_CLIENT));
#endif
}
