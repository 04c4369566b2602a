// How the navigation computer takes the punched card: the keys it reads, the defaults of keys
// that are missing, and the conversion of each field into the signed 32-bit values of its route
// table. Plain C++ without allocation, shared by the main module and the route utility's tests.
#pragma once

#include <cstdint>
#include <string_view>

struct CardEntry {
    int32_t lat = 0;     // packed coordinate: whole degrees x 1000 + tenths of minutes; RDS: route point
    int32_t lon = 0;     // packed; RDS: distance
    int32_t param1 = 0;  // aerodrome course (tenths of a degree); beacon channel or frequency; RDS frequency
    int32_t param2 = 0;  // magnetic variation, tenths of a degree
    int32_t param3 = 0;  // aerodrome correction beacon number
    int32_t param4 = 0;  // aerodrome sixth field
};

constexpr int card_route_entries = 92;
constexpr int card_value_buffer = 64;  // the reader's buffer per value, terminator included

// Default values of keys that the file lacks.
inline constexpr const char* card_default_value = "0*0,0*0,0.0,0.0,0,0";
inline constexpr const char* card_default_rds_value = "0,0,0";

// The value of a beacon's frequency field: below 100 the RSBN channel unchanged, above 100 and
// below 119 the frequency in hundredths of a megahertz (113.3 gives 11330), otherwise 0 (a value
// that tunes nothing).
int32_t card_beacon_frequency(const char* field);

// Takes the value of key `key` (1-53, 60-68, 70-79 or 80-91) into entry, field by field, each
// field after the next '*' or ',' that its form requires. A missing separator leaves that field
// as it was (for the longitude the latitude's degrees and minutes stand in, for a parameter the
// entry's previous value) and the value counts as faulty. Returns false for a faulty value.
bool card_take_value(int key, const char* value, CardEntry& entry);

// Reads keys 1-53, 60-68 and 70-79 (default card_default_value), then 80-91 (default
// card_default_rds_value) from section "punkt" of the card file into route[0..91]; entries 0,
// 54-59 and 69 are not touched. Returns false when any value was faulty; a missing file or key
// is no fault (its default is taken).
bool card_read_file(const char* path, CardEntry* route);
// The same for the text of a card file already read.
bool card_read_text(std::string_view text, CardEntry* route);
