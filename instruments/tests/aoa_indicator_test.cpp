// The angle-of-attack indicator AUASP: the self-test, the critical angle by Mach and flaps, the
// sector's follow, the overload and long-warning counts, the lamp, the bell and the gauge.
#include <gtest/gtest.h>

#include <vector>

#include "autopilot/autopilot_laws.h"
#include "bridge/sensor_layer.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "core/tests/fake_host.h"
#include "core/tests/gauge_test_support.h"
#include "instruments/aoa_indicator.h"

namespace {

struct Auasp : testing::Test {
    FakeHost host;
    void SetUp() override {
        reset();
        bus27_main = 1;
        bus115 = 1;
        sens_on_ground = 0;
        sens_doors_closed = 1;
        sens_load_factor = 1;
        auasp_start();
    }
    void TearDown() override {
        reset();
        bus27_main = bus115 = 0;
    }
    static void reset() {
        auasp_test = auasp_powered = aoa_vane_ok = 0;
        aoa_critical = aoa_sector = aoa_pointer = auasp_load = 0;
        aoa_warning = overload_warning = aoa_warning_long = 0;
        auasp_blink = auasp_lamp = auasp_bell = 0;
        auasp_overload_count = auasp_warning_count = 0;
        AZS_AUASP_Test = 1;
        sens_mach = sens_flaps = sens_aoa = 0;
        sens_tick = 0;
        ap_vert_mode = 0;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++sens_tick;
            auasp_update();
        }
    }
};

// Test at position 0: pointer and sector at 13, the warning and the blinking lamp; 1.5 g gives
// the overload warning after 10 frames.
TEST_F(Auasp, SelfTest) {
    AZS_AUASP_Test = 0;
    frames(1);
    AZS_AUASP_Test = 1;
    EXPECT_EQ(auasp_test, 1);
    EXPECT_EQ(aoa_pointer, 13);
    EXPECT_EQ(auasp_load, 1.5);
    for (int i = 2; i <= 10; ++i) {
        frames(1);
        EXPECT_EQ(overload_warning, i >= 10 ? 1 : 0) << "frame " << i;
    }
    frames(500);
    EXPECT_EQ(aoa_sector, 13);
    EXPECT_EQ(aoa_warning, 1) << "sector − pointer = 0";
    int lamp_changes = 0, last = auasp_lamp;
    for (int i = 0; i < 70; ++i) {
        frames(1);
        lamp_changes += auasp_lamp != last;
        last = auasp_lamp;
    }
    EXPECT_EQ(lamp_changes, 10) << "the lamp toggles every 7 ticks";
    EXPECT_EQ(auasp_bell, 1);
    EXPECT_EQ(aoa_warning_long, 1);
    EXPECT_EQ(host.var("uap_p"), 1.5);
    EXPECT_EQ(host.var("uap_alfa"), 13);
    AZS_AUASP_Test = 2;
    frames(1);
    EXPECT_EQ(auasp_test, 0);
    EXPECT_EQ(aoa_pointer, 3) << "the vane in the air at 0°";
}

struct CriticalCase {
    double mach, flaps, critical;
};

TEST_F(Auasp, CriticalAngle) {
    const CriticalCase cases[] = {
        {0.7, 0, 11}, {0.7, 101, 13}, {0.4, 0, 13}, {0.5, 0, 13}, {0.9, 100, 9},
    };
    for (const CriticalCase& c : cases) {
        sens_mach = c.mach;
        sens_flaps = c.flaps;
        frames(1);
        EXPECT_NEAR(aoa_critical, c.critical, 1e-9) << c.mach << " " << c.flaps;
    }
    aoa_sector = 9;
    sens_mach = 0.7;
    frames(1);
    EXPECT_NEAR(aoa_sector, 9.03, 1e-12) << "0.03 a frame";
    frames(100);
    EXPECT_EQ(aoa_sector, 11) << "taken within 0.05";
}

// A lasting overload drops for one frame in every 100 and returns after 10 more; the long
// warning waits 18 frames, 54 in the approach modes.
TEST_F(Auasp, CountsRestart) {
    sens_load_factor = 2;
    std::vector<int> runs;  // lengths of the alternating off and on stretches, off first
    int last = 0, length = 0;
    for (int i = 0; i < 400; ++i) {
        frames(1);
        if (overload_warning != last) {
            runs.push_back(length);
            length = 0;
            last = overload_warning;
        }
        ++length;
    }
    ASSERT_GE(runs.size(), 5u);
    EXPECT_EQ(runs[0], 9) << "on after 10 frames";
    for (size_t k = 1; k + 1 < runs.size(); ++k) EXPECT_EQ(runs[k], k % 2 == 1 ? 91 : 10) << "stretch " << k;
    sens_load_factor = 1;
    sens_aoa = 20;  // pointer well past the sector
    aoa_sector = 10;
    for (int mode : {0, 5}) {
        ap_vert_mode = mode;
        auasp_warning_count = 0;
        int first_long = 0;
        for (int i = 1; i <= 60 && first_long == 0; ++i) {
            frames(1);
            if (aoa_warning_long != 0) first_long = i;
        }
        EXPECT_EQ(first_long, mode == 0 ? 19 : 55);
    }
}

TEST_F(Auasp, UnpoweredAndGauge) {
    sens_aoa = 5;
    sens_on_ground = 1;
    frames(1);
    EXPECT_EQ(aoa_pointer, 2) << "no vane signal on the ground";
    bus27_main = 0;
    sens_aoa = 20;
    sens_on_ground = 0;
    frames(1);
    EXPECT_EQ(aoa_pointer, 2) << "held";
    EXPECT_EQ(aoa_warning, 0);
    EXPECT_EQ(auasp_bell, 0);
    bus27_main = 1;
    aoa_sector = 10;
    sens_load_factor = 5;
    frames(1);
    // Background, sector, pointer, face, load needle, lamp.
    EXPECT_NEAR(gauge_test::element_value("AUASP", 1, 2), aoa_sector * 12 - 204, 1e-9);
    EXPECT_NEAR(gauge_test::element_value("AUASP", 2, 2), 23 * 12 + 66, 1e-9);
    EXPECT_EQ(gauge_test::element_value("AUASP", 4), -45 * 3 + 45) << "load shown up to 3 g";
    EXPECT_EQ(host.var("uap_p"), 3);
}

}  // namespace
