// The flight report: a flight of a few rows told in words and units: the take-off roll and its
// lift-off speed, the autopilot's modes as its lamps show them, a turning point and its leg,
// the touchdown on the world's runway (past the threshold, off the centreline, sink rate) and the
// bounce and the roll-out; the card's packed coordinates; the pictures drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "standalone_host/flight_report.h"
#include "standalone_host/mode_log.h"
#include "standalone_host/world/world_data.h"

using namespace volmar_host;

namespace {

struct Row {
    double t, lat, lon, alt, ias_kt, gs_kt, vs, heading;
    int ground;
    unsigned lamps, selector, channels;
};

TrackTable table(const std::vector<Row>& rows) {
    TrackTable t;
    t.columns = {"time_s",           "lat_deg",         "lon_deg",   "alt_m",     "ias_kt",    "ground_speed_kt",
                 "vertical_speed_ms", "heading_true_deg", "on_ground", "sau_lamps", "sau_selector", "sau_channels"};
    for (const Row& r : rows) {
        t.rows.push_back({r.t, r.lat, r.lon, r.alt, r.ias_kt, r.gs_kt, r.vs, r.heading, double(r.ground), double(r.lamps),
                          double(r.selector), double(r.channels)});
    }
    return t;
}

bool has(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace

TEST(FlightReport, PhasesInWordsAndUnits) {
    std::string error;
    const auto world = volmar_world::shared_world_data(std::string(VOLMAR_WORLD_DATA_DIR) + "/globe", error);
    ASSERT_TRUE(world) << error;
    const volmar_world::Runway* rw = world->runway("UUEE", "24L");
    ASSERT_NE(rw, nullptr);
    const double course = rw->course_true_deg;
    // Points along and beside the runway: metres past the threshold, metres right of the centreline.
    auto on_runway = [&](double along, double right, double& lat, double& lon) {
        double la = 0, lo = 0;
        volmar_world::gc_destination(rw->lat_deg, rw->lon_deg, course, along, la, lo);
        volmar_world::gc_destination(la, lo, course + 90, right, lat, lon);
    };
    double lat[6], lon[6];
    on_runway(0, 0, lat[0], lon[0]);         // brakes off
    on_runway(1500, 0, lat[1], lon[1]);      // lift-off
    on_runway(30000, 0, lat[2], lon[2]);     // NV-PB, turning point 2 passed 200 m to the right
    on_runway(499, 3, lat[3], lon[3]);       // just before the touchdown
    on_runway(500, 3, lat[4], lon[4]);       // touchdown
    on_runway(1700, -1, lat[5], lon[5]);     // stopped
    const unsigned bank_pitch = sau_channel_bit(sau_channel_row_bank, 0) | sau_channel_bit(sau_channel_row_pitch, 0);
    const unsigned nvpb_lamps = sau_lamp_ap | sau_lamp_goriz | sau_lamp_h;
    const TrackTable track = table({
        {0, lat[0], lon[0], 190, 0, 5, 0, course, 1, 0, 1, 0},
        {30, lat[1], lon[1], 190, 160, 160, 0, course, 0, 0, 1, 0},
        {300, lat[2], lon[2], 1800, 280, 280, 0, course, 0, nvpb_lamps, 2, bank_pitch},
        {2000, lat[3], lon[3], 192, 140, 140, -1.5, course, 0, sau_lamp_ap | sau_lamp_goriz | sau_lamp_vertic, 0,
         bank_pitch},
        {2001, lat[4], lon[4], 190, 138, 138, -0.2, course, 1, 0, 0, 0},
        {2002, lat[4], lon[4], 190, 138, 138, 0.3, course, 0, 0, 0, 0},  // a bounce of a second
        {2003, lat[4], lon[4], 190, 137, 137, -0.3, course, 1, 0, 0, 0},
        {2040, lat[5], lon[5], 190, 0, 0.5, 0, course, 1, 0, 0, 0},
    });
    double tp_lat = 0, tp_lon = 0;
    on_runway(30000, -200, tp_lat, tp_lon);
    double tp1_lat = 0, tp1_lon = 0;
    on_runway(10000, 0, tp1_lat, tp1_lon);
    const std::vector<RoutePoint> route = {{RoutePoint::turning_point, 1, tp1_lat, tp1_lon},
                                           {RoutePoint::turning_point, 2, tp_lat, tp_lon}};
    const std::vector<std::string> lines = flight_report(track, route, world.get());
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    EXPECT_TRUE(has(lines, "take-off roll 00:00–00:30, 1 500 m, lift-off at 296 km/h")) << all;
    EXPECT_TRUE(has(lines, "05:00  NV-PB engaged at 1 800 m, 519 km/h")) << all;
    EXPECT_TRUE(has(lines, "05:00  altitude hold engaged at 1 800 m")) << all;
    EXPECT_TRUE(has(lines, "33:20  localizer engaged")) << all;
    EXPECT_TRUE(has(lines, "33:20  glide slope engaged")) << all;
    EXPECT_TRUE(has(lines, "turning point 2 passed 0.2 km from it, leg 1–2 flown within 0.2 km of its track")) << all;
    EXPECT_TRUE(has(lines, "33:21  touchdown on UUEE 24L, 500 m past the threshold, 3.0 m right of the centreline, "
                           "sink 1.5 m/s, 256 km/h, bounced once (1.0 s in the air again)"))
        << all;
    EXPECT_TRUE(has(lines, "34:00  stopped after a roll-out of 1 200 m, 1 700 m past the threshold, 1.0 m left")) << all;
    // The events come in the order of the flight.
    const auto nvpb = all.find("NV-PB"), tp = all.find("turning point 2"), td = all.find("touchdown");
    EXPECT_LT(nvpb, tp);
    EXPECT_LT(tp, td);

    const std::string map = ground_track_svg(track, route), profile = vertical_profile_svg(track);
    EXPECT_EQ(map.find("<svg"), 0u);
    EXPECT_NE(map.find(">2</text>"), std::string::npos);  // turning point 2 labelled
    EXPECT_NE(profile.find(">NV-PB</text>"), std::string::npos);
    EXPECT_NE(profile.find(">altitude hold</text>"), std::string::npos);
}

TEST(FlightReport, CardPointsTrackLogsAndModeLogs) {
    static CardEntry card[card_route_entries];
    card[1] = {55582, 37249, 0, 0, 0, 0};  // 55°58.2' N 37°24.9' E
    card[2] = {-33005, -70123, 0, 0, 0, 0};
    card[62] = {55580, 37250, 2450, 103, 71, 1049};
    card[71] = {55520, 37260, 35, 0, 0, 0};
    const std::vector<RoutePoint> points = route_points(card);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].kind, RoutePoint::turning_point);
    EXPECT_NEAR(points[0].lat_deg, 55 + 58.2 / 60, 1e-9);
    EXPECT_NEAR(points[0].lon_deg, 37 + 24.9 / 60, 1e-9);
    EXPECT_NEAR(points[1].lat_deg, -(33 + 0.5 / 60), 1e-9);
    EXPECT_NEAR(points[1].lon_deg, -(70 + 12.3 / 60), 1e-9);
    EXPECT_EQ(points[2].kind, RoutePoint::aerodrome);
    EXPECT_EQ(points[2].slot, 62);
    EXPECT_EQ(points[3].kind, RoutePoint::beacon);

    TrackTable t;
    std::string error;
    // The mode log laid over a track: each row takes the last change at or before its time.
    const char* const header = "time_s,lat_deg,lon_deg,alt_m,ias_kt,ground_speed_kt,vertical_speed_ms,heading_true_deg,"
                               "on_ground\n";
    ASSERT_TRUE(parse_track_csv(std::string(header) + "0,55,37,0,0,0,0,0,1\n5,55,37,0,0,0,0,0,1\n10,55,37,0,0,0,0,0,1\n",
                                t, error))
        << error;
    ASSERT_TRUE(merge_mode_log("time_s,sau_lamps,sau_selector,sau_channels\n1,0,1,0\n5,73,2,9\n", t, error)) << error;
    const int lamps = t.column("sau_lamps"), selector = t.column("sau_selector");
    ASSERT_GE(lamps, 0);
    EXPECT_TRUE(std::isnan(t.rows[0][static_cast<size_t>(lamps)]));  // before the first row of the log
    EXPECT_EQ(t.rows[1][static_cast<size_t>(lamps)], 73);
    EXPECT_EQ(t.rows[2][static_cast<size_t>(selector)], 2);
    EXPECT_FALSE(merge_mode_log("time_s,other\n1,2\n", t, error));
    EXPECT_NE(error.find("not a mode log"), std::string::npos);
    EXPECT_FALSE(parse_track_csv("a,b\n1,2\n", t, error));
    EXPECT_NE(error.find("not a track log"), std::string::npos);
    EXPECT_FALSE(parse_track_csv("time_s,lat_deg\n1,x\n", t, error));
    EXPECT_NE(error.find("line 2: x is no number"), std::string::npos);
}
