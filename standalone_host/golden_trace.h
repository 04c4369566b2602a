// The golden trace of a flight: a flight data recorder file of a known-good flight, thinned to a
// reduced rate, against which a new flight's recorder file is compared column by column, each
// column with a tolerance of its own, so that a change in any system's behaviour is named by the
// column and the recorded time where it first shows.
//
// The tolerance file has one line per column of the trace, "NAME TOLERANCE [angle]" (angle: the
// difference is taken round the circle, 359.9 against 0.1 is 0.2), and one line
// "window_s SECONDS": a value is matched by the new flight's values within that many recorded
// seconds either side, so that an event that comes a frame earlier or later under another
// compiler is no difference. '#' starts a comment. Every column must have its line and every
// line must name a column, so that no column goes unchecked by a typing mistake.
#pragma once

#include <string>
#include <vector>

#include "standalone_host/recorder_plot.h"

namespace volmar_host {

struct ColumnTolerance {
    std::string column;
    double tolerance = 0.0;
    bool angle = false;
};

struct TraceTolerances {
    double window_s = 0.0;
    std::vector<ColumnTolerance> columns;
};

// Reads a tolerance file; false, with the file's line named, on a line it cannot use.
bool parse_tolerances(const std::string& text, const std::string& name, TraceTolerances& out, std::string& error);
bool read_tolerances(const std::string& path, TraceTolerances& out, std::string& error);

// The lines of a recorder file kept in its golden trace: the header lines whole, then the first
// data line, every line at least every_s recorded seconds after the last one kept, the lines
// around each change of on_ground (lift-off, touchdown), every line while the radio altitude is
// below keep_below_m with the aircraft in the air (the flare) and the last line. False, with a
// message, when the text is no recorder file.
bool reduce_trace(const std::string& recorder_text, double every_s, double keep_below_m, std::string& golden_text,
                  std::string& error);

struct TraceDifference {
    std::string column;
    double time_s = 0.0;       // recorded time (el_time) of the first row that differs
    double golden = 0.0;       // the golden value there
    double flown_low = 0.0;    // the new flight's values within the window there
    double flown_high = 0.0;
    double tolerance = 0.0;
    size_t rows = 0;           // golden rows of this column that differ
};

struct TraceComparison {
    std::vector<std::string> problems;        // what makes the comparison impossible or incomplete
    std::vector<TraceDifference> differences;  // per column, ordered by the time they start
    size_t rows_compared = 0;
    bool same() const { return problems.empty() && differences.empty(); }
};

// Compares a flight's recorder log with the golden one.
TraceComparison compare_traces(const RecorderLog& golden, const RecorderLog& flown, const TraceTolerances& tolerances);

// The comparison as lines a person reads: "IAS differs from el_time 41.5 s: golden 290.0 km/h,
// this flight 301.2..302.0 (tolerance 3.0), in 12 of the golden rows".
std::string describe(const TraceComparison& comparison, const RecorderLog& golden);

// volmar-golden reduce RECORDER GOLDEN [--every S] [--keep-below M]
// volmar-golden compare GOLDEN RECORDER TOLERANCES
// 0 done (the traces agree), 1 the traces differ, 2 a file or the arguments could not be used.
int golden_main(int argc, char** argv);

}  // namespace volmar_host
