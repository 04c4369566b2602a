// Separators between the modules' paths and the Windows functions. The modules build their
// paths with '/' on every platform; the Windows layer hands the system '\' and gives back '/'.
#pragma once

#include <cstddef>

// Copies path into out with every '/' made '\'; false (and empty) when it does not fit.
bool windows_native_path(const char* path, char* out, size_t size);
// Turns every '\' of a zero-terminated path into '/'.
void windows_portable_path(char* path);
