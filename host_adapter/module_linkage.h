// The start and stop routines of a gauge module's Linkage, shared by both modules: start binds
// the module to the host table that the host put into the module's ImportTable and then runs
// the module's own start; a host that left the slot empty gets a module that does nothing.
// Stop is safe after a start that failed part-way, and twice.
#pragma once

#include "core/host_abi.h"

// The module's own start or stop (called by the module, not by the host).
using ModuleBody = void (*)();

// `module_start` runs only when the binding succeeded.
void linkage_start_module(const ImportTableRecord& import_table, ModuleBody module_start);
// `module_stop` runs only after a start that bound; the binding is dropped in any case.
void linkage_stop_module(ModuleBody module_stop);
