// A host for the module's unit tests: named variables by name with the -1 rule, tokens and
// simulation variables from tables the test fills, key events recorded in order, and a client
// library that records its calls and hands the test the dispatch procedure. Nothing here
// allocates once constructed, so frames can be checked for heap allocations.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/sim_client_abi.h"
#include "core/host_abi.h"
#include "core/host_tokens.h"
#include "core/panel_services.h"
#include "host_adapter/host_table_services.h"
#include "test_support/host_table.h"
#include "test_support/panel_double.h"

struct RecordedKeyEvent {
    uint32_t id;
    int32_t value;
    bool posted;  // through key_event_post
};

class FakeHost final : public test_support::PanelDouble {
public:
    FakeHost() {
        events.reserve(1 << 16);
        var_values.reserve(1024);
        panel_services = this;
    }
    ~FakeHost() override { panel_services = nullptr; }

    // --- what the test sets
    void set_token(int32_t id, double value) { tokens[id] = value; }
    // An integer-coded token: the value in the low 32 bits of the value field.
    void set_token_raw(int32_t id, int32_t low) {
        double packed = 0.0;
        std::memcpy(&packed, &low, sizeof low);
        tokens[id] = packed;
    }
    void set_sim(const std::string& name, double value, int32_t index = 0) {
        sims[{sim_var_lookup(name.c_str()), index}] = value;
    }
    double var(const std::string& name) {
        auto it = var_ids.find(name);
        return it == var_ids.end() ? 0.0 : var_values[static_cast<size_t>(it->second)];
    }
    void set_var(const std::string& name, double value) {
        int32_t id = named_var_find(name.c_str());
        if (id == named_var_none) id = named_var_create(name.c_str());
        var_values[static_cast<size_t>(id)] = value;
    }
    // Events with the given id, in order.
    std::vector<RecordedKeyEvent> events_of(uint32_t id) const {
        std::vector<RecordedKeyEvent> out;
        for (const auto& e : events) {
            if (e.id == id) out.push_back(e);
        }
        return out;
    }

    // --- PanelServices
    void key_event_send(uint32_t id, int32_t value) override { events.push_back({id, value, false}); }
    void token_var_read(TokenVar& record) override {
        ++token_reads;
        if (token_log_count < read_log_size) token_log[token_log_count++] = record.id;
        auto it = tokens.find(record.id);
        record.value = it == tokens.end() ? 0.0 : it->second;
    }
    int32_t named_var_find(const char* name) override {
        ++finds;
        auto it = var_ids.find(name);
        return it == var_ids.end() ? named_var_none : it->second;
    }
    int32_t named_var_create(const char* name) override {
        ++creates;
        const auto id = static_cast<int32_t>(var_values.size());
        var_ids[name] = id;
        var_values.push_back(0.0);
        return id;
    }
    double named_var_get(int32_t id) override { return valid(id) ? var_values[static_cast<size_t>(id)] : 0.0; }
    double named_var_get_in_units(int32_t id, int32_t) override { return named_var_get(id); }
    void named_var_set(int32_t id, double value) override {
        if (valid(id)) var_values[static_cast<size_t>(id)] = value;
    }
    void named_var_set_in_units(int32_t id, double value, int32_t) override { named_var_set(id, value); }
    int32_t units_lookup(const char* name) override { return lookup(units, name); }
    int32_t sim_var_lookup(const char* name) override { return lookup(sim_ids, name); }
    double sim_var_read(int32_t variable, int32_t, int32_t index) override {
        ++sim_reads;
        if (sim_log_count < read_log_size) sim_log[sim_log_count++] = {variable, index};
        auto it = sims.find({variable, index});
        return it == sims.end() ? 0.0 : it->second;
    }
    void key_event_post(uint32_t id, int32_t value) override { events.push_back({id, value, true}); }
    // Published variables by name; a binding finds them (the lookup allocates nothing).
    void var_publish(void* address, int32_t, const char* name) override { published[name] = address; }
    void var_unpublish(const char* name) override {
        auto it = published.find(std::string_view(name));
        if (it != published.end()) published.erase(it);
        ++unpublishes;
    }
    void var_bind(TokenVar& record, const char* name) override {
        ++binds;
        auto it = published.find(std::string_view(name));
        record.pointer = it == published.end() ? nullptr : it->second;
    }

    std::map<int32_t, double> tokens;
    std::map<std::pair<int32_t, int32_t>, double> sims;
    std::map<std::string, int32_t> sim_ids;
    std::map<std::string, int32_t> units;
    std::map<std::string, int32_t> var_ids;
    std::vector<double> var_values;
    std::vector<RecordedKeyEvent> events;
    std::map<std::string, void*, std::less<>> published;
    int finds = 0, creates = 0, binds = 0, unpublishes = 0;
    long token_reads = 0, sim_reads = 0;
    // The reads in their order, the first read_log_size since the counts were last cleared.
    static constexpr size_t read_log_size = 256;
    int32_t token_log[read_log_size] = {};
    std::pair<int32_t, int32_t> sim_log[read_log_size] = {};  // variable, index
    size_t token_log_count = 0, sim_log_count = 0;

private:
    bool valid(int32_t id) const { return id >= 0 && static_cast<size_t>(id) < var_values.size(); }
    static int32_t lookup(std::map<std::string, int32_t>& table, const char* name) {
        auto it = table.find(name);
        if (it != table.end()) return it->second;
        const auto id = static_cast<int32_t>(table.size());
        table[name] = id;
        return id;
    }
};

// The client library as a recorder. One per test process.
struct FakeSimClient {
    struct Write {
        uint32_t definition;
        std::vector<double> values;
    };
    bool open_fails = false;
    SimClientHandle handle = 0;
    std::vector<std::pair<uint32_t, std::string>> definitions;  // definition, "variable|units"
    std::vector<std::string> system_events;                     // "id:name"
    std::map<uint32_t, std::string> mapped;
    // Notification groups as fixed tables, so masking allocates nothing.
    struct Group {
        static constexpr uint32_t capacity = 32;
        bool member[capacity] = {};
        int32_t maskable[capacity] = {};
        size_t size() const {
            size_t n = 0;
            for (bool m : member) n += m ? 1 : 0;
            return n;
        }
        bool empty() const { return size() == 0; }
        int32_t operator[](uint32_t event) const { return event < capacity && member[event] ? maskable[event] : -1; }
    };
    Group groups[4];
    uint32_t priorities[4] = {};
    std::vector<Write> writes;
    std::vector<std::string> requests;
    SimClientDispatchProc dispatch = nullptr;
    int closes = 0;

    static FakeSimClient& get() {
        static FakeSimClient instance;
        return instance;
    }

    static int32_t open(SimClientHandle* h, const char*) {
        if (get().open_fails) {
            *h = 0;
            return SIM_CLIENT_FAIL;
        }
        *h = get().handle = 42;
        return SIM_CLIENT_OK;
    }
    static int32_t close(SimClientHandle) {
        ++get().closes;
        return SIM_CLIENT_OK;
    }
    static int32_t add_def(SimClientHandle, uint32_t def, const char* var, const char* unit, uint32_t, float, uint32_t) {
        get().definitions.emplace_back(def, std::string(var) + "|" + unit);
        return SIM_CLIENT_OK;
    }
    static int32_t set_data(SimClientHandle, uint32_t def, uint32_t, uint32_t, uint32_t, uint32_t size, const void* data) {
        Write w{def, std::vector<double>(size / sizeof(double))};
        std::memcpy(w.values.data(), data, size);
        get().writes.push_back(std::move(w));
        return SIM_CLIENT_OK;
    }
    static int32_t map_event(SimClientHandle, uint32_t id, const char* name) {
        get().mapped[id] = name;
        return SIM_CLIENT_OK;
    }
    static int32_t add_to_group(SimClientHandle, uint32_t group, uint32_t event, int32_t maskable) {
        if (group >= 4 || event >= Group::capacity) return SIM_CLIENT_FAIL;
        get().groups[group].member[event] = true;
        get().groups[group].maskable[event] = maskable;
        return SIM_CLIENT_OK;
    }
    static int32_t remove_from_group(SimClientHandle, uint32_t group, uint32_t event) {
        if (group >= 4 || event >= Group::capacity) return SIM_CLIENT_FAIL;
        get().groups[group].member[event] = false;
        return SIM_CLIENT_OK;
    }
    static int32_t set_priority(SimClientHandle, uint32_t group, uint32_t priority) {
        if (group >= 4) return SIM_CLIENT_FAIL;
        get().priorities[group] = priority;
        return SIM_CLIENT_OK;
    }
    static int32_t subscribe(SimClientHandle, uint32_t id, const char* name) {
        get().system_events.push_back(std::to_string(id) + ":" + name);
        return SIM_CLIENT_OK;
    }
    static int32_t request_state(SimClientHandle, uint32_t id, const char* state) {
        get().requests.push_back(std::to_string(id) + ":" + state);
        return SIM_CLIENT_OK;
    }
    static int32_t call_dispatch(SimClientHandle, SimClientDispatchProc proc, void*) {
        get().dispatch = proc;
        return SIM_CLIENT_OK;
    }

    static const SimClientApi* api() {
        static const SimClientApi table{open, close, add_def, set_data, map_event, add_to_group,
                                        remove_from_group, set_priority, subscribe, request_state, call_dispatch};
        return &table;
    }

    // Offers the client library through the host table's extension entry (binding the table
    // also replaces the panel services, so the fake is installed again afterwards).
    static void offer(FakeHost& host) {
        static HostFunctionTable table{};
        table.entry[HOST_EXT_MAGIC] = reinterpret_cast<void*>(HOST_EXTENSION_MAGIC);
        table.entry[HOST_EXT_SIM_CLIENT] = const_cast<SimClientApi*>(api());
        test_support::bind_host_table(table);
        panel_services = &host;
        // The module asks for the loaded flight on a frame: the record of it allocates nothing.
        get().requests.reserve(8);
    }
};

// Fills the tokens the power-supply gate needs for every bus to be live.
inline void power_all_buses(FakeHost& host) {
    host.set_token(HOST_TOKEN_BUS_VOLTAGE, 27.0);
    host.set_token(HOST_TOKEN_BATTERY_VOLTAGE, 27.0);
}
