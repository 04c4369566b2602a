// The annunciator panels: the lamp test with its supply and countdown, the blinking lamps, the
// lamps that ignore the test, and both lamp forms as their elements show them.
#include <gtest/gtest.h>

#include "core/annunciator_panels.h"
#include "core/annunciators.h"
#include "core/switch_states.h"
#include "core/system_inputs.h"
#include "core/tests/gauge_test_support.h"

using gauge_test::click;
using gauge_test::frame;
using gauge_test::left;

namespace {

int32_t lamp(const char* gauge, int32_t x, int32_t y) {
    const int32_t* f = annunciator_lamp(gauge, x, y);
    return f != nullptr ? *f : -1;
}

// The value of the cover or icon of the lamp at x, y of a panel.
double lamp_element(const char* gauge, int32_t x, int32_t y) {
    for (const GaugeElement* e : gauge_test::elements(gauge_test::find_gauge(gauge))) {
        if (e->kind == GAUGE_ELEMENT_ICON && e->x == x && e->y == y) return gauge_test::value(e);
    }
    return -999;
}

// One frame: TabloVolmar_2 served, then the countdown of the next tick's annunciator services.
void test_panel_frame() {
    frame("TabloVolmar_2");
    lamp_test_countdown_step();
}

}  // namespace

// Without any of the three supplies a lamp-test click leaves the lamps as their conditions say.
TEST(Annunciators, LampTestNeedsSupply) {
    click("TabloVolmar_2", 10, 70, left);
    EXPECT_EQ(lamp_test, 0);
    frame("TabloVolmar_2");
    EXPECT_EQ(lamp("TabloVolmar_2", 300, 60), 0);
    bus_power_ok = 1;
    click("TabloVolmar_2", 10, 70, left);
    EXPECT_EQ(lamp_test, 1);
}

// The test lasts while the button repeats and 18 frames of TabloVolmar_2 after the last one;
// every lamp that follows it is lit meanwhile, the trim lamps only by their own condition.
TEST(Annunciators, LampTestCountdownAndTheLampsThatIgnoreIt) {
    bus27_main = 1;
    click("TabloVolmar_2", 10, 70, left);
    for (int i = 0; i < 17; ++i) {
        test_panel_frame();
        ASSERT_EQ(lamp_test, 1) << "frame " << i + 1;
    }
    click("TabloVolmar_2", 10, 70, left | MOUSE_DOWN_REPEAT);  // a repeat restarts it
    for (int i = 0; i < 17; ++i) test_panel_frame();
    EXPECT_EQ(lamp_test, 1);
    for (const char* g : {"TabloVolmar_1", "TabloVolmar_3", "TabloVolmar_RV", "TabloVolmar_SPOYL", "TabloVolmar_engine",
                          "TabloVolmar_NoseWheel", "TabloVolmar_ower", "TabloVolmar_NV", "TabloVolmar_NV_1",
                          "TabloVolmar_MK_L", "TabloVolmar_PNP", "BrakeLamp", "OMI", "Trimm_RV_Lamp", "Tablo_pt125"}) {
        frame(g);
    }
    tablo_centr_update();
    EXPECT_EQ(lamp("TabloVolmar_Centr", 400, 120), 1);
    EXPECT_EQ(lamp("TabloVolmar_1", 560, 60), 1);
    EXPECT_EQ(lamp("TabloVolmar_2", 300, 60), 1);
    EXPECT_EQ(lamp("TabloVolmar_ower", 100, 240), 1);
    EXPECT_EQ(lamp("TabloVolmar_NV", 0, 60), 1);
    EXPECT_EQ(lamp("TabloVolmar_PNP", 189, 25), 1);
    EXPECT_EQ(lamp("OMI", 0, 40), 1);
    EXPECT_EQ(lamp("Trimm_RV_Lamp", 0, 0), 0) << "trim lamps ignore the test";
    EXPECT_EQ(lamp("Tablo_pt125", 0, 0), 0) << "heading-system lamps ignore the test";
    bus115 = 1;
    AZS36_UkazatZakr = 1;
    elev_trim_units = 100;
    frame("Trimm_RV_Lamp");
    EXPECT_EQ(lamp("Trimm_RV_Lamp", 0, 0), 1) << "its own condition";
    elev_trim_units = 133.44;
    frame("Trimm_RV_Lamp");
    EXPECT_EQ(lamp("Trimm_RV_Lamp", 0, 0), 0) << "133.44 is outside";

    test_panel_frame();
    EXPECT_EQ(lamp_test, 0) << "the 18th frame after the last repeat ends it";
    frame("TabloVolmar_1");
    EXPECT_EQ(lamp("TabloVolmar_1", 560, 60), 0);
}

// Blinking: lamp 300,0 of TabloVolmar_2 with loc_lost_flag and no approach mode is lit on the
// frames where blink_b is 0; the warning lamp of TabloVolmar_1 is lit where blink_b is 1.
TEST(Annunciators, BlinkingLamps) {
    loc_lost_flag = 1;
    ap_lat_mode = 1;
    warning_lamp_flag = 1;
    for (int32_t phase : {0, 1, 0}) {
        blink_b = phase;
        frame("TabloVolmar_2");
        frame("TabloVolmar_1");
        EXPECT_EQ(lamp("TabloVolmar_2", 300, 0), phase == 0 ? 1 : 0) << phase;
        EXPECT_EQ(lamp("TabloVolmar_1", 900, 0), phase) << phase;
    }
    ap_lat_mode = 4;
    blink_b = 1;
    frame("TabloVolmar_2");
    EXPECT_EQ(lamp("TabloVolmar_2", 300, 0), 1) << "approach mode: steady";
    blink_a = 1;
    trim_up_lamp = 1;
    frame("TabloVolmar_RV");
    EXPECT_EQ(lamp("TabloVolmar_RV", 100, 120), 1);
    blink_a = 0;
    frame("TabloVolmar_RV");
    EXPECT_EQ(lamp("TabloVolmar_RV", 100, 120), 0);
}

// Conditions of the tables, each with the inputs that light it.
TEST(Annunciators, LampConditions) {
    ap_lat_mode = 3;
    nav_source = 0;
    tablo_centr_update();
    frame("TabloVolmar_3");
    frame("TabloVolmar_2");
    EXPECT_EQ(lamp("TabloVolmar_Centr", 0, 180), 1);
    EXPECT_EQ(lamp("TabloVolmar_3", 0, 180), 1);
    EXPECT_EQ(lamp("TabloVolmar_2", 100, 0), 0);
    nav_source = 1;
    tablo_centr_update();
    frame("TabloVolmar_2");
    EXPECT_EQ(lamp("TabloVolmar_Centr", 0, 180), 0);
    EXPECT_EQ(lamp("TabloVolmar_2", 100, 0), 1);

    verticals_ok = 1;
    bank_limit_shown = 30;
    sens_bank = -31;
    frame("TabloVolmar_2");
    EXPECT_EQ(lamp("TabloVolmar_2", 0, 60), 0);
    EXPECT_EQ(lamp("TabloVolmar_2", 500, 60), 1);

    brake_pressure_p = 3.3;
    frame("BrakeLamp");
    EXPECT_EQ(lamp("BrakeLamp", 0, 0), 0);
    EXPECT_EQ(lamp("BrakeLamp", 94, 0), 1);
    EXPECT_EQ(lamp("BrakeLamp", 48, 30), 1);

    nose_steer_state_right = 1;
    frame("TabloVolmar_NoseWheel");
    EXPECT_EQ(lamp("TabloVolmar_NoseWheel", 0, 200), 1);
    EXPECT_EQ(lamp("TabloVolmar_NoseWheel", 0, 140), 0);

    bus115 = 1;
    AZS36_UkazatZakr = 1;
    sens_spoiler_left = 10501;
    frame("TabloVolmar_SPOYL");
    EXPECT_EQ(lamp("TabloVolmar_SPOYL", 0, 0), 1);
    EXPECT_EQ(lamp("TabloVolmar_SPOYL", 200, 0), 0);

    pnp_power[2] = 1;
    hsi_source[2] = 2;
    frame("TabloVolmar_PNP_P");
    frame("TabloVolmar_MK_P");
    EXPECT_EQ(lamp("TabloVolmar_PNP_P", 282, 19), 1);
    EXPECT_EQ(lamp("TabloVolmar_PNP_P", 30, 19), 0);
    EXPECT_EQ(lamp("TabloVolmar_MK_P", 0, 0), 1);

    nv_supply = 1;
    nv_powered = 0;
    frame("TabloVolmar_NV");
    EXPECT_EQ(nv_fail_lamp, 1);
}

// Panel form: a lit cover hides (-1), a dark one shows (0); single-lamp form: a lit icon shows
// (0), a dark one hides (-1). A click on the trim lamp centres the elevator trim.
TEST(Annunciators, LampFormsAndClicks) {
    approach_abort = 1;
    frame("TabloVolmar_1");
    EXPECT_EQ(lamp_element("TabloVolmar_1", 200, 0), -1);
    EXPECT_EQ(lamp_element("TabloVolmar_1", 0, 0), 0);
    brake_pressure_l = 4;
    frame("BrakeLamp");
    EXPECT_EQ(lamp_element("BrakeLamp", 0, 0), 0);
    EXPECT_EQ(lamp_element("BrakeLamp", 94, 0), -1);

    elev_trim_units = 500;
    click("Trimm_RV_Lamp", 30, 30, left);
    EXPECT_EQ(elev_trim_units, 0);

    gauge_test::FakePanel host;
    click("TabloVolmar_Centr", 50, 50, left);
    click("TabloVolmar_1", 930, 50, left);
    click("TabloVolmar_1", 400, 50, left);
    const std::vector<std::pair<uint32_t, int32_t>> expected = {{66506, 12300}, {66506, 12300}, {66506, 13600}};
    EXPECT_EQ(host.events, expected);
}

// The lamp counts of the 24 panels.
TEST(Annunciators, LampCounts) {
    EXPECT_EQ(std::size(lamps_TabloVolmar_Centr), 41u);
    EXPECT_EQ(std::size(lamps_TabloVolmar_1), 18u);
    EXPECT_EQ(std::size(lamps_TabloVolmar_2), 12u);
    EXPECT_EQ(std::size(lamps_TabloVolmar_3), 5u);
    EXPECT_EQ(std::size(lamps_TabloVolmar_NV), 6u);
    int covers = 0;
    for (const GaugeElement* e : gauge_test::elements(gauge_test::find_gauge("TabloVolmar_Centr"))) {
        covers += e->kind == GAUGE_ELEMENT_ICON && e->bitmap_id == 27136;
    }
    EXPECT_EQ(covers, 41);
    EXPECT_NE(annunciator_lamp("TabloVolmar_Centr", 800, 240), nullptr);
    EXPECT_EQ(annunciator_lamp("TabloVolmar_Centr", 100, 240), nullptr);
}
