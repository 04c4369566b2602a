// A host's function table in plain C functions, as a module loaded by a host sees it, and the
// helpers that hand it to a module: a built module opened by its file (LoadedModule), or the
// module's logic linked into the test (bind_host_table).
//
// The table's functions work on one process-wide state (a C function carries no pointer):
// named variables by name with the -1 rule, tokens from a table, published variables bound by
// name, key events recorded in order, and on request the extension entries (the frame clock,
// the keyboard hook, the simulator's program file name). A test replaces an entry of the table
// where it needs another answer.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/host_abi.h"

namespace test_support {

struct TableHostState {
    std::map<std::string, int32_t> var_ids;
    std::vector<double> var_values;
    int finds = 0;
    std::map<int32_t, double> tokens;  // delivered as doubles
    struct Publication {
        void* address;
        int32_t type;
    };
    std::map<std::string, Publication> published;
    std::vector<std::pair<uint32_t, int32_t>> events;  // sent and posted, in order
    // Extension entries.
    int64_t clock = 0;             // the frame clock's counts
    int64_t clock_frequency = 18;  // counts per second
    KeyboardHookProc hook = nullptr;
    intptr_t hook_handle = 7;      // the handle the hook's installation returns
    intptr_t removed_hook = 0;     // the handle last given to the removal
    std::string program_file;      // empty: the name is unknown
};

// The state behind the table's functions.
TableHostState& table_host();

enum class HostExtensions { none, offered };

// Every entry the modules use, filled; the extension entries only when offered.
HostFunctionTable make_host_table(HostExtensions extensions);

// A built gauge module opened the way a host opens it, with its two records found by name.
class LoadedModule {
public:
    explicit LoadedModule(const char* path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // Puts the host's table into the ImportTable slot and runs the start routine.
    void start(HostFunctionTable* table);
    // Runs the stop routine and empties the slot.
    void stop();

    GaugeHeader* const* gauges() const { return linkage_gauges(linkage); }
    GaugeHeader* gauge(const char* name) const;  // null when the module has none of that name

    void* handle = nullptr;                     // null when the file did not open
    std::string error;                          // why, when it did not
    ImportTableRecord* import_table = nullptr;  // null when the module exports none
    ModuleLinkageHead* linkage = nullptr;
};

// Binds the module's logic linked into this program to `table`, as its start routine would.
void bind_host_table(HostFunctionTable& table);

}  // namespace test_support
