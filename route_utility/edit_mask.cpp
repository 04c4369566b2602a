#include "route_utility/edit_mask.h"

#include <vector>

namespace {

enum class Slot { literal, letter, digit, digit_or_sign };

struct Position {
    Slot kind;
    bool required;
    char literal;
};

struct ParsedMask {
    std::vector<Position> positions;
    bool from_right = false;
    char blank = '_';
};

ParsedMask parse(std::string_view edit_mask) {
    ParsedMask parsed;
    std::string_view body = edit_mask;
    const size_t first = edit_mask.find(';');
    if (first != std::string_view::npos) {
        body = edit_mask.substr(0, first);
        const size_t second = edit_mask.find(';', first + 1);
        if (second != std::string_view::npos && second + 1 < edit_mask.size()) {
            parsed.blank = edit_mask[second + 1];
        }
    }
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        switch (c) {
            case '!': parsed.from_right = true; break;
            case '>': case '<': break;
            case 'L': parsed.positions.push_back({Slot::letter, true, 0}); break;
            case 'l': parsed.positions.push_back({Slot::letter, false, 0}); break;
            case '0': parsed.positions.push_back({Slot::digit, true, 0}); break;
            case '9': parsed.positions.push_back({Slot::digit, false, 0}); break;
            case '#': parsed.positions.push_back({Slot::digit_or_sign, false, 0}); break;
            case '\\':
                if (i + 1 < body.size()) {
                    ++i;
                    parsed.positions.push_back({Slot::literal, true, body[i]});
                }
                break;
            default: parsed.positions.push_back({Slot::literal, true, c}); break;
        }
    }
    return parsed;
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool fits(const Position& p, char c) {
    switch (p.kind) {
        case Slot::literal: return c == p.literal;
        case Slot::letter: return is_letter(c);
        case Slot::digit: return is_digit(c);
        case Slot::digit_or_sign: return is_digit(c) || c == '+' || c == '-';
    }
    return false;
}

// Characters with a meaning in the toolkit's input masks, escaped when they stand as literals.
bool toolkit_special(char c) {
    static constexpr std::string_view special = "AaNnXx90DdHhBb#><!\\[]{};";
    return special.find(c) != std::string_view::npos;
}

}  // namespace

std::string toolkit_input_mask(std::string_view edit_mask) {
    const ParsedMask parsed = parse(edit_mask);
    std::string out;
    for (const Position& p : parsed.positions) {
        switch (p.kind) {
            case Slot::literal:
                if (toolkit_special(p.literal)) {
                    out += '\\';
                }
                out += p.literal;
                break;
            case Slot::letter: out += p.required ? 'A' : 'a'; break;
            case Slot::digit: out += p.required ? '9' : '0'; break;
            case Slot::digit_or_sign: out += '#'; break;
        }
    }
    out += ';';
    out += parsed.blank;
    return out;
}

size_t mask_length(std::string_view edit_mask) { return parse(edit_mask).positions.size(); }

char mask_blank(std::string_view edit_mask) { return parse(edit_mask).blank; }

bool fits_mask(std::string_view text, std::string_view edit_mask) {
    const ParsedMask parsed = parse(edit_mask);
    if (text.size() != parsed.positions.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const Position& p = parsed.positions[i];
        if (fits(p, text[i])) {
            continue;
        }
        if (!p.required && text[i] == ' ') {
            continue;
        }
        return false;
    }
    return true;
}

namespace {

// Lays text into the given positions from the left or from the right; a blank of the text stays
// a blank, a character that fits nowhere ends the laying.
void lay(const ParsedMask& parsed, const std::vector<size_t>& positions, std::string_view text, bool from_right,
         std::string& out) {
    if (from_right) {
        size_t t = text.size();
        for (size_t k = positions.size(); k-- > 0 && t > 0;) {
            const char c = text[t - 1];
            if (fits(parsed.positions[positions[k]], c)) {
                out[positions[k]] = c;
                --t;
            } else if (c == ' ') {
                --t;
            }
        }
        return;
    }
    size_t t = 0;
    for (size_t k = 0; k < positions.size() && t < text.size(); ++k) {
        const char c = text[t];
        if (fits(parsed.positions[positions[k]], c)) {
            out[positions[k]] = c;
            ++t;
        } else if (c == ' ') {
            ++t;
        } else {
            break;
        }
    }
}

}  // namespace

std::string format_mask_text(std::string_view text, std::string_view edit_mask) {
    const ParsedMask parsed = parse(edit_mask);
    const size_t n = parsed.positions.size();
    std::string out(n, parsed.blank);
    // The mask as runs of input positions between its literals.
    std::vector<std::vector<size_t>> runs(1);
    std::vector<char> literals;
    for (size_t i = 0; i < n; ++i) {
        if (parsed.positions[i].kind == Slot::literal) {
            out[i] = parsed.positions[i].literal;
            literals.push_back(parsed.positions[i].literal);
            runs.emplace_back();
        } else {
            runs.back().push_back(i);
        }
    }
    if (!parsed.from_right || text.size() >= n) {
        // A full-length text is taken position by position.
        size_t t = 0;
        for (size_t i = 0; i < n && t < text.size(); ++i) {
            const Position& p = parsed.positions[i];
            if (p.kind == Slot::literal) {
                if (text[t] == p.literal) {
                    ++t;
                }
                continue;
            }
            if (fits(p, text[t])) {
                out[i] = text[t];
                ++t;
            } else if (text[t] == ' ') {
                ++t;
            }
        }
        return out;
    }
    // A shorter text is cut at the mask's literals; each part fills its run from the right
    // (whole degrees, minutes), the part after the last literal from the left (decimals).
    size_t t = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        std::string_view part;
        if (r < literals.size()) {
            const size_t found = t <= text.size() ? text.find(literals[r], t) : std::string_view::npos;
            if (found == std::string_view::npos) {
                part = t <= text.size() ? text.substr(t) : std::string_view{};
                t = text.size() + 1;
            } else {
                part = text.substr(t, found - t);
                t = found + 1;
            }
        } else {
            part = t <= text.size() ? text.substr(t) : std::string_view{};
            t = text.size() + 1;
        }
        const bool last_run_after_literal = r > 0 && r + 1 == runs.size();
        lay(parsed, runs[r], part, !last_run_after_literal, out);
    }
    return out;
}

std::string normalize_mask_text(std::string_view shown, std::string_view edit_mask) {
    const ParsedMask parsed = parse(edit_mask);
    const size_t n = parsed.positions.size();
    std::string out(n, ' ');
    std::vector<std::vector<size_t>> runs(1);
    for (size_t i = 0; i < n; ++i) {
        if (parsed.positions[i].kind == Slot::literal) {
            out[i] = parsed.positions[i].literal;
            runs.emplace_back();
        } else {
            runs.back().push_back(i);
        }
    }
    for (size_t r = 0; r < runs.size(); ++r) {
        std::string part;
        for (const size_t i : runs[r]) {
            const char c = i < shown.size() ? shown[i] : ' ';
            if (c != ' ' && c != parsed.blank) {
                part += c;
            }
        }
        const bool decimals = r > 0 && r + 1 == runs.size();
        lay(parsed, runs[r], part, parsed.from_right && !decimals, out);
    }
    return out;
}
