// Waypoints of kirsa_ppm.cfg within the keypad's ranges: outside them, or at the default
// position a missing key reads (a gap of the route), a waypoint is stored as not entered; the
// file's own "not entered" (99, 999) stays so.
#include "inertial_unit/tests/kirsa_rig.h"

#include "inertial_unit/ppm_file.h"

using namespace kirsa;
using kirsa_test::Rig;

// The keypad's ranges on the text form: latitude degrees at most 89, longitude degrees below
// 180, minutes below 60, in either hemisphere.
TEST(PpmRanges, StoredWaypointTextWithinTheKeypadsRanges) {
    struct Case {
        const char* text;
        bool in_range;
    } cases[] = {
        {"89*59.9,179*59.9", true}, {"-89*59.9,-179*59.9", true}, {"55*45.3,37*30.25", true},
        {"95*0,37*0", false},       {"90*0,37*0", false},         {"-90*0,37*0", false},
        {"55*0,200*0", false},      {"55*0,180*0", false},        {"55*0,-180*0", false},
        {"55*60,37*0", false},      {"55*0,37*60", false},        {"89.5*0,37*0", false},
        {"55*0,179.9*59", false},   {"99*0,999*0", false},
    };
    for (const Case& c : cases) {
        double lat = 0, lon = 0;
        EXPECT_EQ(parse_stored_waypoint(c.text, lat, lon), c.in_range) << c.text;
    }
}

// Out of range, a gap or the file's "not entered" become (99, 999) in the store and, copied,
// in the active route, where the displays blank them; a waypoint in range is kept.
TEST(PpmRanges, OutOfRangeAndGapsAreNotEntered) {
    const std::string root = kirsa_test::make_sim_root(
        "ranges", "[PPM]\r\nppm_01=95*0,37*0\r\nppm_02=55*0,200*0\r\nppm_03=99*0,999*0\r\n"
                  "ppm_04=1*0,1*0\r\nppm_06=55*30,-37*15\r\nppm_07=55*0,37*75\r\n");
    Rig rig(root);
    read_waypoint_file();
    for (int index : {1, 2, 3, 4, 5, 7, 8, 9, 11, 39}) {
        EXPECT_EQ(store.lat[index], unset_lat) << index;
        EXPECT_EQ(store.lon[index], unset_lon) << index;
    }
    EXPECT_DOUBLE_EQ(store.lat[6], 55.5);
    EXPECT_DOUBLE_EQ(store.lon[6], -37.25);
    copy_stored_route0();
    EXPECT_FALSE(waypoint_entered(route.point[1]));
    EXPECT_FALSE(waypoint_entered(route.point[4]));
    EXPECT_TRUE(waypoint_entered(route.point[6]));
}
