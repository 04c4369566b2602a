#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "core/host_abi.h"
#include "standalone_host/host.h"
#include "standalone_host/module_library.h"

extern "C" {
// Named by HOST_EXTENSION_EXPORT and VOLMAR_HOST_CLIENT_LIBRARY_EXPORT.
__declspec(dllexport) extern const uintptr_t VolmarHostExtensions;
const uintptr_t VolmarHostExtensions = HOST_EXTENSION_MAGIC;

__declspec(dllexport) const SimClientApi* VolmarHostClientLibrary() {
    volmar_host::Host* host = volmar_host::active_host();
    return host != nullptr ? host->client_library().api() : nullptr;
}
}

namespace volmar_host {

namespace {

std::string system_message(DWORD code) {
    char text[512] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                   text, sizeof text, nullptr);
    std::string message(text, n);
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) message.pop_back();
    return message.empty() ? "system error " + std::to_string(code) : message;
}

}  // namespace

ModuleLibrary module_library_open(const std::string& path, std::string& error) {
    std::string native = path;
    std::replace(native.begin(), native.end(), '/', '\\');
    // The module's own folder is searched for the libraries it loads in turn.
    HMODULE module = LoadLibraryExA(native.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) error = system_message(GetLastError());
    return reinterpret_cast<ModuleLibrary>(module);
}

void* module_library_symbol(ModuleLibrary library, const char* name) {
    if (library == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void module_library_close(ModuleLibrary library) {
    if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}

const void* module_library_base_of(const void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module)) {
        return nullptr;
    }
    return module;
}

bool module_library_file_name(const std::string& file_name) {
    if (file_name.size() < 4) return false;
    std::string extension = file_name.substr(file_name.size() - 4);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".gau" || extension == ".dll";
}

}  // namespace volmar_host
