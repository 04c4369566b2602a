#include <cstdio>

#include "platform/profile.h"

bool profile_write_int(const char* section, const char* key, int32_t value, const char* file) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return profile_write_string(section, key, text, file);
}
