/*
 * Thins a flight's recorder text to a golden trace, and later measures another flight's record
 * against that trace. On the reduce path golden_main reads the whole recorder file, reduce_trace
 * picks the lines to keep, and the result is written out. On the compare path two recorder logs
 * and a tolerance file are read, compare_traces matches rows by recorded time, and describe puts
 * the outcome in words. Problems such as a missing column stop a comparison before any value is
 * looked at, and they give another exit status than differences do.
 */
#include "standalone_host/golden_trace.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/file_replace.h"

namespace volmar_host {

namespace {

constexpr double default_every_s = 10.0;     // the golden trace's reduced rate: a row every 10 s
constexpr double default_keep_below_m = 30;  // and every row of the flare and the lift-off
constexpr double full_circle_deg = 360.0;
// This word opens the tolerance file's window line, so a column of the same name could not be
// given a tolerance.
constexpr const char* window_key = "window_s";
constexpr const char* time_column = "el_time";
constexpr const char* on_ground_column = "on_ground";
constexpr const char* radio_altitude_column = "alt_r";

// Opened as binary, so carriage returns reach the callers, which have to cope with them. An empty
// file gives empty text and counts as read.
bool read_text(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Empty fields between separators are kept, but a trailing separator adds none: with a tab as
// separator, "1, tab, tab" gives "1" and "". A row may thus have fewer fields than the header has
// columns, and callers must check the index.
std::vector<std::string> split_fields(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, sep)) out.push_back(part);
    return out;
}

// The number must use up the text to its end, and overflow, infinity and NaN are refused. Empty
// text returns before value is touched, so a caller's NaN default survives a blank field; other
// refused text may overwrite it.
bool parse_number(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && errno == 0 && std::isfinite(value);
}

// The difference b - a, round the circle for an angle (within ±180).
double difference(double a, double b, bool angle) {
    double d = b - a;
    if (angle) {
        // fmod keeps the sign and leaves d strictly within one circle, so one correction below is
        // enough. From 350 to 10 degrees d is -340, which becomes 20.
        d = std::fmod(d, full_circle_deg);
        if (d > full_circle_deg / 2) d -= full_circle_deg;
        if (d < -full_circle_deg / 2) d += full_circle_deg;
    }
    return d;
}

std::string number_text(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

// Gives the first column of that name, or -1. Callers must test for -1 before casting the result
// to an unsigned index.
int column_index(const RecorderLog& log, const std::string& name) {
    const auto it = std::find(log.columns.begin(), log.columns.end(), name);
    return it == log.columns.end() ? -1 : static_cast<int>(it - log.columns.begin());
}

}  // namespace

// Each line holds a column, its tolerance and perhaps the word angle; # starts a remark. out is
// cleared first and filled as lines are read, so after a failure it may hold part of the file.
// Splitting at white space also swallows the carriage return of a Windows line end.
bool parse_tolerances(const std::string& text, const std::string& name, TraceTolerances& out, std::string& error) {
    out = TraceTolerances{};
    bool window_seen = false;
    std::istringstream in(text);
    std::string line;
    // Blank and remark lines are counted too, so the number in a message is the file's own line
    // number.
    for (int number = 1; std::getline(in, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string column, tolerance, kind, extra;
        if (!(words >> column)) continue;
        const std::string where = name + ":" + std::to_string(number) + ": ";
        double value = 0;
        if (!(words >> tolerance) || !parse_number(tolerance, value) || value < 0) {
            error = where + column + " needs a tolerance of 0 or more";
            return false;
        }
        // A missing third word leaves kind empty, which means a plain number and not an angle.
        words >> kind;
        if ((!kind.empty() && kind != "angle") || (words >> extra)) {
            error = where + "after the tolerance only the word angle may follow";
            return false;
        }
        if (column == window_key) {
            if (!kind.empty()) {
                error = where + "the window is no angle";
                return false;
            }
            out.window_s = value;
            window_seen = true;
            continue;
        }
        // compare_traces keeps a single tolerance per column, so a second one would silently
        // replace the first.
        for (const ColumnTolerance& c : out.columns) {
            if (c.column == column) {
                error = where + column + " has a tolerance already";
                return false;
            }
        }
        out.columns.push_back({column, value, kind == "angle"});
    }
    // A flag is needed because 0 is a valid window and can't serve as the mark of a missing line.
    if (!window_seen) {
        error = name + ": no line " + window_key + " (the matching window, in recorded seconds)";
        return false;
    }
    return true;
}

// The path doubles as the name that opens the parser's messages.
bool read_tolerances(const std::string& path, TraceTolerances& out, std::string& error) {
    std::string text;
    return read_text(path, text, error) && parse_tolerances(text, path, out, error);
}

// Kept lines are copied as text, so their numbers are not rounded again; only the line ends become
// plain newlines. golden_text is set only on success, and a record with a header but no data lines
// gives the header alone.
bool reduce_trace(const std::string& recorder_text, double every_s, double keep_below_m, std::string& golden_text,
                  std::string& error) {
    std::vector<std::string> lines = split_fields(recorder_text, '\n');
    for (std::string& l : lines) {
        // A carriage return left on the line would cling to the last column's name and spoil the
        // number in its last field.
        if (!l.empty() && l.back() == '\r') l.pop_back();
    }
    std::vector<std::string> columns;
    std::string head;
    std::vector<size_t> data;  // indices of the data lines
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // Blank and # lines ahead of the first data line form the header and are kept; those
        // further down are dropped.
        if (data.empty() && (l.empty() || l[0] == '#')) {
            if (columns.empty() && l.rfind("#el_time", 0) == 0) columns = split_fields(l.substr(1), '\t');
            head += l + "\n";
        } else if (!l.empty() && l[0] != '#') {
            data.push_back(i);
        }
    }
    if (columns.empty()) {
        error = "no recorder column line (#el_time ...)";
        return false;
    }
    // When the column or its field is missing or blank, v stays as the caller set it, here NaN.
    const auto at = [&](const std::vector<std::string>& fields, const char* name, double& v) {
        const auto it = std::find(columns.begin(), columns.end(), name);
        const size_t c = static_cast<size_t>(it - columns.begin());
        return it != columns.end() && c < fields.size() && parse_number(fields[c], v);
    };
    std::vector<bool> keep(data.size(), false);
    // Minus infinity makes the first interval count as elapsed. NaN is unequal to everything,
    // hence the k > 0 test where previous_ground is compared.
    double last_kept_s = -INFINITY, previous_ground = NAN;
    for (size_t k = 0; k < data.size(); ++k) {
        const std::vector<std::string> fields = split_fields(lines[data[k]], '\t');
        double t = NAN, ground = NAN, radio = NAN;
        if (!at(fields, time_column, t)) {
            error = "data line " + std::to_string(data[k] + 1) + " has no recorded time";
            return false;
        }
        at(fields, on_ground_column, ground);
        at(fields, radio_altitude_column, radio);
        // With rows a second apart from 0 and an interval of 10, rows 0, 10 and 20 are kept. A row
        // kept for another reason restarts the interval: one kept at 13 puts the next regular row
        // at 23. The last row is always kept because compare_traces takes the flight's end from
        // it. A NaN altitude fails the height test.
        if (k == 0 || k + 1 == data.size() || t >= last_kept_s + every_s || (ground == 0 && radio < keep_below_m)) {
            keep[k] = true;
        }
        // Keeps the rows on both sides of a change, so lift-off and touchdown stay as close in
        // time as the recorder had them. A NaN ground value counts as a change.
        if (k > 0 && ground != previous_ground) keep[k] = keep[k - 1] = true;
        if (keep[k]) last_kept_s = t;
        previous_ground = ground;
    }
    golden_text = head;
    for (size_t k = 0; k < data.size(); ++k) {
        if (keep[k]) golden_text += lines[data[k]] + "\n";
    }
    return true;
}

// Takes the golden trace's columns as the measure: each needs a stated tolerance and a match in
// the flown record, while extra flown columns are ignored. At most one difference per column is
// reported, with the first place it occurs and the number of rows it affects.
TraceComparison compare_traces(const RecorderLog& golden, const RecorderLog& flown, const TraceTolerances& tolerances) {
    TraceComparison result;
    // These point into tolerances, which must outlive their use here. The time column needs an
    // entry as well, for the check of the end times.
    std::vector<const ColumnTolerance*> tolerance_of(golden.columns.size(), nullptr);
    for (const ColumnTolerance& t : tolerances.columns) {
        const int c = column_index(golden, t.column);
        if (c < 0) result.problems.push_back("the tolerances name " + t.column + ", which the golden trace does not have");
        else tolerance_of[static_cast<size_t>(c)] = &t;
    }
    std::vector<int> flown_column(golden.columns.size(), -1);
    for (size_t c = 0; c < golden.columns.size(); ++c) {
        if (tolerance_of[c] == nullptr) result.problems.push_back("no tolerance is stated for column " + golden.columns[c]);
        flown_column[c] = column_index(flown, golden.columns[c]);
        if (flown_column[c] < 0) result.problems.push_back("this flight's record has no column " + golden.columns[c]);
    }
    const int gt = column_index(golden, time_column), ft = column_index(flown, time_column);
    if (gt < 0 || ft < 0) result.problems.push_back(std::string("a record without the column ") + time_column);
    if (golden.rows.empty()) result.problems.push_back("the golden trace has no data rows");
    if (flown.rows.empty()) result.problems.push_back("this flight recorded no data rows");
    // Nothing below may run with a missing column or an empty record: a -1 index would be cast to
    // a huge one and back() would be called on an empty list. The problems are gathered first so
    // that one run reports them together.
    if (!result.problems.empty()) return result;

    const size_t time_g = static_cast<size_t>(gt), time_f = static_cast<size_t>(ft);
    const double window = tolerances.window_s;
    // The flown rows in recorded time order (a wrapped file is not sorted).
    std::vector<size_t> order(flown.rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // (Sorts with the index as the tie-break rather than a stable sort, whose buffer bypasses the
    // allocation functions that test binaries replace.)
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const double ta = flown.rows[a][time_f], tb = flown.rows[b][time_f];
        return ta < tb || (!(tb < ta) && a < b);
    });
    const double flown_end = flown.rows[order.back()][time_f];
    const double golden_end = golden.rows.back()[time_g];
    // With a time tolerance of 1 s and a window of 2 s, the two ends may lie up to 3 s apart.
    const double end_tolerance = tolerance_of[time_g]->tolerance + window;
    if (std::fabs(flown_end - golden_end) > end_tolerance) {
        result.differences.push_back({time_column, std::min(flown_end, golden_end), golden_end, flown_end, flown_end,
                                      end_tolerance, 1});
    }

    std::vector<TraceDifference> first(golden.columns.size());
    for (const std::vector<double>& g : golden.rows) {
        const double t = g[time_g];
        // A flight that ended early is reported once by the end check above, so golden rows beyond
        // its reach are not also counted against the columns.
        if (!std::isfinite(t) || t > flown_end + window) continue;
        ++result.rows_compared;
        // The flown rows within the window, or the nearest one each side when none is inside.
        auto lo = std::lower_bound(order.begin(), order.end(), t - window,
                                   [&](size_t i, double v) { return flown.rows[i][time_f] < v; });
        auto hi = std::upper_bound(order.begin(), order.end(), t + window,
                                   [&](double v, size_t i) { return v < flown.rows[i][time_f]; });
        // Both searches landed on the same place, the first flown row after the window. With t at
        // 10, a window of 1 and flown rows at 8 and 12.5, the range widens to take in both. At
        // either end of the record only one neighbour exists.
        if (lo == hi) {
            if (lo != order.begin()) --lo;
            if (hi != order.end()) ++hi;
        }
        for (size_t c = 0; c < golden.columns.size(); ++c) {
            if (c == time_g) continue;
            const ColumnTolerance& tol = *tolerance_of[c];
            const size_t fc = static_cast<size_t>(flown_column[c]);
            // low and high span the signed differences of the flown rows in the range. The column
            // differs only if that span lies wholly beyond the tolerance on one side. Golden 100
            // with tolerance 2 agrees with flown 97 and 104 (-3 to 4), since the value crossed 100
            // in between, but not with 103 and 104 (3 to 4).
            double low = INFINITY, high = -INFINITY;
            bool golden_blank = !std::isfinite(g[c]), flown_blank = false;
            for (auto it = lo; it != hi; ++it) {
                const double v = flown.rows[*it][fc];
                if (!std::isfinite(v)) {
                    flown_blank = true;
                    continue;
                }
                // Against a blank golden field there is nothing to subtract, so the span holds the
                // flown values themselves, and one number among them is enough to differ.
                const double d = golden_blank ? v : difference(g[c], v, tol.angle);
                low = std::min(low, d);
                high = std::max(high, d);
            }
            // A number against a blank field, either way round, is a difference too.
            const bool differs = golden_blank ? std::isfinite(low)
                                              : (!std::isfinite(low) && flown_blank) ||
                                                    (std::isfinite(low) && (low > tol.tolerance || high < -tol.tolerance));
            if (!differs) continue;
            TraceDifference& d = first[c];
            // The details come from the first differing row; later ones only raise the count.
            if (d.rows++ == 0) {
                d.column = golden.columns[c];
                d.time_s = t;
                d.golden = g[c];
                // Turns differences back into flown values. If the flown fields were all blank,
                // low is still infinite and describe prints it as blank. An angle is not wrapped
                // again: golden 350 with a difference of 20 is given as 370.
                d.flown_low = golden_blank || !std::isfinite(low) ? low : g[c] + low;
                d.flown_high = golden_blank || !std::isfinite(high) ? high : g[c] + high;
                d.tolerance = tol.tolerance;
            }
        }
    }
    // Ordered by their time; the columns' own order among those of one time.
    std::vector<TraceDifference> by_time;
    for (const TraceDifference& d : first) {
        if (d.rows > 0) by_time.push_back(d);
    }
    std::sort(by_time.begin(), by_time.end(), [&](const TraceDifference& a, const TraceDifference& b) {
        return a.time_s < b.time_s || (a.time_s == b.time_s && column_index(golden, a.column) < column_index(golden, b.column));
    });
    // Appended after the end-time difference, if there is one, so that one stays at the head of
    // the list.
    result.differences.insert(result.differences.end(), by_time.begin(), by_time.end());
    return result;
}

std::string describe(const TraceComparison& comparison, const RecorderLog& golden) {
    std::ostringstream o;
    for (const std::string& p : comparison.problems) o << "cannot compare: " << p << "\n";
    for (const TraceDifference& d : comparison.differences) {
        // The column loop skips the time column, so an entry under its name comes from the end
        // check and holds two end times, not a value within a row.
        if (d.column == time_column) {
            o << "el_time: the golden trace ends at " << number_text(d.golden) << " s, this flight's record at "
              << number_text(d.flown_low) << " s (tolerance " << number_text(d.tolerance) << " s)\n";
            continue;
        }
        o << d.column << " differs from el_time " << number_text(d.time_s) << " s: golden "
          << (std::isfinite(d.golden) ? number_text(d.golden) : std::string("blank")) << ", this flight ";
        if (!std::isfinite(d.flown_low)) o << "blank";
        else if (d.flown_low == d.flown_high) o << number_text(d.flown_low);
        else o << number_text(d.flown_low) << ".." << number_text(d.flown_high);
        o << " (tolerance " << number_text(d.tolerance) << "), in " << d.rows << " of " << comparison.rows_compared
          << " golden rows\n";
    }
    if (comparison.same()) {
        o << "the flight agrees with the golden trace: " << comparison.rows_compared << " rows of " << golden.columns.size()
          << " columns within their tolerances\n";
    }
    return o.str();
}

int golden_main(int argc, char** argv) {
    const char* usage =
        "usage: volmar-golden reduce RECORDER_FILE GOLDEN_FILE [--every S] [--keep-below M]\n"
        "       volmar-golden compare GOLDEN_FILE RECORDER_FILE TOLERANCE_FILE\n"
        "  reduce   keeps the header, a line every S recorded seconds (10), the lines around lift-off\n"
        "           and touchdown, every line in the air below M metres of radio altitude (30), the last\n"
        "  compare  each column of the golden trace against the flight's record, within the column's\n"
        "           tolerance; exit status 0 the same, 1 different, 2 a file could not be used\n";
    const std::string mode = argc > 1 ? argv[1] : "";
    std::string error;
    // Options may follow the two file names, so more arguments are allowed here, whereas compare
    // takes exactly three files.
    if (mode == "reduce" && argc >= 4) {
        double every_s = default_every_s, keep_below_m = default_keep_below_m;
        for (int i = 4; i < argc; ++i) {
            const std::string option = argv[i];
            double value = 0;
            // The bound on i is tested before argv[i + 1] is read, so an option standing last
            // without its number falls through to the message.
            if ((option == "--every" || option == "--keep-below") && i + 1 < argc && parse_number(argv[i + 1], value) &&
                value >= 0) {
                (option == "--every" ? every_s : keep_below_m) = value;
                ++i;
            } else {
                std::cerr << "volmar-golden: " << option << " is no option of reduce (or lacks a number of 0 or more)\n"
                          << usage;
                return 2;
            }
        }
        std::string text, golden;
        // The output file is not touched until the input has been read and reduced without error.
        if (!read_text(argv[2], text, error) || !reduce_trace(text, every_s, keep_below_m, golden, error)) {
            std::cerr << "volmar-golden: " << argv[2] << ": " << error << "\n";
            return 2;
        }
        // The returned value is used as a system error number, with 0 for success.
        if (const int failure = replace_file_whole(argv[3], golden); failure != 0) {
            std::cerr << "volmar-golden: cannot write " << argv[3] << ": " << std::strerror(failure) << "\n";
            return 2;
        }
        // Counts header lines as well as data rows.
        const size_t kept = static_cast<size_t>(std::count(golden.begin(), golden.end(), '\n'));
        std::cout << "volmar-golden: " << argv[3] << " written (" << kept << " lines)\n";
        return 0;
    }
    if (mode == "compare" && argc == 5) {
        RecorderLog golden, flown;
        TraceTolerances tolerances;
        // Reading stops at the first file that fails, so error holds that file's message.
        if (!read_recorder_log(argv[2], golden, error) || !read_recorder_log(argv[3], flown, error) ||
            !read_tolerances(argv[4], tolerances, error)) {
            std::cerr << "volmar-golden: " << error << "\n";
            return 2;
        }
        const TraceComparison comparison = compare_traces(golden, flown, tolerances);
        const std::string text = describe(comparison, golden);
        (comparison.same() ? std::cout : std::cerr) << text;
        // Problems are tested first: records that could not be compared give 2, never the 1 of a
        // flight that differs.
        return comparison.problems.empty() ? (comparison.same() ? 0 : 1) : 2;
    }
    std::cerr << usage;
    return 2;
}

}  // namespace volmar_host
