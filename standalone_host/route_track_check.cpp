// route_track_check: a flown track log held against the route card it flew, with geometry of
// its own (haversine on a sphere of the world's radius; none of the navigation computer's
// arithmetic), so a fault in the NV's legs cannot hide itself.
//   route_track_check CARD TRACK.csv FIRST LAST [--within M]
// For every turning point FIRST..LAST of the card (pizma.txt): the track's closest approach to
// the point (between successive rows, along the segment) must be within M metres (1000 unless
// given), and the points must be passed in order. Prints one line a point; exit status 0 when
// every point held, 1 when one did not, 2 on a bad argument or an unreadable file.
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

// The track log's time, latitude and longitude columns, found by name.
bool read_track(const std::string& path, std::vector<double>& time_s, std::vector<LatLon>& track) {
    std::ifstream in(path);
    std::string header;
    if (!in || !std::getline(in, header)) return false;
    std::vector<std::string> names;
    std::stringstream hs(header);
    for (std::string n; std::getline(hs, n, ',');) names.push_back(n);
    const auto column = [&](const char* name) {
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const int ct = column("time_s"), clat = column("lat_deg"), clon = column("lon_deg");
    const int n = static_cast<int>(names.size());
    if (ct >= n || clat >= n || clon >= n) return false;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::stringstream ls(line);
        for (std::string c; std::getline(ls, c, ',');) cells.push_back(c);
        if (static_cast<int>(cells.size()) <= std::max({ct, clat, clon})) continue;
        time_s.push_back(std::atof(cells[ct].c_str()));
        track.push_back({std::atof(cells[clat].c_str()), std::atof(cells[clon].c_str())});
    }
    return !track.empty();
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 7) {
        std::fprintf(stderr, "usage: route_track_check CARD TRACK.csv FIRST LAST [--within M]\n");
        return kExitBadInput;
    }
    const int first = std::atoi(argv[3]), last = std::atoi(argv[4]);
    double within_m = kDefaultWithinM;
    if (argc == 7) {
        if (std::string(argv[5]) != "--within" || (within_m = std::atof(argv[6])) <= 0.0) {
            std::fprintf(stderr, "route_track_check: --within takes a distance in metres\n");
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
    std::vector<double> time_s;
    std::vector<LatLon> track;
    if (!read_track(argv[2], time_s, track)) {
        std::fprintf(stderr, "route_track_check: cannot read the track log %s\n", argv[2]);
        return kExitBadInput;
    }
    int status = kExitHeld;
    size_t from = 0;  // points are passed in order: each search starts where the last one was passed
    for (int k = first; k <= last; ++k) {
        const LatLon p = points[k];
        double best = distance_m(track[from], p);
        size_t at = from;
        for (size_t i = from; i + 1 < track.size(); ++i) {
            const double d = segment_distance_m(track[i], track[i + 1], p);
            if (d < best) best = d, at = i;
        }
        const bool held = best <= within_m;
        std::printf("turning point %d (%.4f, %.4f): passed %.0f m from it at %.0f s%s\n", k, p.lat_deg, p.lon_deg, best,
                    time_s[at], held ? "" : ": MISSED");
        if (!held) status = kExitMissed;
        from = at;
    }
    return status;
}
