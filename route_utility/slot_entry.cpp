#include "route_utility/slot_entry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "route_utility/utility_messages.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr double full_circle_deg = 360.0;
constexpr int most_sum_decimals = 6;  // a course or variation typed with more is taken to six

// Characters with which the navigation computer finds the next field of a card line.
bool is_card_separator(char c) { return c == ',' || c == '*' || c == '=' || c == '\r' || c == '\n'; }

// Digits after the decimal separator of a number's text.
int decimals_of(const std::string& text) {
    const size_t point = text.find_first_of(".,");
    if (point == std::string::npos) {
        return 0;
    }
    int count = 0;
    for (size_t i = point + 1; i < text.size() && is_digit(text[i]); ++i) {
        ++count;
    }
    return std::min(count, most_sum_decimals);
}

std::string trimmed(const std::string& text) {
    size_t b = 0;
    size_t e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) {
        ++b;
    }
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) {
        --e;
    }
    return text.substr(b, e - b);
}


// The slot number of a tab; no value when the text is not a number (error filled) or the number
// lies outside the tab's range (error left empty).
std::optional<int> slot_number(const std::string& text, int first, int last, EntryResult& result) {
    const std::optional<int> number = parse_int(text);
    if (!number) {
        result.error = not_a_number_message(text);
        return std::nullopt;
    }
    if (*number < first || *number > last) {
        return std::nullopt;
    }
    return number;
}

// Both coordinates of a slot within their ranges (the letter is checked when the card is
// written); false and the message naming the slot and the field otherwise.
bool coordinates_in_range(int number, const std::string& lat, const std::string& lon, EntryResult& result) {
    for (const bool latitude : {true, false}) {
        const std::string& text = latitude ? lat : lon;
        const std::string problem = coordinate_problem(text, latitude, CoordinateCheck::range);
        if (!problem.empty()) {
            result.error = coordinate_message(number, latitude, text, problem);
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<int> parse_int(const std::string& text) {
    const std::string t = trimmed(text);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        ++i;
    }
    if (i == t.size() || t.size() - i > 9) {
        return std::nullopt;
    }
    for (size_t k = i; k < t.size(); ++k) {
        if (!is_digit(t[k])) {
            return std::nullopt;
        }
    }
    return std::atoi(t.c_str());
}

std::optional<double> parse_decimal(const std::string& text) {
    const std::string t = trimmed(text);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    bool point = false;
    std::string c_text = t;
    for (; i < t.size(); ++i) {
        if (is_digit(t[i])) {
            ++digits;
        } else if ((t[i] == '.' || t[i] == ',') && !point) {
            point = true;
            c_text[i] = '.';  // a decimal comma is read as the point
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return std::strtod(c_text.c_str(), nullptr);
}

std::optional<std::string> card_decimal_text(const std::string& text) {
    std::string out = text;
    const size_t comma = out.find(',');
    if (comma != std::string::npos && out.find('.') == std::string::npos) {
        out[comma] = '.';
    }
    for (const char c : out) {
        if (is_card_separator(c)) {
            return std::nullopt;
        }
    }
    return out;
}

std::string separator_message(const char* field, const std::string& text) {
    return std::string(field) + " \"" + text +
           "\": в числе допускается одна десятичная точка или запятая; знаки \",\", \"*\" и \"=\" разделяют поля перфокарты";
}

std::string not_a_number_message(const std::string& text) {
    return "\"" + text + "\" не является числом";
}

std::string trim_variation(const std::string& text) {
    std::string out = text;
    for (int i = 0; i < 2 && !out.empty() && (out[0] == '0' || out[0] == ' '); ++i) {
        out.erase(0, 1);
    }
    return out;
}

std::optional<std::string> true_course(const std::string& magnetic_course, const std::string& variation) {
    const std::optional<double> course = parse_decimal(magnetic_course);
    const std::optional<double> var = parse_decimal(variation);
    if (!course || !var) {
        return std::nullopt;
    }
    double sum = std::fmod(*course + *var, full_circle_deg);
    if (sum < 0.0) {
        sum += full_circle_deg;
    }
    // The sum carries the binary error of its terms (355.5 + 9.4 - 360 is 4.8999...): it is
    // rounded to the decimals typed, then written as the shortest text of that value.
    const double scale = std::pow(10.0, std::max(decimals_of(magnetic_course), decimals_of(variation)));
    sum = std::round(sum * scale) / scale;
    if (sum >= full_circle_deg) {
        sum -= full_circle_deg;
    }
    if (sum == 0.0) {
        sum = 0.0;  // no "-0"
    }
    char text[40];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, sum);
    return std::string(text, r.ptr);
}

EntryResult add_ppm(RouteCard& card, const std::string& number_text, const PpmSlot& fields) {
    ensure_defaults(card);
    EntryResult result;
    const std::optional<int> n = slot_number(number_text, ppm_first, ppm_last, result);
    if (!n) {
        return result;
    }
    if (!coordinates_in_range(*n, fields.shirota, fields.dolgota, result)) {
        return result;
    }
    PpmSlot& slot = card.ppm_slot(*n);
    slot.shirota = cut(fields.shirota, coordinate_field_len);
    slot.dolgota = cut(fields.dolgota, coordinate_field_len);
    result.stored = true;
    return result;
}

EntryResult add_aer(RouteCard& card, const std::string& number_text, const AerSlot& fields, bool magnetic_course) {
    ensure_defaults(card);
    EntryResult result;
    const std::optional<int> n = slot_number(number_text, aer_first, aer_last, result);
    if (!n) {
        return result;
    }
    if (!coordinates_in_range(*n, fields.shirota, fields.dolgota, result)) {
        return result;
    }
    const std::optional<std::string> ms = card_decimal_text(fields.ms);
    if (!ms) {
        result.error = separator_message("Склонение", fields.ms);
        return result;
    }
    AerSlot& slot = card.aer_slot(*n);
    slot.shirota = cut(fields.shirota, coordinate_field_len);
    slot.dolgota = cut(fields.dolgota, coordinate_field_len);
    result.stored = true;
    if (magnetic_course) {
        const std::optional<std::string> course = true_course(fields.kurs, *ms);
        if (!course) {
            result.error = parse_decimal(fields.kurs) ? not_a_number_message(fields.ms) : not_a_number_message(fields.kurs);
            return result;
        }
        slot.kurs = cut(*course, aer_field_len);
    } else {
        slot.kurs = cut(fields.kurs, aer_field_len);
    }
    slot.ms = cut(trim_variation(*ms), aer_field_len);
    slot.rm = cut(fields.rm, aer_field_len);
    const std::optional<int> beacon = parse_int(fields.rm);
    if (!beacon) {
        result.error = not_a_number_message(fields.rm);
        return result;
    }
    if (*beacon < rm_first || *beacon > rm_last) {
        result.warning = msg::bad_correction_beacon;
    }
    return result;
}

EntryResult add_rm(RouteCard& card, const std::string& number_text, const RmSlot& fields, bool rsbn) {
    ensure_defaults(card);
    EntryResult result;
    const std::optional<int> n = slot_number(number_text, rm_first, rm_last, result);
    if (!n) {
        return result;
    }
    if (!coordinates_in_range(*n, fields.shirota, fields.dolgota, result)) {
        return result;
    }
    const std::optional<std::string> ms = card_decimal_text(fields.ms);
    if (!rsbn && !ms) {
        result.error = separator_message("Склонение", fields.ms);
        return result;
    }
    RmSlot& slot = card.rm_slot(*n);
    slot.shirota = cut(fields.shirota, coordinate_field_len);
    slot.dolgota = cut(fields.dolgota, coordinate_field_len);
    // The frequency mask leaves a blank for a second decimal not typed ("113.3 ").
    std::string frequency = fields.frequency;
    while (!frequency.empty() && frequency.back() == ' ') {
        frequency.pop_back();
    }
    slot.frequency = cut(frequency, rm_field_len);
    slot.ms = rsbn ? std::string(rsbn_variation) : cut(trim_variation(*ms), rm_field_len);
    result.stored = true;
    return result;
}

EntryResult add_rds(RouteCard& card, const std::string& number_text, const RdsSlot& fields) {
    ensure_defaults(card);
    EntryResult result;
    const std::optional<int> n = slot_number(number_text, rds_first, rds_last, result);
    if (!n) {
        return result;
    }
    RdsSlot& slot = card.rds_slot(*n);
    slot.nomer_pm = cut(fields.nomer_pm, rds_field_len);
    slot.s = cut(fields.s, rds_field_len);
    slot.frequency = cut(fields.frequency, rds_field_len);
    result.stored = true;
    return result;
}
