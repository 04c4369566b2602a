/*
 * Draws a route card as a map and writes it as an SVG file. map_scene turns the card's texts into
 * numbers and leaves out slots without a position of their own; route_map_svg has paint_route_map
 * draw that scene into memory, and write_route_map_svg passes the finished bytes to replace_file.
 * One Projection is built from the scene for each painting, and the grid and all items are placed
 * through it, so they share one scale. Layers are painted back to front: grid, zones, beacons,
 * aerodromes, route.
 */
#include "route_utility/route_map.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "route_utility/beacon_selection.h"
#include "route_utility/card_file.h"
#include "route_utility/slot_entry.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double km_per_degree = 60.0 * 1.852;  // a minute of arc taken as a nautical mile
constexpr double radio_horizon_km_per_sqrt_m = 4.12;
constexpr double full_circle_deg = 360.0;
constexpr double least_extent_deg = 1.0;   // a single point still shows a degree around it
constexpr double margin_share = 0.12;      // room around the items and their labels
// A floor for the cosine of the middle latitude. Near a pole it approaches zero, and lon_at
// divides by it.
constexpr double least_cos_lat = 0.1;      // the projection's east-west scale near the poles
constexpr int circle_segments = 72;
constexpr int most_grid_lines = 8;
constexpr double khz_per_mhz = 1000.0;

constexpr double deg_to_rad(double deg) { return deg * pi / 180.0; }
constexpr double rad_to_deg(double rad) { return rad * 180.0 / pi; }

// Compares the texts, not the angles. A slot whose two fields both equal the defaults counts as
// not filled in, so a point really meant at zero latitude and longitude is not drawn.
bool is_default_position(const std::string& lat, const std::string& lon) {
    return lat == default_latitude && lon == default_longitude;
}

// A slot's position when it holds one of its own.
bool position_of(int number, const std::string& lat, const std::string& lon, MapPoint& out) {
    // Uses the full coordinate check, so a text of the wrong form or beyond the limits is left off
    // the map. The out argument is written only on success.
    if (is_default_position(lat, lon) || !coordinate_problem(lat, true).empty() || !coordinate_problem(lon, false).empty()) {
        return false;
    }
    const std::optional<double> la = latitude_angle_deg(lat);
    const std::optional<double> lo = longitude_angle_deg(lon);
    if (!la || !lo) {
        return false;
    }
    out = {number, *la, *lo};
    return true;
}

// The point at a distance and a bearing on the sphere.
MapPoint destination(const MapPoint& from, double bearing_deg, double distance_km) {
    const double p1 = deg_to_rad(from.lat_deg);
    const double d = deg_to_rad(distance_km / km_per_degree);
    const double b = deg_to_rad(bearing_deg);
    // Rounding can push the sum slightly past 1 or -1, where asin would return NaN; the clamp
    // prevents it.
    const double p2 = std::asin(std::clamp(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(b), -1.0, 1.0));
    const double l2 = deg_to_rad(from.lon_deg) +
                      std::atan2(std::sin(b) * std::sin(d) * std::cos(p1), std::cos(d) - std::sin(p1) * std::sin(p2));
    return {from.number, rad_to_deg(p2), rad_to_deg(l2)};
}

// Equirectangular projection around the middle of the items, longitudes unwrapped around the
// first item so that a route across the antimeridian stays in one piece.
class Projection {
public:
    Projection(const MapScene& scene, const QRectF& area) : area_(area) {
        std::vector<MapPoint> all;
        all.insert(all.end(), scene.route.begin(), scene.route.end());
        for (const MapAerodrome& a : scene.aerodromes) {
            all.push_back(a.at);
        }
        for (const MapBeacon& b : scene.beacons) {
            all.push_back(b.at);
        }
        for (const MapZone& z : scene.zones) {
            all.push_back(z.centre);
        }
        // Must be set before the first unwrap call below. The first item is the first route point
        // if there is one, otherwise an aerodrome, a beacon or a zone centre, in that order.
        lon_ref_ = all.empty() ? 0.0 : all.front().lon_deg;
        // The zones are in view whole; the beacons' range circles may run off the edges, so
        // that a short route is not drawn small inside them.
        for (const MapZone& z : scene.zones) {
            // Four points on the rim, north, east, south and west, stand for the whole circle when
            // the extent is measured.
            for (const double bearing : {0.0, 90.0, 180.0, 270.0}) {
                all.push_back(destination(z.centre, bearing, z.radius_km));
            }
        }
        double lat_min = 90.0;
        double lat_max = -90.0;
        double lon_min = 1e9;
        double lon_max = -1e9;
        for (const MapPoint& p : all) {
            lat_min = std::min(lat_min, p.lat_deg);
            lat_max = std::max(lat_max, p.lat_deg);
            lon_min = std::min(lon_min, unwrap(p.lon_deg));
            lon_max = std::max(lon_max, unwrap(p.lon_deg));
        }
        // Without items the limits still hold their starting values, so they are set to zero to
        // give a usable middle.
        if (all.empty()) {
            lat_min = lat_max = lon_min = lon_max = 0.0;
        }
        lat_mid_ = (lat_min + lat_max) / 2.0;
        lon_mid_ = (lon_min + lon_max) / 2.0;
        k_ = std::max(least_cos_lat, std::cos(deg_to_rad(lat_mid_)));
        // A single point has no extent, so each side becomes 1 degree, or 1.24 with the margins.
        // On a 1000 by 800 area that allows 806 and 645 pixels per degree; the smaller is taken so
        // that everything fits and both axes keep the same scale.
        const double dx = std::max(least_extent_deg, (lon_max - lon_min) * k_) * (1.0 + 2.0 * margin_share);
        const double dy = std::max(least_extent_deg, lat_max - lat_min) * (1.0 + 2.0 * margin_share);
        scale_ = std::min(area.width() / dx, area.height() / dy);
    }

    // Brings a longitude to within 180 degrees of the reference. With the reference at 179, a
    // longitude of -179 differs by -358, which the remainder turns into 2, giving 181, right
    // beside the reference.
    double unwrap(double lon) const { return lon_ref_ + std::remainder(lon - lon_ref_, full_circle_deg); }

    QPointF at(double lat, double lon) const {
        // Latitude is subtracted because y grows downwards on the painting area.
        return {area_.center().x() + (unwrap(lon) - lon_mid_) * k_ * scale_, area_.center().y() - (lat - lat_mid_) * scale_};
    }
    QPointF at(const MapPoint& p) const { return at(p.lat_deg, p.lon_deg); }

    // The degrees shown on the area's edges.
    double lat_at(double y) const { return lat_mid_ - (y - area_.center().y()) / scale_; }
    // The inverse of at(). The result is an unwrapped longitude and may lie beyond 180;
    // degrees_label folds it back.
    double lon_at(double x) const { return lon_mid_ + (x - area_.center().x()) / (k_ * scale_); }

private:
    QRectF area_;
    double lon_ref_ = 0.0;
    double lat_mid_ = 0.0;
    double lon_mid_ = 0.0;
    double k_ = 1.0;
    double scale_ = 1.0;
};

QString degrees_label(double value, bool latitude) {
    // An unwrapped 181 becomes -179 here and is labelled as 179 W.
    double v = latitude ? value : std::remainder(value, full_circle_deg);
    const QChar letter = latitude ? (v < 0 ? QChar('S') : QChar('N')) : (v < 0 ? QChar('W') : QChar('E'));
    v = std::fabs(v);
    // The tolerance absorbs the error that builds up as the grid loops add their step again and
    // again.
    const bool whole = std::fabs(v - std::round(v)) < 1e-9;
    return (whole ? QString::number(static_cast<int>(std::round(v))) : QString::number(v, 'f', 2)) + QChar(0x00B0) + letter;
}

// Takes the finest step that divides the extent into at most 8 parts. For 1.55 degrees, 0.1 would
// give 15.5 parts and 0.25 gives 6.2, so 0.25 is used. Extents above 360 fall through to 90.
double grid_step(double extent_deg) {
    static constexpr double steps[] = {0.1, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 45.0};
    for (const double s : steps) {
        if (extent_deg / s <= most_grid_lines) {
            return s;
        }
    }
    return 90.0;
}

void draw_graticule(QPainter& p, const Projection& proj, const QRectF& area) {
    const double lat_top = proj.lat_at(area.top());
    const double lat_bottom = proj.lat_at(area.bottom());
    const double lon_left = proj.lon_at(area.left());
    const double lon_right = proj.lon_at(area.right());
    // The larger extent sets one step for both directions, so the grid has the same spacing in
    // latitude and longitude.
    const double step = grid_step(std::max(lat_top - lat_bottom, lon_right - lon_left));
    p.setPen(QPen(QColor(180, 190, 200), 0.8));
    QFont small = p.font();
    small.setPixelSize(10);
    p.setFont(small);
    // Rounding up to a multiple of the step puts the first line inside the area and on a round
    // value.
    for (double lat = std::ceil(lat_bottom / step) * step; lat <= lat_top; lat += step) {
        // The margins can reach past a pole. The loop skips such values instead of stopping, since
        // the ones below -90 come first.
        if (lat < -90.0 || lat > 90.0) {
            continue;
        }
        const double y = proj.at(lat, lon_left).y();
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.drawText(QPointF(area.left() + 3, y - 2), degrees_label(lat, true));
    }
    for (double lon = std::ceil(lon_left / step) * step; lon <= lon_right; lon += step) {
        // The latitude passed here does not matter, because x depends on the longitude alone.
        const double x = proj.at(0.0, lon).x();
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        p.drawText(QPointF(x + 2, area.bottom() - 3), degrees_label(lon, false));
    }
}

void draw_circle(QPainter& p, const Projection& proj, const MapPoint& centre, double radius_km) {
    QPainterPath path;
    // Steps of 5 degrees; the last index repeats bearing 0 as 360 and closes the outline. Pen and
    // brush are the caller's.
    for (int i = 0; i <= circle_segments; ++i) {
        const QPointF q = proj.at(destination(centre, full_circle_deg * i / circle_segments, radius_km));
        if (i == 0) {
            path.moveTo(q);
        } else {
            path.lineTo(q);
        }
    }
    p.drawPath(path);
}

// Leaves its colour in the painter's pen, so callers set their own pen again before drawing the
// next shape.
void label(QPainter& p, const QPointF& at, const QString& text, const QColor& colour) {
    p.setPen(colour);
    p.drawText(at + QPointF(6, -6), text);
}

}  // namespace

// The radio horizon grows with the square root of the height in metres: 10000 m would give 412 km.
// The same range is used for each beacon.
double beacon_range_km() { return radio_horizon_km_per_sqrt_m * std::sqrt(map_cruise_height_m); }

// Takes the card by non-const reference because an unfilled card is given its defaults here.
MapScene map_scene(RouteCard& card) {
    ensure_defaults(card);
    MapScene scene;
    for (int n = ppm_first; n <= ppm_last; ++n) {
        MapPoint p;
        if (position_of(n, card.ppm_slot(n).shirota, card.ppm_slot(n).dolgota, p)) {
            scene.route.push_back(p);
        }
    }
    for (int n = aer_first; n <= aer_last; ++n) {
        const AerSlot& s = card.aer_slot(n);
        MapAerodrome a;
        if (position_of(n, s.shirota, s.dolgota, a.at)) {
            // A course that cannot be parsed does not drop the aerodrome; it is drawn without its
            // runway line.
            const std::optional<double> course = parse_decimal(s.kurs);
            a.has_course = course.has_value();
            a.course_deg = course.value_or(0.0);
            scene.aerodromes.push_back(a);
        }
    }
    for (int n = rm_first; n <= rm_last; ++n) {
        const RmSlot& s = card.rm_slot(n);
        MapBeacon b;
        if (position_of(n, s.shirota, s.dolgota, b.at)) {
            b.frequency = s.frequency;
            // Every kind other than "VOR/DME" gets the square symbol.
            b.rsbn = beacon_kind(s.frequency) != "VOR/DME";
            b.range_km = beacon_range_km();
            scene.beacons.push_back(b);
        }
    }
    for (int n = rds_first; n <= rds_last; ++n) {
        const RdsSlot& s = card.rds_slot(n);
        const std::optional<int> point = parse_int(s.nomer_pm);
        const std::optional<int> distance = parse_int(s.s);
        const std::optional<int> khz = parse_int(s.frequency);
        // A fresh card's zones stop here: their point number "00" is below ppm_first and their
        // distance "000" is not positive.
        if (!point || !distance || *distance <= 0 || *point < ppm_first || *point > ppm_last) {
            continue;
        }
        // Looks the centre up among the route points already collected, so the turning points must
        // be read before the zones. A zone whose point has no position is left out.
        const auto centre = std::find_if(scene.route.begin(), scene.route.end(),
                                         [&](const MapPoint& p) { return p.number == *point; });
        if (centre == scene.route.end()) {
            continue;
        }
        MapZone z;
        z.number = n;
        z.centre = *centre;
        z.radius_km = *distance;
        // "135500" becomes "135.500". A frequency that is not a number keeps its text as typed.
        z.frequency_mhz = khz ? QString::number(*khz / khz_per_mhz, 'f', 3).toStdString() : s.frequency;
        scene.zones.push_back(z);
    }
    return scene;
}

void paint_route_map(QPainter& p, const MapScene& scene, const QRectF& area) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Beacon range circles may run past the edges and are cut off here.
    p.setClipRect(area);
    p.fillRect(area, QColor(250, 250, 245));
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    if (scene.empty()) {
        // The early return needs its own restore() to match the save() above.
        p.setPen(QColor(90, 90, 90));
        p.drawText(area, Qt::AlignCenter, QStringLiteral("Маршрут не задан"));
        p.restore();
        return;
    }
    const Projection proj(scene, area);
    draw_graticule(p, proj, area);
    // The grid leaves its 10-pixel font in the painter, so the 12-pixel one is set again for the
    // labels.
    p.setFont(font);

    const QColor zone_colour(220, 120, 0);
    for (const MapZone& z : scene.zones) {
        p.setPen(QPen(zone_colour, 1.2, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        draw_circle(p, proj, z.centre, z.radius_km);
        // The label stands at the zone's northernmost point, away from the turning point's own
        // number at the centre.
        const QPointF top = proj.at(destination(z.centre, 0.0, z.radius_km));
        label(p, top, QStringLiteral("РДС %1  %2").arg(z.number).arg(QString::fromStdString(z.frequency_mhz)), zone_colour);
    }

    const QColor beacon_colour(150, 40, 160);
    for (const MapBeacon& b : scene.beacons) {
        p.setPen(QPen(beacon_colour, 1.0, Qt::DashLine));
        // Cleared on each pass; otherwise the fill of the previous beacon's symbol would cover
        // this one's whole range circle.
        p.setBrush(Qt::NoBrush);
        draw_circle(p, proj, b.at, b.range_km);
        const QPointF c = proj.at(b.at);
        p.setPen(QPen(beacon_colour, 1.5));
        p.setBrush(QColor(150, 40, 160, 60));
        if (b.rsbn) {
            p.drawRect(QRectF(c - QPointF(5, 5), QSizeF(10, 10)));
        } else {
            p.drawPolygon(QPolygonF({c + QPointF(0, -6), c + QPointF(6, 5), c + QPointF(-6, 5)}));
        }
        label(p, c, QStringLiteral("%1  %2").arg(b.at.number).arg(QString::fromLatin1(b.frequency.c_str())), beacon_colour);
    }

    const QColor aer_colour(20, 120, 40);
    for (const MapAerodrome& a : scene.aerodromes) {
        const QPointF c = proj.at(a.at);
        p.setPen(QPen(aer_colour, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 6, 6);
        if (a.has_course) {
            // The runway along its course, both ends.
            const double half = std::min(area.width(), area.height()) * 0.03;
            // Course 0 points up and 90 to the right; the minus is there because y grows
            // downwards. On the 1000 by 800 map the half length is 24 pixels.
            const QPointF d(std::sin(deg_to_rad(a.course_deg)) * half, -std::cos(deg_to_rad(a.course_deg)) * half);
            p.setPen(QPen(aer_colour, 3.0, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(c - d, c + d);
        }
        p.setPen(aer_colour);
        p.drawText(c + QPointF(6, 16), QStringLiteral("%1").arg(a.at.number));  // below: a turning point often shares the place
    }

    const QColor route_colour(20, 50, 140);
    // A line needs two points; a single one gets only its marker below. Points are joined in slot
    // order, passing over slots without a position.
    if (scene.route.size() > 1) {
        QPainterPath path;
        path.moveTo(proj.at(scene.route.front()));
        for (size_t i = 1; i < scene.route.size(); ++i) {
            path.lineTo(proj.at(scene.route[i]));
        }
        p.setPen(QPen(route_colour, 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    // Drawn after the line, so that the white circles cover it where it meets each point.
    for (const MapPoint& pt : scene.route) {
        const QPointF c = proj.at(pt);
        p.setPen(QPen(route_colour, 1.5));
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(c, 4, 4);
        label(p, c, QString::number(pt.number), route_colour);
    }
    p.restore();
}

QByteArray route_map_svg(const MapScene& scene, int width_px, int height_px) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(width_px, height_px));
    generator.setViewBox(QRect(0, 0, width_px, height_px));
    generator.setTitle(QStringLiteral("Карта маршрута"));
    QPainter painter(&generator);
    paint_route_map(painter, scene, QRectF(0, 0, width_px, height_px));
    // The generator completes the document when the painter ends, so the buffer must not be read
    // before this call.
    painter.end();
    return buffer.data();
}

std::string write_route_map_svg(RouteCard& card, const std::string& path) {
    constexpr int width_px = 1000;
    constexpr int height_px = 800;
    const QByteArray svg = route_map_svg(map_scene(card), width_px, height_px);
    // The picture is complete in memory before the file is touched. The returned text is empty on
    // success, which is how the command line tells the outcome.
    return replace_file(path, std::string(svg.constData(), static_cast<size_t>(svg.size())));
}
