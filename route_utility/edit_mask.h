// The entry masks of the route editor and the database, written in the classic edit-mask
// alphabet ("mask;keep-literals;blank"): L a required letter, l an optional one, 0 a required
// digit, 9 an optional digit, # an optional digit or sign, \ makes the next character literal,
// a leading ! fills a short text in from the right. The text a masked field gives has every
// mask position in it: literals kept, a blank for each optional position left empty.
#pragma once

#include <string>
#include <string_view>

namespace mask {
inline constexpr const char* latitude = "!L99\\*99\\.9;1;_";
inline constexpr const char* longitude = "!L999\\*99\\.9;1;_";
inline constexpr const char* course = "!999\\.9;1;_";
inline constexpr const char* beacon_number = "!99;1;_";
// Two decimals: the navigation computer tunes 108.00-117.95 MHz in steps of 0.05.
inline constexpr const char* vor_frequency = "!999\\.99;1;_";
inline constexpr const char* rsbn_channel = "!99;1;_";
inline constexpr const char* rds_point = "!#9;1;_";
inline constexpr const char* rds_distance = "!##9;1;_";
inline constexpr const char* rds_frequency = "!9999\\0\\0;1;_";
// The database's stricter forms (every digit required).
inline constexpr const char* db_latitude = "!L00\\*00\\.0;1;_";
inline constexpr const char* db_longitude = "!L000\\*00\\.0;1;_";
inline constexpr const char* db_course = "!000\\.0;1;_";
inline constexpr const char* db_beacon_number = "!00;1;_";
}  // namespace mask

// The same mask in the input-mask alphabet of the toolkit (9 a required digit, 0 an optional
// one, A a letter, # a digit or sign; other mask characters escaped), blank character kept.
std::string toolkit_input_mask(std::string_view edit_mask);

// Number of character positions of the mask (the length of every text it gives).
size_t mask_length(std::string_view edit_mask);

// True when text is what the mask can give: one character per position, literals in place,
// required positions filled, optional ones filled or blank.
bool fits_mask(std::string_view text, std::string_view edit_mask);

// Text laid into the mask's positions as the field shows it when the text is assigned:
// literals in place, characters that fit taken, empty positions as the blank character; with a
// leading ! the text is laid in from the right. The result has mask_length characters.
std::string format_mask_text(std::string_view text, std::string_view edit_mask);

// The text a masked field gives, brought into the form the card holds whichever way it was typed:
// `shown` has one character per mask position (blank character or ' ' where nothing was typed,
// as a field shows "N5_*8_.5" after N5*8.5 was typed). With a leading ! the characters of each
// run between literals are moved to its right end (blanks in front, "N 5* 8.5"); the run after
// the last literal (the decimals) is filled from the left. Blanks come out as ' '.
std::string normalize_mask_text(std::string_view shown, std::string_view edit_mask);

// The blank character of the mask ('_' unless the mask names another).
char mask_blank(std::string_view edit_mask);
