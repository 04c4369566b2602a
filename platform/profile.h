// Private-profile (INI) files with the rules of the Windows functions, the one layer through
// which both gauge modules read and write their settings files:
// - sections and keys are matched without regard to case; the first match wins;
// - blanks around keys and values are trimmed; a value in matching double quotes loses them;
// - an integer read takes an optional sign and the leading decimal digits; a value without a
//   leading digit reads 0, a missing file, section or key the default;
// - a string read copies at most size - 1 characters and always terminates;
// - a write creates the file, the section and the key as needed, replaces a value in place,
//   keeps every other line and its order, and ends every line with CR LF;
// - a leading UTF-8 byte-order mark is skipped when reading and kept by a write.
// File names are looked up without regard to case in each path component.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

int32_t profile_read_int(const char* section, const char* key, int32_t fallback, const char* file);

// Returns the number of characters copied (without the terminator).
size_t profile_read_string(const char* section, const char* key, const char* fallback,
                           char* buffer, size_t size, const char* file);

// True when the file was written.
bool profile_write_string(const char* section, const char* key, const char* value, const char* file);
bool profile_write_int(const char* section, const char* key, int32_t value, const char* file);

// The parts of the readers that work on a text already in memory: the value of key in the first
// matching section of text (quotes removed), and the integer a value reads as.
bool profile_find_in_text(std::string_view text, const char* section, const char* key, std::string& value);

// A text split into its lines once, for many lookups by the same rules.
class ProfileText {
public:
    explicit ProfileText(std::string_view text);
    bool find(const char* section, const char* key, std::string& value) const;

private:
    std::vector<std::string> lines_;
};
int32_t profile_int_of(const std::string& value);
