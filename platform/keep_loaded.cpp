#include "platform/keep_loaded.h"

#include <dlfcn.h>

void keep_library_loaded(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return;
    }
    // Already loaded: this only marks it never to be unloaded; the handle is not closed.
    dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
