// The rules by which "Добавить" stores the entry fields of a tab into a slot of the card.
// Field texts arrive exactly as the masks give them (hemisphere letters, blanks and literals).
#pragma once

#include <optional>
#include <string>

#include "route_utility/route_card.h"

struct EntryResult {
    bool stored = false;  // something was stored into the slot
    std::string error;    // a field that does not convert; nothing after it was done
    std::string warning;  // "Неверный номер маяка для коррекции" (the entry is stored all the same)
};

// Integer text as the conversion takes it: blanks around, an optional sign, digits.
std::optional<int> parse_int(const std::string& text);

// Decimal text with '.' or ',' as the separator: blanks around, an optional sign, digits with an
// optional fraction.
std::optional<double> parse_decimal(const std::string& text);

// A number typed into a free field as the card takes it: a decimal comma becomes the point
// ("9,3" gives "9.3"); no value when a field separator of the card would remain in the text.
std::optional<std::string> card_decimal_text(const std::string& text);

// The conversion error the user sees for a text that is not a number.
std::string not_a_number_message(const std::string& text);

// The variation as stored: up to two leading characters removed where they are "0" or a blank
// ("013.3" gives "13.3", "00.0" gives ".0").
std::string trim_variation(const std::string& text);

// True course from a magnetic course and the variation, as the shortest decimal text of the sum
// brought into 0..360 ("262.2" and "13.3" give "275.5").
std::optional<std::string> true_course(const std::string& magnetic_course, const std::string& variation);

EntryResult add_ppm(RouteCard& card, const std::string& number_text, const PpmSlot& fields);
EntryResult add_aer(RouteCard& card, const std::string& number_text, const AerSlot& fields, bool magnetic_course);
// With rsbn the variation is stored as "0.0" (an RSBN beacon has no variation of its own).
EntryResult add_rm(RouteCard& card, const std::string& number_text, const RmSlot& fields, bool rsbn);
EntryResult add_rds(RouteCard& card, const std::string& number_text, const RdsSlot& fields);

inline constexpr const char* rsbn_variation = "0.0";
