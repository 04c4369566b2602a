// The rules of the private-profile texts shared by both sides of platform/profile.h: how a text
// splits into lines and how sections, keys and values are found in them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace profile_rules {

// A file saved by a current Windows editor may begin with the UTF-8 byte-order mark.
inline constexpr char utf8_bom[] = "\xEF\xBB\xBF";
inline constexpr size_t utf8_bom_size = sizeof utf8_bom - 1;

// The lines of a text without their line ends and without a leading UTF-8 byte-order mark;
// `had_bom` tells whether there was one, so that a write keeps it.
void split_lines(std::string_view content, std::vector<std::string>& lines, bool* had_bom = nullptr);
std::string trim(const std::string& text);
// The section name of a "[name]" line, or false.
bool section_of(const std::string& line, std::string& name);
// The key and value of a "key=value" line, or false (blank lines, comments).
bool entry_of(const std::string& line, std::string& key, std::string& value);
// Names compared without regard to (ASCII) case.
bool same(const std::string& a, const char* b);
// Index of the first line of the section (its header), or -1.
long find_section(const std::vector<std::string>& lines, const char* section);
// Finds the value of key in the first matching section of the lines.
bool find_in_lines(const std::vector<std::string>& lines, const char* section, const char* key, std::string& value);

}  // namespace profile_rules
