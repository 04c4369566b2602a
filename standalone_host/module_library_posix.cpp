#include <dlfcn.h>

#include <string>

#include "standalone_host/module_library.h"

namespace volmar_host {

ModuleLibrary module_library_open(const std::string& path, std::string& error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "unknown error";
    }
    return handle;
}

void* module_library_symbol(ModuleLibrary library, const char* name) {
    return library != nullptr ? dlsym(library, name) : nullptr;
}

void module_library_close(ModuleLibrary library) {
    if (library != nullptr) dlclose(library);
}

const void* module_library_base_of(const void* address) {
    Dl_info info{};
    return dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

bool module_library_file_name(const std::string& file_name) {
    return file_name.size() > 3 && file_name.compare(file_name.size() - 3, 3, ".so") == 0;
}

}  // namespace volmar_host
