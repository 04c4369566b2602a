/*
 * Finds a top-level window by its class, whatever its title; a blank name gives 0.
 */
#include <windows.h>

#include "platform/window_lookup.h"

intptr_t window_by_class(const char* class_name) {
    if (class_name == nullptr || class_name[0] == '\0') {
        return 0;
    }
    return reinterpret_cast<intptr_t>(FindWindowA(class_name, nullptr));
}
