// The track log of a flight: one CSV row per logged second (time, position, altitudes, speeds,
// attitude, controls), and at the end an SVG plot of the ground track and of the vertical
// profile, written next to the log with the extension .svg.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace volmar_world {

struct TrackSample {
    double time_s, lat_deg, lon_deg, alt_m, baro_alt_m, height_agl_m;
    double ias_kt, tas_kt, ground_speed_kt, mach, vertical_speed_ms;
    double heading_true_deg, pitch_deg, bank_deg, aoa_deg;
    double aileron, elevator, rudder, trim_pct, throttle[4], flaps_deg, gear, spoiler;
    int on_ground;
    double fuel_kg, mass_kg;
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
    bool active() const { return file_ != nullptr; }
    void add(const TrackSample& s);
    // Closes the CSV and writes the plot; returns the plot's path (empty without a log).
    std::string finish();
    const std::string& csv_path() const { return path_; }
    size_t samples() const { return points_.size(); }

    // The plot's file name for a log file name: the extension replaced by .svg.
    static std::string plot_path_for(const std::string& csv_path);
    // The SVG text of a track (for tests and for other writers).
    static std::string svg(const std::vector<TrackSample>& points, const std::string& title);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::vector<TrackSample> points_;
};

}  // namespace volmar_world
