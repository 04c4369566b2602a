// The host's one contact with the system's loader: opening a gauge module, finding its records
// by name, closing it, and telling which module an address belongs to. On Windows the modules
// are DLLs (the simulator's .gau or .dll files), elsewhere shared objects.
#pragma once

#include <string>

// On Windows the host program exports its client library under this name (a function returning
// const SimClientApi*), so the tests' stand-in SimConnect.dll can forward the simulator's API
// to it; and HOST_EXTENSION_EXPORT (core/host_abi.h), so the modules read its extension entries.
#define VOLMAR_HOST_CLIENT_LIBRARY_EXPORT "VolmarHostClientLibrary"

namespace volmar_host {

using ModuleLibrary = void*;  // null = not loaded

// Loads the module; null with the system's reason in `error` when it cannot.
ModuleLibrary module_library_open(const std::string& path, std::string& error);
void* module_library_symbol(ModuleLibrary library, const char* name);
void module_library_close(ModuleLibrary library);
// The base address of the module (or program) that contains address, or null.
const void* module_library_base_of(const void* address);
// Whether a file of the Gauges folder is a gauge module by its name.
bool module_library_file_name(const std::string& file_name);

}  // namespace volmar_host
