#include <windows.h>

#include "platform/keep_loaded.h"

void keep_library_loaded(const void* address) {
    HMODULE module = nullptr;
    if (address != nullptr) {
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           static_cast<LPCSTR>(address), &module);
    }
}
