// The report of a flown flight, from its track log (the world's columns and the panel columns the
// host adds) with the autopilot's mode log laid over it (its lamps and selector), the punched card it flew and the
// world's runways: the phases in words and units (take-off roll, lift-off, the autopilot's
// channels and modes as its lamps showed them, each turning point with how far off it and its
// leg's track the aircraft passed, top of climb, touchdown past the threshold and off the
// centreline with its sink rate, the roll-out), and two pictures: the ground track over the
// route with its turning points, aerodromes and beacons, and the vertical profile with the
// autopilot's modes marked.
#pragma once

#include <string>
#include <vector>

#include "nav_computer/card_reader.h"

namespace volmar_world {
class WorldData;
}

namespace volmar_host {

// A CSV track log: its header's column names and its rows (an empty cell is NaN).
struct TrackTable {
    std::vector<std::string> columns;
    std::vector<std::vector<double>> rows;
    int column(const std::string& name) const;  // -1 when missing
};

bool parse_track_csv(const std::string& text, TrackTable& table, std::string& error);
// The mode log of volmar-host --mode-log (standalone_host/mode_log.h) laid over a track: each row
// gets the columns sau_lamps, sau_selector, sau_channels of the last change at or before its
// time. False, with a message, when the text is no mode log.
bool merge_mode_log(const std::string& text, TrackTable& track, std::string& error);

// The points of the card: turning points (slots 1-53), aerodromes (61-68), correction beacons
// (71-79); slots left at 0*0,0*0 are not used.
struct RoutePoint {
    enum Kind { turning_point, aerodrome, beacon } kind = turning_point;
    int slot = 0;
    double lat_deg = 0.0, lon_deg = 0.0;
};
std::vector<RoutePoint> route_points(const CardEntry (&route)[card_route_entries]);

// The autopilot as its lamps show it in a row of the track log: the lateral and the vertical
// mode ("" with the channel off) and whether the autothrottle is engaged.
struct ApState {
    std::string lateral, vertical;
    bool autothrottle = false;
    bool operator==(const ApState& o) const {
        return lateral == o.lateral && vertical == o.vertical && autothrottle == o.autothrottle;
    }
};
ApState ap_state(const TrackTable& track, size_t row);

// The report's lines. world may be null (no touchdown runway is then named).
std::vector<std::string> flight_report(const TrackTable& track, const std::vector<RoutePoint>& route,
                                       const volmar_world::WorldData* world);

// The two pictures as SVG text.
std::string ground_track_svg(const TrackTable& track, const std::vector<RoutePoint>& route);
std::string vertical_profile_svg(const TrackTable& track);

// volmar-flight-report TRACK.csv OUT_FOLDER [--card FILE] [--modes FILE]: prints the report, writes
// OUT_FOLDER/ground_track.svg and OUT_FOLDER/vertical_profile.svg. 0 done, 2 a file could not
// be used.
int flight_report_main(int argc, char** argv);

}  // namespace volmar_host
