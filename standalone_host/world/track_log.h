// The track log of a flight: one CSV row per logged second (time, position, altitudes, speeds,
// attitude, controls, and after them what the cockpit's instruments show, as the host names
// those columns), and at the end an SVG plot of the ground track and of the vertical profile,
// with a chosen pair of columns over time below them, written next to the log as .svg.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace volmar_world {

// Columns of what the panels show (the host's instrument columns), at most this many.
inline constexpr size_t kPanelColumns = 8;

struct TrackSample {
    double time_s, lat_deg, lon_deg, alt_m, baro_alt_m, height_agl_m;
    double ias_kt, tas_kt, ground_speed_kt, mach, vertical_speed_ms;
    double heading_true_deg, pitch_deg, bank_deg, aoa_deg;
    double aileron, elevator, rudder, trim_pct, throttle[4], flaps_deg, gear, spoiler;
    int on_ground;
    double fuel_kg, mass_kg;
    double ground_speed_kmh, drift_deg;  // drift: track minus true heading, ±180
    double panel[kPanelColumns];         // NaN where an instrument shows nothing
};

class TrackLog {
public:
    TrackLog() = default;
    ~TrackLog();
    // One owner of the open file: moved, never copied.
    TrackLog(const TrackLog&) = delete;
    TrackLog& operator=(const TrackLog&) = delete;
    TrackLog(TrackLog&& other) noexcept;
    TrackLog& operator=(TrackLog&& other) noexcept;
    // Starts a log at this path; an empty path logs nothing. False when the file cannot be made.
    bool open(const std::string& csv_path);
    // The instrument columns after the world's (at most kPanelColumns); the header is written
    // with the first row, so they may be named until then.
    void set_panel_columns(const std::vector<std::string>& names);
    const std::vector<std::string>& panel_columns() const { return panel_names_; }
    // The two columns the plot draws over time (none when either name is empty).
    void set_plot_pair(const std::string& first, const std::string& second);
    bool active() const { return file_ != nullptr; }
    void add(const TrackSample& s);
    // Closes the CSV and writes the plot; returns the plot's path (empty without a log).
    std::string finish();
    const std::string& csv_path() const { return path_; }
    size_t samples() const { return points_.size(); }

    // The plot's file name for a log file name: the extension replaced by .svg.
    static std::string plot_path_for(const std::string& csv_path);
    // The SVG text of a track (for tests and for other writers), with the pair of columns over
    // time when both are named and known.
    static std::string svg(const std::vector<TrackSample>& points, const std::string& title,
                           const std::vector<std::string>& panel_names = {}, const std::string& first = {},
                           const std::string& second = {});
    // A column of a sample by its header name; false when no column has that name.
    static bool column(const TrackSample& s, const std::vector<std::string>& panel_names, const std::string& name,
                       double& value);

private:
    void write_header();
    static void pair_plot(std::ostream& o, const std::vector<TrackSample>& pts, const std::vector<std::string>& panel_names,
                          const std::string& first, const std::string& second, double top, double w, double t0, double t1);

    std::FILE* file_ = nullptr;
    bool header_written_ = false;
    std::string path_;
    std::vector<std::string> panel_names_;
    std::string plot_first_, plot_second_;
    std::vector<TrackSample> points_;
};

}  // namespace volmar_world
