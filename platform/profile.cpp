#include "platform/profile.h"

#include <strings.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace {

// A file saved by a current Windows editor may begin with the UTF-8 byte-order mark.
constexpr char utf8_bom[] = "\xEF\xBB\xBF";
constexpr size_t utf8_bom_size = sizeof utf8_bom - 1;

// The lines of the file without their line ends and without a leading UTF-8 byte-order mark;
// `had_bom` tells whether there was one, so that a write keeps it.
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
    size_t start = 0;
    if (content.compare(0, utf8_bom_size, utf8_bom) == 0) {
        start = utf8_bom_size;
        if (had_bom != nullptr) {
            *had_bom = true;
        }
    }
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            end = content.size();
        }
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    return true;
}

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The section name of a "[name]" line, or false.
bool section_of(const std::string& line, std::string& name) {
    const std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[') {
        return false;
    }
    const size_t close = t.find(']');
    if (close == std::string::npos) {
        return false;
    }
    name = trim(t.substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line, or false (blank lines, comments).
bool entry_of(const std::string& line, std::string& key, std::string& value) {
    const std::string t = trim(line);
    if (t.empty() || t[0] == ';') {
        return false;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
        return false;
    }
    key = trim(line.substr(0, eq));
    value = trim(line.substr(eq + 1));
    return true;
}

bool same(const std::string& a, const char* b) {
    return ::strcasecmp(a.c_str(), b) == 0;
}

// Index of the first line of the section (its header), or -1.
long find_section(const std::vector<std::string>& lines, const char* section) {
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (section_of(lines[i], name) && same(name, section)) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

// Finds the value of key in the first matching section.
bool find_value(const char* section, const char* key, const char* file, std::string& value) {
    std::vector<std::string> lines;
    if (!read_lines(file, lines)) {
        return false;
    }
    const long header = find_section(lines, section);
    if (header < 0) {
        return false;
    }
    std::string name;
    std::string k;
    for (size_t i = static_cast<size_t>(header) + 1; i < lines.size(); ++i) {
        if (section_of(lines[i], name)) {
            break;
        }
        if (entry_of(lines[i], k, value) && same(k, key)) {
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return true;
        }
    }
    return false;
}

}  // namespace

int32_t profile_read_int(const char* section, const char* key, int32_t fallback, const char* file) {
    std::string value;
    if (!find_value(section, key, file, value)) {
        return fallback;
    }
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    long long result = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        result = result * 10 + (value[i] - '0');
        if (result > static_cast<long long>(INT_MAX) + 1) {
            result = static_cast<long long>(INT_MAX) + 1;  // held at the end of the range
        }
    }
    if (negative) {
        result = -result;
    } else if (result > INT_MAX) {
        result = INT_MAX;
    }
    return static_cast<int32_t>(result);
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
    std::vector<std::string> lines;
    bool had_bom = false;
    read_lines(file, lines, &had_bom);  // a missing file starts empty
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

    char resolved[4096];
    if (!resolve_path_case(file, resolved, sizeof resolved)) {
        return false;
    }
    // Written beside the file and renamed over it, so a failed write never leaves half a file.
    const std::string temporary = std::string(resolved) + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    bool ok = !had_bom || std::fwrite(utf8_bom, 1, utf8_bom_size, f) == utf8_bom_size;
    for (const std::string& line : lines) {
        ok = ok && std::fwrite(line.data(), 1, line.size(), f) == line.size();
        ok = ok && std::fwrite("\r\n", 1, 2, f) == 2;
    }
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temporary.c_str(), resolved) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
