/*
 * Swaps path separators character by character, on a bounded copy towards Windows and in place on
 * the way back; a null path is treated like one that does not fit.
 */
#include "platform/windows_path.h"

#include "platform/path_text.h"

bool windows_native_path(const char* path, char* out, size_t size) {
    if (path == nullptr || !copy_path_text(path, out, size)) {
        return clear_path_text(out, size);
    }
    for (char* c = out; *c != '\0'; ++c) {
        if (*c == '/') {
            *c = '\\';
        }
    }
    return true;
}

void windows_portable_path(char* path) {
    for (char* c = path; *c != '\0'; ++c) {
        if (*c == '\\') {
            *c = '/';
        }
    }
}
