// The route map: what the card holds, drawn on a simple projection so that the crew checks the
// route by eye. The turning points joined in their order with their numbers, the aerodromes with
// their runway courses, the correction beacons with the circles of their range, the RDS zones
// around their route points, and a graticule. The same painting serves the window's pane and
// the SVG file ("Сохранить карту", perfador-cli map).
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "route_utility/route_card.h"

class QPainter;
class QRectF;

struct MapPoint {
    int number = 0;  // the slot
    double lat_deg = 0.0;
    double lon_deg = 0.0;
};

struct MapAerodrome {
    MapPoint at;
    double course_deg = 0.0;  // runway course (true)
    bool has_course = false;
};

struct MapBeacon {
    MapPoint at;
    std::string frequency;  // as in the card
    bool rsbn = false;
    double range_km = 0.0;
};

struct MapZone {
    int number = 0;     // 80-89
    MapPoint centre;    // the route point the zone belongs to
    double radius_km = 0.0;
    std::string frequency_mhz;  // "127.500"
};

// What the map shows of a card: only slots that hold a position of their own (the default
// 00*00.0 / 000*00.0 and texts that are not positions are left out).
struct MapScene {
    std::vector<MapPoint> route;  // turning points 1-49 in their order
    std::vector<MapAerodrome> aerodromes;
    std::vector<MapBeacon> beacons;
    std::vector<MapZone> zones;
    bool empty() const { return route.empty() && aerodromes.empty() && beacons.empty() && zones.empty(); }
};

// Reception range of a correction beacon drawn on the map: the radio horizon of a beacon on the
// ground for an aircraft at cruise, 4.12 km per square root of the height in metres.
constexpr double map_cruise_height_m = 10000.0;
double beacon_range_km();

MapScene map_scene(RouteCard& card);

// Draws the scene into the rectangle (background, graticule, then the items).
void paint_route_map(QPainter& painter, const MapScene& scene, const QRectF& area);

// The map as an SVG document of the given size in pixels.
QByteArray route_map_svg(const MapScene& scene, int width_px, int height_px);

// Writes the SVG through a new file beside the old one. Empty when written, else the reason.
std::string write_route_map_svg(RouteCard& card, const std::string& path);
