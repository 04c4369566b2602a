// The Windows side of platform/file_system.h: the module's file name from its module handle,
// the program's from the process, the documents folder from the shell. The file system already
// ignores letter case, so names are used as spelled.
#include <windows.h>
#include <shlobj.h>

#include <cstring>

#include "platform/file_system.h"
#include "platform/host_services.h"
#include "platform/path_text.h"
#include "platform/windows_path.h"

namespace {

// GetModuleFileNameA into buffer; false when it fails or the name was cut to fit.
bool file_name_of(HMODULE module, char* buffer, size_t size) {
    if (size == 0) {
        return false;
    }
    const DWORD capacity = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
    const DWORD length = GetModuleFileNameA(module, buffer, capacity);
    if (length == 0 || length >= capacity) {
        return clear_path_text(buffer, size);
    }
    windows_portable_path(buffer);
    return true;
}

bool is_folder(const char* native) {
    const DWORD attributes = GetFileAttributesA(native);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool module_file_name(const void* address, char* buffer, size_t size) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module)) {
        return clear_path_text(buffer, size);
    }
    return file_name_of(module, buffer, size);
}

bool program_file_name(char* buffer, size_t size) {
    if (auto from_host = platform_host_services().program_file_name) {
        const int32_t length = from_host(buffer, static_cast<int32_t>(size));
        if (length > 0 && static_cast<size_t>(length) < size) {
            windows_portable_path(buffer);
            return true;
        }
        return clear_path_text(buffer, size);
    }
    return file_name_of(nullptr, buffer, size);
}

bool documents_folder(char* buffer, size_t size) {
    char folder[MAX_PATH];
    if (SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) {
        return clear_path_text(buffer, size);
    }
    windows_portable_path(folder);
    size_t length = std::strlen(folder);
    while (length > 1 && folder[length - 1] == '/') {
        folder[--length] = '\0';
    }
    return copy_path_text(folder, buffer, size);
}

bool make_folders(const char* path) {
    char native[MAX_PATH];
    if (path == nullptr || path[0] == '\0' || !windows_native_path(path, native, sizeof native)) {
        return false;
    }
    // Every prefix that ends before a separator is a folder to make; a drive ("C:") or the
    // root of a share already exists and fails harmlessly.
    const size_t length = std::strlen(native);
    for (size_t i = 1; i <= length; ++i) {
        if (i == length || native[i] == '\\') {
            const char kept = native[i];
            native[i] = '\0';
            if (!is_folder(native)) {
                CreateDirectoryA(native, nullptr);
            }
            native[i] = kept;
        }
    }
    return is_folder(native);
}

bool resolve_path_case(const char* path, char* out, size_t size) {
    return copy_path_text(path, out, size);
}

FILE* open_file(const char* path, const char* mode) {
    char native[MAX_PATH];
    if (!windows_native_path(path, native, sizeof native)) {
        return nullptr;
    }
    return std::fopen(native, mode);
}
