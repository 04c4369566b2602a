/*
 * Appends flight samples to a CSV file as they arrive, keeps a copy of each in memory, and finally
 * draws them as an SVG picture beside the CSV. The open file handle is the switch: without it,
 * adding and finishing do nothing. Panel columns must be set before the first sample, because that
 * sample triggers the header and later rows follow the same name list. Finishing closes the CSV,
 * then hands the stored samples and names to the drawing code, which looks up columns by their CSV
 * names.
 */
#include "track_log.h"

#include <utility>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace volmar_world {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Sizes are in SVG user units. The frames stack downwards: track 40 to 600, profile 660 to 920,
// optional pair plot 970 to 1230.
constexpr int kPlotWidth = 900;
constexpr int kTrackHeight = 560;
constexpr int kProfileHeight = 260;
constexpr int kPairHeight = 260;
constexpr int kMargin = 50;

// Swaps each markup character for an underscore, so a column name cannot break the SVG's XML. For
// example, "a<b" becomes "a_b".
std::string safe(const std::string& text) {
    std::string out;
    for (char c : text) out += (c == '<' || c == '>' || c == '&' || c == '"') ? '_' : c;
    return out;
}

}  // namespace

// Two columns over time on one scale, first blue, second red; cells without a value (an
// instrument showing nothing) break the lines.
void TrackLog::pair_plot(std::ostream& o, const std::vector<TrackSample>& pts, const std::vector<std::string>& panel_names,
                         const std::string& first, const std::string& second, double top, double w, double t0, double t1) {
    // Both columns share one range, seeded from the first finite value rather than from zero, so
    // readings of 200 to 300 fill the frame instead of its top third.
    double lo = 0.0, hi = 0.0;
    bool any = false;
    for (const TrackSample& s : pts) {
        for (const std::string* name : {&first, &second}) {
            double v = 0.0;
            if (column(s, panel_names, *name, v) && std::isfinite(v)) {
                lo = any ? std::min(lo, v) : v;
                hi = any ? std::max(hi, v) : v;
                any = true;
            }
        }
    }
    // A flat or empty range would make the division below fail. A constant 5 becomes 4 to 6 and
    // runs through mid-height; no finite values at all gives -1 to 1.
    if (!(hi - lo > 1e-9)) {
        lo -= 1.0;
        hi += 1.0;
    }
    o << "<rect x=\"" << kMargin << "\" y=\"" << top << "\" width=\"" << w << "\" height=\"" << kPairHeight
      << "\" fill=\"none\" stroke=\"#999\"/>\n";
    const char* colours[2] = {"#1060c0", "#c01010"};
    int k = 0;
    for (const std::string* name : {&first, &second}) {
        o << "<polyline fill=\"none\" stroke=\"" << colours[k] << "\" stroke-width=\"1.5\" points=\"";
        for (const TrackSample& s : pts) {
            double v = 0.0;
            if (!column(s, panel_names, *name, v) || !std::isfinite(v)) {
                // Ends the current line and starts a new one, so the gap is not bridged. Several
                // missing samples in a row just leave empty polylines, which draw nothing.
                o << "\"/>\n<polyline fill=\"none\" stroke=\"" << colours[k] << "\" stroke-width=\"1.5\" points=\"";
                continue;
            }
            // SVG y grows downwards, hence the subtraction: lo lands on the bottom edge and hi on
            // the top edge. The caller must pass t1 greater than t0.
            o << kMargin + (s.time_s - t0) / (t1 - t0) * w << ',' << top + kPairHeight - (v - lo) / (hi - lo) * kPairHeight << ' ';
        }
        o << "\"/>\n";
        ++k;
    }
    // The caller's stream arrives in fixed format with no decimals, which would print a limit of
    // 0.82 as 1.
    o.precision(2);
    o << "<text x=\"" << kMargin + 4 << "\" y=\"" << top + 14 << "\"><tspan fill=\"" << colours[0] << "\">" << safe(first)
      << "</tspan> and <tspan fill=\"" << colours[1] << "\">" << safe(second) << "</tspan>, " << hi << "</text>\n";
    o << "<text x=\"" << kMargin + 4 << "\" y=\"" << top + kPairHeight - 4 << "\">" << lo << "</text>\n";
}

// Closes the CSV but draws no plot; that takes a call to finish.
TrackLog::~TrackLog() {
    if (file_) std::fclose(file_);
}

// Clearing the source's handle leaves one owner, so the file is closed once.
TrackLog::TrackLog(TrackLog&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), path_(std::move(other.path_)), points_(std::move(other.points_)) {}

TrackLog& TrackLog::operator=(TrackLog&& other) noexcept {
    // Without this check, self-assignment would close the very file it is meant to keep.
    if (this != &other) {
        if (file_) std::fclose(file_);
        file_ = std::exchange(other.file_, nullptr);
        path_ = std::move(other.path_);
        points_ = std::move(other.points_);
    }
    return *this;
}

// Starts a new log, closing any earlier one without plotting it and dropping its samples. Panel
// names and the plot pair are kept. An empty path counts as success but leaves logging off; false
// means the file could not be created. An existing file at the path is overwritten.
bool TrackLog::open(const std::string& csv_path) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    header_written_ = false;
    points_.clear();
    path_ = csv_path;
    if (csv_path.empty()) return true;
    file_ = std::fopen(csv_path.c_str(), "w");
    return file_ != nullptr;
}

void TrackLog::set_panel_columns(const std::vector<std::string>& names) {
    // Names beyond kPanelColumns are dropped silently. The row writer indexes the sample's panel
    // array by this list's size alone, so it relies on this cap.
    panel_names_.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), kPanelColumns)));
}

void TrackLog::set_plot_pair(const std::string& first, const std::string& second) {
    plot_first_ = first;
    plot_second_ = second;
}

// The names and their order must match the format string and arguments in add. A new fixed column
// has to be added in both, and in the column table if it is to be plotted.
void TrackLog::write_header() {
    std::fputs("time_s,lat_deg,lon_deg,alt_m,baro_alt_m,height_agl_m,ias_kt,tas_kt,ground_speed_kt,mach,vertical_speed_ms,"
               "heading_true_deg,pitch_deg,bank_deg,aoa_deg,aileron,elevator,rudder,trim_pct,throttle_1,throttle_2,"
               "throttle_3,throttle_4,flaps_deg,gear,spoiler,on_ground,fuel_kg,mass_kg,ground_speed_kmh,drift_deg",
               file_);
    for (const std::string& name : panel_names_) std::fprintf(file_, ",%s", name.c_str());
    std::fputc('\n', file_);
    header_written_ = true;
}

void TrackLog::add(const TrackSample& s) {
    if (!file_) return;
    // Writing the header this late lets panel columns be set after open.
    if (!header_written_) write_header();
    std::fprintf(file_,
                 "%.2f,%.6f,%.6f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.3f,%.2f,%.2f,%.2f,%.2f,%.2f,%.3f,%.3f,%.3f,%.1f,%.3f,%.3f,"
                 "%.3f,%.3f,%.1f,%.2f,%.2f,%d,%.0f,%.0f,%.1f,%.2f",
                 s.time_s, s.lat_deg, s.lon_deg, s.alt_m, s.baro_alt_m, s.height_agl_m, s.ias_kt, s.tas_kt, s.ground_speed_kt,
                 s.mach, s.vertical_speed_ms, s.heading_true_deg, s.pitch_deg, s.bank_deg, s.aoa_deg, s.aileron, s.elevator,
                 s.rudder, s.trim_pct, s.throttle[0], s.throttle[1], s.throttle[2], s.throttle[3], s.flaps_deg, s.gear,
                 s.spoiler, s.on_ground, s.fuel_kg, s.mass_kg, s.ground_speed_kmh, s.drift_deg);
    for (size_t i = 0; i < panel_names_.size(); ++i) {
        // An instrument that shows nothing leaves its cell empty.
        if (std::isfinite(s.panel[i])) {
            std::fprintf(file_, ",%.3f", s.panel[i]);
        } else {
            std::fputs(",", file_);
        }
    }
    std::fputc('\n', file_);
    // Samples stay in memory until the next open, so memory use grows with the length of the log.
    points_.push_back(s);
}

std::string TrackLog::plot_path_for(const std::string& csv_path) {
    const size_t slash = csv_path.find_last_of('/');
    const size_t dot = csv_path.find_last_of('.');
    // A dot before the last slash belongs to a directory, not an extension: "runs.d/a" becomes
    // "runs.d/a.svg", while "runs/a.csv" becomes "runs/a.svg".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return csv_path + ".svg";
    return csv_path.substr(0, dot) + ".svg";
}

// Returns the plot's path, or an empty string if no log is open or the stream reports a failure.
// The CSV is closed first, so a failed plot does not affect it. A second call returns empty.
std::string TrackLog::finish() {
    if (!file_) return {};
    std::fclose(file_);
    file_ = nullptr;
    const std::string plot = plot_path_for(path_);
    std::ofstream out(plot);
    const size_t slash = path_.find_last_of('/');
    out << svg(points_, slash == std::string::npos ? path_ : path_.substr(slash + 1), panel_names_, plot_first_, plot_second_);
    return out ? plot : std::string{};
}

bool TrackLog::column(const TrackSample& s, const std::vector<std::string>& panel_names, const std::string& name,
                      double& value) {
    // Pairs a CSV column name with the sample member holding its value. Only plain double members
    // fit, so the throttle and on_ground columns are not found here.
    struct Named {
        const char* name;
        double TrackSample::*member;
    };
    static constexpr Named columns[] = {
        {"time_s", &TrackSample::time_s},
        {"lat_deg", &TrackSample::lat_deg},
        {"lon_deg", &TrackSample::lon_deg},
        {"alt_m", &TrackSample::alt_m},
        {"baro_alt_m", &TrackSample::baro_alt_m},
        {"height_agl_m", &TrackSample::height_agl_m},
        {"ias_kt", &TrackSample::ias_kt},
        {"tas_kt", &TrackSample::tas_kt},
        {"ground_speed_kt", &TrackSample::ground_speed_kt},
        {"mach", &TrackSample::mach},
        {"vertical_speed_ms", &TrackSample::vertical_speed_ms},
        {"heading_true_deg", &TrackSample::heading_true_deg},
        {"pitch_deg", &TrackSample::pitch_deg},
        {"bank_deg", &TrackSample::bank_deg},
        {"aoa_deg", &TrackSample::aoa_deg},
        {"aileron", &TrackSample::aileron},
        {"elevator", &TrackSample::elevator},
        {"rudder", &TrackSample::rudder},
        {"trim_pct", &TrackSample::trim_pct},
        {"flaps_deg", &TrackSample::flaps_deg},
        {"gear", &TrackSample::gear},
        {"spoiler", &TrackSample::spoiler},
        {"fuel_kg", &TrackSample::fuel_kg},
        {"mass_kg", &TrackSample::mass_kg},
        {"ground_speed_kmh", &TrackSample::ground_speed_kmh},
        {"drift_deg", &TrackSample::drift_deg},
    };
    for (const Named& c : columns) {
        if (name == c.name) {
            value = s.*c.member;
            return true;
        }
    }
    // Fixed columns are searched first, so a panel column with the same name is hidden by them.
    for (size_t i = 0; i < panel_names.size() && i < kPanelColumns; ++i) {
        if (name == panel_names[i]) {
            value = s.panel[i];
            return true;
        }
    }
    return false;
}

std::string TrackLog::svg(const std::vector<TrackSample>& pts, const std::string& title,
                          const std::vector<std::string>& panel_names, const std::string& first,
                          const std::string& second) {
    std::ostringstream o;
    double probe = 0.0;
    // Whether a column exists depends on its name, not on the sample, so testing the first sample
    // is enough. A column that is blank there still counts.
    const bool pair = !pts.empty() && !first.empty() && !second.empty() &&
                      column(pts.front(), panel_names, first, probe) && column(pts.front(), panel_names, second, probe);
    const int height = kTrackHeight + kProfileHeight + 3 * kMargin + (pair ? kPairHeight + kMargin : 0) +
                       (!pair && (!first.empty() || !second.empty()) ? kMargin : 0);
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kPlotWidth << "\" height=\"" << height
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    o << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    std::string safe_title;
    for (char c : title) safe_title += (c == '<' || c == '>' || c == '&') ? '_' : c;
    o << "<text x=\"" << kMargin << "\" y=\"20\" font-size=\"14\">Ground track and vertical profile: " << safe_title << "</text>\n";
    // Returning here protects the mean, front and back used below, which need at least one sample.
    if (pts.empty()) {
        o << "<text x=\"" << kMargin << "\" y=\"60\">no samples</text>\n</svg>\n";
        return o.str();
    }
    // Ground track in an equirectangular projection around the mean latitude (north up).
    double lat0 = 0.0, lat_min = pts[0].lat_deg, lat_max = lat_min, lon_min = pts[0].lon_deg, lon_max = lon_min;
    for (const TrackSample& s : pts) {
        lat0 += s.lat_deg / static_cast<double>(pts.size());
        lat_min = std::min(lat_min, s.lat_deg);
        lat_max = std::max(lat_max, s.lat_deg);
        lon_min = std::min(lon_min, s.lon_deg);
        lon_max = std::max(lon_max, s.lon_deg);
    }
    // A degree of longitude shrinks with latitude: at 60 degrees the factor is 0.5, so two degrees
    // east are drawn as wide as one degree north.
    const double kx = std::cos(lat0 * kPi / 180.0);
    // The minimum span keeps the scale finite when the aircraft never moves.
    const double span_x = std::max((lon_max - lon_min) * kx, 1e-3), span_y = std::max(lat_max - lat_min, 1e-3);
    const double w = kPlotWidth - 2.0 * kMargin, h = kTrackHeight;
    // One scale for both axes, the smaller of the two, keeps the track's shape and fits it inside
    // the frame.
    const double scale = std::min(w / span_x, h / span_y);
    // The track is centred in its frame, north up.
    const double frame_top = kMargin - 10.0;
    // ox is the track's left edge and oy its bottom edge, since py subtracts northward distance
    // from it.
    const double ox = kMargin + (w - span_x * scale) / 2.0, oy = frame_top + (h + span_y * scale) / 2.0;
    auto px = [&](const TrackSample& s) { return ox + (s.lon_deg - lon_min) * kx * scale; };
    auto py = [&](const TrackSample& s) { return oy - (s.lat_deg - lat_min) * scale; };
    o << "<rect x=\"" << kMargin << "\" y=\"" << frame_top << "\" width=\"" << w << "\" height=\"" << h
      << "\" fill=\"none\" stroke=\"#999\"/>\n";
    o << "<polyline fill=\"none\" stroke=\"#1060c0\" stroke-width=\"2\" points=\"";
    for (const TrackSample& s : pts) o << px(s) << ',' << py(s) << ' ';
    o << "\"/>\n";
    o << "<circle cx=\"" << px(pts.front()) << "\" cy=\"" << py(pts.front()) << "\" r=\"5\" fill=\"green\"/>\n";
    o << "<circle cx=\"" << px(pts.back()) << "\" cy=\"" << py(pts.back()) << "\" r=\"5\" fill=\"red\"/>\n";
    o.setf(std::ios::fixed);
    o.precision(3);
    // The two labels give opposite corners of the covered area: north-west here, south-east below.
    o << "<text x=\"" << kMargin + 4 << "\" y=\"" << kMargin + 6 << "\">N " << lat_max << "  E " << lon_min << "</text>\n";
    o << "<text x=\"" << kMargin + 4 << "\" y=\"" << kMargin + h - 16 << "\">N " << lat_min << "  E " << lon_max
      << "  (start green, end red)</text>\n";
    // Vertical profile: altitude over time.
    const double top = kTrackHeight + 2.0 * kMargin;
    double alt_max = 0.0;
    for (const TrackSample& s : pts) alt_max = std::max(alt_max, s.alt_m);
    // Leaves headroom above the peak and avoids a zero scale: a 1000 m peak gives 1100, and a log
    // at ground level gives 100. The label shows this scale limit, not the peak.
    alt_max = std::max(alt_max * 1.1, 100.0);
    // At least one second of range, so a single sample does not divide by zero.
    const double t0 = pts.front().time_s, t1 = std::max(pts.back().time_s, t0 + 1.0);
    o << "<rect x=\"" << kMargin << "\" y=\"" << top << "\" width=\"" << w << "\" height=\"" << kProfileHeight
      << "\" fill=\"none\" stroke=\"#999\"/>\n";
    o << "<polyline fill=\"none\" stroke=\"#c04010\" stroke-width=\"2\" points=\"";
    for (const TrackSample& s : pts)
        o << kMargin + (s.time_s - t0) / (t1 - t0) * w << ',' << top + kProfileHeight - s.alt_m / alt_max * kProfileHeight << ' ';
    o << "\"/>\n";
    o.precision(0);
    o << "<text x=\"" << kMargin + 4 << "\" y=\"" << top + 14 << "\">altitude " << alt_max << " m</text>\n";
    o << "<text x=\"" << kMargin + 4 << "\" y=\"" << top + kProfileHeight - 4 << "\">0 m, t = " << t0 << " s</text>\n";
    o << "<text x=\"" << kMargin + w - 120 << "\" y=\"" << top + kProfileHeight - 4 << "\">t = " << t1 << " s</text>\n";
    if (pair) {
        pair_plot(o, pts, panel_names, first, second, top + kProfileHeight + kMargin, w, t0, t1);
    } else if (!first.empty() || !second.empty()) {
        // Uses the extra margin that the height calculation reserved for this line. It also
        // appears when only one of the two names was given.
        o << "<text x=\"" << kMargin << "\" y=\"" << height - 12 << "\">no pair of log columns named " << safe(first)
          << " and " << safe(second) << "</text>\n";
    }
    o << "</svg>\n";
    return o.str();
}

}  // namespace volmar_world
