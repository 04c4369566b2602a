#include "route_utility/beacon_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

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

// The radius filter; a reference point on a beacon lists it at 0 km; a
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

// The unit's formula is kept wherever it is close to the true distance; across the antimeridian
// and near the poles, where it is far off, the true great-circle distance is listed.
TEST(PerfadorBeaconSelection, TrueDistanceWhereFarOff) {
    // Ordinary distances: exactly the unit's formula.
    EXPECT_EQ(selection_distance_km(55.7533, 37.5083, 59.8, 30.25), beacon_distance_km(55.7533, 37.5083, 59.8, 30.25));
    EXPECT_EQ(selection_distance_km(60.0, 0.0, 60.0, 10.0), beacon_distance_km(60.0, 0.0, 60.0, 10.0));
    EXPECT_EQ(selection_distance_km(-33.9, 151.2, -37.7, 144.8), beacon_distance_km(-33.9, 151.2, -37.7, 144.8));
    // Half a degree across the antimeridian at 60 north: 0.5 * cos 60 degrees of arc.
    EXPECT_NEAR(selection_distance_km(60.0, 179.75, 60.0, -179.75), 27.78, 0.05);
    EXPECT_GT(std::fabs(beacon_distance_km(60.0, 179.75, 60.0, -179.75) - 27.78), 5.0);
    // Across the pole: 10 minutes on each side, 20 minutes of arc.
    EXPECT_NEAR(selection_distance_km(89.0 + 50.0 / 60, 0.0, 89.0 + 50.0 / 60, 180.0), 37.04, 0.05);
    EXPECT_NEAR(true_distance_km(55.0, 37.0, 56.0, 37.0), 111.12, 1e-6);
}

// The list is ordered by distance and carries each beacon's frequency and type.
TEST(PerfadorBeaconSelection, OrderedByDistanceWithFrequencyAndType) {
    const std::vector<BeaconRecord> beacons = {
        {"FAR", "N56*52.0", "E037*26.0", "114.05", "9.0"},
        {"MID", "N56*22.0", "E037*26.0", "35", "0.0"},
        {"NEAR", "N55*53.0", "E037*26.0", "112.70", "10.0"},
        {"TIE", "N55*53.0", "E037*26.0", "113.30", "10.0"},
    };
    const SelectionResult r = select_beacons("N55*52.0", "E037*26.0", beacons, 300);
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[0].name, "NEAR");
    EXPECT_EQ(r.rows[1].name, "TIE");  // the same distance: table order
    EXPECT_EQ(r.rows[2].name, "MID");
    EXPECT_EQ(r.rows[3].name, "FAR");
    EXPECT_EQ(r.rows[2].frequency, "35");
    EXPECT_EQ(r.rows[2].kind, "РСБН");
    EXPECT_EQ(r.rows[0].kind, "VOR/DME");
    EXPECT_EQ(r.rows[3].distance_km, 111);
}

// The latitude band and longitude bounds never change the result: the index lists exactly what
// looking at every record lists, at the poles and across the antimeridian too.
TEST(PerfadorBeaconSelection, IndexGivesTheSameResultsAsTheWholeTable) {
    std::mt19937 random(1234);
    const auto text = [](double value, bool latitude) {
        const long tenths = std::lround(std::fabs(value) * 600.0);
        char out[64];
        std::snprintf(out, sizeof out, latitude ? "%c%02ld*%02ld.%ld" : "%c%03ld*%02ld.%ld",
                      latitude ? (value < 0 ? 'S' : 'N') : (value < 0 ? 'W' : 'E'), tenths / 600, tenths % 600 / 10,
                      tenths % 10);
        return std::string(out);
    };
    std::uniform_real_distribution<double> lat(-89.9, 89.9);
    std::uniform_real_distribution<double> lon(-179.9, 179.9);
    std::vector<BeaconRecord> beacons;
    for (int i = 0; i < 20000; ++i) {
        // A third of them crowd the poles and the antimeridian.
        const double la = i % 3 == 0 ? std::copysign(85.0 + std::fmod(std::fabs(lat(random)), 4.9), lat(random)) : lat(random);
        const double lo = i % 3 == 1 ? std::copysign(175.0 + std::fmod(std::fabs(lon(random)), 4.9), lon(random)) : lon(random);
        beacons.push_back({"B" + std::to_string(i), text(la, true), text(lo, false), "113.3", "0.0"});
    }
    const BeaconIndex index(beacons);
    const std::vector<std::pair<double, double>> refs = {{55.75, 37.5}, {89.5, 10.0}, {-88.0, -170.0}, {60.0, 179.9},
                                                         {0.0, -179.95}, {-33.9, 151.2}, {10.0, 0.0}};
    for (const auto& [la, lo] : refs) {
        for (const long radius : {1L, 50L, 300L, 1500L, 10000L}) {
            const SelectionResult fast = index.select(text(la, true), text(lo, false), radius);
            const SelectionResult all = index.select_all(text(la, true), text(lo, false), radius);
            ASSERT_EQ(fast.rows.size(), all.rows.size()) << la << " " << lo << " " << radius;
            for (size_t i = 0; i < all.rows.size(); ++i) {
                EXPECT_EQ(fast.rows[i].name, all.rows[i].name);
                EXPECT_EQ(fast.rows[i].distance_km, all.rows[i].distance_km);
            }
        }
    }
}
