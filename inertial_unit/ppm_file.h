// kirsa_ppm.cfg under the simulator's gauges/kirsa_cfg/ folder: the unit's settings (section
// SYS) and its four stored routes of nine waypoints (section PPM). Read on request only; the
// unit never writes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kirsa {

inline constexpr size_t path_capacity = 260;  // terminator included

// Builds the file's path from the simulator program's file name (module start). A program name
// that is unknown or too long leaves the path empty: every read then gives the defaults.
void build_config_path();
void build_config_path_from(const char* program_file);
const char* config_path();

// Section SYS with its defaults ("60", "100", "3.5", "1", "0.23").
void read_settings();
// Section PPM into the waypoint store; a missing key reads "1*0,1*0". A waypoint at that default
// position (a gap of the route) or outside the keypad's ranges is stored as not entered
// (99, 999), as is the file's own "not entered" value.
void read_waypoint_file();
// Waypoints 1..9 of the active route from stored route 0 (waypoint 0 is kept).
void copy_stored_route0();

// A stored waypoint "55*45.3,37*30.25": degrees, '*', minutes of the latitude, ',', the same of
// the longitude; a leading '-' makes the whole coordinate south or west. False when a
// coordinate is outside the keypad's ranges (latitude degrees at most 89, longitude degrees
// below 180, minutes below 60); the values are given either way.
bool parse_stored_waypoint(const char* text, double& lat_deg, double& lon_deg);

// Requests of the control-display unit and the mode panel, served at the end of the next update
// of `Kirsa_UVI` in the order file, copy, settings.
struct FileRequests {
    int32_t read_file = 0;
    int32_t copy_route0 = 0;
    int32_t read_settings = 0;
};
extern FileRequests file_requests;
void serve_file_requests();

}  // namespace kirsa
