/*
 * Answers where the module, the program and the documents folder are, and opens files whose names
 * may differ in letter case from those on disk. Each lookup builds its path in a local string or
 * array and hands it over through copy_path_text, while failed lookups go through clear_path_text;
 * a host's own program name is written straight into the caller's buffer. Opening a file first
 * resolves the path against the folders on disk.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host_services.h"
#include "platform/path_text.h"

namespace {

// Uses lstat, so a symbolic link counts as existing even when its target is missing.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The value of a line `XDG_DOCUMENTS_DIR="$HOME/..."` of the user-dirs file.
std::string documents_from_user_dirs(const std::string& home) {
    // A relative value is ignored, and the file is then looked for under the home folder.
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    std::string file = (config_home != nullptr && config_home[0] == '/')
                           ? std::string(config_home) + "/user-dirs.dirs"
                           : home + "/.config/user-dirs.dirs";
    FILE* f = std::fopen(file.c_str(), "r");
    if (f == nullptr) {
        return {};
    }
    std::string result;
    char line[1024];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        std::string text(line);
        const std::string key = "XDG_DOCUMENTS_DIR=";
        const size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text.compare(start, key.size(), key) != 0) {
            continue;
        }
        std::string value = text.substr(start + key.size());
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' ')) {
            value.pop_back();
        }
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // With home "/home/u", the value "$HOME/Docs" becomes "/home/u/Docs". Only this variable,
        // at the start, is expanded.
        if (value.rfind("$HOME", 0) == 0) {
            value = home + value.substr(5);
        }
        // Other relative values leave the result empty, which makes documents_folder fall back to
        // "Documents" under the home folder. The first entry found decides, as the loop ends after
        // it.
        if (!value.empty() && value[0] == '/') {
            result = value;
        }
        break;
    }
    std::fclose(f);
    return result;
}

}  // namespace

bool module_file_name(const void* address, char* buffer, size_t size) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || info.dli_fname[0] == '\0') {
        return clear_path_text(buffer, size);
    }
    std::string name = info.dli_fname;
    // The loader may report the name as it was given at loading, so a relative one is joined to
    // the current folder.
    if (name[0] != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) == nullptr) {
            return clear_path_text(buffer, size);
        }
        name = std::string(cwd) + "/" + name;
    }
    return copy_path_text(name.c_str(), buffer, size);
}

bool program_file_name(char* buffer, size_t size) {
    if (auto from_host = platform_host_services().program_file_name) {
        const int32_t length = from_host(buffer, static_cast<int32_t>(size));
        // The length excludes the terminator, so a length equal to size would not fit and counts
        // as failure.
        if (length > 0 && static_cast<size_t>(length) < size) {
            return true;
        }
        return clear_path_text(buffer, size);
    }
    char target[4096];
    // readlink adds no terminator; one byte is kept back for the one set below.
    const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target - 1);
    if (length <= 0) {
        return clear_path_text(buffer, size);
    }
    target[length] = '\0';
    return copy_path_text(target, buffer, size);
}

bool documents_folder(char* buffer, size_t size) {
    std::string folder;
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg != nullptr && xdg[0] == '/') {
        folder = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        folder = documents_from_user_dirs(home);
        if (folder.empty()) {
            folder = std::string(home) + "/Documents";
        }
    } else {
        return clear_path_text(buffer, size);
    }
    // Stops at one character so that the root folder "/" survives.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return copy_path_text(folder.c_str(), buffer, size);
}

bool make_folders(const char* path) {
    std::string p = path;
    if (p.empty()) {
        return false;
    }
    // Makes each prefix that ends before a slash, then the whole path: "/a/b" gives "/a" and
    // "/a/b". Starting at 1 skips the empty prefix before a leading slash.
    for (size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            const std::string part = p.substr(0, i);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    // EEXIST is also reported for an ordinary file, so the final check makes sure that the path
    // really is a folder.
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// result holds the part already resolved and ends in a slash, or is empty, whenever a component is
// added. If the disk has "/sim/gauges", then "/sim/Gauges/new.txt" becomes "/sim/gauges/new.txt",
// even when the last file does not exist yet.
bool resolve_path_case(const char* path, char* out, size_t size) {
    std::string result;
    const std::string p = path;
    size_t pos = 0;
    if (!p.empty() && p[0] == '/') {
        result = "/";
        pos = 1;
    }
    bool matching = true;  // once a component is missing, the rest stays as spelled
    while (pos <= p.size()) {
        size_t next = p.find('/', pos);
        if (next == std::string::npos) {
            next = p.size();
        }
        const std::string component = p.substr(pos, next - pos);
        const bool slash_follows = next < p.size();
        if (!component.empty()) {
            std::string chosen = component;
            // The exact spelling is tried first, so it wins over another entry that differs only
            // in case, and the folder is read only when needed.
            if (matching && component != "." && component != ".." && !exists(result + component)) {
                matching = false;
                if (DIR* dir = ::opendir(result.empty() ? "." : result.c_str())) {
                    while (dirent* entry = ::readdir(dir)) {
                        if (::strcasecmp(entry->d_name, component.c_str()) == 0) {
                            chosen = entry->d_name;
                            matching = true;
                            break;
                        }
                    }
                    ::closedir(dir);
                }
            }
            result += chosen;
        }
        // Adds one slash at most, so "a//b" comes out as "a/b".
        if (slash_follows && (result.empty() || result.back() != '/')) {
            result += '/';
        }
        pos = next + 1;
    }
    return copy_path_text(result.c_str(), out, size);
}

// Missing components stay as spelled, so a writing mode can create a new file inside a folder
// found under another spelling.
FILE* open_file(const char* path, const char* mode) {
    char resolved[4096];
    if (!resolve_path_case(path, resolved, sizeof resolved)) {
        return nullptr;
    }
    return std::fopen(resolved, mode);
}
