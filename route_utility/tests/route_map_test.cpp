#include "route_utility/route_map.h"

#include <gtest/gtest.h>

// The map shows the slots that hold positions of their own: turning points in their order,
// aerodromes with their courses, beacons with their type and range, zones around their points.
TEST(PerfadorRouteMap, SceneFromCard) {
    RouteCard card;
    ensure_defaults(card);
    card.ppm_slot(1) = {"N55*58.4", "E037*24.9"};
    card.ppm_slot(2) = {"N95*00.0", "E037*00.0"};  // not a position: left out
    card.ppm_slot(4) = {"N56*30.0", "E040*00.0"};
    card.ppm_slot(3) = {"N 5* 8.5", "E 37* 4.9"};
    card.aer_slot(62) = {"N55*35.7", "E037*16.0", "240.0", "10.0", "71"};
    card.rm_slot(71) = {"N55*52.0", "E037*26.0", "112.70", "10.0"};
    card.rm_slot(72) = {"N55*36.0", "E037*16.0", "35", "0.0"};
    card.rds_slot(80) = {" 4", "120", "127500"};
    card.rds_slot(81) = {" 2", "100", "127500"};  // point 2 is not on the map
    const MapScene scene = map_scene(card);
    ASSERT_EQ(scene.route.size(), 3u);
    EXPECT_EQ(scene.route[0].number, 1);
    EXPECT_EQ(scene.route[1].number, 3);
    EXPECT_NEAR(scene.route[1].lat_deg, 5.0 + 8.5 / 60, 1e-9);
    EXPECT_EQ(scene.route[2].number, 4);
    ASSERT_EQ(scene.aerodromes.size(), 1u);
    EXPECT_EQ(scene.aerodromes[0].at.number, 62);
    EXPECT_DOUBLE_EQ(scene.aerodromes[0].course_deg, 240.0);
    ASSERT_EQ(scene.beacons.size(), 2u);
    EXPECT_FALSE(scene.beacons[0].rsbn);
    EXPECT_TRUE(scene.beacons[1].rsbn);
    EXPECT_NEAR(scene.beacons[0].range_km, 412.0, 1e-9);
    ASSERT_EQ(scene.zones.size(), 1u);
    EXPECT_EQ(scene.zones[0].centre.number, 4);
    EXPECT_DOUBLE_EQ(scene.zones[0].radius_km, 120.0);
    EXPECT_EQ(scene.zones[0].frequency_mhz, "127.500");

    RouteCard fresh;
    EXPECT_TRUE(map_scene(fresh).empty());
}
