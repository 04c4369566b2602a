// The throttle-position indicators, the quadrant's levers and the control-position indicator.
#include <gtest/gtest.h>

#include "autopilot/autopilot_laws.h"
#include "bridge/sensor_layer.h"
#include "core/tests/fake_host.h"
#include "crew/joystick.h"
#include "instruments/control_position.h"
#include "instruments/throttle_position.h"
#include "instruments/throttle_quadrant.h"

namespace {

struct ThrottleFixture : testing::Test {
    FakeHost host;
    void SetUp() override {
        ip33_start12();
        ip33_start34();
    }
};

}  // namespace

// A running engine's throttle 0.5 publishes 56.5 and sets the needle at 262; stopped, 0 and
// 150; beyond the lever's travel it is held to 0..1.
TEST_F(ThrottleFixture, EngineValues) {
    struct Case {
        double throttle;
        int32_t state;
        double published, needle;
    };
    for (const Case& c : {Case{0.5, 1, 56.5, 262.0}, Case{0.5, 0, 0.0, 150.0}, Case{1.3, 1, 113.0, 374.0},
                          Case{-0.2, 1, 0.0, 150.0}}) {
        sens_throttle_1 = sens_throttle_2 = sens_throttle_3 = sens_throttle_4 = c.throttle;
        sens_engine_state_1 = sens_engine_state_2 = sens_engine_state_3 = sens_engine_state_4 = c.state;
        ip33_update12();
        ip33_update34();
        for (const char* name : {"ip33_12_str_2", "ip33_12_str_1", "ip33_34_str_4", "ip33_34_str_3"}) {
            EXPECT_NEAR(host.var(name), c.published, 1e-9) << name << " " << c.throttle << " " << c.state;
        }
        for (int v : {ip33_engine_2, ip33_engine_1, ip33_engine_4, ip33_engine_3}) {
            EXPECT_NEAR(ip33_needle(ip33_value[v]), c.needle, 1e-9) << v;
        }
    }
}

// Engines are taken one by one: engine 3 stopped leaves the others.
TEST_F(ThrottleFixture, EachEngineItsOwn) {
    sens_throttle_1 = 0.1;
    sens_throttle_2 = 0.2;
    sens_throttle_3 = 0.3;
    sens_throttle_4 = 0.4;
    sens_engine_state_1 = sens_engine_state_2 = sens_engine_state_4 = 1;
    sens_engine_state_3 = 0;
    ip33_update12();
    ip33_update34();
    EXPECT_NEAR(host.var("ip33_12_str_1"), 11.3, 1e-9);
    EXPECT_NEAR(host.var("ip33_12_str_2"), 22.6, 1e-9);
    EXPECT_NEAR(host.var("ip33_34_str_3"), 0.0, 1e-9);
    EXPECT_NEAR(host.var("ip33_34_str_4"), 45.2, 1e-9);
}

// The lever pointer: 16383 fully back at 0 (needle 150), −21300 beyond full held at 1 (374).
TEST(ThrottleLever, PointerFromTheJoystickOutput) {
    struct Case {
        double output, v, needle;
    };
    for (const Case& c : {Case{16383.0, 0.0, 150.0}, Case{-21300.0, 1.0, 374.0}, Case{-16384.0, 1.0, 374.0},
                          Case{0.0, 16383.0 / 32767.0, 150.0 + 224.0 * 16383.0 / 32767.0}, Case{20000.0, 0.0, 150.0}}) {
        EXPECT_NEAR(ip33_lever_v(c.output), c.v, 1e-12) << c.output;
        EXPECT_NEAR(ip33_needle(ip33_lever_v(c.output)), c.needle, 1e-9) << c.output;
    }
}

// RUD's levers: 170 × throttle, −20 for a stopped engine whatever the throttle.
TEST(ThrottleQuadrant, Levers) {
    sens_throttle_1 = 0.5;
    sens_throttle_2 = 1.0;
    sens_throttle_3 = 1.0;
    sens_throttle_4 = 2.0;
    sens_engine_state_1 = sens_engine_state_2 = sens_engine_state_4 = 1;
    sens_engine_state_3 = 0;
    EXPECT_DOUBLE_EQ(rud_lever(1), 85.0);
    EXPECT_DOUBLE_EQ(rud_lever(2), 170.0);
    EXPECT_DOUBLE_EQ(rud_lever(3), -20.0);
    EXPECT_DOUBLE_EQ(rud_lever(4), 170.0);
}

// The autopilot keeps the control positions: rudder 19° is the full 16383, the ailerons' 22°
// likewise, the elevator out of trim smoothed by a fifth per frame.
TEST(ControlPositions, KeptEachFrame) {
    sens_rudder_defl = 19.0;
    sens_aileron_defl = -11.0;
    elev_cmd = 1000.0;
    elev_trim_units = 0.0;
    elev_out_of_trim_shown = 0.0;
    ap_control_positions_update();
    EXPECT_DOUBLE_EQ(rudder_position_units, 16383.0);
    EXPECT_DOUBLE_EQ(aileron_position_units, -8191.5);
    EXPECT_DOUBLE_EQ(elev_out_of_trim_shown, 200.0);
    ap_control_positions_update();
    EXPECT_DOUBLE_EQ(elev_out_of_trim_shown, 360.0);
}

// IN_3_V: each element at 0 while its joystick channel is not valid; valid, the rudder at 19°
// (16383 units) is 16383 / 1.6383 / 25 = 400, held to 100, and the others scaled and held.
TEST(ControlPositionIndicator, ValuesByChannel) {
    struct Case {
        int32_t elevator_valid, ailerons_valid, rudder_valid;
        double oot, rudder_units, aileron_units;
        double elevator, rudder, ailerons;
    };
    for (const Case& c : {Case{0, 0, 0, 5000.0, 16383.0, 8000.0, 0.0, 0.0, 0.0},
                          Case{1, 1, 1, 0.0, 16383.0, 0.0, 0.0, 100.0, 0.0},
                          Case{1, 0, 1, -1638.3, -1638.3, 16383.0, 40.0, -40.0, 0.0},
                          Case{1, 1, 0, 163830.0, 0.0, -1638.3, -100.0, 0.0, 12.0},
                          Case{0, 1, 0, 0.0, 0.0, -16383.0, 0.0, 0.0, 35.0}}) {
        joy_channels[in3v_channel_elevator].enabled = c.elevator_valid;
        joy_channels[in3v_channel_ailerons].enabled = c.ailerons_valid;
        joy_channels[in3v_channel_rudder].enabled = c.rudder_valid;
        elev_out_of_trim_shown = c.oot;
        rudder_position_units = c.rudder_units;
        aileron_position_units = c.aileron_units;
        EXPECT_NEAR(in3v_elevator(), c.elevator, 1e-9) << c.oot;
        EXPECT_NEAR(in3v_rudder(), c.rudder, 1e-9) << c.rudder_units;
        EXPECT_NEAR(in3v_ailerons(), c.ailerons, 1e-9) << c.aileron_units;
    }
    EXPECT_FALSE(in3v_channel_valid(0));
    EXPECT_FALSE(in3v_channel_valid(joy_channel_count + 1));
}

// The lever pointer follows joystick channel 4's output.
TEST_F(ThrottleFixture, LeverPointerFromChannel4) {
    joy_channels[ip33_lever_channel].output = -21300.0;
    ip33_update12();
    EXPECT_DOUBLE_EQ(host.var("ip33_12_ind"), 113.0);
    EXPECT_DOUBLE_EQ(ip33_needle(ip33_value[ip33_lever]), 374.0);
    joy_channels[ip33_lever_channel].output = 16383.0;
    ip33_update12();
    EXPECT_DOUBLE_EQ(host.var("ip33_12_ind"), 0.0);
}
