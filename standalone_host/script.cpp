/*
 * Turns a line-based test script into a list of commands and carries them out against a simulation
 * host. Parser reads the lines, unrolls loops and includes as it goes, and matches the other lines
 * against two tables whose rows name the member function that reads the rest. ScriptRunner
 * executes the resulting commands in order and counts passed expects, failed expects and errors.
 * Parsing problems are collected as messages, and commands that did parse stay in the Script even
 * then. Expects, prints, waits and watches share measure() for reading values, and run_frames()
 * samples the watches after each frame.
 */
#include "standalone_host/script.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/file_system.h"
#include "standalone_host/units.h"
#include "standalone_host/virtual_joysticks.h"

namespace fs = std::filesystem;

namespace volmar_host {

namespace {

// A simulation variable's index, and the longest wait of a script, before they are narrowed.
constexpr int64_t max_simvar_index = INT32_MAX;
// Caps both the length of a 'seconds' wait and the averaging time of a watch. Both are later
// divided by the frame period and rounded to an integer, so they need an upper bound before
// std::llround() gets them.
constexpr double max_script_seconds = 1.0e9;
const char* const simvar_index_usage = "the index of a simulation variable is a whole number 0 .. 2147483647";

// Depth 0 is the script itself, and parse_file() refuses a depth above this number, so sixteen
// includes may nest inside one another and the seventeenth is reported. The set open_ already
// stops a file that includes itself; this bounds long chains of different files.
constexpr int max_include_depth = 16;

// Mouse flags by name, in the order they are listed.
constexpr std::pair<const char*, uint32_t> mouse_flag_names[] = {
    {"left", MOUSE_LEFTSINGLE},      {"right", MOUSE_RIGHTSINGLE},    {"release", MOUSE_LEFTRELEASE},
    {"drag", MOUSE_LEFTDRAG},        {"move", MOUSE_MOVE},            {"repeat", MOUSE_DOWN_REPEAT},
    {"wheelup", MOUSE_WHEEL_UP},     {"wheeldown", MOUSE_WHEEL_DOWN}, {"wheelflip", MOUSE_WHEEL_FLIP},
    {"leave", MOUSE_LEAVE},
};

struct Word {
    std::string text;
    // Set for a word that was written in quotes, even an empty one. keyword(), take_word() and the
    // number readers pass over quoted words, so "until" or "5" in quotes is text where they look
    // for a keyword or a number. written() needs the flag to put the quotes back.
    bool quoted = false;
};

// Splits one line into words at blanks, tabs and carriage returns, so a file with CRLF line ends
// reads the same as one without. Returns false only for an unclosed quote. An empty or
// comment-only line succeeds with no words, which parse_block() skips. For example, 'expect
// element G #2 == 5 # note' gives six words: '#2' has a digit and follows another word, while the
// last '#' ends the line.
bool tokenize(const std::string& line, std::vector<Word>& words, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '"') {
            Word w;
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash escapes only a quote or another backslash; before anything else it
                // stays in the text, so "C:\dir" keeps it. written() escapes the same two
                // characters, which keeps a loop value unchanged when its line is split again.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    w.text += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    w.text += line[i++];
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
            // The word ends at the closing quote even when no blank follows, so "a"b is two words,
            // a quoted a and a plain b. Two quotes with nothing between them give an empty quoted
            // word.
            words.push_back(std::move(w));
            continue;
        }
        // '#' starts a comment, except '#N' after a command (an element by its place in drawing
        // order); at the start of a line it always does ("#1 open the breakers").
        if (c == '#' && (words.empty() || !(i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))))) break;
        // An unquoted word runs to the next blank, so a quote or a '#' inside it is an ordinary
        // character. Operators need blanks around them for the same reason: '==5' arrives as one
        // word that parse_op() does not know.
        Word w;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w.text += line[i++];
        words.push_back(std::move(w));
    }
    return true;
}

// Accepts text only when the whole of it is a finite number, so '12ft' is refused. A refused text
// may still have overwritten value (strtod() gives 0 for a plain word), so callers must go by the
// result; event_value(), for one, sets has_value only after a number was read.
bool parse_number(const std::string& text, double& value) {
    if (text.empty()) return false;
    const char* s = text.c_str();
    char* end = nullptr;
    const bool negative = s[0] == '-';
    const char* digits = negative || s[0] == '+' ? s + 1 : s;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        // Hexadecimal digits are read after the sign and the 0x are stepped over: '0x1F' gives 31
        // and '-0x10' gives -16. Requiring end to have moved refuses a bare '0x'.
        const unsigned long long v = std::strtoull(digits + 2, &end, 16);
        if (end == digits + 2 || *end != '\0') return false;
        value = negative ? -static_cast<double>(v) : static_cast<double>(v);
        return true;
    }
    value = std::strtod(s, &end);
    // When end equals s, strtod() found no number; a character left at end means trailing text.
    // std::isfinite() drops 'inf' and 'nan', which strtod() itself accepts, and overflow such as
    // '1e999'.
    return end != s && *end == '\0' && std::isfinite(value);
}

// Goes through double, so '3.0', '1e3' and '0x10' count as integers here and '2.5' does not.
// Unlike parse_number(), it writes value only on success.
bool parse_integer(const std::string& text, int64_t& value) {
    double v = 0;
    // The bound 9.0e15 lies just under 2^53 = 9007199254740992, up to which a double holds whole
    // numbers exactly, so the cast below neither rounds nor overflows.
    if (!parse_number(text, v) || v != std::floor(v) || std::fabs(v) > 9.0e15) return false;
    value = static_cast<int64_t>(v);
    return true;
}

// Compares whole words, so '<' cannot be mistaken for the start of '<=' whatever the order of the
// table. When the text is no operator, op keeps its former value, which file_q() relies on for
// 'lines N' without one.
bool parse_op(const std::string& text, CompareOp& op) {
    static const std::pair<const char*, CompareOp> ops[] = {
        {"==", CompareOp::eq}, {"!=", CompareOp::ne}, {"<", CompareOp::lt},
        {"<=", CompareOp::le}, {">", CompareOp::gt}, {">=", CompareOp::ge},
    };
    for (const auto& [name, o] : ops) {
        if (text == name) {
            op = o;
            return true;
        }
    }
    return false;
}

const char* op_text(CompareOp op) {
    switch (op) {
        case CompareOp::eq: return "==";
        case CompareOp::ne: return "!=";
        case CompareOp::lt: return "<";
        case CompareOp::le: return "<=";
        case CompareOp::gt: return ">";
        case CompareOp::ge: return ">=";
    }
    return "?";
}

std::string number_text(double v) {
    // Ten significant digits hide the rounding noise of doubles: 0.1 + 0.2 is shown as 0.3. Two
    // values that differ further along print alike, so a failed == without tolerance can show the
    // same number as expected and actual.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

// What a comparison expects, for messages: "== 3000 ± 30".
std::string comparison_text(const Command& c) {
    std::string expected = std::string(op_text(c.op)) + " " + number_text(c.value);
    if (c.tolerance > 0) expected += " ± " + number_text(c.tolerance);
    return expected;
}

// A key by scan code or by name.
bool parse_key(const std::string& text, int32_t& scan_code) {
    int64_t n = 0;
    // A number is tried first and is taken as a scan code, so a key whose name is a digit cannot
    // be reached by that digit. A number outside 1 .. Keyboard::scan_codes - 1 is refused without
    // a look at the names. scan_code is written only on success.
    if (parse_integer(text, n)) {
        if (n < 1 || n >= Keyboard::scan_codes) return false;
        scan_code = static_cast<int32_t>(n);
        return true;
    }
    const KeyName* key = key_by_name(text);
    if (key == nullptr) return false;
    scan_code = key->scan_code;
    return true;
}

// A line of a script file, before loop variables are put in.
struct SourceLine {
    // Counted from 1, so that a message from inside an unrolled loop still names the line as it
    // stands in the file.
    int number = 0;
    std::string text;
};

// The values of the loop variables around a line: $NAME (or ${NAME}) is replaced by them.
using Bindings = std::vector<std::pair<std::string, std::string>>;

bool variable_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A loop variable's name: a capital letter, then capitals, digits and '_'. The folder prefixes
// of paths are not loop variables.
bool loop_variable_name(const std::string& name) {
    if (name.empty() || !std::isupper(static_cast<unsigned char>(name[0]))) return false;
    // Binding one of these would let substitute() rewrite '$SIM/...' before relative_to() and
    // sim_path() could see the prefix.
    if (name == "SIM" || name == "DOCUMENTS" || name == "SCRIPT") return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'; });
}

// Puts the loop variables' values in; a '$' not followed by a bound name stays as written.
std::string substitute(const std::string& line, const Bindings& bindings) {
    // Works on the raw line, before tokenize() splits it, and does not search a value put in for
    // another '$'. The name is the longest run of letters, digits and '_', so with N bound to 2,
    // '$Nx' looks up 'Nx' and stays as written, while '${N}x' gives '2x'.
    if (bindings.empty() || line.find('$') == std::string::npos) return line;
    std::string out;
    for (size_t i = 0; i < line.size();) {
        if (line[i] != '$') {
            out += line[i++];
            continue;
        }
        const bool braced = i + 1 < line.size() && line[i + 1] == '{';
        const size_t from = i + (braced ? 2 : 1);
        size_t to = from;
        while (to < line.size() && variable_char(line[to])) ++to;
        const std::string name = line.substr(from, to - from);
        // Searched from the back because parse_loop() appends inner variables after outer ones: an
        // inner loop that reuses a name hides the outer value for its body.
        const auto bound = std::find_if(bindings.rbegin(), bindings.rend(), [&](const auto& b) { return b.first == name; });
        if (bound == bindings.rend() || (braced && (to >= line.size() || line[to] != '}'))) {
            // Only the '$' is copied here and the scan goes on right behind it, so the rest of an
            // unbound name is copied as ordinary text, as is '${N' without its closing brace.
            out += line[i++];
            continue;
        }
        out += bound->second;
        i = to + (braced ? 1 : 0);
    }
    return out;
}

// A word as it was written, for putting it back into a line.
std::string written(const Word& w) {
    // A loop value goes back into the text of a line and is split again there, so the quotes and
    // escapes that tokenize() removed have to be restored. Without them a value such as "Fuel
    // left" would fall apart into two words.
    if (!w.quoted) return w.text;
    std::string out = "\"";
    for (char c : w.text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool keyword(const std::vector<Word>& words, const char* word) {
    // Quoting takes the special meaning away, so a line that begins with "end" in quotes does not
    // close a loop.
    return !words.empty() && !words[0].quoted && words[0].text == word;
}

class Parser;
using ParseFn = bool (Parser::*)(Command&);
using QuantityFn = bool (Parser::*)(Command&, bool is_expect);

// One command of the language: its words, what it is and how the rest of its line is read.
struct CommandSyntax {
    const char* words;  // one word, or two ("set token")
    CommandKind kind;
    // Called with pos_ behind the command's own words. It fills the Command, or returns false
    // after reporting a message, which keeps the command out of the script.
    ParseFn parse;
    const char* usage;
};

// One quantity of expect and print.
struct QuantitySyntax {
    const char* word;
    Quantity quantity;
    bool expect, print;  // where it may stand
    // Called with pos_ behind the quantity's word and c.quantity already set from the row. The
    // shared readers key_q() and gauge_q() tell their quantities apart by it, and file_q() may
    // replace it.
    QuantityFn parse;
};

// Reads a script and the files it includes into one list of commands. parse_block() handles 'for'
// and 'include' itself and hands other lines to parse_command(). The current line is kept in
// words_ and pos_, through which the take_ helpers step. Parsing goes on after a bad line, so one
// run can report several mistakes. The script and the error list are held by reference and must
// outlive the parser.
class Parser {
public:
    Parser(Script& script, std::vector<std::string>& errors) : script_(script), errors_(errors) {}

    // Parses one file at the given include depth. The pointer from is the include line, used for
    // messages, and is null for the script itself. The first two checks may dereference it without
    // a test, because on that first call open_ is still empty and the depth is 0, so neither can
    // fire.
    void parse_file(const std::string& path, int depth, const ScriptLocation* from) {
        std::error_code ec;
        // Different spellings of one existing file, such as 'a.txt' and 'sub/../a.txt', come out
        // equal here, so a circle is found however the include is written.
        const std::string canonical = fs::weakly_canonical(path, ec).string();
        if (open_.count(canonical) != 0) {
            report(*from, "include of " + path + " would include itself");
            return;
        }
        if (depth > max_include_depth) {
            report(*from, "include of " + path + " nests deeper than " + std::to_string(max_include_depth) + " files");
            return;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            if (from != nullptr) {
                report(*from, "cannot read " + path);
            } else {
                errors_.push_back(path + ": cannot read the script");
            }
            return;
        }
        std::stringstream text;
        text << in.rdbuf();
        // The set holds only the files being parsed at this moment. Erasing after parse_text()
        // allows the same file to be included twice in a row, while a file reached again from
        // inside itself is refused.
        open_.insert(canonical);
        parse_text(text.str(), path, depth);
        open_.erase(canonical);
    }

    void parse_text(const std::string& text, const std::string& file, int depth) {
        std::istringstream in(text);
        std::vector<SourceLine> lines;
        std::string line;
        while (std::getline(in, line)) lines.push_back({static_cast<int>(lines.size()) + 1, line});
        // An include arrives here in the middle of its parent's parse_block(), so file_ and depth_
        // are put back afterwards. Otherwise the parent's next lines would be reported under the
        // included file and resolve their paths against its folder.
        const std::string outer_file = file_;
        const int outer_depth = depth_;
        file_ = file;
        depth_ = depth;
        // The bindings start out empty: an included file does not see the loop variables around
        // its include line, although the file name on that line has had them put in.
        parse_block(lines, 0, lines.size(), {});
        file_ = outer_file;
        depth_ = outer_depth;
    }

private:
    static const std::vector<CommandSyntax>& commands();
    static const std::vector<QuantitySyntax>& quantities();

    // Lines [begin, end) with the loop variables bound.
    void parse_block(const std::vector<SourceLine>& lines, size_t begin, size_t end, const Bindings& bindings) {
        for (size_t i = begin; i < end; ++i) {
            const ScriptLocation at{file_, lines[i].number};
            const std::string text = substitute(lines[i].text, bindings);
            std::vector<Word> words;
            std::string why;
            if (!tokenize(text, words, why)) {
                report(at, why);
                continue;
            }
            if (words.empty()) continue;
            if (keyword(words, "for")) {
                // parse_loop() returns the index of the loop's 'end', and the ++i of this loop
                // then steps past it. A smaller index would parse part of the loop again or report
                // its 'end' as stray.
                i = parse_loop(lines, i, end, words, bindings);
                continue;
            }
            if (keyword(words, "do") || keyword(words, "end")) {
                report(at, "'" + words[0].text + "' without its 'for'");
                continue;
            }
            if (keyword(words, "include")) {
                if (words.size() != 2) {
                    report(at, "include FILE");
                    continue;
                }
                // The included file's commands are appended before those of the lines that follow.
                // The nested parse may move words_ and pos_, which is harmless because both are
                // set anew before each command below.
                parse_file(relative_to(file_, words[1].text), depth_ + 1, &at);
                continue;
            }
            Command c;
            c.at = at;
            // This text, with loop variables put in and blanks trimmed, is what failure messages
            // quote. print() also cuts the leading 'print ' off it by length, so indentation must
            // not remain at the front.
            c.source = text;
            while (!c.source.empty() && (c.source.back() == '\r' || c.source.back() == ' ')) c.source.pop_back();
            const size_t first = c.source.find_first_not_of(" \t");
            c.source = first == std::string::npos ? "" : c.source.substr(first);
            // The vector lives only for this pass of the loop, so words_ may be used only within
            // the parse_command() call that follows.
            words_ = &words;
            pos_ = 0;
            if (parse_command(c)) script_.commands.push_back(std::move(c));
        }
    }

    // "for NAME... in WORD..." and its body up to "end": the body once for every row of
    // values, the words taken as many at a time as there are names. Without words after
    // "in", the rows follow one a line up to "do". Returns the line of the "end".
    size_t parse_loop(const std::vector<SourceLine>& lines, size_t head, size_t end, const std::vector<Word>& words,
                      const Bindings& bindings) {
        const ScriptLocation at{file_, lines[head].number};
        const char* usage = "for NAME... in VALUE... (then the lines to repeat and 'end'), or 'for NAME... in', "
                            "the rows of values one a line, 'do', the lines to repeat and 'end'";
        // The matching "end" (and "do"), loops nesting.
        size_t close = end, body = head + 1;
        // Counts the loops opened inside this one: a nested 'for' raises it and a nested 'end'
        // lowers it, so an 'end' closes this loop only at 0. The same test keeps a nested loop's
        // 'do' from being taken for this one's.
        int nesting = 0;
        const bool rows_follow = words.size() >= 2 && !words.back().quoted && words.back().text == "in";
        // A loop with its values on the 'for' line needs no 'do', so it counts as seen from the
        // start. A 'do' written there anyway stays in the body, where parse_block() reports it.
        bool seen_do = !rows_follow;
        for (size_t i = head + 1; i < end && close == end; ++i) {
            std::vector<Word> w;
            std::string ignored;
            // Here only the first word of each line matters, and loop variables are not yet put
            // in. A line with an unclosed quote is passed over without a message, since rows and
            // body are split again later, with reporting.
            if (!tokenize(lines[i].text, w, ignored)) continue;
            if (keyword(w, "for")) ++nesting;
            else if (keyword(w, "do") && nesting == 0 && !seen_do) {
                seen_do = true;
                body = i + 1;
            } else if (keyword(w, "end")) {
                if (nesting == 0) close = i;
                else --nesting;
            }
        }
        if (close == end || !seen_do) {
            report(at, std::string(rows_follow && !seen_do ? "a 'for' with rows has no 'do'" : "a 'for' has no 'end'") + "; " + usage);
            // Without an 'end' or a needed 'do' the extent of the loop is unknown, so the rest of
            // the block is skipped rather than parsed into follow-up errors.
            return end - 1;
        }
        std::vector<std::string> names;
        size_t w = 1;
        for (; w < words.size() && !(words[w].text == "in" && !words[w].quoted); ++w) {
            if (words[w].quoted || !loop_variable_name(words[w].text)) {
                report(at, "a loop variable is written in capitals (GAUGE, FROM_1), not '" + words[w].text + "'; " + usage);
                // Returning close skips the whole loop, so its body and its 'end' do not cause
                // further messages.
                return close;
            }
            names.push_back(words[w].text);
        }
        if (names.empty() || w == words.size()) {
            report(at, usage);
            return close;
        }
        // The rows: the words after "in", or the lines up to "do".
        std::vector<std::pair<ScriptLocation, std::vector<std::string>>> rows;
        // Cuts values into rows of one per name: 'for A B in 1 2 3 4' gives the rows 1 2 and 3 4,
        // while five values are reported because 5 % 2 is not 0. Each row keeps the place it was
        // written, which is named when the body turns out faulty with it.
        auto add_values = [&](const ScriptLocation& where, const std::vector<Word>& values, size_t from) {
            if ((values.size() - from) % names.size() != 0) {
                report(where, std::to_string(values.size() - from) + " value(s) for " + std::to_string(names.size()) +
                                  " loop variable(s); every row gives one value to each");
                return false;
            }
            for (size_t v = from; v < values.size(); v += names.size()) {
                std::vector<std::string> row;
                for (size_t k = 0; k < names.size(); ++k) row.push_back(written(values[v + k]));
                rows.emplace_back(where, std::move(row));
            }
            return true;
        };
        if (!rows_follow) {
            if (!add_values(at, words, w + 1)) return close;
        } else {
            // The rows lie between the 'for' and the 'do', and body is the line after the 'do'.
            // With the 'for' at index 0, rows at 1 and 2 and the 'do' at 3, body is 4 and i takes
            // 1 and 2. Outer loop variables are put into the rows before they are split.
            for (size_t i = head + 1; i + 1 < body; ++i) {
                const ScriptLocation where{file_, lines[i].number};
                std::vector<Word> values;
                std::string why;
                if (!tokenize(substitute(lines[i].text, bindings), values, why)) {
                    report(where, why);
                    return close;
                }
                if (values.empty()) continue;
                // A line must hold exactly one row. add_values() alone would accept any multiple,
                // such as four values for two names.
                if (values.size() != names.size()) {
                    report(where, "a row gives " + std::to_string(values.size()) + " value(s) to " + std::to_string(names.size()) + " loop variable(s)");
                    return close;
                }
                if (!add_values(where, values, 0)) return close;
            }
        }
        if (rows.empty()) {
            report(at, std::string("a 'for' without values; ") + usage);
            return close;
        }
        // Loops are unrolled while parsing: the body is parsed once for each row and its commands
        // are added each time, so two nested loops of 10 rows each give 100 copies of the inner
        // body. The runner knows nothing of loops.
        for (const auto& [where, row] : rows) {
            Bindings inner = bindings;
            for (size_t k = 0; k < names.size(); ++k) inner.emplace_back(names[k], row[k]);
            const size_t reported = errors_.size();
            parse_block(lines, body, close, inner);
            // A mistake in the lines repeated is told once, with the row it showed in.
            if (errors_.size() > reported) {
                errors_.resize(reported + 1);
                errors_.back() += " (in the row of line " + std::to_string(where.line) + ")";
                return close;
            }
        }
        return close;
    }

    // Resolves a path against the folder of the script that names it. The prefix '$SCRIPT/' asks
    // for this openly and its 8 characters are cut off; a plain relative path is treated the same
    // way. From 'tests/a.txt', both '$SCRIPT/b.txt' and 'b.txt' mean b.txt in the folder tests.
    // Absolute paths and other '$' prefixes come back unchanged.
    static std::string relative_to(const std::string& script, const std::string& path) {
        if (path.rfind("$SCRIPT/", 0) == 0) return (fs::path(script).parent_path() / path.substr(8)).string();
        if (fs::path(path).is_absolute() || path.rfind('$', 0) == 0) return path;
        return (fs::path(script).parent_path() / path).string();
    }

    void report(const ScriptLocation& at, const std::string& message) {
        errors_.push_back(at.file + ":" + std::to_string(at.line) + ": " + message);
    }

    bool more() const { return pos_ < words_->size(); }
    // Valid only while more() is true, as the index is not checked here.
    const Word& peek() const { return (*words_)[pos_]; }
    // Takes the next word whether quoted or not, so a name with blanks can be given in quotes.
    // Where the difference matters, callers look at peek().quoted or use take_quoted().
    bool take(std::string& out) {
        if (!more()) return false;
        out = (*words_)[pos_++].text;
        return true;
    }
    // Like the number readers and take_quoted(), this steps forward only on success. A failed
    // attempt leaves pos_ in place, so an optional word can be tried and the next alternative, or
    // the message of done(), still sees it.
    bool take_word(const char* word) {
        if (more() && !peek().quoted && peek().text == word) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool take_number(double& v) {
        if (more() && !peek().quoted && parse_number(peek().text, v)) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool take_integer(int64_t& v) {
        if (more() && !peek().quoted && parse_integer(peek().text, v)) {
            ++pos_;
            return true;
        }
        return false;
    }
    // An integer within [lo, hi], checked before it is narrowed to 32 bits.
    bool take_int32(int32_t& v, int64_t lo = INT32_MIN, int64_t hi = INT32_MAX) {
        // Narrowing first would let a number such as 4294967297 turn into 1 and pass the range
        // test.
        int64_t n = 0;
        if (!more() || peek().quoted || !parse_integer(peek().text, n) || n < lo || n > hi) return false;
        ++pos_;
        v = static_cast<int32_t>(n);
        return true;
    }
    bool take_quoted(std::string& out) {
        if (more() && peek().quoted) {
            out = (*words_)[pos_++].text;
            return true;
        }
        return false;
    }
    // The rest of the line as one text: a quoted text, or the words joined by blanks.
    std::string rest() {
        // A quoted text that ends the line is returned with its blanks. Otherwise the words are
        // joined by single blanks, so 'contains a   b' looks for 'a b', and only quotes keep the
        // wider gap. With no words left the result is empty, which units_ok() reads as no units
        // given.
        if (more() && peek().quoted && pos_ + 1 == words_->size()) return (*words_)[pos_++].text;
        std::string out;
        while (more()) {
            if (!out.empty()) out += ' ';
            out += (*words_)[pos_++].text;
        }
        return out;
    }

    // Returns false so that a parse function can report and give up in one statement. The take_
    // readers, event_ref(), point(), position() and comparison() return false without a message,
    // and their callers add it through here.
    bool fail(const Command& c, const std::string& usage) {
        report(c.at, usage);
        return false;
    }
    // At first usage_ is that of the command; a quantity replaces it with its own form before
    // reading its words.
    bool fail(const Command& c) { return fail(c, usage_); }
    // Words left over are an error, so a misspelt or surplus argument is reported instead of being
    // ignored.
    bool done(const Command& c, const std::string& usage) {
        if (more()) return fail(c, "unexpected '" + peek().text + "'; " + usage);
        return true;
    }
    bool done(const Command& c) { return done(c, usage_); }

    // Takes the whole rest of the line, because a unit name may be several words, so units have to
    // come last. The name is checked while parsing, but only its text is kept; the runner looks it
    // up again when it needs the number.
    bool units_ok(Command& c) {
        c.units = rest();
        if (!c.units.empty() && units_lookup(c.units) == units_none) {
            return fail(c, "unknown units \"" + c.units + "\"; " + usage_);
        }
        return true;
    }

    // An event is given by number or by name. A number must lie in 1 .. 4294967295 and is marked
    // by has_id. A number in quotes is taken as a name, since take_integer() passes over it. Names
    // are not checked here; the runner asks the host through sim_event_id().
    bool event_ref(Command& c) {
        int64_t id = 0;
        if (take_integer(id)) {
            if (id <= 0 || id > 0xFFFFFFFFll) return false;
            c.id = id;
            c.has_id = true;
            return true;
        }
        return take(c.name) && !c.name.empty();
    }

    // [VALUE] after an event: a 32-bit integer.
    bool event_value(Command& c) {
        // A word that is no number leaves pos_ alone and counts as no value given; the done() that
        // the callers add then reports it.
        if (!take_number(c.value)) return true;
        // Fractions pass the test too. The runner cuts them with std::trunc(), so 2.9 is sent as 2
        // and -2.9 as -2. Unlike event_ref(), this function reports its own failure, so callers
        // must not add a second message.
        if (!(std::fabs(c.value) < 2147483648.0)) return fail(c, "an event value is a 32-bit integer; " + usage_);
        c.has_value = true;
        return true;
    }

    bool point(Command& c) { return take_int32(c.x) && take_int32(c.y); }

    bool position(Command& c) {
        // '#N' names an element by its place, counted from 1, instead of by coordinates. Only this
        // form writes element_order, and measure() chooses the lookup by whether it is above 0.
        if (more() && !peek().quoted && peek().text.size() > 1 && peek().text[0] == '#') {
            int64_t n = 0;
            if (!parse_integer(peek().text.substr(1), n) || n < 1 || n > INT32_MAX) return false;
            c.element_order = static_cast<int32_t>(n);
            ++pos_;
            return true;
        }
        return point(c);
    }

    // OP VALUE [TOL]
    bool comparison(Command& c) {
        std::string op;
        if (!take(op) || !parse_op(op, c.op) || !take_number(c.value)) return false;
        c.has_value = true;
        double tol = 0;
        // The tolerance is optional and has to be a number, so in '== 100 feet' the word feet is
        // left for units_ok(), while '== 100 5 feet' allows a difference of 5. A negative one is
        // refused, since no difference could lie within it.
        if (take_number(tol)) {
            if (tol < 0) return false;
            c.tolerance = tol;
        }
        return true;
    }

    // Shared by 'set token' and 'release token', which differ only in the value. An id past the
    // host's slots gets a message of its own that names the highest one allowed.
    bool token_id(Command& c, bool with_value) {
        if (!take_integer(c.id) || c.id < 0 || (with_value && !take_number(c.value))) return fail(c);
        if (c.id >= Host::token_slots) {
            return fail(c, "the host holds tokens 0.." + std::to_string(Host::token_slots - 1) + "; " + usage_);
        }
        return done(c);
    }

    // ---- commands: one function each, named in the table below ----------------------------
    bool frames_cmd(Command& c) { return take_integer(c.id) && c.id >= 0 ? until_cmd(c) : fail(c, "frames N (N >= 0)"); }
    bool seconds_cmd(Command& c) {
        return take_number(c.value) && c.value >= 0 && c.value <= max_script_seconds ? until_cmd(c) : fail(c, "seconds S (0 <= S <= 1e9)");
    }
    // [until QUANTITY OP VALUE [TOL]] after a wait: a number's expect that ends it early.
    bool until_cmd(Command& c) {
        if (!take_word("until")) return done(c);
        const std::string usage = std::string(c.kind == CommandKind::frames ? "frames N" : "seconds S") +
                                  " until QUANTITY OP VALUE [TOL] (namedvar, token, simvar, element or published)";
        // The condition is parsed as an expect of its own, with the location and source of the
        // wait, so that its messages point at the right line. It is stored in c.until, where
        // wait() takes it from the front.
        Command condition;
        condition.kind = CommandKind::expect;
        condition.at = c.at;
        condition.source = c.source;
        if (!more()) return fail(c, usage);
        // parse_quantity() has already reported its failure, so no second message is added here.
        if (!parse_quantity(condition, true)) return false;
        // The runner compares the condition as a number on each frame. Quantities that give none
        // are refused, and so is an element compared with a quoted text.
        if (!numeric(condition.quantity) || condition.text_value) return fail(c, usage);
        c.until.push_back(std::move(condition));
        return true;
    }
    static bool numeric(Quantity q) {
        static constexpr Quantity numbers[] = {Quantity::namedvar, Quantity::token, Quantity::simvar, Quantity::element, Quantity::published};
        return std::find(std::begin(numbers), std::end(numbers), q) != std::end(numbers);
    }
    bool set_token_cmd(Command& c) { return token_id(c, true); }
    bool release_token_cmd(Command& c) { return token_id(c, false); }
    bool set_simvar_cmd(Command& c) {
        double a = 0, b = 0;
        if (!take_quoted(c.name) || !take_number(a)) return fail(c);
        // One number is the value; two are index and value. So 'set simvar "X" 2 0.5' sets index 2
        // to 0.5, while 'set simvar "X" 2' sets index 0 to 2. The first number must be whole only
        // when a second one follows, because a lone 0.5 is a good value.
        const bool indexed = take_number(b);
        if (indexed && (a != std::floor(a) || a < 0.0 || a > max_simvar_index)) return fail(c, simvar_index_usage);
        c.index = indexed ? static_cast<int32_t>(a) : 0;
        c.value = indexed ? b : a;
        return units_ok(c);
    }
    bool release_simvar_cmd(Command& c) {
        if (!take_quoted(c.name)) return fail(c);
        return simvar_index(c) && done(c);
    }
    // [INDEX] of a simulation variable: a whole number 0 .. max_simvar_index.
    bool simvar_index(Command& c) {
        int64_t index = 0;
        // A word that is no integer is left for what may follow, such as an operator or units, and
        // counts as no index given. Only an integer outside the range is an error.
        if (!more() || peek().quoted || !parse_integer(peek().text, index)) return true;
        if (index < 0 || index > max_simvar_index) return fail(c, simvar_index_usage);
        ++pos_;
        c.index = static_cast<int32_t>(index);
        return true;
    }
    bool set_namedvar_cmd(Command& c) { return take(c.name) && take_number(c.value) ? done(c) : fail(c); }
    bool click_cmd(Command& c) {
        if (!take(c.name) || !point(c)) return fail(c);
        c.flags = MOUSE_LEFTSINGLE;
        if (!more()) return true;
        std::string flags;
        // Flags may also be written as separate words: 'left drag' becomes 'left+drag' before it
        // is parsed.
        while (more()) {
            if (!flags.empty()) flags += '+';
            flags += (*words_)[pos_++].text;
        }
        return parse_mouse_flags(flags, c.flags) || fail(c);
    }
    bool key_cmd(Command& c) {
        std::string key;
        int32_t scan = 0;
        if (!take(key) || !parse_key(key, scan)) return fail(c);
        c.id = scan;
        if (take_word("press")) {
            c.key_action = KeyAction::press;
        } else if (take_word("release")) {
            c.key_action = KeyAction::release;
        } else if (take_word("repeat")) {
            c.key_action = KeyAction::repeat;
            int64_t n = 0;
            // execute() numbers the repeats from 2, so with the limit 65534 the last one is 65535,
            // the largest number that 16 bits hold.
            if (!take_integer(n) || n < 1 || n > 0xFFFE) return fail(c);
            c.repeat = static_cast<int32_t>(n);
        } else {
            // With no action word the key is pressed and released at once, through stroke().
            c.key_stroke = true;
        }
        return done(c);
    }
    bool type_cmd(Command& c) {
        std::string key;
        while (take(key)) {
            int32_t scan = 0;
            // One bad key rejects the whole command, so no part of the sequence reaches the
            // script.
            if (!parse_key(key, scan)) return fail(c, "type KEY... : '" + key + "' is no key name or scan code");
            c.keys.push_back(scan);
        }
        return !c.keys.empty() || fail(c);
    }
    bool event_cmd(Command& c) { return event_ref(c) ? event_value(c) && done(c) : fail(c); }
    bool window_cmd(Command& c) { return take_integer(c.id) && c.id >= INT32_MIN && c.id <= INT32_MAX ? done(c) : fail(c); }
    bool view_cmd(Command& c) { return take_integer(c.id) && c.id >= 0 && c.id <= INT32_MAX ? done(c) : fail(c); }
    bool pause_cmd(Command& c) {
        if (take_word("on")) c.on = true;
        else if (take_word("off")) c.on = false;
        else return fail(c);
        return done(c);
    }
    bool flight_cmd(Command& c) { return take(c.name) ? done(c) : fail(c); }
    bool scenario_cmd(Command& c) {
        if (!take(c.name)) return fail(c);
        // A plain name is taken from beside the script. A '$' prefix other than '$SCRIPT/' stays
        // in the name and is expanded by sim_path() when the command runs.
        c.name = relative_to(file_, c.name);
        return done(c);
    }
    bool no_words_cmd(Command& c) { return done(c); }
    bool joystick_cmd(Command& c) {
        // Fields of Command are reused here and read back in execute(): id is the joystick, repeat
        // the JoystickAction, index the axis, button or hat, value the axis position or button
        // state, and flags the direction bits of a hat. A change to one side needs the same change
        // to the other.
        if (!take_integer(c.id) || c.id < 1 || c.id > virtual_joystick_max) return fail(c);
        int32_t object = 0;
        std::string direction;
        if (take_word("axis")) {
            c.repeat = static_cast<int32_t>(JoystickAction::axis);
            if (!take_int32(object) || !take_number(c.value) || !(std::fabs(c.value) < 2147483648.0)) return fail(c);
        } else if (take_word("button")) {
            c.repeat = static_cast<int32_t>(JoystickAction::button);
            if (!take_int32(object) || !take_number(c.value)) return fail(c);
        } else if (take_word("hat")) {
            c.repeat = static_cast<int32_t>(JoystickAction::hat);
            uint8_t bits = 0;
            if (!take_int32(object) || !take(direction) || !virtual_joystick_hat_direction(direction, bits)) {
                return fail(c);
            }
            c.flags = bits;
        } else if (take_word("unplug")) {
            c.repeat = static_cast<int32_t>(JoystickAction::unplug);
        } else if (take_word("plug")) {
            c.repeat = static_cast<int32_t>(JoystickAction::plug);
        } else {
            return fail(c);
        }
        c.index = object;
        return done(c);
    }
    // watch NAME [averaged S] [relative] QUANTITY: the quantity as a print names it, a number.
    bool watch_cmd(Command& c) {
        const std::string usage = "watch NAME [averaged S] [relative] QUANTITY (namedvar, token, simvar, element or "
                                  "published, named as after print)";
        // The option words are refused as names, so that a line which lacks its name is reported
        // instead of starting a watch called 'averaged'.
        if (!take(c.watch_name) || c.watch_name == "averaged" || c.watch_name == "relative") return fail(c, usage);
        if (take_word("averaged") && !(take_number(c.watch_averaged_s) && c.watch_averaged_s > 0.0 && c.watch_averaged_s <= max_script_seconds)) {
            return fail(c, "averaged S (0 < S <= 1e9); " + usage);
        }
        c.watch_relative = take_word("relative");
        if (!more()) return fail(c, usage);
        // Read in the print form, without a comparison. The limits come later, in 'expect watch',
        // so one watch can be judged several times.
        if (!parse_quantity(c, false)) return false;
        if (!numeric(c.quantity)) return fail(c, usage);
        // watch_q() accepts only names entered here, so a watch has to come before its expects and
        // prints in the order in which lines are parsed, included files among them.
        watch_names_.insert(c.watch_name);
        return true;
    }
    bool expect_cmd(Command& c) { return parse_quantity(c, true); }
    bool print_cmd(Command& c) { return parse_quantity(c, false); }

    // ---- quantities of expect and print ------------------------------------------------
    // The usage of a quantity: "expect namedvar NAME" + the comparison when it is an expect.
    void quantity_usage(bool is_expect, const std::string& what, const std::string& args, const std::string& expected) {
        // Called before any words of the quantity are read, so that a later fail(c) or done(c)
        // shows this quantity's form rather than that of the command.
        usage_ = std::string(is_expect ? "expect " : "print ") + what + args + (is_expect ? expected : "");
    }
    bool namedvar_q(Command& c, bool is_expect) {
        quantity_usage(is_expect, "namedvar", " NAME", " OP VALUE [TOL]");
        return take(c.name) && (!is_expect || comparison(c)) ? done(c) : fail(c);
    }
    bool token_q(Command& c, bool is_expect) {
        quantity_usage(is_expect, "token", " ID", " OP VALUE [TOL]");
        return take_integer(c.id) && c.id >= 0 && c.id <= INT32_MAX && (!is_expect || comparison(c)) ? done(c) : fail(c);
    }
    bool simvar_q(Command& c, bool is_expect) {
        quantity_usage(is_expect, "simvar", " \"NAME\" [INDEX]", " OP VALUE [TOL]");
        usage_ += " [UNITS]";
        if (!take_quoted(c.name) || !simvar_index(c)) return fail(c);
        if (is_expect && !comparison(c)) return fail(c);
        return units_ok(c);
    }
    bool element_q(Command& c, bool is_expect) {
        quantity_usage(is_expect, "element", " GAUGE (X Y | #N)", " OP VALUE [TOL] (or == \"TEXT\")");
        if (!take(c.name) || !position(c)) return fail(c);
        if (is_expect) {
            std::string op;
            if (!take(op) || !parse_op(op, c.op)) return fail(c);
            if (take_quoted(c.text)) {
                // measure() gives an element both a number and a text; this tells expect() to
                // judge the text.
                c.text_value = true;
                if (c.op != CompareOp::eq && c.op != CompareOp::ne) return fail(c, "a text compares with == or !=");
            } else {
                // The operator was taken to see whether a quoted text follows it. None does, so it
                // is put back for comparison(), which reads operator, value and tolerance itself.
                --pos_;
                if (!comparison(c)) return fail(c);
            }
        }
        return done(c);
    }
    bool tooltip_q(Command& c, bool is_expect) {
        quantity_usage(is_expect, "tooltip", " GAUGE X Y", " TEXT");
        if (!take(c.name) || !point(c)) return fail(c);
        if (is_expect) {
            if (!more()) return fail(c);
            c.text = rest();
        }
        return done(c);
    }
    bool published_q(Command& c, bool is_expect) {
        quantity_usage(is_expect, "published", " NAME", " OP VALUE [TOL]");
        return take(c.name) && (!is_expect || comparison(c)) ? done(c) : fail(c);
    }
    bool unpublished_q(Command& c, bool is_expect) {
        quantity_usage(is_expect, "unpublished", " NAME", "");
        return take(c.name) ? done(c) : fail(c);
    }
    bool event_q(Command& c, bool is_expect) {
        quantity_usage(is_expect, "event", " ID|NAME", " [VALUE]");
        if (!event_ref(c)) return fail(c);
        return (!is_expect || event_value(c)) && done(c);
    }
    bool no_event_q(Command& c, bool is_expect) {
        quantity_usage(is_expect, "no-event", " ID|NAME", "");
        return event_ref(c) ? done(c) : fail(c);
    }
    bool key_q(Command& c, bool is_expect) {
        quantity_usage(is_expect, is_expect ? (c.quantity == Quantity::key_withheld ? "key-withheld" : "key-passed") : "key", " SCANCODE|KEYNAME", "");
        std::string key;
        int32_t scan = 0;
        if (!take(key) || !parse_key(key, scan)) return fail(c);
        c.id = scan;
        return done(c);
    }
    bool file_q(Command& c, bool is_expect) {
        usage_ = is_expect ? "expect file PATH contains TEXT, or expect file PATH lines [OP] N" : "print file PATH";
        if (!take(c.name)) return fail(c);
        // Only '$SCRIPT/' is resolved while parsing. Other paths go to sim_path() at run time,
        // which takes a plain name from the simulator's root and not from the script's folder, as
        // 'scenario' does.
        if (c.name.rfind("$SCRIPT/", 0) == 0) c.name = relative_to(file_, c.name);
        if (!is_expect) return done(c);
        if (take_word("contains")) {
            // The table row starts this off as file_lines. Switching makes expect() search the
            // text instead of comparing the number of lines.
            c.quantity = Quantity::file_contains;
            if (!more()) return fail(c);
            c.text = rest();
            return true;
        }
        if (!take_word("lines")) return fail(c);
        if (more() && parse_op(peek().text, c.op)) ++pos_;
        int64_t n = 0;
        if (!take_integer(n) || n < 0) return fail(c);
        c.value = static_cast<double>(n);
        c.has_value = true;
        return done(c);
    }
    bool window_q(Command& c, bool is_expect) {
        quantity_usage(is_expect, "window", " ID", " open|closed");
        if (!take_integer(c.id)) return fail(c);
        if (is_expect) {
            if (take_word("open")) c.on = true;
            else if (take_word("closed")) c.on = false;
            else return fail(c);
        }
        return done(c);
    }
    // expect watch NAME min|max|mean|all OP VALUE [TOL], print watch NAME; the watch is
    // started by an earlier line.
    bool watch_q(Command& c, bool is_expect) {
        quantity_usage(is_expect, "watch", " NAME", " min|max|mean|all OP VALUE [TOL]");
        if (!take(c.watch_name)) return fail(c);
        if (watch_names_.count(c.watch_name) == 0) return fail(c, "no watch " + c.watch_name + " is started before this line; " + usage_);
        if (is_expect) {
            static const std::pair<const char*, WatchStatistic> statistics[] = {
                {"min", WatchStatistic::min}, {"max", WatchStatistic::max}, {"mean", WatchStatistic::mean}, {"all", WatchStatistic::all}};
            std::string word;
            const auto named = [&](const auto& s) { return word == s.first; };
            if (!take(word) || std::none_of(std::begin(statistics), std::end(statistics), named)) return fail(c);
            c.statistic = std::find_if(std::begin(statistics), std::end(statistics), named)->second;
            if (!comparison(c)) return fail(c);
            // The runner judges 'all' by the lowest and the highest sample alone. That is enough
            // for the ordered comparisons and for == with its tolerance, but not for !=: the
            // samples 1, 2 and 3 would pass '!= 2' by their extremes 1 and 3.
            if (c.statistic == WatchStatistic::all && c.op == CompareOp::ne) return fail(c, "all compares with == < <= > >=; " + usage_);
        }
        return done(c);
    }
    bool gauge_q(Command& c, bool is_expect) {
        quantity_usage(is_expect, c.quantity == Quantity::areas ? "areas" : "elements", " GAUGE", "");
        return take(c.name) ? done(c) : fail(c);
    }
    bool listing_q(Command& c, bool is_expect) {
        // Three listings share this function, so the name for the usage is the word that
        // parse_quantity() has just stepped past.
        quantity_usage(is_expect, (*words_)[pos_ - 1].text, "", "");
        return done(c);
    }

    bool parse_quantity(Command& c, bool is_expect) {
        const std::string usage_prefix = is_expect ? "expect " : "print ";
        // Quotes around the first word make the rest of the line plain text, so print "token 5"
        // shows those words and not the token's value.
        if (!is_expect && more() && peek().quoted) {
            c.quantity = Quantity::text;
            c.text = rest();
            return true;
        }
        std::string what;
        if (!take(what)) return fail(c, usage_prefix + "needs a quantity");
        for (const QuantitySyntax& q : quantities()) {
            // A word whose row does not allow this use is passed over as if unknown. For instance
            // 'key' is there for print only and 'key-passed' for expect only.
            if (what != q.word || !(is_expect ? q.expect : q.print)) continue;
            c.quantity = q.quantity;
            return (this->*q.parse)(c, is_expect);
        }
        if (!is_expect) {
            // A print that starts with no known quantity is plain text too. The word is given back
            // so that rest() returns the whole text; a misspelt quantity is therefore printed, not
            // reported.
            --pos_;
            c.quantity = Quantity::text;
            c.text = rest();
            return true;
        }
        std::string known;
        for (const QuantitySyntax& q : quantities()) {
            if (q.expect) known += std::string(known.empty() ? "" : ", ") + q.word;
        }
        return fail(c, "expect what? " + known);
    }

    // Finds the row by the first word and, where a row has two, by the second as well. After 'set'
    // with a wrong second word, the rows that begin with 'set' have put their usage into also, and
    // the message lists these forms instead of calling the command unknown.
    bool parse_command(Command& c) {
        std::string verb;
        take(verb);
        const std::string second = more() && !peek().quoted ? peek().text : std::string();
        std::string also;  // the commands that begin with this word
        for (const CommandSyntax& syntax : commands()) {
            const std::string words = syntax.words;
            const size_t blank = words.find(' ');
            // For a one-word command blank is npos, and substr(0, npos) is then the whole word.
            if (words.substr(0, blank) != verb) continue;
            if (blank != std::string::npos && words.substr(blank + 1) != second) {
                also += std::string(also.empty() ? "" : "; ") + syntax.usage;
                continue;
            }
            if (blank != std::string::npos) ++pos_;
            c.kind = syntax.kind;
            usage_ = syntax.usage;
            return (this->*syntax.parse)(c);
        }
        return fail(c, also.empty() ? "unknown command '" + verb + "'" : also);
    }

    Script& script_;
    std::vector<std::string>& errors_;
    std::set<std::string> open_;
    std::set<std::string> watch_names_;
    std::string file_;
    // Include depth of file_, 0 for the script itself; an include is parsed at one more.
    int depth_ = 0;
    const std::vector<Word>* words_ = nullptr;
    size_t pos_ = 0;
    std::string usage_;
};

// The language's commands. A new command is a row here, a function above and its action in
// ScriptRunner::execute.
const std::vector<CommandSyntax>& Parser::commands() {
    // The blank in the first column is what marks a command of two words. The usage is for
    // messages only: what a line may hold is decided by the function named beside it.
    static const std::vector<CommandSyntax> table = {
    {"frames", CommandKind::frames, &Parser::frames_cmd, "frames N"},
    {"seconds", CommandKind::seconds, &Parser::seconds_cmd, "seconds S"},
    {"set token", CommandKind::set_token, &Parser::set_token_cmd, "set token ID VALUE"},
    {"set simvar", CommandKind::set_simvar, &Parser::set_simvar_cmd, "set simvar \"NAME\" [INDEX] VALUE [UNITS]"},
    {"set namedvar", CommandKind::set_namedvar, &Parser::set_namedvar_cmd, "set namedvar NAME VALUE"},
    {"release token", CommandKind::release_token, &Parser::release_token_cmd, "release token ID"},
    {"release simvar", CommandKind::release_simvar, &Parser::release_simvar_cmd, "release simvar \"NAME\" [INDEX]"},
    {"click", CommandKind::click, &Parser::click_cmd,
     "click GAUGE X Y [FLAGS] (flags: left right release drag move repeat wheelup wheeldown leave, joined with + or a number)"},
    {"key", CommandKind::key, &Parser::key_cmd, "key SCANCODE|KEYNAME [press|release|repeat N]"},
    {"type", CommandKind::type, &Parser::type_cmd, "type KEY..."},
    {"event", CommandKind::event, &Parser::event_cmd, "event ID|NAME [VALUE]"},
    {"open window", CommandKind::open_window, &Parser::window_cmd, "open window ID"},
    {"close window", CommandKind::close_window, &Parser::window_cmd, "close window ID"},
    {"toggle window", CommandKind::toggle_window, &Parser::window_cmd, "toggle window ID"},
    {"view", CommandKind::view, &Parser::view_cmd, "view N"},
    {"pause", CommandKind::pause, &Parser::pause_cmd, "pause on|off"},
    {"save flight", CommandKind::save_flight, &Parser::flight_cmd, "save flight NAME"},
    {"load flight", CommandKind::load_flight, &Parser::flight_cmd, "load flight NAME"},
    {"scenario", CommandKind::scenario, &Parser::scenario_cmd, "scenario FILE"},
    {"clear events", CommandKind::clear_events, &Parser::no_words_cmd, "clear events"},
    {"joystick", CommandKind::joystick, &Parser::joystick_cmd,
     "joystick N axis A VALUE | button B 0|1 | hat H centre|up|up-right|right|down-right|down|down-left|left|up-left"
     " | unplug | plug (N 1..4)"},
    {"watch", CommandKind::watch, &Parser::watch_cmd, "watch NAME [averaged S] [relative] QUANTITY"},
    {"expect", CommandKind::expect, &Parser::expect_cmd, "expect QUANTITY ..."},
    {"print", CommandKind::print, &Parser::print_cmd, "print QUANTITY | TEXT"},
    };
    return table;
}

// What expect and print look at. A new quantity is a row here, a function above and its
// reading in ScriptRunner::measure.
const std::vector<QuantitySyntax>& Parser::quantities() {
    // Both 'key' and 'key-passed' map to key_passed because they read the same last delivery of a
    // key; print shows it and expect tests it.
    static const std::vector<QuantitySyntax> table = {
    {"namedvar", Quantity::namedvar, true, true, &Parser::namedvar_q},
    {"token", Quantity::token, true, true, &Parser::token_q},
    {"simvar", Quantity::simvar, true, true, &Parser::simvar_q},
    {"element", Quantity::element, true, true, &Parser::element_q},
    {"tooltip", Quantity::tooltip, true, true, &Parser::tooltip_q},
    {"published", Quantity::published, true, true, &Parser::published_q},
    {"unpublished", Quantity::unpublished, true, false, &Parser::unpublished_q},
    {"event", Quantity::event, true, true, &Parser::event_q},
    {"no-event", Quantity::no_event, true, false, &Parser::no_event_q},
    {"key-passed", Quantity::key_passed, true, false, &Parser::key_q},
    {"key-withheld", Quantity::key_withheld, true, false, &Parser::key_q},
    {"key", Quantity::key_passed, false, true, &Parser::key_q},
    {"file", Quantity::file_lines, true, true, &Parser::file_q},
    {"window", Quantity::window, true, true, &Parser::window_q},
    {"watch", Quantity::watch, true, true, &Parser::watch_q},
    {"events", Quantity::events, false, true, &Parser::listing_q},
    {"gauges", Quantity::gauges, false, true, &Parser::listing_q},
    {"windows", Quantity::windows, false, true, &Parser::listing_q},
    {"areas", Quantity::areas, false, true, &Parser::gauge_q},
    {"elements", Quantity::elements, false, true, &Parser::gauge_q},
    };
    return table;
}

double wall_seconds() {
    using namespace std::chrono;
    // A steady clock does not jump when the system time is set, so pacing and progress reports are
    // not disturbed. run_frames() also relies on the clock being this one when it turns seconds
    // back into a time_point.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The tolerance counts for == and != only, and its edge still belongs to equality: for 3000 with
// tolerance 30, 3030 is equal and 3030.5 is not. With tolerance 0, == asks for exact equality.
bool compare(double actual, CompareOp op, double expected, double tolerance) {
    switch (op) {
        case CompareOp::eq: return std::fabs(actual - expected) <= tolerance;
        case CompareOp::ne: return std::fabs(actual - expected) > tolerance;
        case CompareOp::lt: return actual < expected;
        case CompareOp::le: return actual <= expected;
        case CompareOp::gt: return actual > expected;
        case CompareOp::ge: return actual >= expected;
    }
    return false;
}

}  // namespace

// Splits the text at '+' and joins the bits of all parts with or; names and numbers may be mixed.
// An unknown word, an empty part between two '+' or a total of 0 is refused, and flags then keeps
// its old value, so a caller may fill in a default beforehand.
bool parse_mouse_flags(const std::string& text, uint32_t& flags) {
    uint32_t result = 0;
    std::istringstream parts(text);
    std::string part;
    bool any = false;
    while (std::getline(parts, part, '+')) {
        if (part.empty()) return false;
        bool known = false;
        for (const auto& [name, bit] : mouse_flag_names) {
            if (part == name) {
                result |= bit;
                known = true;
            }
        }
        if (!known) {
            int64_t n = 0;
            if (!parse_integer(part, n) || n < 0 || n > 0xFFFFFFFFll) return false;
            result |= static_cast<uint32_t>(n);
        }
        any = true;
    }
    if (!any || result == 0) return false;
    flags = result;
    return true;
}

bool parse_script_file(const std::string& path, Script& script, std::vector<std::string>& errors) {
    // The count taken here lets a caller gather the messages of several scripts in one list: only
    // those added by this call decide the result. After false, script may still hold the commands
    // that did parse, so its list is incomplete.
    const size_t before = errors.size();
    Parser(script, errors).parse_file(path, 0, nullptr);
    return errors.size() == before;
}

bool parse_script_text(const std::string& text, const std::string& name, Script& script, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    // The name serves as the file name: it heads the messages, and relative includes and scenario
    // files are looked for in its folder.
    Parser(script, errors).parse_text(text, name, 0);
    return errors.size() == before;
}

// ---- running ----------------------------------------------------------------------------

ScriptRunner::ScriptRunner(Host& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err), last_report_s_(wall_seconds()), last_report_frame_(host.frame()) {}

// Goes over the whole script before its first command runs, so that each event and value an expect
// asks about is entered in the log before this script can send it. Id and truncated value are
// formed just as in expect(), which later asks sent_with() for the same pair.
void ScriptRunner::watch_events(const Script& script) {
    for (const Command& c : script.commands) {
        if (c.kind != CommandKind::expect || c.quantity != Quantity::event || !c.has_value) continue;
        host_.events().watch(c.has_id ? static_cast<uint32_t>(c.id) : host_.sim_event_id(c.name),
                             static_cast<int32_t>(std::trunc(c.value)));
    }
}

void ScriptRunner::run(const Script& script) {
    watch_events(script);
    for (const Command& c : script.commands) {
        // The host may have stopped during the last command. The rest of the script is then left
        // out and counts neither as passed nor as failed.
        if (host_.stopped()) return;
        execute(c);
    }
}

void ScriptRunner::run_frames(int64_t count) {
    constexpr int64_t check_every = 64;  // frames between looks at the wall clock
    const double start = wall_seconds();
    for (int64_t i = 0; i < count && !host_.stopped(); ++i) {
        host_.run_frame();
        // Taken after the frame, so that a watch sees the values the frame left behind.
        sample_watches();
        if (realtime_) {
            // The wake-up time is counted from the start of this call and not from the previous
            // frame, so delays do not add up. With a period of 0.05 s the tenth frame is due 0.5 s
            // after the start, even if an earlier one was late.
            std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(start + static_cast<double>(i + 1) * host_.frame_period_s()))));
        }
        if (progress_ && host_.frame() % check_every == 0) {
            const double now = wall_seconds();
            if (now - last_report_s_ >= progress_every_s_) {
                char line[160];
                // The lower bound of 1e-9 on the elapsed time keeps the division defined when two
                // reports fall on the same instant.
                std::snprintf(line, sizeof line, "volmar-host: %.1f s simulated, frame %lld, %.0f frames per second\n",
                              host_.world().simulation_time_s(), static_cast<long long>(host_.frame()),
                              static_cast<double>(host_.frame() - last_report_frame_) / std::max(now - last_report_s_, 1e-9));
                err_ << line << std::flush;
                last_report_s_ = now;
                last_report_frame_ = host_.frame();
            }
        }
    }
}

bool ScriptRunner::run_frames_until(int64_t count, const Command& condition) {
    // Tests first and runs a frame second, so a condition that already holds costs no frame. A
    // count of 2 allows three tests: before the first frame, after it and after the second. A
    // quantity that has no value counts as not reached. Frames go through run_frames(), so watches
    // are sampled here too.
    for (int64_t i = 0;; ++i) {
        double value = 0;
        std::string text, why;
        if (measure(condition, value, text, why) && compare(value, condition.op, condition.value, condition.tolerance)) return true;
        if (i == count || host_.stopped()) return false;
        run_frames(1);
    }
}

void ScriptRunner::wait(const Command& c, int64_t frames) {
    if (c.until.empty()) {
        run_frames(frames);
        return;
    }
    // With 'until' the frames are only an upper limit and the wait counts as an expect: passed
    // when the condition is reached, otherwise failed with the last value or the reason why there
    // was none.
    const Command& condition = c.until.front();
    if (run_frames_until(frames, condition)) {
        ++counters_.expects_passed;
        return;
    }
    double value = 0;
    std::string text, why;
    fail(c, comparison_text(condition) + " within " + std::to_string(frames) + " frame(s)",
         measure(condition, value, text, why) ? number_text(value) + " at the end" : why);
}

std::string ScriptRunner::sim_path(const std::string& path) const {
    // Returns an empty text when the prefix does not apply. The prefix must be the whole path or
    // be followed by '/', so '$SIMULATOR/x' is not taken for '$SIM'. With the root 'D:/sim', both
    // '$SIM/a.cfg' and a plain 'a.cfg' give 'D:/sim/a.cfg'.
    auto expand = [&](const char* prefix, const std::string& folder) -> std::string {
        const std::string p(prefix);
        if (path == p) return folder;
        if (path.rfind(p + "/", 0) == 0) return folder + path.substr(p.size());
        return {};
    };
    if (std::string s = expand("$SIM", host_.options().sim_root); !s.empty()) return s;
    char documents[4096];
    if (path.rfind("$DOCUMENTS", 0) == 0 && documents_folder(documents, sizeof documents)) {
        if (std::string s = expand("$DOCUMENTS", documents); !s.empty()) return s;
    }
    if (fs::path(path).is_absolute()) return path;
    return host_.options().sim_root + "/" + path;
}

// For a command that could not be carried out, while fail() is for an expect that did not hold.
// The two are counted apart, and neither ends the run.
void ScriptRunner::error(const Command& c, const std::string& message) {
    ++counters_.errors;
    err_ << c.at.file << ":" << c.at.line << ": error: " << message << "\n";
}

void ScriptRunner::fail(const Command& c, const std::string& expected, const std::string& actual) {
    ++counters_.expects_failed;
    err_ << c.at.file << ":" << c.at.line << ": expect failed: " << c.source << "\n"
         << "    expected " << expected << ", actual " << actual << "\n";
}

void ScriptRunner::stroke(int32_t scan_code) {
    host_.key(scan_code, KeyAction::press);
    // Read before the release is sent, because the release would take its place as the last
    // delivery of this key.
    const KeyDelivery pressed = host_.keyboard().last_delivery(scan_code);
    host_.key(scan_code, KeyAction::release);
    // expect key-passed/key-withheld judge a stroke by its press: a release always passes.
    host_.keyboard().set_last_delivery(scan_code, pressed);
}

void ScriptRunner::execute(const Command& c) {
    std::string why;
    switch (c.kind) {
        case CommandKind::frames: wait(c, c.id); break;
        // Rounded to the nearest whole frame: with a period of 0.05 s, 'seconds 1' runs 20 frames
        // and 'seconds 0.01' runs none.
        case CommandKind::seconds: wait(c, std::llround(c.value / host_.frame_period_s())); break;
        case CommandKind::set_token: host_.set_token(static_cast<int32_t>(c.id), c.value); break;
        case CommandKind::release_token: host_.release_token(static_cast<int32_t>(c.id)); break;
        case CommandKind::set_simvar:
            host_.set_sim_var(host_.sim_var_lookup(c.name), c.index, c.value, c.units.empty() ? units_none : units_lookup(c.units));
            break;
        case CommandKind::release_simvar: host_.release_sim_var(host_.sim_var_lookup(c.name), c.index); break;
        case CommandKind::set_namedvar: {
            auto& vars = host_.named_variables();
            vars.set(vars.create(c.name), c.value);
            break;
        }
        case CommandKind::click: {
            size_t instance = 0;
            // The click is tried only if the gauge was found, so why comes from the one call that
            // failed.
            if (!host_.find_gauge(c.name, instance, why) || !host_.click(instance, c.x, c.y, c.flags, why)) error(c, why);
            break;
        }
        case CommandKind::key: {
            const auto scan = static_cast<int32_t>(c.id);
            if (c.key_stroke) {
                stroke(scan);
            } else if (c.key_action == KeyAction::repeat) {
                // A count of 3 sends three repeats, numbered 2, 3 and 4.
                for (int32_t i = 0; i < c.repeat; ++i) host_.key(scan, KeyAction::repeat, i + 2);
            } else {
                host_.key(scan, c.key_action);
            }
            break;
        }
        case CommandKind::type:
            for (int32_t scan : c.keys) stroke(scan);
            break;
        case CommandKind::event: {
            const uint32_t id = c.has_id ? static_cast<uint32_t>(c.id) : host_.sim_event_id(c.name);
            host_.send_event(id, c.has_value ? static_cast<int32_t>(std::trunc(c.value)) : 0);
            break;
        }
        case CommandKind::open_window:
        case CommandKind::close_window:
        case CommandKind::toggle_window: {
            const int action = c.kind == CommandKind::open_window ? 1 : c.kind == CommandKind::close_window ? 0 : 2;
            if (host_.window_by_id(static_cast<int32_t>(c.id)) == nullptr) {
                error(c, "no panel window " + std::to_string(c.id) + " in the panel configuration");
            } else {
                host_.set_window(static_cast<int32_t>(c.id), action);
            }
            break;
        }
        case CommandKind::view: host_.set_view(static_cast<int32_t>(c.id)); break;
        case CommandKind::joystick: {
            const int n = static_cast<int>(c.id);
            bool ok = false;
            // joystick_cmd() stored the JoystickAction in repeat, and the axis, button or hat
            // number in index.
            switch (static_cast<JoystickAction>(c.repeat)) {
                case JoystickAction::axis: ok = virtual_joystick_axis(n, c.index, static_cast<int32_t>(c.value), why); break;
                case JoystickAction::button: ok = virtual_joystick_button(n, c.index, c.value != 0, why); break;
                case JoystickAction::hat: ok = virtual_joystick_hat(n, c.index, static_cast<uint8_t>(c.flags), why); break;
                case JoystickAction::unplug: ok = virtual_joystick_unplug(n, why); break;
                case JoystickAction::plug: ok = virtual_joystick_plug(n, why); break;
            }
            if (!ok) error(c, why);
            break;
        }
        case CommandKind::pause: host_.world().set_paused(c.on); host_.client_library().on_pause(c.on); break;
        case CommandKind::save_flight:
        case CommandKind::load_flight: {
            std::string path;
            const bool ok = c.kind == CommandKind::save_flight ? host_.save_flight(c.name, path, why) : host_.load_flight(c.name, path, why);
            if (!ok) error(c, why);
            break;
        }
        case CommandKind::scenario:
            // A name without '$' was already resolved against the script's folder by
            // scenario_cmd().
            if (!host_.world().load_scenario(c.name[0] == '$' ? sim_path(c.name) : c.name, why)) error(c, why);
            break;
        case CommandKind::clear_events: host_.events().clear(); break;
        case CommandKind::watch: start_watch(c); break;
        case CommandKind::expect: expect(c); break;
        case CommandKind::print: print(c); break;
    }
}

// Reads the current value of a quantity for an expect, a print, a watch or a wait. False means
// there is none, with the reason in why for the quantities handled below. Which outputs are filled
// depends on the quantity: a number in value, a tooltip or key state in text, and both for
// elements, events, files and windows. Watches, listings and plain text are not measured here and
// end in the default.
bool ScriptRunner::measure(const Command& c, double& value, std::string& text, std::string& why) {
    switch (c.quantity) {
        case Quantity::namedvar: {
            // Only looks the name up, so a variable that was not registered gives no value, and an
            // expect on it fails with that reason.
            const int32_t id = host_.named_variables().find(c.name);
            if (id == NamedVariables::none) {
                why = "named variable " + c.name + " is not registered";
                return false;
            }
            value = host_.named_variables().get(id);
            return true;
        }
        case Quantity::token: value = host_.token_value(static_cast<int32_t>(c.id)); return true;
        case Quantity::simvar:
            value = host_.sim_var_read(host_.sim_var_lookup(c.name), c.units.empty() ? units_none : units_lookup(c.units), c.index);
            return true;
        case Quantity::element: {
            size_t instance = 0;
            const GaugeElement* element = nullptr;
            if (!host_.find_gauge(c.name, instance, why)) return false;
            // A gauge not served keeps the values of the last frame it was on screen.
            if (!host_.on_screen(instance)) {
                why = "its gauge is not being served: " + host_.not_on_screen(instance);
                return false;
            }
            const bool found = c.element_order > 0 ? host_.element_by_order(instance, c.element_order, element, why)
                                                   : host_.element_at(instance, c.x, c.y, element, why);
            if (!found) return false;
            value = host_.element_value(*element);
            text = host_.element_text(*element);
            return true;
        }
        case Quantity::tooltip: {
            size_t instance = 0;
            return host_.find_gauge(c.name, instance, why) && host_.tooltip(instance, c.x, c.y, text, why);
        }
        case Quantity::published:
        case Quantity::unpublished: {
            const Publication* p = host_.published().find(c.name);
            if (p == nullptr) {
                why = "nothing is published as " + c.name;
                return false;
            }
            if (!read_published(*p, value)) {
                why = c.name + " is published with the unknown type code " + std::to_string(p->type);
                return false;
            }
            return true;
        }
        case Quantity::event:
        case Quantity::no_event: {
            const uint32_t id = c.has_id ? static_cast<uint32_t>(c.id) : host_.sim_event_id(c.name);
            // An event missing from the log was sent 0 times. That is a value like any other, so
            // the measurement succeeds.
            const EventLog::Record* r = host_.events().find(id);
            value = r != nullptr ? r->count : 0;
            text = r != nullptr ? "last value " + std::to_string(r->last) : "";
            return true;
        }
        case Quantity::key_passed:
        case Quantity::key_withheld: {
            const KeyDelivery d = host_.keyboard().last_delivery(static_cast<int32_t>(c.id));
            text = d == KeyDelivery::none ? "never delivered" : d == KeyDelivery::passed ? "passed" : "withheld";
            return true;
        }
        case Quantity::file_contains:
        case Quantity::file_lines: {
            char resolved[4096];
            const std::string path = sim_path(c.name);
            // When the path cannot be resolved it is opened as written, so the message below can
            // name it if that fails too.
            std::ifstream in(resolve_path_case(path.c_str(), resolved, sizeof resolved) ? resolved : path, std::ios::binary);
            if (!in) {
                why = "no file " + path;
                return false;
            }
            std::stringstream content;
            content << in.rdbuf();
            text = content.str();
            // Line feeds are counted, plus one for a last line that has none. Text of two lines
            // gives 2 with or without a final line feed, and an empty file gives 0.
            int64_t lines = 0;
            for (char ch : text) lines += ch == '\n';
            if (!text.empty() && text.back() != '\n') ++lines;
            value = static_cast<double>(lines);
            return true;
        }
        case Quantity::window: {
            const PanelWindow* w = host_.window_by_id(static_cast<int32_t>(c.id));
            if (w == nullptr) {
                why = "no panel window " + std::to_string(c.id) + " in the panel configuration";
                return false;
            }
            value = w->open ? 1 : 0;
            text = w->open ? "open" : "closed";
            return true;
        }
        default: return false;
    }
}

void ScriptRunner::start_watch(const Command& c) {
    Watch w;
    w.quantity = c;
    // The averaging time becomes a number of frames, at least one: 0.5 s at a period of 0.05 s
    // makes blocks of 10, and 0.01 s still makes blocks of 1.
    w.block_frames = c.watch_averaged_s > 0.0 ? std::max<int64_t>(1, std::llround(c.watch_averaged_s / host_.frame_period_s())) : 1;
    // A relative watch takes its starting value right now, before any further frame. If there is
    // none, the reason kept in w.why makes every later statistic of this watch fail.
    if (c.watch_relative) {
        std::string text, why;
        if (!measure(c, w.origin, text, why)) w.why = "no value when it started: " + why;
    }
    // A second watch of the same name replaces the first together with its samples, so a script
    // can start measuring afresh.
    const auto same = std::find_if(watches_.begin(), watches_.end(), [&](const Watch& o) { return o.quantity.watch_name == c.watch_name; });
    if (same != watches_.end()) *same = std::move(w);
    else watches_.push_back(std::move(w));
}

void ScriptRunner::sample_watches() {
    for (Watch& w : watches_) {
        double value = 0.0;
        std::string text, why;
        if (!measure(w.quantity, value, text, why)) {
            // One frame without a value spoils the watch. The first reason is kept, and
            // watch_statistic() reports it instead of numbers until the watch is started anew.
            if (w.why.empty()) w.why = "no value on frame " + std::to_string(host_.frame()) + ": " + why;
            continue;
        }
        // A sample is the mean of block_frames values, each less the origin. With blocks of 2, an
        // origin of 0 and the values 4, 6, 9 and 11, the samples are 5 and 10. Frames of an
        // unfinished block do not show in any statistic.
        w.block_sum += value - w.origin;
        if (++w.block_count < w.block_frames) continue;
        const double sample = w.block_sum / static_cast<double>(w.block_count);
        w.block_sum = 0.0;
        w.block_count = 0;
        // The first sample sets both bounds, so it does not matter what lo and hi held before.
        w.lo = w.samples == 0 ? sample : std::min(w.lo, sample);
        w.hi = w.samples == 0 ? sample : std::max(w.hi, sample);
        w.sum += sample;
        ++w.samples;
    }
}

const ScriptRunner::Watch* ScriptRunner::find_watch(const std::string& name) const {
    for (const Watch& w : watches_) {
        if (w.quantity.watch_name == name) return &w;
    }
    return nullptr;
}

bool ScriptRunner::watch_statistic(const Command& c, double& value, std::string& summary, std::string& why) const {
    const Watch* w = find_watch(c.watch_name);
    if (w == nullptr) {
        why = "the watch " + c.watch_name + " has not started";
        return false;
    }
    if (!w->why.empty()) {
        why = w->quantity.source + ": " + w->why;
        return false;
    }
    std::string each = w->block_frames > 1 ? " (means of " + std::to_string(w->block_frames) + " frames)" : "";
    if (w->quantity.watch_relative) each += " less " + number_text(w->origin) + " at its start";
    if (w->samples == 0) {
        why = "no sample yet" + each;
        return false;
    }
    const double mean = w->sum / static_cast<double>(w->samples);
    summary = "min " + number_text(w->lo) + ", max " + number_text(w->hi) + ", mean " + number_text(mean) + " of " +
              std::to_string(w->samples) + " sample(s)" + each;
    // For 'all' this is the mean, which expect() does not use: it compares lo and hi itself.
    value = c.statistic == WatchStatistic::min ? w->lo : c.statistic == WatchStatistic::max ? w->hi : mean;
    return true;
}

void ScriptRunner::expect(const Command& c) {
    double actual = 0;
    std::string text, why;
    auto pass = [&] { ++counters_.expects_passed; };
    // Watches are judged here, ahead of the rest, because measure() does not know them. On a
    // failure text holds the summary, so the message shows min, max and mean together.
    if (c.quantity == Quantity::watch) {
        const std::string expected = comparison_text(c);
        const ScriptRunner::Watch* w = find_watch(c.watch_name);
        if (!watch_statistic(c, actual, text, why)) {
            fail(c, expected, why);
        } else if (c.statistic == WatchStatistic::all ? compare(w->lo, c.op, c.value, c.tolerance) && compare(w->hi, c.op, c.value, c.tolerance)
                                                     : compare(actual, c.op, c.value, c.tolerance)) {
            pass();
        } else {
            fail(c, expected, text);
        }
        return;
    }
    const bool measured = measure(c, actual, text, why);
    switch (c.quantity) {
        case Quantity::unpublished:
            if (!measured) pass();
            else fail(c, c.name + " not published", "published, value " + number_text(actual));
            return;
        case Quantity::event:
            // With a value, the log is asked for that exact pair, which watch_events() entered
            // before the run. Without one, any count above 0 will do.
            if (c.has_value ? host_.events().sent_with(c.has_id ? static_cast<uint32_t>(c.id) : host_.sim_event_id(c.name), static_cast<int32_t>(std::trunc(c.value)))
                            : actual > 0) {
                pass();
            } else {
                fail(c, c.has_value ? "sent with value " + number_text(c.value) : "sent", actual > 0 ? "sent " + number_text(actual) + " time(s), " + text : "not sent");
            }
            return;
        case Quantity::no_event:
            // Once the log is full, an event may have been sent without being recorded, so a count
            // of 0 proves nothing and the expect fails instead of passing by accident.
            if (actual == 0 && host_.events().full()) fail(c, "not sent", "unknown: the event log overflowed (more than " + std::to_string(EventLog::capacity) + " distinct events since the last clear)");
            else if (actual == 0) pass();
            else fail(c, "not sent", "sent " + number_text(actual) + " time(s), " + text);
            return;
        case Quantity::key_passed:
        case Quantity::key_withheld: {
            const std::string wanted = c.quantity == Quantity::key_passed ? "passed" : "withheld";
            // A key that was never delivered matches neither word, so both kinds of expect fail
            // for it.
            if (text == wanted) pass();
            else fail(c, wanted, text);
            return;
        }
        case Quantity::file_contains:
            if (!measured) fail(c, "a file containing \"" + c.text + "\"", why);
            else if (text.find(c.text) != std::string::npos) pass();
            else fail(c, "a file containing \"" + c.text + "\"", "not in its " + number_text(actual) + " line(s)");
            return;
        case Quantity::window:
            // A window that the panel configuration lacks is neither open nor closed, so this
            // counts as an error of the command and not as a failed expect.
            if (!measured) error(c, why);
            else if ((actual != 0) == c.on) pass();
            else fail(c, c.on ? "open" : "closed", text);
            return;
        case Quantity::tooltip:
            if (!measured) fail(c, "\"" + c.text + "\"", why);
            else if (text == c.text) pass();
            else fail(c, "\"" + c.text + "\"", "\"" + text + "\"");
            return;
        default: break;
    }
    if (!measured) {
        fail(c, std::string(op_text(c.op)) + " " + (c.text_value ? "\"" + c.text + "\"" : number_text(c.value)), why);
        return;
    }
    if (c.text_value) {
        const bool equal = text == c.text;
        // Equality must agree with the operator: true for == and false for !=, the only two that
        // element_q() lets through for a text.
        if (equal == (c.op == CompareOp::eq)) pass();
        else fail(c, std::string(op_text(c.op)) + " \"" + c.text + "\"", "\"" + text + "\"");
        return;
    }
    if (compare(actual, c.op, c.value, c.tolerance)) {
        pass();
    } else {
        fail(c, comparison_text(c), number_text(actual));
    }
}

void ScriptRunner::print(const Command& c) {
    // Shows the file without its folder. When the path has no '/', find_last_of() gives npos, and
    // npos + 1 wraps around to 0, which keeps the whole name.
    const std::string where = c.at.file.empty() ? std::string() : c.at.file.substr(c.at.file.find_last_of('/') + 1) + ":" + std::to_string(c.at.line) + ": ";
    switch (c.quantity) {
        case Quantity::text: out_ << where << c.text << "\n"; return;
        case Quantity::events:
            out_ << where << "events since the last clear:";
            host_.events().for_each([&](const EventLog::Record& r) {
                const std::string name = host_.sim_event_name(r.id);
                out_ << " " << (name.empty() ? std::to_string(r.id) : name) << "×" << r.count << "=" << r.last;
                if (r.masked > 0) out_ << " (" << r.masked << " masked)";
            });
            out_ << "\n";
            return;
        case Quantity::gauges: print_gauges(where); return;
        case Quantity::watch: {
            double value = 0;
            std::string summary, why;
            out_ << where << "watch " << c.watch_name << ": " << (watch_statistic(c, value, summary, why) ? summary : why) << "\n";
            return;
        }
        case Quantity::areas:
        case Quantity::elements: {
            size_t instance = 0;
            std::string why;
            if (!host_.find_gauge(c.name, instance, why)) out_ << where << why << "\n";
            else if (c.quantity == Quantity::areas) print_areas(where, instance);
            else print_elements(where, instance);
            return;
        }
        case Quantity::windows:
            for (const PanelWindow& w : host_.windows()) {
                // A view number other than 0 marks the panel of a view, shown while that view is
                // the current one; 0 marks a window, which is open or closed.
                out_ << where << (w.view != 0 ? "view " + std::to_string(w.view) : "window " + std::to_string(w.id)) << " \"" << w.name
                     << "\": " << w.instances.size() << " gauge(s), "
                     << (w.view != 0 ? (w.view == host_.view() ? "shown" : "not shown") : (w.open ? "open" : "closed")) << "\n";
            }
            return;
        default: break;
    }
    double value = 0;
    std::string text, why;
    if (!measure(c, value, text, why)) {
        out_ << where << c.source.substr(6) << ": " << why << "\n";
        return;
    }
    // Cutting 6 characters drops 'print' and the blank after it, so 'print token 5' is shown as
    // 'token 5 = 12' when the token holds 12.
    out_ << where << c.source.substr(6) << " = ";
    switch (c.quantity) {
        case Quantity::tooltip: out_ << "\"" << text << "\""; break;
        case Quantity::key_passed: out_ << text; break;
        case Quantity::window: out_ << text; break;
        case Quantity::file_lines: out_ << number_text(value) << " line(s)"; break;
        case Quantity::event: out_ << number_text(value) << " time(s)" << (text.empty() ? "" : ", " + text); break;
        case Quantity::element:
            out_ << number_text(value);
            if (!text.empty()) out_ << " \"" << text << "\"";
            break;
        default: out_ << number_text(value); break;
    }
    out_ << "\n";
}

namespace {

const char* element_kind_name(int32_t kind) {
    // A name's place in the table is the number of its kind, so the order must follow the element
    // kinds. A number outside the table gives 'unknown kind' instead of reading past its end.
    static const char* const names[] = {"static", "needle", "string", "slider", "icon", "moving", "sprite"};
    return kind >= 0 && kind < static_cast<int32_t>(std::size(names)) ? names[kind] : "unknown kind";
}

std::string cursor_name(int32_t cursor) {
    switch (cursor) {
        case MOUSE_CURSOR_NONE: return "none";
        case 0: return "default";
        case MOUSE_CURSOR_UPARROW: return "up-arrow";
        case MOUSE_CURSOR_DOWNARROW: return "down-arrow";
        case MOUSE_CURSOR_HAND: return "hand";
        default: return std::to_string(cursor);
    }
}

std::string box_text(const Box& box) {
    if (box.whole) return "the whole gauge";
    return std::to_string(box.x) + " " + std::to_string(box.y) + " " + std::to_string(box.width) + "x" + std::to_string(box.height);
}

}  // namespace

std::string mouse_flags_text(uint32_t flags) {
    std::string text;
    for (const auto& [name, bit] : mouse_flag_names) {
        if ((flags & bit) == 0) continue;
        if (!text.empty()) text += '+';
        text += name;
        // A bit that has been named is taken out, so what is left after the table has no name and
        // is added in hexadecimal. parse_mouse_flags() can read such a mixture back, but not the
        // 'none' that stands for 0.
        flags &= ~bit;
    }
    if (flags != 0) {
        char rest[16];
        std::snprintf(rest, sizeof rest, "0x%08X", flags);
        text += (text.empty() ? "" : "+") + std::string(rest);
    }
    return text.empty() ? "none" : text;
}

void ScriptRunner::print_gauges(const std::string& where) {
    for (const PanelWindow& w : host_.windows()) {
        // The current view's panel and every window; other views are one line each.
        const bool listed = w.view == 0 || w.view == host_.view();
        out_ << where << window_label(w) << " (" << (w.view != 0 ? (w.view == host_.view() ? "shown" : "not shown") : (w.open ? "open" : "closed")) << "): "
             << w.instances.size() << " gauge(s)" << (listed || w.instances.empty() ? ":" : "; view " + std::to_string(w.view) + " lists them")
             << "\n";
        if (!listed) continue;
        // A window holds indices into host_.instances(), the same kind of number that find_gauge()
        // hands out.
        for (size_t i : w.instances) {
            const GaugeInstance& g = host_.instances()[i];
            out_ << "    " << g.qualified << " at " << g.x << " " << g.y << ", " << g.width << "x" << g.height << ", "
                 << g.shape->elements.size() << " element(s), " << g.shape->regions.size() << " mouse area(s)\n";
        }
    }
    for (const std::string& missing : host_.missing_gauges()) out_ << where << "not loaded: " << missing << "\n";
}

void ScriptRunner::print_areas(const std::string& where, size_t instance) {
    const GaugeInstance& g = host_.instances()[instance];
    out_ << where << g.qualified << ": " << g.shape->regions.size() << " mouse area(s); " << (host_.on_screen(instance) ? "on screen" : host_.not_on_screen(instance)) << "\n";
    for (const MouseRegion& r : g.shape->regions) {
        // Depth 1 is not indented and each further level adds two blanks, so depth 3 gives four.
        // std::max() keeps a depth of 0 from turning into a huge unsigned length.
        out_ << "    " << std::string(static_cast<size_t>(std::max(r.depth - 1, 0)) * 2, ' ');
        if (r.kind == MOUSE_AREA_CLICK) {
            out_ << "click " << box_text(r.box) << ", cursor " << cursor_name(r.cursor) << ", takes " << mouse_flags_text(r.flags);
            if (r.handler == nullptr) out_ << ", sends event " << r.event_id;
        } else {
            out_ << "tooltip " << box_text(r.box) << ": \"" << host_.tooltip_text(r) << "\"";
        }
        out_ << "\n";
    }
}

void ScriptRunner::print_elements(const std::string& where, size_t instance) {
    const GaugeInstance& g = host_.instances()[instance];
    const bool served = host_.on_screen(instance);
    out_ << where << g.qualified << ": " << g.shape->elements.size() << " element(s); "
         << (served ? "on screen" : "values not shown: its gauge is not being served: " + host_.not_on_screen(instance)) << "\n";
    int32_t order = 0;
    for (const GaugeElement* e : g.shape->elements) {
        // Numbered from 1 in the '#N' form that position() reads, so a listed number can be copied
        // into an expect.
        out_ << "    #" << ++order << " " << element_kind_name(e->kind) << " at " << e->x << " " << e->y;
        if (e->kind == GAUGE_ELEMENT_ICON) out_ << " (" << e->picture_count << " picture(s))";
        // Values are left out for a gauge that is not being served, just as measure() refuses
        // them.
        if (served && (e->value_count > 0 || e->text != nullptr)) {
            out_ << ":";
            // The clamp keeps k below GAUGE_ELEMENT_MAX_VALUES whatever the element's count says,
            // and a negative count shows nothing.
            for (int32_t k = 0; k < std::clamp(e->value_count, 0, GAUGE_ELEMENT_MAX_VALUES); ++k) out_ << " " << number_text(host_.element_value(*e, k));
            if (e->text != nullptr) out_ << " \"" << host_.element_text(*e) << "\"";
        }
        out_ << "\n";
    }
}

int joysticks_used(const std::vector<Script>& scripts) {
    // Finds the highest joystick number, not how many are used: a script that only moves joystick
    // 3 gives 3. Without joystick commands the result is 0.
    int n = 0;
    for (const Script& s : scripts) {
        for (const Command& c : s.commands) {
            if (c.kind == CommandKind::joystick) n = std::max(n, static_cast<int>(c.id));
        }
    }
    return n;
}

}  // namespace volmar_host
