// Keeps the shared library that holds `address` loaded for the life of the process, even when
// the module that brought it in is unloaded: the device libraries start threads and keep state
// of their own that must not vanish from under them (nor be reported as lost memory).
#pragma once

void keep_library_loaded(const void* address);
