/*
 * Fills route cards with default texts, converts coordinates between the hemisphere-letter and
 * signed forms, checks them and words the messages about them. The card's filled flag governs the
 * defaults: ensure_defaults leaves a filled card alone, and reset clears the flag to force a
 * refill. The conversions look only at the first character, so a text is known to be a position
 * only after coordinate_problem returns an empty reason. coordinate_message joins such a reason to
 * the slot's name.
 */
#include "route_utility/route_card.h"

#include "route_utility/utility_messages.h"

// Created on the first call and shared by later callers. It starts unfilled, with empty texts.
RouteCard& route_card() {
    static RouteCard card;
    return card;
}

void ensure_defaults(RouteCard& card) {
    if (card.filled) {
        return;
    }
    // This runs over the whole array, so slot 50 gets defaults as well.
    for (PpmSlot& slot : card.ppm) {
        slot = {default_latitude, default_longitude};
    }
    for (AerSlot& slot : card.aer) {
        slot = {default_latitude, default_longitude, default_aer_kurs, default_aer_ms, default_aer_rm};
    }
    for (RmSlot& slot : card.rm) {
        slot = {default_latitude, default_longitude, default_rm_frequency, default_rm_ms};
    }
    for (RdsSlot& slot : card.rds) {
        slot = {default_rds_nomer_pm, default_rds_s, default_rds_frequency};
    }
    card.filled = true;
}

void reset(RouteCard& card) {
    card.filled = false;
    ensure_defaults(card);
}

namespace {

// Only the letter is replaced: "N55*45.2" gives "55*45.2" and "S05*10.0" gives "-05*10.0". The
// rest is copied unchecked.
std::optional<std::string> coordinate_to_file(const std::string& text, char positive, char negative) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (text[0] == positive) {
        return text.substr(1);
    }
    if (text[0] == negative) {
        return "-" + text.substr(1);
    }
    return std::nullopt;
}

// The reverse step. Anything without a leading minus counts as positive, so an empty text becomes
// the bare letter.
std::string coordinate_to_card(const std::string& text, char positive, char negative) {
    if (!text.empty() && text[0] == '-') {
        return negative + text.substr(1);
    }
    return positive + text;
}

}  // namespace

std::optional<std::string> latitude_to_file(const std::string& card_text) {
    return coordinate_to_file(card_text, 'N', 'S');
}

std::optional<std::string> longitude_to_file(const std::string& card_text) {
    return coordinate_to_file(card_text, 'E', 'W');
}

std::string latitude_to_card(const std::string& file_text) {
    return coordinate_to_card(file_text, 'N', 'S');
}

std::string longitude_to_card(const std::string& file_text) {
    return coordinate_to_card(file_text, 'E', 'W');
}

std::string cut(const std::string& text, size_t length) {
    return text.size() > length ? text.substr(0, length) : text;
}

namespace {

constexpr int max_latitude_deg = 90;
constexpr int max_longitude_deg = 180;
constexpr int minutes_per_degree = 60;

// A part of `count` characters: leading blanks, then digits only. No value for anything else.
std::optional<int> card_digits(const std::string& text, size_t first, size_t count) {
    // Blanks count only before the first digit: " 5" is 5, "5 " has no value, and all blanks give
    // 0. The caller must have checked the text's length, because the characters are read without a
    // bounds check.
    int value = 0;
    bool leading = true;
    for (size_t i = first; i < first + count; ++i) {
        const char c = text[i];
        if (leading && c == ' ') {
            continue;
        }
        leading = false;
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string coordinate_problem(const std::string& text, bool latitude, CoordinateCheck check) {
    const size_t degree_len = latitude ? 2 : 3;
    // The letter plus "*45.2" makes the 6: 8 characters for a latitude, 9 for a longitude.
    const size_t length = degree_len + 6;
    const char positive = latitude ? 'N' : 'E';
    const char negative = latitude ? 'S' : 'W';
    const bool full = check == CoordinateCheck::full;
    const std::string form = latitude ? "нужен вид N55*45.2" : "нужен вид E037*30.5";
    if (text.empty()) {
        return full ? "нет координаты" : "";
    }
    if (full && text[0] != positive && text[0] != negative) {
        return latitude ? "первая буква должна быть N или S" : "первая буква должна быть E или W";
    }
    // The length is compared first, which keeps the index reads after it within the text.
    if (text.size() != length || text[degree_len + 1] != '*' || text[degree_len + 4] != '.') {
        return full ? form : "";
    }
    const std::optional<int> degrees = card_digits(text, 1, degree_len);
    const std::optional<int> minutes = card_digits(text, degree_len + 2, 2);
    const std::optional<int> tenths = card_digits(text, degree_len + 5, 1);
    if (!degrees || !minutes || !tenths) {
        return full ? form : "";
    }
    const int limit = latitude ? max_latitude_deg : max_longitude_deg;
    if (*minutes >= minutes_per_degree) {
        return "минут должно быть меньше 60";
    }
    // At the limit itself even a tenth is too much: N90*00.0 passes and N90*00.1 does not.
    if (*degrees > limit || (*degrees == limit && (*minutes > 0 || *tenths > 0))) {
        return "больше " + std::to_string(limit) + "°";
    }
    return {};
}

std::string slot_name(int number) {
    if (number >= aer_first && number <= aer_last) {
        return "аэродром " + std::to_string(number);
    }
    if (number >= rm_first && number <= rm_last) {
        return "маяк " + std::to_string(number);
    }
    if (number >= rds_first && number <= rds_last) {
        return "зона РДС " + std::to_string(number);
    }
    // Any number outside the three ranges above ends up here, without a range check.
    return "ППМ " + std::to_string(number);
}

std::string coordinate_message(int number, bool latitude, const std::string& text, const std::string& problem) {
    return std::string(msg::bad_coordinates) + ": " + slot_name(number) + (latitude ? ", широта \"" : ", долгота \"") +
           text + "\": " + problem;
}
