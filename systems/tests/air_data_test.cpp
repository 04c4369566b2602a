// The air data laws (altitudes at the crew's setting, the run-down, the self-test, validity) and
// the Doppler meter with its indicator digits and lamps.
#include <gtest/gtest.h>

#include <cmath>

#include "bridge/sensor_layer.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "systems/air_data.h"

namespace {

constexpr double hpa_standard = 1013.25;

struct AirDataFixture : testing::Test {
    void SetUp() override {
        bus27_main = bus27_backup = bus36_main = bus36_backup = bus115 = 1;
        AZS27_SVS = AZS115_SVS = AZS27_SVS_L = AZS27_SVS_P = 1;
        AZS27_DISS = AZS36_DISS = AZS115_DISS = 1;
        diss_mode = diss_mode_work;
        diss_land_sea = 1;
        sens_units_setting = 2;
        sens_baro_alt = 1000.0;
        sens_altimeter_setting = hpa_standard;
        sens_oat = 15.0;
        sens_mach = 0.5;
        sens_ias = 400.0;
        sens_world_vx = sens_world_vz = 0.0;
        sens_heading_true = 0.0;
        baro_setting_mmhg = 760.0;
        air_data_test = air_data_test_count = 0;
        alt_indicated = alt_std = tas = 0.0;
    }
    void ground_velocity(double north, double east) {
        sens_world_vx = north;
        sens_world_vz = east;
    }
};

}  // namespace

// Host metres, standard host setting: the crew's 760 mm Hg gives 999.996 m, 750 mm Hg 120 m
// less than standard; in feet the same altitude comes through the 0.3048 factor.
TEST_F(AirDataFixture, AltitudeAtTheCrewsSetting) {
    struct Case {
        int8_t units;
        double baro, host_hpa, crew_mmhg, indicated, standard;
    };
    const double p = hpa_standard * mmhg_per_hpa;
    for (const Case& c : {Case{2, 1000.0, hpa_standard, 760.0, 999.996, 999.996},
                          Case{2, 1000.0, hpa_standard, 750.0, 1000.0 + (750.0 - p) * 12.0, 999.996},
                          Case{0, 3280.84, hpa_standard, 760.0, 999.996, 999.996},
                          Case{2, 500.0, 1000.0, 760.0, 500.0 + (760.0 - 750.062) * 12.0, 500.0 + (760.0 - 750.062) * 12.0}}) {
        sens_units_setting = c.units;
        sens_baro_alt = c.baro;
        sens_altimeter_setting = c.host_hpa;
        baro_setting_mmhg = c.crew_mmhg;
        alt_indicated = 0.0;  // from below: taken at once
        air_data_update();
        EXPECT_NEAR(alt_indicated, c.indicated, 1e-3) << c.crew_mmhg;
        EXPECT_NEAR(alt_std, c.standard, 1e-3) << c.crew_mmhg;
    }
    baro_setting_mmhg = 750.0;
    sens_units_setting = 2;
    sens_baro_alt = 1000.0;
    sens_altimeter_setting = hpa_standard;
    alt_indicated = 0.0;
    air_data_update();
    EXPECT_NEAR(alt_std - alt_indicated, 120.0, 1e-9);
}

// A fall of more than 50 m runs down by 37 m per frame; a rise is taken at once.
TEST_F(AirDataFixture, IndicatedAltitudeRunsDownAndJumpsUp) {
    alt_indicated = 12000.0;
    sens_baro_alt = 3000.0;
    sens_altimeter_setting = 760.0 / mmhg_per_hpa;
    air_data_update();
    EXPECT_DOUBLE_EQ(alt_indicated, 12000.0 - 37.0);
    air_data_update();
    EXPECT_DOUBLE_EQ(alt_indicated, 12000.0 - 74.0);
    int frames = 2;
    while (alt_indicated != 3000.0 && frames < 1000) {
        air_data_update();
        ++frames;
    }
    EXPECT_EQ(frames, 243);  // 242 steps of 37 m leave 46 m, within 50: taken
    sens_baro_alt = 5000.0;
    air_data_update();
    EXPECT_DOUBLE_EQ(alt_indicated, 5000.0);
    EXPECT_DOUBLE_EQ(air_data_rundown(100.0, 50.0), 50.0);  // exactly 50: taken
}

// The self-test: Mach 0.8 at once, TAS steps of 5.5 km/h to 900, the test altitude approached
// at 37 m per frame; 18 frames after the last click the outputs return to the air.
TEST_F(AirDataFixture, SelfTestValuesAndItsEnd) {
    sens_mach = 0.5;
    air_data_update();
    const double tas_air = tas;
    const double alt_air = alt_indicated;
    const double alt_std_air = alt_std;
    EXPECT_NEAR(tas_air, std::sqrt(288.15) * 10.0 * 3.6, 1e-9);
    contr_svs_click(nullptr, MOUSE_LEFTSINGLE);
    air_data_update();
    EXPECT_DOUBLE_EQ(mach_air_data, mach_test);
    EXPECT_DOUBLE_EQ(tas, tas_air + 5.5);
    EXPECT_DOUBLE_EQ(alt_indicated, alt_air + 37.0);
    EXPECT_DOUBLE_EQ(alt_std, alt_std_air);  // held
    for (int i = 0; i < 16; ++i) air_data_update();
    EXPECT_EQ(air_data_test, 1);
    air_data_update();  // the 18th frame ends the test
    EXPECT_EQ(air_data_test, 0);
    air_data_update();
    EXPECT_DOUBLE_EQ(mach_air_data, 0.5);
    // Held long enough, TAS settles on 900 and stays.
    for (int i = 0; i < 400; ++i) {
        contr_svs_click(nullptr, MOUSE_DOWN_REPEAT);
        air_data_update();
    }
    EXPECT_DOUBLE_EQ(tas, tas_test_kmh);
    EXPECT_DOUBLE_EQ(alt_indicated, 12000.0);
    baro_setting_mmhg = 750.0;
    for (int i = 0; i < 5; ++i) air_data_update();
    EXPECT_DOUBLE_EQ(alt_indicated, 12000.0 - 120.0);  // the new test value, in three steps of 37 m
}

// TAS falls by 5.5 km/h per frame when the air value is more than 10 below, else follows it.
TEST_F(AirDataFixture, TrueAirspeedRateLimit) {
    tas = 1000.0;
    air_data_update();
    EXPECT_DOUBLE_EQ(tas, 994.5);
    const double c = std::sqrt(288.15) * 10.0 * 3.6;
    tas = c + 10.0;
    air_data_update();
    EXPECT_DOUBLE_EQ(tas, c);
}

// Validity follows breakers and buses; an invalid channel or computer holds its values.
TEST_F(AirDataFixture, ValidityFlagsAndHeldValues) {
    struct Case {
        int32_t* breaker;  // opened, or a bus cut
        int32_t ok, ok1, ok2;
    };
    for (const Case& c : {Case{nullptr, 1, 1, 1}, Case{&AZS27_SVS, 0, 1, 1}, Case{&AZS115_SVS, 0, 0, 0},
                          Case{&bus115, 0, 0, 0}, Case{&AZS27_SVS_L, 1, 0, 1}, Case{&AZS27_SVS_P, 1, 1, 0},
                          Case{&bus27_main, 1, 0, 1}, Case{&bus27_backup, 1, 1, 0}}) {
        SetUp();
        if (c.breaker != nullptr) *c.breaker = 0;
        air_data_update();
        EXPECT_EQ(air_data_ok, c.ok);
        EXPECT_EQ(air_data_1_ok, c.ok1);
        EXPECT_EQ(air_data_2_ok, c.ok2);
    }
    SetUp();
    air_data_update();
    AZS27_SVS = 0;
    AZS27_SVS_L = 0;
    sens_baro_alt = 4000.0;
    sens_mach = 0.95;
    sens_ias = 600.0;
    air_data_update();
    EXPECT_NEAR(alt_indicated, 999.996, 1e-3);
    EXPECT_EQ(mach_over_09, 0);
    EXPECT_DOUBLE_EQ(ias_1, 400.0);
    EXPECT_DOUBLE_EQ(ias_2, 600.0);
    AZS27_SVS = 1;
    air_data_update();
    EXPECT_EQ(mach_over_09, 1);
}

// The track angle by quadrant, the drift against the true heading, and the 180 km/h limit.
TEST_F(AirDataFixture, DopplerGroundSpeedAndDrift) {
    struct Case {
        double north, east, heading, w, drift;
        int32_t valid;
    };
    const double d45 = 300.0 / std::sqrt(2.0);
    for (const Case& c : {Case{0.0, -300.0, 270.0, 300.0, 0.0, 1}, Case{0.0, -300.0, 260.0, 300.0, 10.0, 1},
                          Case{300.0, 0.0, 350.0, 300.0, 10.0, 1}, Case{0.0, 300.0, 100.0, 300.0, -10.0, 1},
                          Case{-300.0, 0.0, 180.0, 300.0, 0.0, 1}, Case{-d45, -d45, 220.0, 300.0, 5.0, 1},
                          Case{d45, d45, 45.0, 300.0, 0.0, 1}, Case{-d45, d45, 135.0, 300.0, 0.0, 1},
                          Case{180.0, 0.0, 0.0, 0.0, 0.0, 0}, Case{181.0, 0.0, 0.0, 181.0, 0.0, 1}}) {
        ground_velocity(c.north, c.east);
        sens_heading_true = c.heading;
        air_data_update();
        EXPECT_NEAR(diss_w, c.w, 1e-9) << c.north << " " << c.east;
        EXPECT_NEAR(diss_drift, c.drift, 1e-4) << c.north << " " << c.east;
        EXPECT_EQ(diss_valid, c.valid) << c.north << " " << c.east;
    }
    EXPECT_NEAR(diss_track_deg(0.0, -300.0, 300.0), 270.0, 1e-12);
}

// Standby keeps the ground speed and drops the data; test shows 947 and 1°; an unpowered meter
// zeroes the drift and keeps the speed.
TEST_F(AirDataFixture, DopplerModesAndSupply) {
    ground_velocity(500.0, 0.0);
    sens_heading_true = 355.0;
    air_data_update();
    ASSERT_EQ(diss_valid, 1);
    diss_mode = diss_mode_standby;
    air_data_update();
    EXPECT_DOUBLE_EQ(diss_w, 500.0);
    EXPECT_EQ(diss_valid, 0);
    EXPECT_DOUBLE_EQ(diss_drift, 0.0);
    diss_mode = diss_mode_test;
    air_data_update();
    EXPECT_EQ(diss_test, 1);
    EXPECT_DOUBLE_EQ(diss_w, 947.0);
    EXPECT_DOUBLE_EQ(diss_drift, 1.0);
    EXPECT_EQ(diss_valid, 0);
    for (int32_t* cut : {&AZS27_DISS, &AZS36_DISS, &AZS115_DISS, &bus115}) {
        diss_mode = diss_mode_work;
        AZS27_DISS = AZS36_DISS = AZS115_DISS = bus115 = 1;
        air_data_update();
        ASSERT_EQ(diss_valid, 1);
        *cut = 0;
        air_data_update();
        EXPECT_EQ(diss_valid, 0);
        EXPECT_EQ(diss_test, 0);
        EXPECT_DOUBLE_EQ(diss_drift, 0.0);
        EXPECT_DOUBLE_EQ(diss_w, 500.0);
    }
    AZS27_DISS = AZS36_DISS = AZS115_DISS = bus115 = 1;
    bus36_main = bus36_backup = 0;
    air_data_update();
    EXPECT_EQ(diss_valid, 0);
}

// The indicator's digits and lamps: speed in four digits, drift in three with its point, the
// sign lamps from ±0.1°, zeros without data, blank without its breaker, and the lamp test.
TEST_F(AirDataFixture, DopplerIndicatorDigitsAndLamps) {
    struct Case {
        double w, drift;
        int32_t valid, test;
        int32_t digits[4], tens, units, tenths, left, right, fail;
    };
    for (const Case& c : {Case{947.9, -12.34, 1, 0, {7, 4, 9, 0}, 1, 2, 3, 1, 0, 0},
                          Case{1234.0, 5.67, 1, 0, {4, 3, 2, 1}, 0, 5, 6, 0, 1, 0},
                          Case{300.0, -0.05, 1, 0, {0, 0, 3, 0}, 0, 0, 0, 0, 0, 0},
                          Case{300.0, -0.1, 1, 0, {0, 0, 3, 0}, 0, 0, 1, 1, 0, 0},
                          Case{300.0, 0.1, 1, 0, {0, 0, 3, 0}, 0, 0, 1, 0, 1, 0},
                          Case{947.0, 1.0, 0, 1, {7, 4, 9, 0}, 0, 1, 0, 0, 1, 1},
                          Case{500.0, 3.0, 0, 0, {0, 0, 0, 0}, 0, 0, 0, 0, 0, 1}}) {
        diss_w = c.w;
        diss_drift = c.drift;
        diss_valid = c.valid;
        diss_test = c.test;
        diss_indicator_update();
        EXPECT_EQ(diss_ind_powered, 1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(diss_w_digit[i], c.digits[i]) << c.w << " digit " << i;
        EXPECT_EQ(diss_drift_tens, c.tens) << c.drift;
        EXPECT_EQ(diss_drift_units, c.units) << c.drift;
        EXPECT_EQ(diss_drift_tenths, c.tenths) << c.drift;
        EXPECT_EQ(diss_drift_point, 1);
        EXPECT_EQ(diss_drift_left, c.left) << c.drift;
        EXPECT_EQ(diss_drift_right, c.right) << c.drift;
        EXPECT_EQ(diss_fail_lamp, c.fail) << c.drift;
    }
    diss_lamp_test_click(nullptr, MOUSE_LEFTSINGLE);
    diss_indicator_update();
    EXPECT_EQ(diss_drift_left + diss_drift_right + diss_fail_lamp, 3);
    diss_lamp_test_click(nullptr, MOUSE_DOWN_REPEAT);
    EXPECT_EQ(diss_lamp_test, 1);
    diss_lamp_test_click(nullptr, MOUSE_LEAVE);
    EXPECT_EQ(diss_lamp_test, 0);
    diss_lamp_test_click(nullptr, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT);
    EXPECT_EQ(diss_lamp_test, 0);

    // Breaker open: dark whatever the meter computes, lamp test included.
    diss_w = 500.0;
    diss_valid = 1;
    diss_lamp_test = 1;
    AZS27_DISS = 0;
    diss_indicator_update();
    EXPECT_EQ(diss_ind_powered, 0);
    for (int32_t d : diss_w_digit) EXPECT_EQ(d, diss_digit_blank);
    EXPECT_EQ(diss_drift_tens, diss_digit_blank);
    EXPECT_EQ(diss_drift_point + diss_drift_left + diss_drift_right + diss_fail_lamp, 0);
}

// The indicator's mode button swaps test and work, anything else to test; land/sea toggles.
TEST_F(AirDataFixture, IndicatorButtons) {
    struct Case {
        int32_t before, after;
    };
    for (const Case& c : {Case{0, 2}, Case{2, 0}, Case{1, 0}}) {
        diss_mode = c.before;
        diss_mode_click(nullptr, MOUSE_LEFTSINGLE);
        EXPECT_EQ(diss_mode, c.after);
        diss_indicator_update();
        EXPECT_EQ(diss_mode_lamp, c.after != 0 ? 1 : 0);
    }
    diss_land_sea_click(nullptr, MOUSE_LEFTSINGLE);
    EXPECT_EQ(AZS_DISS_SushaMore, 0);
    diss_indicator_update();
    EXPECT_EQ(diss_sea_lamp, 1);
}

// Bad host values do not reach the outputs as NaN.
TEST_F(AirDataFixture, NanInputsGiveDefinedOutputs) {
    sens_baro_alt = std::nan("");
    sens_oat = std::nan("");
    sens_world_vx = std::nan("");
    air_data_update();
    diss_indicator_update();
    EXPECT_TRUE(std::isfinite(alt_indicated));
    EXPECT_TRUE(std::isfinite(tas));
    EXPECT_TRUE(std::isfinite(diss_w));
}
