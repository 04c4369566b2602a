#include "host_adapter/module_linkage.h"

#include "host_adapter/host_table_services.h"

namespace {

bool started = false;

}  // namespace

void linkage_start_module(const ImportTableRecord& import_table, ModuleBody module_start) {
    started = host_bind(import_table);
    if (started) {
        module_start();
    }
}

// Each release step of the module's stop checks its own resource.
void linkage_stop_module(ModuleBody module_stop) {
    if (started) {
        module_stop();
    }
    started = false;
    host_unbind();
}
