#include "standalone_host/flight_report.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "platform/file_replace.h"
#include "standalone_host/mode_log.h"
#include "standalone_host/world/world_data.h"

namespace volmar_host {

namespace {

constexpr double kmh_per_kt = 1.852;
constexpr double pi = 3.14159265358979323846;
constexpr double rad_per_deg = pi / 180.0;
constexpr double moving_kt = 3.0;           // the take-off roll starts when the aircraft moves
constexpr double stopped_kt = 1.0;          // the roll-out ends below this ground speed
constexpr double runway_search_m = 6000.0;  // a touchdown runway's threshold is this near
constexpr double runway_heading_deg = 45.0;  // and its course this close to the heading
constexpr double tp_not_reached_m = 20000.0;  // farther than this from a turning point: not reached
constexpr int packed_degree = 1000;           // packed coordinate: degrees x 1000 + tenths of minutes
constexpr double tenths_per_degree = 600.0;
// Card slots (as the navigation computer's route table numbers them).
constexpr int first_turning_point = 1, last_turning_point = 53;
constexpr int first_aerodrome = 61, last_aerodrome = 68;
constexpr int first_beacon = 71, last_beacon = 79;

double packed_to_deg(int32_t packed) {
    const int64_t magnitude = std::llabs(static_cast<int64_t>(packed));
    const double deg = static_cast<double>(magnitude / packed_degree) +
                       static_cast<double>(magnitude % packed_degree) / tenths_per_degree;
    return packed < 0 ? -deg : deg;
}

// Whole numbers with a space between thousands: 1 230.
std::string grouped(double v) {
    const long long n = std::llround(std::fabs(v));
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return (v < 0 && n != 0 ? "-" : "") + out;
}

std::string fixed(double v, int decimals) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

std::string clock_text(double s) {
    const long long t = std::llround(std::max(0.0, s));
    char b[32];
    if (t >= 3600) std::snprintf(b, sizeof b, "%lld:%02lld:%02lld", t / 3600, t / 60 % 60, t % 60);
    else std::snprintf(b, sizeof b, "%02lld:%02lld", t / 60, t % 60);
    return b;
}

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

bool parse_cell(const std::string& text, double& value) {
    if (text.empty()) {
        value = NAN;
        return true;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && errno == 0;
}

// The quantities of a row the report reads, by column name.
struct Columns {
    int time, lat, lon, alt, ias, gs, vs, heading, ground, lamps, selector, channels;
    explicit Columns(const TrackTable& t)
        : time(t.column("time_s")), lat(t.column("lat_deg")), lon(t.column("lon_deg")), alt(t.column("alt_m")),
          ias(t.column("ias_kt")), gs(t.column("ground_speed_kt")), vs(t.column("vertical_speed_ms")),
          heading(t.column("heading_true_deg")), ground(t.column("on_ground")), lamps(t.column("sau_lamps")),
          selector(t.column("sau_selector")), channels(t.column("sau_channels")) {}
    bool complete() const { return std::min({time, lat, lon, alt, ias, gs, vs, heading, ground}) >= 0; }
};

double cell(const TrackTable& t, size_t row, int column) {
    return column < 0 || row >= t.rows.size() || static_cast<size_t>(column) >= t.rows[row].size()
               ? NAN
               : t.rows[row][static_cast<size_t>(column)];
}

// Cross-track distance of a point from the great circle a → b (positive right of it), metres.
double cross_track_m(double lat, double lon, const RoutePoint& a, const RoutePoint& b) {
    const double d13 = volmar_world::gc_distance_m(a.lat_deg, a.lon_deg, lat, lon);
    const double c13 = volmar_world::gc_course_deg(a.lat_deg, a.lon_deg, lat, lon);
    const double c12 = volmar_world::gc_course_deg(a.lat_deg, a.lon_deg, b.lat_deg, b.lon_deg);
    constexpr double earth_radius_m = 40007000.0 / (2 * pi);  // the world's sphere
    return std::asin(std::sin(d13 / earth_radius_m) * std::sin((c13 - c12) * rad_per_deg)) * earth_radius_m;
}

// The points of a polyline, each at least a pixel from the one before (a long flight logs many
// rows a pixel) and the last one always.
class Polyline {
public:
    explicit Polyline(std::ostringstream& o) : o_(o) {}
    void add(double x, double y) {
        if (std::hypot(x - x_, y - y_) >= min_step_px) {
            flush();
            o_ << x << ',' << y << ' ';
            x_ = x, y_ = y;
        } else {
            pending_ = true, px_ = x, py_ = y;
        }
    }
    void flush() {
        if (pending_) o_ << px_ << ',' << py_ << ' ';
        pending_ = false;
    }

private:
    static constexpr double min_step_px = 1.0;
    std::ostringstream& o_;
    double x_ = -1e9, y_ = -1e9, px_ = 0, py_ = 0;
    bool pending_ = false;
};

std::vector<RoutePoint> of_kind(const std::vector<RoutePoint>& route, RoutePoint::Kind kind) {
    std::vector<RoutePoint> out;
    for (const RoutePoint& p : route) {
        if (p.kind == kind) out.push_back(p);
    }
    return out;
}

std::string ap_text(const ApState& s) {
    if (s.lateral.empty() && s.vertical.empty()) return "off";
    std::string t = (s.lateral.empty() ? "no bank channel" : s.lateral) + " / " +
                    (s.vertical.empty() ? "no pitch channel" : s.vertical);
    return s.autothrottle ? t + ", autothrottle" : t;
}

}  // namespace

int TrackTable::column(const std::string& name) const {
    const auto it = std::find(columns.begin(), columns.end(), name);
    return it == columns.end() ? -1 : static_cast<int>(it - columns.begin());
}

namespace {

// A CSV file of numbers with a header line; an empty cell is NaN.
bool parse_csv(const std::string& text, TrackTable& table, std::string& error) {
    table = TrackTable{};
    std::istringstream in(text);
    std::string line;
    for (size_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> cells;
        std::string c;
        std::istringstream fields(line);
        while (std::getline(fields, c, ',')) cells.push_back(c);
        if (!line.empty() && line.back() == ',') cells.emplace_back();
        if (table.columns.empty()) {
            table.columns = cells;
            continue;
        }
        std::vector<double> row(table.columns.size(), NAN);
        for (size_t i = 0; i < cells.size() && i < row.size(); ++i) {
            if (!parse_cell(cells[i], row[i])) {
                error = "line " + std::to_string(number) + ": " + cells[i] + " is no number";
                return false;
            }
        }
        table.rows.push_back(std::move(row));
    }
    if (table.columns.empty()) {
        error = "no header line";
        return false;
    }
    return true;
}

}  // namespace

bool parse_track_csv(const std::string& text, TrackTable& table, std::string& error) {
    if (!parse_csv(text, table, error)) return false;
    if (!Columns(table).complete()) {
        error = "not a track log of the flight model (time_s, lat_deg, lon_deg, alt_m, ... missing)";
        return false;
    }
    return true;
}

bool merge_mode_log(const std::string& text, TrackTable& track, std::string& error) {
    TrackTable modes;
    if (!parse_csv(text, modes, error)) return false;
    const char* const names[] = {"sau_lamps", "sau_selector", "sau_channels"};
    const int mt = modes.column("time_s");
    int from[3];
    for (int i = 0; i < 3; ++i) from[i] = modes.column(names[i]);
    if (mt < 0 || std::min({from[0], from[1], from[2]}) < 0) {
        error = "not a mode log (time_s, sau_lamps, sau_selector, sau_channels)";
        return false;
    }
    int to[3];
    for (int i = 0; i < 3; ++i) {
        to[i] = track.column(names[i]);
        if (to[i] < 0) {
            to[i] = static_cast<int>(track.columns.size());
            track.columns.push_back(names[i]);
            for (auto& row : track.rows) row.push_back(NAN);
        }
    }
    // Each row of the track takes the panels' state of the last change at or before its time.
    const int tt = track.column("time_s");
    size_t m = 0;
    for (auto& row : track.rows) {
        while (m + 1 < modes.rows.size() && modes.rows[m + 1][static_cast<size_t>(mt)] <= row[static_cast<size_t>(tt)]) ++m;
        const bool known = !modes.rows.empty() && modes.rows[m][static_cast<size_t>(mt)] <= row[static_cast<size_t>(tt)];
        for (int i = 0; i < 3; ++i) {
            row[static_cast<size_t>(to[i])] = known ? modes.rows[m][static_cast<size_t>(from[i])] : NAN;
        }
    }
    return true;
}

std::vector<RoutePoint> route_points(const CardEntry (&route)[card_route_entries]) {
    std::vector<RoutePoint> out;
    auto take = [&](int first, int last, RoutePoint::Kind kind) {
        for (int slot = first; slot <= last && slot < card_route_entries; ++slot) {
            const CardEntry& e = route[slot];
            if (e.lat == 0 && e.lon == 0) continue;
            out.push_back({kind, slot, packed_to_deg(e.lat), packed_to_deg(e.lon)});
        }
    };
    take(first_turning_point, last_turning_point, RoutePoint::turning_point);
    take(first_aerodrome, last_aerodrome, RoutePoint::aerodrome);
    take(first_beacon, last_beacon, RoutePoint::beacon);
    return out;
}

ApState ap_state(const TrackTable& track, size_t row) {
    const Columns c(track);
    ApState s;
    const double lamps_v = cell(track, row, c.lamps), channels_v = cell(track, row, c.channels);
    if (!std::isfinite(lamps_v) || !std::isfinite(channels_v)) return s;
    const auto lamps = static_cast<unsigned>(lamps_v), channels = static_cast<unsigned>(channels_v);
    const auto engaged = [&](int row_of_panel) {
        return (channels & (sau_channel_bit(row_of_panel, 0) | sau_channel_bit(row_of_panel, 1))) != 0;
    };
    if (engaged(sau_channel_row_bank)) {
        const double selector = cell(track, row, c.selector);
        if (lamps & sau_lamp_heading_knob) s.lateral = "heading from the knob";
        else if (!(lamps & sau_lamp_goriz)) s.lateral = "stabilization";
        else if (selector == 2) s.lateral = "NV-PB";
        else if (selector == 0) s.lateral = "localizer";
        else s.lateral = "heading";
    }
    if (engaged(sau_channel_row_pitch)) {
        if ((lamps & sau_lamp_vertic) && (lamps & sau_lamp_h)) s.vertical = "glide slope armed";
        else if (lamps & sau_lamp_vertic) s.vertical = "glide slope";
        else if (lamps & sau_lamp_h) s.vertical = "altitude hold";
        else if (lamps & sau_lamp_m) s.vertical = "Mach hold";
        else if ((lamps & sau_lamp_v) && !(lamps & sau_lamp_at)) s.vertical = "speed hold";
        else s.vertical = "pitch hold";
    }
    s.autothrottle = (lamps & sau_lamp_at) != 0 || engaged(sau_channel_row_at);
    return s;
}

std::vector<std::string> flight_report(const TrackTable& track, const std::vector<RoutePoint>& route,
                                       const volmar_world::WorldData* world) {
    std::vector<std::string> out;
    const Columns c(track);
    if (track.rows.empty() || !c.complete()) {
        out.push_back("the track log holds no flight");
        return out;
    }
    // What happened at a time, told in the order of the flight.
    std::vector<std::pair<double, std::string>> events;
    const size_t n = track.rows.size();
    const double t0 = cell(track, 0, c.time);
    auto at = [&](size_t r) { return clock_text(cell(track, r, c.time) - t0); };
    auto event = [&](size_t r, const std::string& text) { events.emplace_back(cell(track, r, c.time), at(r) + "  " + text); };
    auto ground = [&](size_t r) { return cell(track, r, c.ground) != 0; };
    auto altitude = [&](size_t r) { return grouped(std::round(cell(track, r, c.alt) / 10.0) * 10.0) + " m"; };
    auto ias_kmh = [&](size_t r) { return grouped(cell(track, r, c.ias) * kmh_per_kt) + " km/h"; };
    auto distance = [&](size_t a, size_t b) {
        return volmar_world::gc_distance_m(cell(track, a, c.lat), cell(track, a, c.lon), cell(track, b, c.lat),
                                           cell(track, b, c.lon));
    };

    // Take-off roll and lift-off.
    size_t roll = n, lift_off = n;
    for (size_t r = 0; r < n; ++r) {
        if (roll == n && ground(r) && cell(track, r, c.gs) > moving_kt) roll = r;
        if (roll != n && !ground(r)) {
            lift_off = r;
            break;
        }
    }
    if (lift_off < n) {
        events.emplace_back(cell(track, roll, c.time), "take-off roll " + at(roll) + "–" + at(lift_off) + ", " +
                                                           grouped(distance(roll, lift_off)) + " m, lift-off at " +
                                                           ias_kmh(lift_off));
    } else if (!ground(0)) {
        out.push_back("the flight starts in the air at " + altitude(0) + ", " + ias_kmh(0));
        lift_off = 0;
    } else {
        out.push_back("no take-off: the aircraft stayed on the ground");
    }

    // The autopilot as its lamps showed it, each change with its time and altitude.
    ApState previous = ap_state(track, 0);
    for (size_t r = 1; r < n; ++r) {
        const ApState s = ap_state(track, r);
        if (s == previous) continue;
        const std::string where = " at " + altitude(r) + ", " + ias_kmh(r);
        if (s.lateral != previous.lateral) {
            event(r, (s.lateral.empty() ? "bank channel off" : s.lateral + " engaged") + where);
        }
        if (s.vertical != previous.vertical) {
            // "glide slope armed" says itself what happened; the other modes are engaged.
            const bool armed = s.vertical.find("armed") != std::string::npos;
            event(r, (s.vertical.empty() ? "pitch channel off" : armed ? s.vertical : s.vertical + " engaged") + where);
        }
        if (s.autothrottle != previous.autothrottle) {
            event(r, std::string("autothrottle ") + (s.autothrottle ? "engaged" : "off") + where);
        }
        previous = s;
    }

    // Top of climb: the highest point.
    size_t top = 0;
    for (size_t r = 0; r < n; ++r) {
        if (cell(track, r, c.alt) > cell(track, top, c.alt)) top = r;
    }
    if (lift_off < n) event(top, "highest point of the flight, " + altitude(top) + ", " + ias_kmh(top));

    // Turning points: how near each was passed, and how far off its leg's track the aircraft flew.
    const std::vector<RoutePoint> tps = of_kind(route, RoutePoint::turning_point);
    // Each is passed, in the card's order, where the distance to it stops falling within reach of
    // it (the first such point after the previous turning point was passed).
    std::vector<size_t> nearest(tps.size(), n);
    std::vector<double> nearest_m(tps.size(), INFINITY);
    size_t from = lift_off;
    for (size_t p = 0; p < tps.size() && from < n; ++p) {
        auto to_point = [&](size_t r) {
            return volmar_world::gc_distance_m(tps[p].lat_deg, tps[p].lon_deg, cell(track, r, c.lat), cell(track, r, c.lon));
        };
        for (size_t r = from; r < n; ++r) {
            const double d = to_point(r);
            nearest_m[p] = std::min(nearest_m[p], d);
            if (d <= tp_not_reached_m && (r + 1 == n || to_point(r + 1) > d)) {
                nearest[p] = r;
                break;
            }
        }
        if (nearest[p] < n) from = nearest[p];
    }
    for (size_t p = 0; p < tps.size(); ++p) {
        const std::string name = "turning point " + std::to_string(tps[p].slot);
        if (nearest[p] == n) {
            events.emplace_back(INFINITY, name + " not reached (nearest " + grouped(nearest_m[p] / 1000.0) + " km)");
            continue;
        }
        std::string line = name + " passed " + fixed(nearest_m[p] / 1000.0, 1) + " km from it";
        if (p > 0 && nearest[p - 1] < nearest[p]) {
            double worst = 0;
            for (size_t r = nearest[p - 1]; r <= nearest[p]; ++r) {
                worst = std::max(worst,
                                 std::fabs(cross_track_m(cell(track, r, c.lat), cell(track, r, c.lon), tps[p - 1], tps[p])));
            }
            line += ", leg " + std::to_string(tps[p - 1].slot) + "–" + std::to_string(tps[p].slot) + " flown within " +
                    fixed(worst / 1000.0, 1) + " km of its track";
        }
        event(nearest[p], line);
    }

    // Touchdown and roll-out.
    size_t touchdown = n;
    for (size_t r = lift_off + 1; lift_off < n && r < n; ++r) {
        if (ground(r) && !ground(r - 1)) {
            touchdown = r;
            break;
        }
    }
    if (touchdown < n) {
        const double lat = cell(track, touchdown, c.lat), lon = cell(track, touchdown, c.lon);
        const double sink = -cell(track, touchdown - 1, c.vs);
        const volmar_world::Runway* runway = nullptr;
        double best = runway_search_m;
        if (world != nullptr) {
            for (const volmar_world::Runway& rw : world->runways()) {
                const double d = volmar_world::gc_distance_m(rw.lat_deg, rw.lon_deg, lat, lon);
                double off = std::fmod(std::fabs(rw.course_true_deg - cell(track, touchdown, c.heading)), 360.0);
                off = std::min(off, 360.0 - off);
                if (d < best && off < runway_heading_deg) best = d, runway = &rw;
            }
        }
        // Along the runway from its threshold and across its centreline (positive right).
        auto on_runway = [&](size_t r, double& along, double& across) {
            const double d = volmar_world::gc_distance_m(runway->lat_deg, runway->lon_deg, cell(track, r, c.lat),
                                                         cell(track, r, c.lon));
            const double b = volmar_world::gc_course_deg(runway->lat_deg, runway->lon_deg, cell(track, r, c.lat),
                                                         cell(track, r, c.lon));
            along = d * std::cos((b - runway->course_true_deg) * rad_per_deg);
            across = d * std::sin((b - runway->course_true_deg) * rad_per_deg);
        };
        std::string line = "touchdown";
        if (runway != nullptr) {
            double along = 0, across = 0;
            on_runway(touchdown, along, across);
            line += " on " + runway->aerodrome + " " + runway->end + ", " + grouped(along) + " m past the threshold";
            line += ", " + fixed(std::fabs(across), 1) + " m " + (across >= 0 ? "right" : "left") + " of the centreline";
        }
        line += ", sink " + fixed(sink, 1) + " m/s, " + ias_kmh(touchdown);
        // A bounce: in the air again after the first contact.
        int bounces = 0;
        double bounced_s = 0;
        for (size_t r = touchdown + 1; r < n; ++r) {
            if (!ground(r) && ground(r - 1)) ++bounces;
            if (!ground(r)) bounced_s += cell(track, r + 1 < n ? r + 1 : r, c.time) - cell(track, r, c.time);
        }
        if (bounces > 0) {
            line += ", bounced " + std::string(bounces == 1 ? "once" : std::to_string(bounces) + " times") + " (" +
                    fixed(bounced_s, 1) + " s in the air again)";
        }
        event(touchdown, line);
        size_t stop = n;
        for (size_t r = touchdown; r < n; ++r) {
            if (cell(track, r, c.gs) < stopped_kt) {
                stop = r;
                break;
            }
        }
        if (stop < n) {
            std::string s = "stopped after a roll-out of " + grouped(distance(touchdown, stop)) + " m";
            if (runway != nullptr) {
                double along = 0, across = 0;
                on_runway(stop, along, across);
                s += ", " + grouped(along) + " m past the threshold, " + fixed(std::fabs(across), 1) + " m " +
                     (across >= 0 ? "right" : "left") + " of the centreline";
            }
            event(stop, s);
        } else {
            event(n - 1, "still rolling at the end, " + grouped(cell(track, n - 1, c.gs) * kmh_per_kt) +
                             " km/h over the ground");
        }
    }

    // In time order, events of the same time in the order they were found (a sort of indices:
    // the test binaries replace the allocation functions, which a stable sort's buffer bypasses).
    std::vector<size_t> order(events.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return events[a].first < events[b].first || (events[a].first == events[b].first && a < b);
    });
    for (size_t i : order) out.push_back(events[i].second);
    double flown_m = 0;
    for (size_t r = 1; r < n; ++r) flown_m += distance(r - 1, r);
    out.push_back("the log ends at " + at(n - 1) + " (" + grouped(flown_m / 1000.0) + " km flown), at " + altitude(n - 1) +
                  ", " + ias_kmh(n - 1) + ", autopilot " + ap_text(ap_state(track, n - 1)));
    return out;
}

std::string ground_track_svg(const TrackTable& track, const std::vector<RoutePoint>& route) {
    const Columns c(track);
    constexpr double width = 900, margin = 40, label_room = 110;  // labels right of the points
    double lat0 = INFINITY, lat1 = -INFINITY, lon0 = INFINITY, lon1 = -INFINITY;
    auto extend = [&](double lat, double lon) {
        if (!std::isfinite(lat) || !std::isfinite(lon)) return;
        lat0 = std::min(lat0, lat), lat1 = std::max(lat1, lat), lon0 = std::min(lon0, lon), lon1 = std::max(lon1, lon);
    };
    for (size_t r = 0; r < track.rows.size(); ++r) extend(cell(track, r, c.lat), cell(track, r, c.lon));
    for (const RoutePoint& p : route) extend(p.lat_deg, p.lon_deg);
    if (!std::isfinite(lat0)) lat0 = lat1 = lon0 = lon1 = 0;
    const double coslat = std::cos((lat0 + lat1) / 2 * rad_per_deg);
    const double span = std::max({(lon1 - lon0) * coslat, lat1 - lat0, 0.01});
    const double scale = (width - 2 * margin - label_room) / span;  // pixels per degree of latitude
    const double height = (lat1 - lat0) * scale + 2 * margin + 30;
    auto x = [&](double lon) { return margin + (lon - lon0) * coslat * scale; };
    auto y = [&](double lat) { return margin + 20 + (lat1 - lat) * scale; };
    std::ostringstream o;
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << std::ceil(height)
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << margin << "\" y=\"22\" font-size=\"14\">Ground track: the card's turning points (red), aerodromes "
      << "(green), correction beacons (violet); the flown track in blue</text>\n";
    // The route's legs through the turning points, dashed.
    const std::vector<RoutePoint> tps = of_kind(route, RoutePoint::turning_point);
    if (tps.size() > 1) {
        o << "<polyline fill=\"none\" stroke=\"#888\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\" points=\"";
        for (const RoutePoint& p : tps) o << x(p.lon_deg) << ',' << y(p.lat_deg) << ' ';
        o << "\"/>\n";
    }
    o << "<polyline fill=\"none\" stroke=\"#1060c0\" stroke-width=\"1.8\" points=\"";
    Polyline flown(o);
    for (size_t r = 0; r < track.rows.size(); ++r) {
        const double lat = cell(track, r, c.lat), lon = cell(track, r, c.lon);
        if (std::isfinite(lat) && std::isfinite(lon)) flown.add(x(lon), y(lat));
    }
    flown.flush();
    o << "\"/>\n";
    for (const RoutePoint& p : route) {
        const double px = x(p.lon_deg), py = y(p.lat_deg);
        if (p.kind == RoutePoint::turning_point) {
            o << "<circle cx=\"" << px << "\" cy=\"" << py << "\" r=\"5\" fill=\"none\" stroke=\"#c03020\" stroke-width=\"2\"/>\n";
            o << "<text x=\"" << px + 7 << "\" y=\"" << py - 7 << "\" fill=\"#c03020\">" << p.slot << "</text>\n";
        } else if (p.kind == RoutePoint::aerodrome) {
            o << "<rect x=\"" << px - 5 << "\" y=\"" << py - 5 << "\" width=\"10\" height=\"10\" fill=\"#208040\"/>\n";
            o << "<text x=\"" << px + 8 << "\" y=\"" << py + 18 << "\" fill=\"#208040\">aerodrome " << p.slot << "</text>\n";
        } else {
            o << "<polygon points=\"" << px << ',' << py - 7 << ' ' << px - 6 << ',' << py + 5 << ' ' << px + 6 << ','
              << py + 5 << "\" fill=\"#a060c0\"/>\n";
            o << "<text x=\"" << px + 8 << "\" y=\"" << py - 9 << "\" fill=\"#a060c0\">beacon " << p.slot << "</text>\n";
        }
    }
    // A scale bar of a round number of kilometres, about a fifth of the width.
    const double km_per_px = 40007.0 / 360.0 / scale;
    double bar_km = 1;
    for (double step : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0}) {
        if (step / km_per_px <= (width - 2 * margin) / 5) bar_km = step;
    }
    const double bar_px = bar_km / km_per_px, bar_y = height - 14;
    o << "<line x1=\"" << margin << "\" y1=\"" << bar_y << "\" x2=\"" << margin + bar_px << "\" y2=\"" << bar_y
      << "\" stroke=\"black\" stroke-width=\"2\"/>\n<text x=\"" << margin + bar_px + 6 << "\" y=\"" << bar_y + 4 << "\">"
      << bar_km << " km</text>\n</svg>\n";
    return o.str();
}

std::string vertical_profile_svg(const TrackTable& track) {
    const Columns c(track);
    constexpr double width = 900, plot_h = 320, margin = 50, top = 60;
    const size_t n = track.rows.size();
    double t0 = n ? cell(track, 0, c.time) : 0, t1 = n ? cell(track, n - 1, c.time) : 1;
    if (!(t1 > t0)) t1 = t0 + 1;
    double a0 = INFINITY, a1 = -INFINITY;
    for (size_t r = 0; r < n; ++r) {
        const double a = cell(track, r, c.alt);
        if (std::isfinite(a)) a0 = std::min(a0, a), a1 = std::max(a1, a);
    }
    if (!std::isfinite(a0)) a0 = 0, a1 = 1;
    a0 = std::floor(a0 / 100) * 100;
    if (a1 <= a0) a1 = a0 + 100;
    const double w = width - 2 * margin;
    auto x = [&](double t) { return margin + (t - t0) / (t1 - t0) * w; };
    auto y = [&](double a) { return top + plot_h - (a - a0) / (a1 - a0) * plot_h; };
    // One colour per vertical mode, in the order they first appear.
    const char* palette[] = {"#e8f0ff", "#fff0d8", "#e0f6e0", "#f6e0f0", "#f0f0c8", "#dff4f6", "#f4e4dc"};
    std::map<std::string, std::string> colour;
    std::vector<std::string> legend;
    std::ostringstream bands, marks;
    size_t start = 0;
    for (size_t r = 1; r <= n; ++r) {
        if (r < n && ap_state(track, r).vertical == ap_state(track, start).vertical) continue;
        const std::string mode = ap_state(track, start).vertical;
        if (!mode.empty()) {
            if (!colour.count(mode)) {
                colour[mode] = palette[legend.size() % (sizeof palette / sizeof *palette)];
                legend.push_back(mode);
            }
            const double xa = x(cell(track, start, c.time)), xb = x(cell(track, r - 1, c.time));
            bands << "<rect x=\"" << xa << "\" y=\"" << top << "\" width=\"" << std::max(1.0, xb - xa) << "\" height=\""
                  << plot_h << "\" fill=\"" << colour[mode] << "\"/>\n";
        }
        start = r;
    }
    // Each change of the lateral mode, marked with a line and its name; a mode held for less than
    // a hundredth of the flight (a step on the way to the next) is not marked.
    std::vector<size_t> changes;
    for (size_t r = 1; r < n; ++r) {
        if (ap_state(track, r - 1).lateral != ap_state(track, r).lateral) changes.push_back(r);
    }
    const double transient_s = (t1 - t0) / 100.0;
    for (size_t i = 0; i < changes.size(); ++i) {
        const size_t r = changes[i];
        const double until = i + 1 < changes.size() ? cell(track, changes[i + 1], c.time) : INFINITY;
        if (until - cell(track, r, c.time) < transient_s) continue;
        const std::string lateral = ap_state(track, r).lateral;
        const double px = x(cell(track, r, c.time));
        marks << "<line x1=\"" << px << "\" y1=\"" << top << "\" x2=\"" << px << "\" y2=\"" << top + plot_h
              << "\" stroke=\"#c03020\" stroke-dasharray=\"3 3\"/>\n<text transform=\"translate(" << px + 4 << ','
              << top + 6 << ") rotate(90)\" fill=\"#c03020\" font-size=\"11\">"
              << escape(lateral.empty() ? "bank channel off" : lateral) << "</text>\n";
    }
    // Grid lines at round altitudes and times, at most about eight of each.
    auto round_step = [](double span_value, const std::vector<double>& steps) {
        for (double step : steps) {
            if (span_value / step <= 8) return step;
        }
        return steps.back();
    };
    const double alt_step = round_step(a1 - a0, {50, 100, 200, 500, 1000, 2000, 5000});
    const double time_step = round_step(t1 - t0, {60, 120, 300, 600, 900, 1800, 3600, 7200});
    std::ostringstream grid;
    for (double a = std::ceil(a0 / alt_step) * alt_step; a <= a1; a += alt_step) {
        grid << "<line x1=\"" << margin << "\" y1=\"" << y(a) << "\" x2=\"" << margin + w << "\" y2=\"" << y(a)
             << "\" stroke=\"#ddd\"/>\n<text x=\"" << margin - 4 << "\" y=\"" << y(a) + 4 << "\" text-anchor=\"end\">"
             << grouped(a) << "</text>\n";
    }
    for (double t = time_step; t0 + t < t1; t += time_step) {
        grid << "<line x1=\"" << x(t0 + t) << "\" y1=\"" << top << "\" x2=\"" << x(t0 + t) << "\" y2=\"" << top + plot_h
             << "\" stroke=\"#ddd\"/>\n<text x=\"" << x(t0 + t) << "\" y=\"" << top + plot_h + 16
             << "\" text-anchor=\"middle\">" << clock_text(t) << "</text>\n";
    }
    std::ostringstream o;
    const double height = top + plot_h + 90;
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << margin << "\" y=\"24\" font-size=\"14\">Vertical profile: altitude over time; background: the "
      << "autopilot's vertical mode; red lines: its lateral mode from then on</text>\n"
      << bands.str() << grid.str() << "<rect x=\"" << margin << "\" y=\"" << top << "\" width=\"" << w << "\" height=\"" << plot_h
      << "\" fill=\"none\" stroke=\"#999\"/>\n<polyline fill=\"none\" stroke=\"#1060c0\" stroke-width=\"1.8\" points=\"";
    Polyline profile(o);
    for (size_t r = 0; r < n; ++r) {
        const double t = cell(track, r, c.time), a = cell(track, r, c.alt);
        if (std::isfinite(t) && std::isfinite(a)) profile.add(x(t), y(a));
    }
    profile.flush();
    o << "\"/>\n" << marks.str();
    o << "<text x=\"" << margin << "\" y=\"" << top - 6 << "\">altitude, m</text>\n<text x=\"" << margin + w
      << "\" y=\"" << top + plot_h + 32 << "\" text-anchor=\"end\">time from the start, " << clock_text(t1 - t0)
      << " in all</text>\n";
    double lx = margin;
    for (const std::string& mode : legend) {
        o << "<rect x=\"" << lx << "\" y=\"" << top + plot_h + 50 << "\" width=\"14\" height=\"14\" fill=\"" << colour[mode]
          << "\" stroke=\"#999\"/>\n<text x=\"" << lx + 18 << "\" y=\"" << top + plot_h + 62 << "\">" << escape(mode)
          << "</text>\n";
        lx += 30 + 7.0 * static_cast<double>(mode.size());
    }
    o << "</svg>\n";
    return o.str();
}

int flight_report_main(int argc, char** argv) {
    const char* usage = "usage: volmar-flight-report TRACK.csv OUT_FOLDER [--card PIZMA.TXT] [--modes MODES.csv]\n";
    std::string card_path, modes_path;
    bool usable = argc >= 3;
    for (int i = 3; usable && i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc || (option != "--card" && option != "--modes")) usable = false;
        else (option == "--card" ? card_path : modes_path) = argv[i + 1];
    }
    if (!usable) {
        std::cerr << usage;
        return 2;
    }
    auto read_text = [](const char* path, std::string& text) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
        return true;
    };
    std::string text, error;
    TrackTable track;
    if (!read_text(argv[1], text) || !parse_track_csv(text, track, error)) {
        std::cerr << "volmar-flight-report: " << argv[1] << ": " << (error.empty() ? "cannot be read" : error) << "\n";
        return 2;
    }
    if (!modes_path.empty() && (!read_text(modes_path.c_str(), text) || !merge_mode_log(text, track, error))) {
        std::cerr << "volmar-flight-report: " << modes_path << ": " << (error.empty() ? "cannot be read" : error) << "\n";
        return 2;
    }
    std::vector<RoutePoint> route;
    if (!card_path.empty()) {
        static CardEntry card[card_route_entries];
        if (!card_read_file(card_path.c_str(), card)) {
            std::cerr << "volmar-flight-report: the card " << card_path << " has faulty values\n";
            return 2;
        }
        route = route_points(card);
    }
    const std::shared_ptr<const volmar_world::WorldData> world =
        volmar_world::shared_world_data(std::string(VOLMAR_WORLD_DATA_DIR) + "/globe", error);
    for (const std::string& line : flight_report(track, route, world.get())) std::cout << "  " << line << "\n";
    const std::string folder = std::string(argv[2]) + "/";
    for (const auto& [name, svg] : {std::pair<std::string, std::string>{"ground_track.svg", ground_track_svg(track, route)},
                                    {"vertical_profile.svg", vertical_profile_svg(track)}}) {
        if (const int failure = replace_file_whole(folder + name, svg); failure != 0) {
            std::cerr << "volmar-flight-report: cannot write " << folder + name << ": " << std::strerror(failure) << "\n";
            return 2;
        }
        std::cout << "  plot: " << folder + name << "\n";
    }
    return 0;
}

}  // namespace volmar_host
