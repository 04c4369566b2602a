// A plot of a flight data recorder file: chosen columns against the recorded time (el_time),
// one panel per column, as an SVG picture. The file is the recorder's own text file: a
// header line, the column names ("#el_time\ttime\t..."), the units, an empty line, then one
// tab-separated line per record.
#pragma once

#include <string>
#include <vector>

namespace volmar_host {

struct RecorderLog {
    std::vector<std::string> columns;            // names without the leading '#'
    std::vector<std::vector<double>> rows;       // numeric values ("HH:MM:SS" as seconds)
};

// Reads a recorder file; false (with a message) when it cannot be read or has no column line.
bool read_recorder_log(const std::string& path, RecorderLog& log, std::string& error);

// The SVG text of the chosen columns over el_time; false (with a message) when a column is not
// in the log.
bool recorder_plot_svg(const RecorderLog& log, const std::vector<std::string>& columns, const std::string& title,
                       std::string& svg, std::string& error);

// --plot-recorder FILE OUT.svg COLUMNS (comma-separated): 0 when written, 1 on a bad file or
// column, with a message on stderr.
int plot_recorder(const std::string& file, const std::string& out, const std::string& columns);

}  // namespace volmar_host
