#include "platform/window_lookup.h"

// Without the Windows facilities there is no simulator window to find.
intptr_t window_by_class(const char* /*class_name*/) {
    return 0;
}
