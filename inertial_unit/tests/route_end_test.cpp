// The end of the route: the unit never changes onto a waypoint that was not entered, typed or
// from the file; it stays on the last leg and flies over the last waypoint.
#include "inertial_unit/tests/kirsa_rig.h"

#include "inertial_unit/ppm_file.h"

using namespace kirsa;
using kirsa_test::Rig;

namespace {

// Flies north from 50° N 10° E at 600 km/h for `seconds`.
void fly_north(Rig& rig, int seconds) {
    rig.moving = true;
    rig.set_velocity_kmh(600.0, 0.0);
    rig.frames(18 * seconds);
}

}  // namespace

// Waypoint 3 unset (or only its latitude typed): 60 s past waypoint 2 the leg is still 1 -> 2,
// the unit is on its track beyond the waypoint and no change is shown.
TEST(RouteEnd, NoChangeOntoAWaypointNotEntered) {
    for (const Waypoint next : {Waypoint{}, Waypoint{50.2, unset_lon}, Waypoint{unset_lat, 10.0}}) {
        Rig rig;
        rig.align_and_navigate(50.0, 10.0);
        route.point[1] = {50.0, 10.0};
        route.point[2] = {50.1, 10.0};
        route.point[3] = next;
        route.from = 1;
        route.to = 2;
        fly_north(rig, 120);
        EXPECT_EQ(route.from, 1) << next.lat;
        EXPECT_EQ(route.to, 2) << next.lat;
        EXPECT_EQ(unit.change_in_progress, 0) << next.lat;
        EXPECT_LT(nav.remaining_dist, -5.0) << next.lat;
        EXPECT_NEAR(nav.track_error, 0.0, 0.1) << next.lat;
        EXPECT_NEAR(nav.cross_track, 0.0, 0.05) << next.lat;
    }
}

// A route of the file with gaps (keys missing, read with the default text): the unit flies
// waypoints 1 and 2 and stays on the leg 1 -> 2 past waypoint 2.
TEST(RouteEnd, FileRouteWithGapsEndsAtItsLastWaypoint) {
    const std::string root =
        kirsa_test::make_sim_root("route_end", "[PPM]\r\nppm_01=50*0,10*0\r\nppm_02=50*6,10*0\r\n");
    Rig rig(root);
    rig.align_and_navigate(50.0, 10.0);
    read_waypoint_file();
    copy_stored_route0();
    route.from = 1;
    route.to = 2;
    fly_north(rig, 120);
    EXPECT_EQ(route.from, 1);
    EXPECT_EQ(route.to, 2);
    EXPECT_LT(nav.remaining_dist, -5.0);
}

// Entered in time, the next waypoint is changed onto as before.
TEST(RouteEnd, WaypointEnteredLaterIsChangedOnto) {
    Rig rig;
    rig.align_and_navigate(50.0, 10.0);
    route.point[1] = {50.0, 10.0};
    route.point[2] = {50.1, 10.0};
    route.from = 1;
    route.to = 2;
    fly_north(rig, 30);
    EXPECT_EQ(route.to, 2);
    route.point[3] = {50.2, 10.1};
    fly_north(rig, 30);
    EXPECT_EQ(route.from, 2);
    EXPECT_EQ(route.to, 3);
}
