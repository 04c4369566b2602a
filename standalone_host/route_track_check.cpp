// route_track_check: a flown track log held against the route card it flew, with geometry of
// its own (haversine on a sphere of the world's radius; none of the navigation computer's
// arithmetic), so a fault in the NV's legs cannot hide itself.
//   route_track_check CARD TRACK.csv FIRST LAST [--within M] [--landing RUNWAYS.csv AERODROME END]
// For every turning point FIRST..LAST of the card (pizma.txt): the track's closest approach to
// the point (between successive rows, along the segment) must be within M metres (1000 unless
// given), and the points must be passed in order. With --landing, the landing on that runway
// end of the world's runway table: the touchdown (the row after the last one in the air) within
// the touchdown zone, the first 900 m past the threshold, at a sink rate (the last row in the
// air) below 2 m/s; every row on the ground after it on the runway and within 10 m of its centre
// line; the last row stopped. Prints one line a check; exit status 0 when every check held, 1
// when one did not, 2 on a bad argument or an unreadable file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadPerDeg = kPi / 180.0;
constexpr double kEarthRadiusM = 40007000.0 / (2.0 * kPi);  // the world's sphere: a meridian of 40 007 km
constexpr double kDefaultWithinM = 1000.0;
constexpr double kTouchdownZoneM = 900.0;
constexpr double kSinkMaxMs = 2.0;
constexpr double kCentreLineMaxM = 10.0;
constexpr double kStoppedKmh = 1.0;
constexpr double kMetresPerFoot = 0.3048;
constexpr int kExitHeld = 0;
constexpr int kExitMissed = 1;
constexpr int kExitBadInput = 2;

struct LatLon {
    double lat_deg = 0.0, lon_deg = 0.0;
};

// "55*51.4" or "-037*00.7": degrees, '*', minutes.
bool parse_card_angle(const std::string& text, double& deg) {
    const auto star = text.find('*');
    if (star == std::string::npos || star == 0) return false;
    const std::string whole = text.substr(0, star);
    const bool negative = whole[0] == '-';
    char* end = nullptr;
    const double d = std::strtod(whole.c_str() + (negative ? 1 : 0), &end);
    if (*end != '\0') return false;
    const double m = std::strtod(text.c_str() + star + 1, &end);
    if (*end != '\0' || m < 0.0 || m >= 60.0) return false;
    deg = (negative ? -1.0 : 1.0) * (d + m / 60.0);
    return true;
}

// The turning points of the card, slot numbers 1..49 (those absent stay at 0, 0).
bool read_card(const std::string& path, std::vector<LatLon>& points) {
    std::ifstream in(path);
    if (!in) return false;
    points.assign(50, LatLon{});
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("num_", 0) != 0 || line.size() < 8 || line[6] != '=') continue;
        const int slot = std::atoi(line.substr(4, 2).c_str());
        if (slot < 1 || slot > 49) continue;
        std::stringstream fields(line.substr(7));
        std::string lat, lon;
        if (!std::getline(fields, lat, ',') || !std::getline(fields, lon, ',')) return false;
        if (!parse_card_angle(lat, points[slot].lat_deg) || !parse_card_angle(lon, points[slot].lon_deg)) return false;
    }
    return true;
}

struct TrackRow {
    double time_s = 0.0;
    LatLon at;
    bool on_ground = false;
    double vertical_speed_ms = 0.0, ground_speed_kmh = 0.0;
};

std::vector<std::string> csv_cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream ls(line);
    for (std::string c; std::getline(ls, c, ',');) {
        if (c.size() >= 2 && c.front() == '"' && c.back() == '"') c = c.substr(1, c.size() - 2);
        cells.push_back(c);
    }
    return cells;
}

// The track log's columns, found by name.
bool read_track(const std::string& path, std::vector<TrackRow>& rows) {
    std::ifstream in(path);
    std::string header;
    if (!in || !std::getline(in, header)) return false;
    const std::vector<std::string> names = csv_cells(header);
    const auto column = [&](const char* name) {
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const int ct = column("time_s"), clat = column("lat_deg"), clon = column("lon_deg"), cg = column("on_ground"),
              cv = column("vertical_speed_ms"), cs = column("ground_speed_kmh");
    const int n = static_cast<int>(names.size());
    if (std::max({ct, clat, clon, cg, cv, cs}) >= n) return false;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells = csv_cells(line);
        if (cells.empty()) continue;
        cells.resize(static_cast<size_t>(n));  // empty cells at the end of a row have no comma after them
        TrackRow r;
        r.time_s = std::atof(cells[ct].c_str());
        r.at = {std::atof(cells[clat].c_str()), std::atof(cells[clon].c_str())};
        r.on_ground = std::atof(cells[cg].c_str()) != 0.0;
        r.vertical_speed_ms = std::atof(cells[cv].c_str());
        r.ground_speed_kmh = std::atof(cells[cs].c_str());
        rows.push_back(r);
    }
    return !rows.empty();
}

// A runway end of the world's runway table (OurAirports' columns): its threshold, true course and
// length.
struct RunwayEnd {
    LatLon threshold;
    double course_deg = 0.0, length_m = 0.0;
};

bool read_runway(const std::string& path, const std::string& aerodrome, const std::string& end, RunwayEnd& out) {
    std::ifstream in(path);
    std::string header;
    if (!in || !std::getline(in, header)) return false;
    const std::vector<std::string> names = csv_cells(header);
    const auto column = [&](const std::string& name) {
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    for (const char* name : {"airport_ident", "length_ft", "le_ident", "le_latitude_deg", "le_longitude_deg", "le_heading_degT",
                             "he_ident", "he_latitude_deg", "he_longitude_deg", "he_heading_degT"}) {
        if (column(name) >= names.size()) return false;
    }
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> c = csv_cells(line);
        c.resize(names.size());  // a last empty cell has no comma after it
        if (c[column("airport_ident")] != aerodrome) continue;
        for (const char* side : {"le", "he"}) {
            const std::string p = side;
            if (c[column(p + "_ident")] != end) continue;
            out.threshold = {std::atof(c[column(p + "_latitude_deg")].c_str()), std::atof(c[column(p + "_longitude_deg")].c_str())};
            out.course_deg = std::atof(c[column(p + "_heading_degT")].c_str());
            out.length_m = std::atof(c[column("length_ft")].c_str()) * kMetresPerFoot;
            return true;
        }
    }
    return false;
}

double distance_m(LatLon a, LatLon b) {
    const double p1 = a.lat_deg * kRadPerDeg, p2 = b.lat_deg * kRadPerDeg;
    const double dp = p2 - p1, dl = (b.lon_deg - a.lon_deg) * kRadPerDeg;
    const double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2.0 * kEarthRadiusM * std::asin(std::min(1.0, std::sqrt(h)));
}

// The closest approach of the segment a-b to p, on a local plane about p (rows are a second
// apart, a few hundred metres at most).
double segment_distance_m(LatLon a, LatLon b, LatLon p) {
    const double k = std::cos(p.lat_deg * kRadPerDeg);
    const auto east = [&](LatLon q) { return (q.lon_deg - p.lon_deg) * kRadPerDeg * k * kEarthRadiusM; };
    const auto north = [&](LatLon q) { return (q.lat_deg - p.lat_deg) * kRadPerDeg * kEarthRadiusM; };
    const double ax = east(a), ay = north(a), bx = east(b), by = north(b);
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    const double t = len2 > 0.0 ? std::clamp(-(ax * dx + ay * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(ax + t * dx, ay + t * dy);
}

// A point in the runway's frame: metres along the course past the threshold, and to its right.
struct RunwayFrame {
    double along_m, right_m;
};
RunwayFrame in_runway_frame(const RunwayEnd& rw, LatLon p) {
    const double k = std::cos(rw.threshold.lat_deg * kRadPerDeg);
    const double east = (p.lon_deg - rw.threshold.lon_deg) * kRadPerDeg * k * kEarthRadiusM;
    const double north = (p.lat_deg - rw.threshold.lat_deg) * kRadPerDeg * kEarthRadiusM;
    const double c = rw.course_deg * kRadPerDeg;
    return {east * std::sin(c) + north * std::cos(c), east * std::cos(c) - north * std::sin(c)};
}

// The landing checks; false when one did not hold.
bool check_landing(const RunwayEnd& rw, const std::vector<TrackRow>& rows) {
    size_t last_air = rows.size();
    for (size_t i = rows.size(); i-- > 0;) {
        if (!rows[i].on_ground) {
            last_air = i;
            break;
        }
    }
    if (last_air + 1 >= rows.size()) {
        std::printf("landing: the track ends in the air: MISSED\n");
        return false;
    }
    bool held = true;
    const auto report = [&](bool ok, const char* format, auto... values) {
        std::printf(format, values...);
        std::printf("%s\n", ok ? "" : ": MISSED");
        held = held && ok;
    };
    const TrackRow& td = rows[last_air + 1];
    const RunwayFrame at = in_runway_frame(rw, td.at);
    const double sink = -rows[last_air].vertical_speed_ms;
    report(at.along_m >= 0.0 && at.along_m <= kTouchdownZoneM, "touchdown at %.0f s, %.0f m past the threshold (zone 0-%.0f m)",
           td.time_s, at.along_m, kTouchdownZoneM);
    report(sink < kSinkMaxMs, "sink rate at touchdown %.2f m/s (below %.1f)", sink, kSinkMaxMs);
    double worst_right = 0.0, last_along = at.along_m;
    for (size_t i = last_air + 1; i < rows.size(); ++i) {
        const RunwayFrame f = in_runway_frame(rw, rows[i].at);
        if (std::fabs(f.right_m) > std::fabs(worst_right)) worst_right = f.right_m;
        last_along = f.along_m;
    }
    report(std::fabs(worst_right) <= kCentreLineMaxM, "on the runway at most %.1f m from the centre line (%.0f m allowed)",
           std::fabs(worst_right), kCentreLineMaxM);
    report(rows.back().ground_speed_kmh < kStoppedKmh && last_along >= 0.0 && last_along <= rw.length_m,
           "stopped at %.1f km/h, %.0f m past the threshold of a %.0f m runway", rows.back().ground_speed_kmh, last_along,
           rw.length_m);
    return held;
}

}  // namespace

int main(int argc, char** argv) {
    const char* const usage = "usage: route_track_check CARD TRACK.csv FIRST LAST [--within M] [--landing RUNWAYS.csv AERODROME END]\n";
    if (argc < 5) {
        std::fputs(usage, stderr);
        return kExitBadInput;
    }
    const int first = std::atoi(argv[3]), last = std::atoi(argv[4]);
    double within_m = kDefaultWithinM;
    const char* runways = nullptr;
    std::string aerodrome, end;
    for (int i = 5; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--within" && i + 1 < argc) {
            within_m = std::atof(argv[++i]);
            if (within_m <= 0.0) {
                std::fprintf(stderr, "route_track_check: --within takes a distance in metres\n");
                return kExitBadInput;
            }
        } else if (a == "--landing" && i + 3 < argc) {
            runways = argv[++i];
            aerodrome = argv[++i];
            end = argv[++i];
        } else {
            std::fputs(usage, stderr);
            return kExitBadInput;
        }
    }
    if (first < 1 || last > 49 || first > last) {
        std::fprintf(stderr, "route_track_check: turning points 1..49, first before last\n");
        return kExitBadInput;
    }
    std::vector<LatLon> points;
    if (!read_card(argv[1], points)) {
        std::fprintf(stderr, "route_track_check: cannot read the card %s\n", argv[1]);
        return kExitBadInput;
    }
    std::vector<TrackRow> rows;
    if (!read_track(argv[2], rows)) {
        std::fprintf(stderr, "route_track_check: cannot read the track log %s\n", argv[2]);
        return kExitBadInput;
    }
    RunwayEnd runway;
    if (runways != nullptr && !read_runway(runways, aerodrome, end, runway)) {
        std::fprintf(stderr, "route_track_check: no runway end %s %s in %s\n", aerodrome.c_str(), end.c_str(), runways);
        return kExitBadInput;
    }
    int status = kExitHeld;
    size_t from = 0;  // points are passed in order: each search starts where the last one was passed
    for (int k = first; k <= last; ++k) {
        const LatLon p = points[k];
        double best = distance_m(rows[from].at, p);
        size_t at = from;
        for (size_t i = from; i + 1 < rows.size(); ++i) {
            const double d = segment_distance_m(rows[i].at, rows[i + 1].at, p);
            if (d < best) best = d, at = i;
        }
        const bool held = best <= within_m;
        std::printf("turning point %d (%.4f, %.4f): passed %.0f m from it at %.0f s%s\n", k, p.lat_deg, p.lon_deg, best,
                    rows[at].time_s, held ? "" : ": MISSED");
        if (!held) status = kExitMissed;
        from = at;
    }
    if (runways != nullptr && !check_landing(runway, rows)) status = kExitMissed;
    return status;
}
