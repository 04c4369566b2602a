// The sensor layer's conversions, wrap rules and derived values.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "bridge/sensor_layer.h"
#include "core/host_tokens.h"
#include "core/tests/fake_host.h"

namespace {

struct SensorFixture : testing::Test {
    FakeHost host;
    void SetUp() override { sensor_start(); }
};

}  // namespace

// Into 0..360 one step each way: exactly 360 stays, −0.5 gives 359.5, 725 gives 365.
TEST(SensorWrap, HeadingBankAndRadialRules) {
    struct Case {
        double in, heading, radial;
    };
    for (const Case& c : {Case{360.0, 360.0, 0.0}, Case{-0.5, 359.5, 359.5}, Case{725.0, 365.0, 365.0},
                          Case{190.0, 190.0, 190.0}, Case{0.0, 0.0, 0.0}}) {
        EXPECT_DOUBLE_EQ(sensor_wrap_360(c.in), c.heading) << c.in;
        EXPECT_DOUBLE_EQ(sensor_wrap_radial(c.in), c.radial) << c.in;
    }
    // Bank: 190° gives −170°, 180° stays.
    EXPECT_DOUBLE_EQ(sensor_wrap_bank(190.0), -170.0);
    EXPECT_DOUBLE_EQ(sensor_wrap_bank(180.0), 180.0);
    EXPECT_DOUBLE_EQ(sensor_wrap_bank(-90.0), -90.0);
}

// Four BCD digits as a decimal number.
TEST(SensorConversions, BcdFrequency) {
    struct Case {
        int32_t bcd, decimal;
    };
    for (const Case& c : {Case{0x1095, 1095}, Case{0x0000, 0}, Case{0x1180, 1180}, Case{0x9999, 9999}}) {
        EXPECT_EQ(sensor_bcd_to_decimal(c.bcd), c.decimal);
    }
}

// NAV bearings: 30000 gives −164.79° (no wrap), 40000 gives −219.73° + 360 = 140.27°.
TEST(SensorConversions, NavBearing) {
    EXPECT_NEAR(sensor_nav_bearing(30000.0), -164.794921875, 1e-9);
    EXPECT_NEAR(sensor_nav_bearing(40000.0), 140.2734375, 1e-9);
    EXPECT_NEAR(sensor_nav_bearing(-32768.0), 180.0, 1e-9);
}

// The filter moves away from zero at 0.008 of the difference and back at 0.016.
TEST(SensorConversions, AsymmetricTurnRateFilter) {
    struct Case {
        double f, raw, out;
    };
    for (const Case& c : {Case{1.0, 2.0, 1.008}, Case{1.0, 0.0, 0.984}, Case{-1.0, -2.0, -1.008}, Case{-1.0, 0.0, -0.984},
                          Case{0.0, 1.0, 0.016}, Case{0.0, -1.0, -0.016}}) {
        EXPECT_NEAR(sensor_turn_rate_filter(c.f, c.raw), c.out, 1e-12) << c.f << " " << c.raw;
    }
}

// The tokens through the layer: both NAV receivers alike, frequencies from the low 32 bits,
// latitude and longitude scales, and the other conversions.
TEST_F(SensorFixture, TokensAreConvertedAsTheHostDeliversThem) {
    host.set_token(HOST_TOKEN_NAV1_BEARING, 40000.0);
    host.set_token(HOST_TOKEN_NAV2_BEARING, 40000.0);
    host.set_token(HOST_TOKEN_NAV1_RADIAL, 32768.0 / 2.0);  // 90° + bearing
    host.set_token(HOST_TOKEN_NAV2_RADIAL, 30000.0);
    host.set_token_raw(HOST_TOKEN_NAV1_FREQUENCY, 0x1095);
    host.set_token_raw(HOST_TOKEN_NAV2_FREQUENCY, 0x1180);
    host.set_token(HOST_TOKEN_LATITUDE, 40007000.0 / 4.0);
    host.set_token(HOST_TOKEN_LONGITUDE, 140737488355328.0);  // 2^47
    host.set_token(HOST_TOKEN_BANK, 190.0);
    host.set_token(HOST_TOKEN_TRUE_HEADING, 360.0);
    host.set_token(HOST_TOKEN_MAGNETIC_HEADING, -0.5);
    host.set_token(HOST_TOKEN_INDICATED_AIRSPEED, 100.0);
    host.set_token(HOST_TOKEN_SPEED_LONGITUDINAL, 100.0);
    host.set_token(HOST_TOKEN_VERTICAL_SPEED, 512.0);
    host.set_token(HOST_TOKEN_LOAD_FACTOR, 1240.0);
    host.set_token(HOST_TOKEN_SIM_RATE, 512.0);
    host.set_token(HOST_TOKEN_MACH, 20480.0);
    host.set_token(HOST_TOKEN_TANK_CENTER_LEVEL, 8388608.0);
    host.set_token(HOST_TOKEN_TANK_CENTER_CAPACITY, 100.0);
    host.set_token(HOST_TOKEN_ENGINE1_FUEL_FLOW, 1000.0);
    host.set_token(HOST_TOKEN_NAV1_DME, 2.0);
    host.set_token(HOST_TOKEN_AILERON_DEFLECTION, 3.1415926 / 2.0);
    host.set_token(HOST_TOKEN_ANGLE_OF_ATTACK, 0.1);
    host.set_token(HOST_TOKEN_TICK, 1234.0);
    host.set_token(HOST_TOKEN_ON_GROUND, 1.0);
    host.set_token(HOST_TOKEN_MARKER, 7.9);
    host.set_token(HOST_TOKEN_UNITS_SETTING, 2.0);
    sensor_update();
    EXPECT_NEAR(sens_nav_bearing_1, 140.2734375, 1e-9);
    EXPECT_NEAR(sens_nav_bearing_2, 140.2734375, 1e-9);
    EXPECT_NEAR(sens_nav_radial_1, 230.2734375, 1e-9);
    EXPECT_NEAR(sens_nav_radial_2, std::fmod(164.794921875 + 140.2734375, 360.0), 1e-9);
    EXPECT_EQ(sens_nav_freq_1, 1095);
    EXPECT_EQ(sens_nav_freq_2, 1180);
    EXPECT_NEAR(sens_latitude, 90.0, 1e-12);
    EXPECT_NEAR(sens_longitude, 180.0, 1e-12);
    EXPECT_DOUBLE_EQ(sens_bank, -170.0);
    EXPECT_DOUBLE_EQ(sens_heading_true, 360.0);
    EXPECT_DOUBLE_EQ(sens_heading_mag, 359.5);
    EXPECT_NEAR(sens_ias, 185.2, 1e-9);
    EXPECT_NEAR(sens_speed_long, 109.728, 1e-9);
    EXPECT_DOUBLE_EQ(sens_vertical_speed, 2.0);
    EXPECT_DOUBLE_EQ(sens_load_factor, 2.0);
    EXPECT_DOUBLE_EQ(sens_sim_rate, 2.0);
    EXPECT_NEAR(sens_mach, 1.0, 1e-12);
    EXPECT_NEAR(sens_tank_level_c, 100.0, 1e-9);
    EXPECT_NEAR(sens_tank_capacity_c, 378.541, 1e-9);
    EXPECT_NEAR(sens_fuel_flow_1, 453.592, 1e-9);
    EXPECT_DOUBLE_EQ(sens_dme_1, 3704.0);
    EXPECT_NEAR(sens_aileron_defl, -90.0, 1e-9);
    EXPECT_NEAR(sens_aoa, 5.729578, 1e-9);
    EXPECT_EQ(sens_tick, 1234);
    EXPECT_EQ(sens_on_ground, 1);
    EXPECT_DOUBLE_EQ(sens_adf_value_d, 7.0);
    EXPECT_EQ(sens_units_setting, 2);

    // The load factor is divided by 620, not multiplied by a rounded 1/620.
    host.set_token(HOST_TOKEN_LOAD_FACTOR, 283.0);
    sensor_update();
    EXPECT_EQ(sens_load_factor, 283.0 / 620.0);
}

// Doors: all five openings at 0 give closed; any one at 0.1 % gives open.
TEST_F(SensorFixture, DoorsClosedOnlyWhenEveryOpeningIsZero) {
    sensor_update();
    EXPECT_EQ(sens_doors_closed, 1);
    for (int exit = 0; exit < 5; ++exit) {
        host.sims.clear();
        if (exit < 4) {
            host.set_sim("EXIT OPEN", 0.1, exit);
        } else {
            host.set_sim("CANOPY OPEN", 0.1);
        }
        sensor_update();
        EXPECT_EQ(sens_doors_closed, 0) << exit;
    }
}

// Simulation variables with their units and conversions.
TEST_F(SensorFixture, SimulationVariables) {
    host.set_sim("FUEL TANK EXTERNAL1 CAPACITY", 10.0);
    host.set_sim("FUEL WEIGHT PER GALLON", 6.7);
    host.set_sim("ELECTRICAL MASTER BATTERY", 1.0);
    host.set_sim("TOTAL WEIGHT", 150000.0);
    sensor_update();
    EXPECT_NEAR(sens_ext1_capacity, 37.8541, 1e-9);
    EXPECT_DOUBLE_EQ(sens_fuel_density, 6.7);
    EXPECT_EQ(sens_battery_master, 1);
    EXPECT_DOUBLE_EQ(sens_total_weight, 150000.0);
}

// While the host is paused sens_time_advanced is 0 and the acceleration keeps its value; it is
// computed from the world speeds only when time moved.
TEST_F(SensorFixture, PauseFreezesTimeAdvancedAndAcceleration) {
    double t = 10.0;
    double v_fps = 0.0;
    for (int frame = 0; frame < 100; ++frame) {
        t += 0.1;
        v_fps += 0.1 * 2.0 / 0.3048;  // 2 m/s² along x
        host.set_token(HOST_TOKEN_SIM_TIME, t);
        host.set_token(HOST_TOKEN_VELOCITY_NORTH, v_fps);
        sensor_update();
        EXPECT_EQ(sens_time_advanced, 1);
    }
    EXPECT_NEAR(sens_long_accel, 2.0, 0.05);
    EXPECT_NEAR(sens_long_accel_g, sens_long_accel / 9.81, 1e-12);
    const double held = sens_long_accel;
    for (int frame = 0; frame < 5; ++frame) {
        host.set_token(HOST_TOKEN_VELOCITY_NORTH, v_fps + 100.0 * frame);  // speeds move, time stands
        sensor_update();
        EXPECT_EQ(sens_time_advanced, 0);
        EXPECT_DOUBLE_EQ(sens_long_accel, held);
    }
}

// The acceleration is limited to ±10 m/s².
TEST_F(SensorFixture, AccelerationIsLimited) {
    for (int frame = 1; frame <= 200; ++frame) {
        host.set_token(HOST_TOKEN_SIM_TIME, frame * 0.1);
        host.set_token(HOST_TOKEN_VELOCITY_NORTH, frame * 1000.0);
        sensor_update();
    }
    EXPECT_DOUBLE_EQ(sens_long_accel, 10.0);
}

// Every frame reads the same number of tokens and simulation variables, none looked up again.
TEST_F(SensorFixture, PerFrameReadsUseCachedIds) {
    const size_t sims_known = host.sim_ids.size();
    const size_t units_known = host.units.size();
    sensor_update();
    const long tokens_per_frame = host.token_reads;
    const long sims_per_frame = host.sim_reads;
    sensor_update();
    EXPECT_EQ(host.token_reads, 2 * tokens_per_frame);
    EXPECT_EQ(host.sim_reads, 2 * sims_per_frame);
    EXPECT_EQ(tokens_per_frame, 86);  // one record per token of the table
    EXPECT_EQ(sims_per_frame, 24);
    EXPECT_EQ(host.sim_ids.size(), sims_known);
    EXPECT_EQ(host.units.size(), units_known);
}

// Start looks the units and variables up in their order; each frame reads the simulation
// variables in the order of their table (the four exits, then the canopy), then every token in
// the order of the token table.
TEST_F(SensorFixture, LookupsAndReadsFollowTheTables) {
    const char* const units[] = {"percent", "bool", "kilogram", "gallon", "pound per gallon",
                                 "kilometer per hour", "enum", "degrees", "meters"};
    for (size_t i = 0; i < std::size(units); ++i) EXPECT_EQ(host.units[units[i]], static_cast<int32_t>(i)) << units[i];
    const char* const looked_up[] = {
        "ELEVATOR TRIM PCT", "AILERON TRIM PCT", "RUDDER TRIM PCT", "ELEVATOR POSITION", "AILERON POSITION",
        "CG PERCENT", "EXIT OPEN", "CANOPY OPEN", "ELECTRICAL MASTER BATTERY", "TOTAL WEIGHT",
        "FUEL TANK EXTERNAL1 LEVEL", "FUEL TANK EXTERNAL1 CAPACITY", "FUEL TANK EXTERNAL2 LEVEL",
        "FUEL TANK EXTERNAL2 CAPACITY", "FUEL WEIGHT PER GALLON", "AIRSPEED INDICATED", "ROTATION VELOCITY BODY Y",
        "GPS IS ACTIVE WAY POINT", "GPS WP DESIRED TRACK", "GPS WP DISTANCE", "GPS WP CROSS TRK",
        "GPS GROUND TRUE TRACK", "GPS WP TRACK ANGLE ERROR", "RUDDER POSITION", "EMPTY WEIGHT",
        "GEAR CENTER STEER ANGLE", "FUEL TANK LEFT MAIN QUANTITY", "FUEL TANK RIGHT MAIN QUANTITY", "LIGHT TAXI ON"};
    ASSERT_EQ(host.sim_ids.size(), std::size(looked_up));
    for (size_t i = 0; i < std::size(looked_up); ++i) {
        EXPECT_EQ(host.sim_ids[looked_up[i]], static_cast<int32_t>(i)) << looked_up[i];
    }

    host.token_log_count = 0;
    host.sim_log_count = 0;
    sensor_update();

    const std::pair<const char*, int32_t> sims[] = {
        {"ELEVATOR TRIM PCT", 0}, {"AILERON TRIM PCT", 0}, {"RUDDER TRIM PCT", 0}, {"ELEVATOR POSITION", 0},
        {"AILERON POSITION", 0}, {"CG PERCENT", 0}, {"EXIT OPEN", 0}, {"EXIT OPEN", 1}, {"EXIT OPEN", 2},
        {"EXIT OPEN", 3}, {"CANOPY OPEN", 0}, {"ELECTRICAL MASTER BATTERY", 0}, {"TOTAL WEIGHT", 0},
        {"FUEL TANK EXTERNAL1 LEVEL", 0}, {"FUEL TANK EXTERNAL1 CAPACITY", 0}, {"FUEL TANK EXTERNAL2 LEVEL", 0},
        {"FUEL TANK EXTERNAL2 CAPACITY", 0}, {"FUEL WEIGHT PER GALLON", 0}, {"AIRSPEED INDICATED", 0},
        {"ROTATION VELOCITY BODY Y", 0}, {"GPS IS ACTIVE WAY POINT", 0}, {"GPS WP DESIRED TRACK", 0},
        {"GPS WP DISTANCE", 0}, {"GPS WP CROSS TRK", 0}};
    ASSERT_EQ(host.sim_log_count, std::size(sims));
    for (size_t i = 0; i < std::size(sims); ++i) {
        EXPECT_EQ(host.sim_log[i].first, host.sim_ids[sims[i].first]) << i << " " << sims[i].first;
        EXPECT_EQ(host.sim_log[i].second, sims[i].second) << i << " " << sims[i].first;
    }

    const int32_t tokens[] = {1,   753, 759, 70,  336, 604, 79,  77,  551, 552, 554, 555, 556, 86,  71,  72,  81,
                              82,  74,  335, 75,  784, 786, 329, 326, 327, 341, 61,  64,  60,  73,  65,  789, 351,
                              320, 321, 323, 40,  50,  41,  42,  51,  43,  52,  44,  53,  45,  54,  48,  57,  25,
                              28,  31,  35,  24,  27,  59,  550, 882, 354, 558, 568, 578, 588, 895, 896, 897, 898,
                              332, 333, 334, 289, 293, 295, 299, 301, 290, 294, 296, 300, 302, 638, 657, 676, 695,
                              614};
    ASSERT_EQ(host.token_log_count, std::size(tokens));
    for (size_t i = 0; i < std::size(tokens); ++i) EXPECT_EQ(host.token_log[i], tokens[i]) << i;
    // Each of them is a token of the host's table (which the world's test walks).
    for (size_t i = 0; i < host.token_log_count; ++i) {
        EXPECT_NE(host_token_info(host.token_log[i]), nullptr) << host.token_log[i];
    }
}
