// The Windows side of platform/profile.h: the system's private-profile functions themselves
// (the rules the other platforms imitate).
#include <windows.h>

#include <cstdio>

#include "platform/profile.h"
#include "platform/windows_path.h"

int32_t profile_read_int(const char* section, const char* key, int32_t fallback, const char* file) {
    char native[MAX_PATH];
    if (!windows_native_path(file, native, sizeof native)) {
        return fallback;
    }
    return static_cast<int32_t>(GetPrivateProfileIntA(section, key, fallback, native));
}

size_t profile_read_string(const char* section, const char* key, const char* fallback,
                           char* buffer, size_t size, const char* file) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const char* text = fallback != nullptr ? fallback : "";
    char native[MAX_PATH];
    if (!windows_native_path(file, native, sizeof native)) {
        const int n = std::snprintf(buffer, size, "%s", text);
        return n < 0 ? 0 : (static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1);
    }
    const DWORD capacity = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
    return GetPrivateProfileStringA(section, key, text, buffer, capacity, native);
}

bool profile_write_string(const char* section, const char* key, const char* value, const char* file) {
    char native[MAX_PATH];
    return windows_native_path(file, native, sizeof native) &&
           WritePrivateProfileStringA(section, key, value, native) != 0;
}
