#include "route_utility/beacon_selection.h"

#include <gtest/gtest.h>

#include <cmath>

// Card texts to degrees, by digit positions; the hemisphere letter gives the sign.
TEST(PerfadorBeaconSelection, CoordinateToAngle) {
    EXPECT_NEAR(latitude_angle_deg("N55*45.2").value(), 55.0 + 45.0 / 60 + 2.0 / 600, 1e-12);
    EXPECT_NEAR(longitude_angle_deg("W037*30.5").value(), -(37.0 + 30.0 / 60 + 5.0 / 600), 1e-12);
    EXPECT_NEAR(latitude_angle_deg("S00*30.0").value(), -0.5, 1e-12);
    EXPECT_FALSE(latitude_angle_deg("N5 *45.2"));
    // The blanks a mask keeps in front of a short part stand for leading zeros.
    EXPECT_NEAR(latitude_angle_deg("N 5* 8.5").value(), 5.0 + 8.0 / 60 + 5.0 / 600, 1e-12);
    EXPECT_NEAR(longitude_angle_deg("E 37* 4.9").value(), 37.0 + 4.0 / 60 + 9.0 / 600, 1e-12);
    EXPECT_FALSE(longitude_angle_deg("E37*30.5"));  // two digits of degrees where three belong
    EXPECT_FALSE(latitude_angle_deg(""));
}

// One degree of latitude is 60 minutes of arc at 1.852 km each, with 3.14 standing in for pi in
// both directions (so the conversion cancels); a point on itself is 0 km, never NaN.
TEST(PerfadorBeaconSelection, Distance) {
    EXPECT_NEAR(beacon_distance_km(55.0, 37.0, 56.0, 37.0), 111.12, 1e-6);
    EXPECT_EQ(beacon_distance_km(55.7533, 37.5083, 55.7533, 37.5083), 0.0);
    EXPECT_NEAR(beacon_distance_km(0.0, 0.0, 0.0, 1.0), 111.12, 1e-6);
    // 3.14 instead of pi shows in the sines: 10 degrees east-west at 60 north is 555.58 km
    // here, 555.07 km with pi.
    EXPECT_NEAR(beacon_distance_km(60.0, 0.0, 60.0, 10.0), 555.582037, 1e-5);
}

// Halves go to the even number.
TEST(PerfadorBeaconSelection, RoundingHalfToEven) {
    EXPECT_EQ(round_half_even(0.5), 0);
    EXPECT_EQ(round_half_even(1.5), 2);
    EXPECT_EQ(round_half_even(2.5), 2);
    EXPECT_EQ(round_half_even(2.51), 3);
    EXPECT_EQ(round_half_even(110.49), 110);
}

// The radius filter keeps table order; a reference point on a beacon lists it at 0 km; a
// radius of 1 with nothing that near lists nothing; a bad beacon coordinate stops the list.
TEST(PerfadorBeaconSelection, RadiusFilter) {
    const std::vector<BeaconRecord> beacons = {
        {"MR", "N55*52.0", "E037*26.0", "112.7", "10.0"},
        {"FAR", "N59*48.0", "E030*15.0", "114.0", "9.0"},
        {"NEAR", "N55*53.0", "E037*26.0", "35", "0.0"},
        {"BAD", "N55*5x.0", "E037*26.0", "35", "0.0"},
        {"AFTER", "N55*52.0", "E037*26.0", "35", "0.0"},
    };
    SelectionResult r = select_beacons("N55*52.0", "E037*26.0", beacons, 300);
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].name, "MR");
    EXPECT_EQ(r.rows[0].distance_km, 0);
    EXPECT_EQ(r.rows[1].name, "NEAR");
    EXPECT_EQ(r.rows[1].distance_km, 2);  // one minute of arc, 1.852 km
    EXPECT_FALSE(r.error.empty());

    const std::vector<BeaconRecord> far = {{"FAR", "N59*48.0", "E030*15.0", "114.0", "9.0"}};
    r = select_beacons("N55*52.0", "E037*26.0", far, 1);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(r.error.empty());
    EXPECT_FALSE(select_beacons("N55*52.0", "", far, 1).error.empty());
}
