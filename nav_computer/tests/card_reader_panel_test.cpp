// The punched-card reader panel, the approach-pattern panel and the NV annunciators, worked
// through their mouse lists and element values.
#include "nav_computer/card_reader_panel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "bridge/sensor_layer.h"
#include "core/annunciator_panels.h"
#include "core/annunciators.h"
#include "core/switch_states.h"
#include "core/tests/gauge_test_support.h"
#include "nav_computer/nv_computer.h"
#include "references/gyro_units.h"

using gauge_test::click;
using gauge_test::element_value;
using gauge_test::frame;
using gauge_test::left;

namespace {

// PizmaPultPPK elements in drawing order (0 is the background).
enum PpkElement {
    ppk_unpowered = 1, ppk_powered, ppk_knob, ppk_fault, ppk_test_button, ppk_read_button, ppk_ready, ppk_power,
    ppk_data, ppk_read
};
// PultPos elements.
enum PosElement { pos_indicator = 3, pos_hold = 4, pos_digit_f = 7, pos_digit_a = 12 };

constexpr double dark = -1.0;
constexpr double lit = 0.0;

}  // namespace

TEST(CardReaderPanel, KnobStopsAtItsEnds) {
    const struct {
        uint8_t from;
        int32_t x;
        uint8_t to;
    } cases[] = {{5, 170, 5}, {4, 170, 5}, {0, 130, 0}, {1, 130, 0}, {2, 170, 3}};
    for (const auto& c : cases) {
        nv_mode = c.from;
        click("PizmaPultPPK", c.x, 200, left);
        EXPECT_EQ(nv_mode, c.to) << int(c.from);
        EXPECT_EQ(element_value("PizmaPultPPK", ppk_knob), c.to * 30.0);
    }
}

TEST(CardReaderPanel, ReadButtonOnlyAtKnob1WithPower) {
    const struct {
        uint8_t mode;
        int32_t powered;
        int32_t request;
    } cases[] = {{1, 1, 1}, {2, 1, 0}, {0, 1, 0}, {1, 0, 0}};
    for (const auto& c : cases) {
        nv_mode = c.mode;
        nv_powered = c.powered;
        nv_card_read_req = 0;
        click("PizmaPultPPK", 240, 80, left);
        EXPECT_EQ(nv_card_read_req, c.request) << int(c.mode) << " " << c.powered;
    }
}

// The panel's lamp test lights the card lamps and both button lamps for 18 frames with or
// without power; power, data and ready light only with power, and ready never while working.
TEST(CardReaderPanel, LampTestCases) {
    const struct {
        int32_t powered, working;
        double power, data, ready;
    } cases[] = {{0, 0, dark, dark, dark}, {1, 0, lit, lit, lit}, {1, 1, lit, lit, dark}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.powered * 10 + c.working);
        nv_powered = c.powered;
        nv_working = c.working;
        nv_route_data_ok = nv_ready = nv_not_ready_lamp = 0;
        click("PizmaPultPPK", 240, 210, left);
        for (int f = 0; f < ppk_test_frames; ++f) {
            frame("PizmaPultPPK");
            for (int e : {ppk_fault, ppk_test_button, ppk_read_button, ppk_read}) {
                EXPECT_EQ(element_value("PizmaPultPPK", e), lit) << e;
            }
            EXPECT_EQ(element_value("PizmaPultPPK", ppk_power), c.power);
            EXPECT_EQ(element_value("PizmaPultPPK", ppk_data), c.data);
            EXPECT_EQ(element_value("PizmaPultPPK", ppk_ready), c.ready);
            EXPECT_EQ(element_value("PizmaPultPPK", ppk_unpowered), c.powered != 0 ? dark : lit);
            EXPECT_EQ(element_value("PizmaPultPPK", ppk_powered), c.powered != 0 ? lit : dark);
        }
        frame("PizmaPultPPK");
        for (int e : {ppk_fault, ppk_test_button, ppk_read_button, ppk_read, ppk_ready}) {
            EXPECT_EQ(element_value("PizmaPultPPK", e), dark) << e;
        }
    }
}

// Not ready on a radio, heading or Doppler condition: the ready lamp flips on every frame whose
// tick is a multiple of 9 (after the frame has used it), and stays put on the frames between.
TEST(CardReaderPanel, ReadyLampBlinks) {
    nv_powered = 1;
    nv_working = 0;
    nv_ready = 0;
    nv_not_ready_lamp = 1;
    ppk_blink = 0;
    const struct {
        int32_t tick;
        double ready;
    } frames[] = {{8, dark}, {9, dark}, {10, lit}, {17, lit}, {18, lit}, {19, dark}, {26, dark}, {27, dark}, {28, lit}};
    for (const auto& f : frames) {
        sens_tick = f.tick;
        frame("PizmaPultPPK");
        EXPECT_EQ(element_value("PizmaPultPPK", ppk_ready), f.ready) << f.tick;
    }
    nv_ready = 1;  // ready: steady
    for (int32_t tick : {36, 37, 45}) {
        sens_tick = tick;
        frame("PizmaPultPPK");
        EXPECT_EQ(element_value("PizmaPultPPK", ppk_ready), lit);
    }
}

// A card reading starts one of the two card lamps for 36 frames.
TEST(CardReaderPanel, CardLampsAfterReading) {
    nv_powered = 1;
    const struct {
        uint8_t* count;
        int element, other;
    } cases[] = {{&ppk_read_count, ppk_read, ppk_fault}, {&ppk_fault_count, ppk_fault, ppk_read}};
    for (const auto& c : cases) {
        *c.count = ppk_lamp_frames;
        for (int f = 0; f < ppk_lamp_frames; ++f) {
            frame("PizmaPultPPK");
            EXPECT_EQ(element_value("PizmaPultPPK", c.element), lit);
            EXPECT_EQ(element_value("PizmaPultPPK", c.other), dark);
        }
        frame("PizmaPultPPK");
        EXPECT_EQ(element_value("PizmaPultPPK", c.element), dark);
    }
}

TEST(PatternPanel, DigitsWrap) {
    const struct {
        int digit;
        uint8_t from;
        int32_t y;
        uint8_t to;
    } cases[] = {{0, 9, 270, 0}, {0, 0, 310, 9}, {5, 2, 270, 3}, {5, 0, 310, 9}, {3, 7, 310, 6}};
    constexpr int32_t area_x[] = {46, 99, 157, 211, 266, 321};
    for (const auto& c : cases) {
        nv_pattern_digits[c.digit] = c.from;
        click("PultPos", area_x[c.digit] + 5, c.y, left);
        EXPECT_EQ(nv_pattern_digits[c.digit], c.to) << c.digit << " " << int(c.from);
    }
    EXPECT_EQ(element_value("PultPos", pos_digit_a), nv_pattern_digits[0]);
    EXPECT_EQ(element_value("PultPos", pos_digit_f), nv_pattern_digits[5]);
}

// Both buttons of point 102 in one frame give one selection of 102; the highest point asked for
// in one update wins; outside the destination zone requests are dropped.
TEST(PatternPanel, PointButtons) {
    nv_in = {};
    nv_in.bus27_main = nv_in.bus115 = nv_in.breaker_pult = nv_in.breaker_cvm = 1;
    nv_in.ap_lat_mode = 3;
    nv_in.realism_level = 2;
    nv_mode = 1;
    const struct {
        int32_t near_dest;
        std::vector<std::pair<int32_t, int32_t>> clicks;
        uint8_t select;
        int32_t on;
    } cases[] = {
        {1, {{60, 115}, {210, 115}}, 102, 1},
        {1, {{60, 40}, {135, 115}}, 105, 1},
        {0, {{60, 115}}, 100, 0},
    };
    for (const auto& c : cases) {
        nv_working = 1;
        nv_powered = 1;
        nv_near_dest = c.near_dest;
        nv_pattern_select = nv_pattern_none;
        nv_pattern_on = 0;
        for (auto [x, y] : c.clicks) {
            click("PultPos", x, y, left);
        }
        nv_compute();
        EXPECT_EQ(nv_pattern_select, c.select);
        EXPECT_EQ(nv_pattern_on, c.on);
        for (int32_t r : nv_point_req) {
            EXPECT_EQ(r, 0);  // consumed
        }
    }
}

TEST(PatternPanel, IndicatorCases) {
    const struct {
        int32_t on;
        uint8_t select;
        int32_t right;
        double picture;
    } cases[] = {
        {1, 102, 0, 1}, {1, 102, 1, 6}, {1, 104, 1, 3}, {1, 105, 0, 4},
        {1, 106, 0, 4},    // past 105: position 5
        {1, 100, 0, dark}, // armed with no point: hidden
        {0, 103, 0, dark},
    };
    for (const auto& c : cases) {
        nv_pattern_on = c.on;
        nv_pattern_select = c.select;
        nv_circuit_right = c.right;
        nv_pattern_shown = 0;
        frame("PultPos");
        EXPECT_EQ(element_value("PultPos", pos_indicator), c.picture) << int(c.select) << " " << c.right;
    }
    nv_pattern_hold_req = 1;
    EXPECT_EQ(element_value("PultPos", pos_hold), lit);
    click("PultPos", 300, 60, left);
    EXPECT_EQ(nv_landing_dir, 1);
    click("PultPos", 310, 120, left);
    EXPECT_EQ(nv_circuit_right, 1);
}

// The NV's power and supply from the buses and the pair of breakers; the pult breaker follows
// the cvm breaker on the cvm gauge's frame.
TEST(NvAnnunciators, LinkedBreakersAndFailureLamp) {
    const struct {
        int32_t bus27, bus115, cvm;
        int32_t lamp_test_on, dep_set;
        int32_t powered, supply, fail;
    } cases[] = {
        {1, 1, 1, 0, 1, 1, 1, 0},  // powered with a departure aerodrome: dark
        {1, 1, 0, 0, 1, 0, 1, 1},  // supplied, one breaker open: lit
        {0, 1, 1, 0, 1, 0, 1, 1},  // the 115 V bus and the breakers without 27 V: supplied
        {0, 0, 0, 0, 1, 0, 0, 0},  // no supply at all: dark
        {1, 1, 1, 0, 0, 1, 1, 1},  // powered without a departure aerodrome: lit
        {0, 0, 0, 1, 1, 0, 0, 1},  // the lamp test
    };
    for (const auto& c : cases) {
        nv_in = {};
        nv_in.realism_level = 2;
        nv_in.bus27_main = c.bus27;
        nv_in.bus115 = c.bus115;
        azs200_pizma_cvm = c.cvm;
        azs200_pizma_pult = 1 - c.cvm;  // clicked the other way; the frame copies it back
        frame("azs200_pizma_cvm");
        EXPECT_EQ(azs200_pizma_pult, c.cvm);
        nv_in.breaker_pult = azs200_pizma_pult;
        nv_in.breaker_cvm = azs200_pizma_cvm;
        nv_dep_aerodrome = 62;
        nv_route[62].lat = c.dep_set != 0 ? 55452 : 0;
        lamp_test = c.lamp_test_on;
        nv_compute();
        frame("TabloVolmar_NV");
        EXPECT_EQ(nv_powered, c.powered);
        EXPECT_EQ(nv_supply, c.supply);
        EXPECT_EQ(nv_fail_lamp, c.fail) << c.bus27 << c.bus115 << c.cvm << c.lamp_test_on << c.dep_set;
    }
}

TEST(NvAnnunciators, GyroAlignmentLamps) {
    const struct {
        int32_t aligning[3], aligned[3], align_lamp[3];
        int32_t test;
        int32_t aligning_lamp, aligned_lamp;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0},
        {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}, 0, 1, 0},
        {{1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 0, 1, 1},
        {{1, 1, 1}, {1, 1, 1}, {0, 1, 0}, 0, 1, 0},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1, 1, 1},
    };
    for (const auto& c : cases) {
        for (int u = 0; u < 3; ++u) {
            ikv_aligning[u] = c.aligning[u];
            ikv_aligned[u] = c.aligned[u];
            ikv_align_lamp[u] = c.align_lamp[u];
        }
        lamp_test = c.test;
        frame("TabloVolmar_NV_1");
        EXPECT_EQ(gyro_aligning_lamp, c.aligning_lamp);
        EXPECT_EQ(gyro_aligned_lamp, c.aligned_lamp);
    }
}
