// The Windows side of platform/hires_counter.h: the host's frame clock when it offers one, else
// the performance counter.
#include <windows.h>

#include "platform/hires_counter.h"
#include "platform/host_services.h"

int64_t hires_counter_now() {
    if (auto now = platform_host_services().counter_now) {
        return now();
    }
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

int64_t hires_counter_frequency() {
    if (auto frequency = platform_host_services().counter_frequency) {
        const int64_t f = frequency();
        if (f > 0) {
            return f;
        }
    }
    LARGE_INTEGER f{};
    if (QueryPerformanceFrequency(&f) && f.QuadPart > 0) {
        return f.QuadPart;
    }
    return 1;  // never 0; a system without the counter has a clock that does not move
}
