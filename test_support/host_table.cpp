/*
 * Answers a module's host calls from one process-wide state that a test can set up beforehand and
 * inspect afterwards. make_host_table lays the functions out in a table, which reaches a module
 * either through LoadedModule::start or, for logic linked into the program, through
 * bind_host_table. The functions get at the state through table_host, and nothing here resets it,
 * so values carry over between uses.
 */
#include "test_support/host_table.h"

#include <dlfcn.h>

#include <cstring>

#include "host_adapter/host_table_services.h"

namespace test_support {

namespace {

// Ids are indexes into var_values: with three variables 0 to 2 pass, while the -1 of a failed find
// does not.
bool valid(int32_t id) { return id >= 0 && static_cast<size_t>(id) < table_host().var_values.size(); }

// Misses count in finds too.
int32_t find_var(const char* name) {
    ++table_host().finds;
    auto it = table_host().var_ids.find(name);
    return it == table_host().var_ids.end() ? -1 : it->second;
}
// The id is the size before the append, so the first variable gets 0. Creating a name again points
// it at a new id; the old id keeps its value.
int32_t create_var(const char* name) {
    const auto id = static_cast<int32_t>(table_host().var_values.size());
    table_host().var_ids[name] = id;
    table_host().var_values.push_back(0.0);
    return id;
}
double get_var(int32_t id) { return valid(id) ? table_host().var_values[static_cast<size_t>(id)] : 0.0; }
void set_var(int32_t id, double value) {
    if (valid(id)) table_host().var_values[static_cast<size_t>(id)] = value;
}
int32_t lookup(const char*) { return 0; }
double read_sim_var(int32_t, int32_t, int32_t) { return 0.0; }
void read_token(TokenVar* record) {
    auto it = table_host().tokens.find(record->id);
    record->value = it == table_host().tokens.end() ? 0.0 : it->second;
}
// Serves both the send and the post entry, which keeps their events in one common order.
void key_event(uint32_t id, int32_t value) { table_host().events.emplace_back(id, value); }
void publish(void* address, int32_t type, const char* name) { table_host().published[name] = {address, type}; }
void unpublish(const char* name) { table_host().published.erase(name); }
// Hands out the published address itself, so a later unpublish does not clear a pointer already
// bound.
void bind(TokenVar* record, const char* name) {
    auto it = table_host().published.find(name);
    record->pointer = it == table_host().published.end() ? nullptr : it->second.address;
}

int64_t clock_now() { return table_host().clock; }
int64_t clock_frequency() { return table_host().clock_frequency; }
intptr_t hook_set(int32_t, KeyboardHookProc proc) {
    table_host().hook = proc;
    return table_host().hook_handle;
}
// Clears the hook whatever handle is given; a test compares removed_hook with hook_handle.
int32_t hook_remove(intptr_t handle) {
    table_host().removed_hook = handle;
    table_host().hook = nullptr;
    return 1;
}
int32_t program_name(char* buffer, int32_t size) {
    const auto n = static_cast<int32_t>(table_host().program_file.size());
    // The terminator must fit as well: a name of 5 characters needs size 6, and with 5 the result
    // is 0 and the buffer stays untouched.
    if (n == 0 || n + 1 > size) return 0;
    std::memcpy(buffer, table_host().program_file.c_str(), static_cast<size_t>(n) + 1);
    return n;
}

}  // namespace

TableHostState& table_host() {
    static TableHostState instance;
    return instance;
}

HostFunctionTable make_host_table(HostExtensions extensions) {
    // Zeroed first, so entries not filled below, such as extensions that are not offered, stay
    // null.
    HostFunctionTable t{};
    t.entry[HOST_NAMED_VAR_FIND] = reinterpret_cast<void*>(find_var);
    t.entry[HOST_NAMED_VAR_CREATE] = reinterpret_cast<void*>(create_var);
    t.entry[HOST_NAMED_VAR_GET] = reinterpret_cast<void*>(get_var);
    t.entry[HOST_NAMED_VAR_SET] = reinterpret_cast<void*>(set_var);
    t.entry[HOST_UNITS_LOOKUP] = reinterpret_cast<void*>(lookup);
    t.entry[HOST_SIM_VAR_LOOKUP] = reinterpret_cast<void*>(lookup);
    t.entry[HOST_SIM_VAR_READ] = reinterpret_cast<void*>(read_sim_var);
    t.entry[HOST_TOKEN_VAR_READ] = reinterpret_cast<void*>(read_token);
    t.entry[HOST_KEY_EVENT_SEND] = reinterpret_cast<void*>(key_event);
    t.entry[HOST_KEY_EVENT_POST] = reinterpret_cast<void*>(key_event);
    t.entry[HOST_VAR_PUBLISH] = reinterpret_cast<void*>(publish);
    t.entry[HOST_VAR_UNPUBLISH] = reinterpret_cast<void*>(unpublish);
    t.entry[HOST_VAR_BIND] = reinterpret_cast<void*>(bind);
    if (extensions == HostExtensions::offered) {
        // A number stored in a pointer slot, not a function to call.
        t.entry[HOST_EXT_MAGIC] = reinterpret_cast<void*>(HOST_EXTENSION_MAGIC);
        t.entry[HOST_EXT_COUNTER_NOW] = reinterpret_cast<void*>(clock_now);
        t.entry[HOST_EXT_COUNTER_FREQUENCY] = reinterpret_cast<void*>(clock_frequency);
        t.entry[HOST_EXT_KEYBOARD_HOOK_SET] = reinterpret_cast<void*>(hook_set);
        t.entry[HOST_EXT_KEYBOARD_HOOK_REMOVE] = reinterpret_cast<void*>(hook_remove);
        t.entry[HOST_EXT_PROGRAM_FILE_NAME] = reinterpret_cast<void*>(program_name);
    }
    return t;
}

LoadedModule::LoadedModule(const char* path) {
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // equal export names of several modules apart.
    handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // Reading dlerror also clears it, so it is called once and kept.
        const char* why = dlerror();
        error = why != nullptr ? why : path;
        return;
    }
    import_table = static_cast<ImportTableRecord*>(dlsym(handle, "ImportTable"));
    linkage = static_cast<ModuleLinkageHead*>(dlsym(handle, "Linkage"));
}

LoadedModule::~LoadedModule() {
    if (handle != nullptr) dlclose(handle);
}

// Needs both records found. The slot is filled first so that the start routine can already reach
// the host.
void LoadedModule::start(HostFunctionTable* table) {
    import_table->panel_services.table = table;
    linkage->module_start();
}

void LoadedModule::stop() {
    linkage->module_stop();
    // Emptied only after the stop routine, which may still call the host.
    import_table->panel_services.table = nullptr;
}

GaugeHeader* LoadedModule::gauge(const char* name) const {
    for (GaugeHeader* const* g = gauges(); *g != nullptr; ++g) {
        if (std::strcmp((*g)->name, name) == 0) return *g;
    }
    return nullptr;
}

void bind_host_table(HostFunctionTable& table) {
    // Static, so the record outlives this call; a later call reuses it with the new table.
    static ImportTableRecord import{{IMPORT_MARKER_PANEL_SERVICES, nullptr}, {0, nullptr}};
    import.panel_services.table = &table;
    host_bind(import);
}

}  // namespace test_support
