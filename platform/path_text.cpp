#include "platform/path_text.h"

#include <cstring>

#include "platform/file_system.h"

bool copy_path_text(const char* text, char* buffer, size_t size) {
    const size_t length = std::strlen(text);
    if (size == 0 || length + 1 > size) {
        return clear_path_text(buffer, size);
    }
    std::memcpy(buffer, text, length + 1);
    return true;
}

bool clear_path_text(char* buffer, size_t size) {
    if (size > 0) {
        buffer[0] = '\0';
    }
    return false;
}

bool append_path(char* buffer, size_t size, const char* text) {
    const size_t used = std::strlen(buffer);
    const size_t extra = std::strlen(text);
    if (used + extra + 1 > size) {
        std::memset(buffer, 0, size);
        return false;
    }
    std::memcpy(buffer + used, text, extra + 1);
    return true;
}

