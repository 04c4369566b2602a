// The rules of the private-profile texts, and the readers of a text in memory; both sides of
// platform/profile.h use them.
#include <cctype>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"
#include "platform/profile_rules.h"

namespace profile_rules {

void split_lines(std::string_view content, std::vector<std::string>& lines, bool* had_bom) {
    lines.clear();
    if (had_bom != nullptr) {
        *had_bom = false;
    }
    size_t start = 0;
    if (content.substr(0, utf8_bom_size) == std::string_view(utf8_bom, utf8_bom_size)) {
        start = utf8_bom_size;
        if (had_bom != nullptr) {
            *had_bom = true;
        }
    }
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        std::string line(content.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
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
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return i == a.size() && b[i] == '\0';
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

// Finds the value of key in the first matching section of the lines.
bool find_in_lines(const std::vector<std::string>& lines, const char* section, const char* key, std::string& value) {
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

}  // namespace profile_rules

using namespace profile_rules;

ProfileText::ProfileText(std::string_view text) { split_lines(text, lines_); }

bool ProfileText::find(const char* section, const char* key, std::string& value) const {
    return find_in_lines(lines_, section, key, value);
}

bool profile_find_in_text(std::string_view text, const char* section, const char* key, std::string& value) {
    return ProfileText(text).find(section, key, value);
}

int32_t profile_int_of(const std::string& value) {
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
