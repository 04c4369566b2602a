// PanelServices over the host's table of C function pointers (the table whose address the host
// puts into ImportTable before start). Both gauge modules bind to their host through this.
#pragma once

#include "core/host_abi.h"
#include "core/panel_services.h"

struct SimClientApi;

class HostTableServices final : public PanelServices {
public:
    explicit HostTableServices(const HostFunctionTable* table) : table_(table) {}

    void elements_query(const GaugeElement* list) override;
    void elements_install(const GaugeElement* list, void* resource) override;
    void elements_initialize(const GaugeElement* list) override;
    void elements_update(const GaugeElement* list) override;
    void elements_generate(const GaugeElement* list, uint32_t phase) override;
    void elements_plot(const GaugeElement* list) override;
    void elements_kill(const GaugeElement* list) override;

    void key_event_send(uint32_t event_id, int32_t value) override;
    void var_publish(void* address, int32_t type, const char* name) override;
    void var_bind(TokenVar& record, const char* name) override;
    void token_var_read(TokenVar& record) override;
    void var_unpublish(const char* name) override;

    int32_t named_var_find(const char* name) override;
    int32_t named_var_create(const char* name) override;
    double named_var_get(int32_t id) override;
    double named_var_get_in_units(int32_t id, int32_t units) override;
    void named_var_set(int32_t id, double value) override;
    void named_var_set_in_units(int32_t id, double value, int32_t units) override;

    int32_t units_lookup(const char* name) override;
    int32_t sim_var_lookup(const char* name) override;
    double sim_var_read(int32_t variable, int32_t units, int32_t index) override;

    void key_event_post(uint32_t event_id, int32_t value) override;

private:
    template <typename Fn>
    Fn entry(int index) const {
        return reinterpret_cast<Fn>(table_->entry[index]);
    }
    const HostFunctionTable* table_;
};

// Binds the module to the host table found in `import_table` (null when the host left the slot
// empty): installs the panel services and the host's extension entries for the platform layer.
// Returns false when there is no table. Safe to call again after host_unbind.
bool host_bind(const ImportTableRecord& import_table);
// Drops the binding (module stop).
void host_unbind();

// An extension entry of the bound host table, or null when the host has no extensions (or
// nothing is bound).
void* host_extension(int index);

// The client library: on Windows SimConnect.dll, elsewhere the one the host offers; or null.
const SimClientApi* host_sim_client();
