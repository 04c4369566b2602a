#include "platform/profile.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replace.h"
#include "platform/file_system.h"
#include "platform/profile_rules.h"

using namespace profile_rules;

namespace {

// The lines of the file (see split_lines); false when it cannot be read.
bool read_lines(const char* file, std::vector<std::string>& lines, bool* had_bom = nullptr) {
    lines.clear();
    if (had_bom != nullptr) {
        *had_bom = false;
    }
    FILE* f = open_file(file, "rb");
    if (f == nullptr) {
        return false;
    }
    std::string content;
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        content.append(chunk, n);
    }
    std::fclose(f);
    split_lines(content, lines, had_bom);
    return true;
}

bool find_value(const char* section, const char* key, const char* file, std::string& value) {
    std::vector<std::string> lines;
    return read_lines(file, lines) && find_in_lines(lines, section, key, value);
}

}  // namespace

int32_t profile_read_int(const char* section, const char* key, int32_t fallback, const char* file) {
    std::string value;
    return find_value(section, key, file, value) ? profile_int_of(value) : fallback;
}

size_t profile_read_string(const char* section, const char* key, const char* fallback,
                           char* buffer, size_t size, const char* file) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    std::string value;
    if (!find_value(section, key, file, value)) {
        value = fallback != nullptr ? fallback : "";
    }
    const size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n;
}

bool profile_write_string(const char* section, const char* key, const char* value, const char* file) {
    char resolved[4096];
    if (!resolve_path_case(file, resolved, sizeof resolved)) {
        return false;
    }
    // Read, change and replace under the file's lock, so that two writers at once both land.
    const FileLock lock(resolved);
    if (!lock.locked()) {
        return false;
    }
    std::vector<std::string> lines;
    bool had_bom = false;
    read_lines(resolved, lines, &had_bom);  // a missing file starts empty
    const std::string entry = std::string(key) + "=" + value;

    const long header = find_section(lines, section);
    if (header < 0) {
        lines.push_back(std::string("[") + section + "]");
        lines.push_back(entry);
    } else {
        std::string name;
        std::string k;
        std::string v;
        size_t insert_at = static_cast<size_t>(header) + 1;  // after the last entry of the section
        bool replaced = false;
        for (size_t i = static_cast<size_t>(header) + 1; i < lines.size(); ++i) {
            if (section_of(lines[i], name)) {
                break;
            }
            if (entry_of(lines[i], k, v)) {
                if (same(k, key)) {
                    lines[i] = entry;
                    replaced = true;
                    break;
                }
                insert_at = i + 1;
            }
        }
        if (!replaced) {
            lines.insert(lines.begin() + static_cast<long>(insert_at), entry);
        }
    }

    std::string text = had_bom ? std::string(utf8_bom, utf8_bom_size) : std::string();
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    // Written beside the file and renamed over it, so a failed write never leaves half a file.
    return replace_file_whole(resolved, text) == 0;
}
