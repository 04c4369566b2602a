// Packed coordinates and the geodesic helpers, with the edge values they guard.
#include "nav_computer/packed_coordinate.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PackedCoordinate, PackingAndUnpacking) {
    struct Case {
        double degrees;
        int32_t packed;
    };
    const Case packing[] = {
        {55.75333, 55452},   // 55°45.2'
        {37.99999, 38000},   // the minutes round up into the next degree
        {-33.16667, -33100}, // south keeps the sign
        {-0.5, -300},        // under a degree keeps the sign
        {0.0, 0},
        {37.508333, 37305},  // 37°30.5'
        {179.99999, 180000},
    };
    for (const Case& c : packing) {
        EXPECT_EQ(degrees_to_packed(c.degrees), c.packed) << c.degrees;
    }
    EXPECT_EQ(degrees_to_packed(std::nan("")), 0);

    const Case unpacking[] = {{55.753333, 55452}, {-33.166667, -33100}, {-0.5, -300}, {37.508333, 37305}};
    for (const Case& c : unpacking) {
        EXPECT_NEAR(packed_to_degrees(c.packed), c.degrees, 1e-6) << c.packed;
    }
}

TEST(Geodesic, CoursesDistancesAndDestinations) {
    constexpr double metres_per_degree = 40075000.0 / 360.0;
    struct Case {
        const char* what;
        double lat1, lon1, lat2, lon2;
        double course, distance_m;
    };
    const Case cases[] = {
        {"north along a meridian", 0, 0, 1, 0, 0, metres_per_degree},
        {"east along the equator", 0, 0, 0, 1, 90, metres_per_degree},
        {"west along the equator", 0, 0, 0, -1, 270, metres_per_degree},
        {"south", 10, 20, 9, 20, 180, metres_per_degree * (1 - 0.001697 * std::pow(std::sin(10 * M_PI / 180), 2))},
        // Across the date line the short way: 2° of longitude, not 358°.
        {"east across the date line", 0, 179, 0, -179, 90, 2 * metres_per_degree},
        {"west across the date line", 0, -179, 0, 179, 270, 2 * metres_per_degree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(gc_course(c.lat1, c.lon1, c.lat2, c.lon2), c.course, 1e-6);
        EXPECT_NEAR(gc_distance(c.lat1, c.lon1, c.lat2, c.lon2), c.distance_m, 1e-3);
        EXPECT_NEAR(gc_dest_lat(c.lat1, c.lon1, c.course, c.distance_m), c.lat2, 1e-6);
        EXPECT_NEAR(gc_dest_lon(c.lat1, c.lon1, c.course, c.distance_m), c.lon2, 1e-6);
    }
}

// What the formulas leave open: coincident points, a pole, arguments of acos and asin rounded
// beyond ±1. Each gives a finite, defined value.
TEST(Geodesic, EdgeValuesStayFinite) {
    EXPECT_EQ(gc_distance(55.5, 37.5, 55.5, 37.5), 0.0);  // acos of a sum rounded above 1
    EXPECT_TRUE(std::isfinite(gc_course(55.5, 37.5, 55.5, 37.5)));
    EXPECT_NEAR(gc_course(55.5, 37.5, 90.0, 37.5), 0.0, 1e-6);   // to the pole: tan held
    EXPECT_NEAR(gc_course(-90.0, 0.0, 0.0, 0.0), 0.0, 1e-6);     // from the south pole
    const double half = 20037500.0;
    EXPECT_TRUE(std::isfinite(gc_dest_lat(0.0, 0.0, 0.0, half * 1.0001)));  // past the pole
    EXPECT_NEAR(gc_dest_lon(90.0, 10.0, 0.0, 0.0), 10.0, 1e-9);  // stays on the pole
    EXPECT_TRUE(std::isfinite(gc_dest_lon(60.0, 10.0, 90.0, 5.0e6)));  // asin argument held
}

TEST(Geodesic, Normalising) {
    EXPECT_EQ(nv_norm360(-10.0), 350.0);
    EXPECT_EQ(nv_norm360(370.0), 10.0);
    EXPECT_EQ(nv_norm180(190.0), -170.0);
    EXPECT_EQ(nv_norm180(-190.0), 170.0);
    EXPECT_NEAR(nv_distance_factor(90.0), 1.001697, 1e-12);
}
