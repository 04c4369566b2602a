// Window lookup by class name: the sound device takes the simulator's main window, found by
// its class, for its cooperative level. 0 when there is no such window (or no windows at all,
// as on systems without the Windows facilities).
#pragma once

#include <cstdint>

intptr_t window_by_class(const char* class_name);
