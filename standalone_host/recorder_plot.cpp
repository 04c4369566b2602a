#include "standalone_host/recorder_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/file_replace.h"

namespace volmar_host {

namespace {

constexpr double plot_width = 900, panel_height = 160, margin = 50;

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) out.push_back(part);
    return out;
}

std::string trim_cr(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

double field_value(const std::string& f) {
    int h = 0, m = 0, s = 0;
    char c1 = 0, c2 = 0;
    std::istringstream clock(f);
    if (f.size() == 8 && (clock >> h >> c1 >> m >> c2 >> s) && c1 == ':' && c2 == ':') return h * 3600.0 + m * 60.0 + s;
    char* end = nullptr;
    const double v = std::strtod(f.c_str(), &end);
    return end != f.c_str() ? v : NAN;
}

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) out += (c == '<' || c == '>' || c == '&' || c == '"') ? '_' : c;
    return out;
}

}  // namespace

bool read_recorder_log(const std::string& path, RecorderLog& log, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    log = RecorderLog{};
    std::string line;
    while (std::getline(in, line)) {
        line = trim_cr(line);
        if (line.empty()) continue;
        if (line[0] == '#') {
            if (log.columns.empty() && line.rfind("#el_time", 0) == 0) log.columns = split(line.substr(1), '\t');
            continue;
        }
        if (log.columns.empty()) continue;
        std::vector<double> row;
        for (const std::string& f : split(line, '\t')) row.push_back(field_value(f));
        row.resize(log.columns.size(), NAN);
        log.rows.push_back(std::move(row));
    }
    if (log.columns.empty()) {
        error = path + " has no recorder column line (#el_time ...)";
        return false;
    }
    return true;
}

bool recorder_plot_svg(const RecorderLog& log, const std::vector<std::string>& columns, const std::string& title,
                       std::string& svg, std::string& error) {
    std::vector<size_t> picked;
    for (const std::string& name : columns) {
        const auto it = std::find(log.columns.begin(), log.columns.end(), name);
        if (it == log.columns.end()) {
            error = "no column " + name + " in the recorder file";
            return false;
        }
        picked.push_back(static_cast<size_t>(it - log.columns.begin()));
    }
    std::ostringstream o;
    const double height = margin + static_cast<double>(picked.size()) * (panel_height + margin);
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << plot_width << "\" height=\"" << height
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    o << "<text x=\"" << margin << "\" y=\"24\" font-size=\"14\">Flight data recorder: " << escape(title) << "</text>\n";
    double t0 = INFINITY, t1 = -INFINITY;
    for (const auto& r : log.rows) {
        if (std::isfinite(r[0])) {
            t0 = std::min(t0, r[0]);
            t1 = std::max(t1, r[0]);
        }
    }
    if (!std::isfinite(t0)) t0 = 0, t1 = 1;
    if (t1 <= t0) t1 = t0 + 1;
    const double w = plot_width - 2 * margin;
    for (size_t p = 0; p < picked.size(); ++p) {
        const size_t c = picked[p];
        const double top = margin + static_cast<double>(p) * (panel_height + margin);
        double lo = INFINITY, hi = -INFINITY;
        for (const auto& r : log.rows) {
            if (std::isfinite(r[c])) {
                lo = std::min(lo, r[c]);
                hi = std::max(hi, r[c]);
            }
        }
        if (!std::isfinite(lo)) lo = 0, hi = 1;
        if (hi <= lo) hi = lo + 1, lo -= 1;
        o << "<rect x=\"" << margin << "\" y=\"" << top << "\" width=\"" << w << "\" height=\"" << panel_height
          << "\" fill=\"none\" stroke=\"#999\"/>\n";
        o << "<text x=\"" << margin + 4 << "\" y=\"" << top + 14 << "\">" << escape(log.columns[c]) << "  " << hi << "</text>\n";
        o << "<text x=\"" << margin + 4 << "\" y=\"" << top + panel_height - 4 << "\">" << lo << ", el_time " << t0
          << " s</text>\n";
        o << "<text x=\"" << margin + w - 110 << "\" y=\"" << top + panel_height - 4 << "\">" << t1 << " s</text>\n";
        o << "<polyline fill=\"none\" stroke=\"#1060c0\" stroke-width=\"1.5\" points=\"";
        for (const auto& r : log.rows) {
            if (!std::isfinite(r[0]) || !std::isfinite(r[c])) continue;
            o << margin + (r[0] - t0) / (t1 - t0) * w << ',' << top + panel_height - (r[c] - lo) / (hi - lo) * panel_height
              << ' ';
        }
        o << "\"/>\n";
    }
    o << "</svg>\n";
    svg = o.str();
    return true;
}

int plot_recorder(const std::string& file, const std::string& out, const std::string& columns) {
    RecorderLog log;
    std::string error, svg;
    const std::vector<std::string> names = split(columns, ',');
    if (names.empty()) {
        std::cerr << "volmar-host: --plot-recorder needs at least one column\n";
        return 1;
    }
    if (!read_recorder_log(file, log, error) || !recorder_plot_svg(log, names, file, svg, error)) {
        std::cerr << "volmar-host: " << error << "\n";
        return 1;
    }
    // Written beside and renamed over: a failed write keeps an earlier plot whole.
    if (const int failure = replace_file_whole(out, svg); failure != 0) {
        std::cerr << "volmar-host: cannot write " << out << ": " << std::strerror(failure) << "\n";
        return 1;
    }
    std::cout << "volmar-host: recorder plot of " << log.rows.size() << " record(s) written to " << out << "\n";
    return 0;
}

}  // namespace volmar_host
