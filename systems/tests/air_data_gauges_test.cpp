// The gauges ContrSVS and diss_ind_w_us as the host uses their records: the test button, the
// indicator's three buttons (the lamp test also hears the mouse leaving) and its drums.
#include <gtest/gtest.h>

#include "core/gauge_elements.h"
#include "core/switch_states.h"
#include "core/tests/gauge_test_support.h"
#include "systems/air_data.h"

TEST(AirDataGauges, TestButtonRunsTheSelfTest) {
    GaugeHeader* g = gauge_test::find_gauge("ContrSVS");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(gauge_test::element_value("ContrSVS", 0), 0.0);
    EXPECT_EQ(gauge_test::click(g, 5, 5, MOUSE_LEFTSINGLE), 1);
    EXPECT_EQ(air_data_test, 1);
    EXPECT_EQ(air_data_test_count, air_data_test_frames);
    EXPECT_EQ(gauge_test::element_value("ContrSVS", 0), 1.0);
}

TEST(AirDataGauges, DopplerIndicatorAreasAndDrums) {
    GaugeHeader* g = gauge_test::find_gauge("diss_ind_w_us");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->width_mm, 400);
    int leave_areas = 0;
    for (const MouseArea* a = g->mouse_areas; a->kind != MOUSE_AREA_END; ++a) {
        if (a->kind == MOUSE_AREA_CLICK && a->mouse_flags == gauge::left_repeat_leave) ++leave_areas;
    }
    EXPECT_EQ(leave_areas, 1);
    diss_mode = diss_mode_work;
    EXPECT_EQ(gauge_test::click(g, 120, 220, MOUSE_LEFTSINGLE), 1);
    EXPECT_EQ(diss_mode, diss_mode_test);
    EXPECT_EQ(gauge_test::click(g, 280, 220, MOUSE_LEFTSINGLE), 1);
    EXPECT_EQ(AZS_DISS_SushaMore, 0);
    EXPECT_EQ(gauge_test::click(g, 440, 220, MOUSE_LEFTSINGLE), 1);
    EXPECT_EQ(diss_lamp_test, 1);
    EXPECT_EQ(gauge_test::click(g, 440, 220, MOUSE_LEAVE), 1);
    EXPECT_EQ(diss_lamp_test, 0);

    // The drums show what the indicator routine left: #2..#5 units to thousands.
    diss_w_digit[0] = 7;
    diss_w_digit[3] = 1;
    EXPECT_EQ(gauge_test::element_value("diss_ind_w_us", 1), 7.0);
    EXPECT_EQ(gauge_test::element_value("diss_ind_w_us", 4), 1.0);
    // The mode lamp is dark while the indicator is unpowered, whatever the mode.
    diss_mode_lamp = 1;
    diss_ind_powered = 0;
    EXPECT_EQ(gauge_test::element_value("diss_ind_w_us", 11), gauge::hidden);
    diss_ind_powered = 1;
    EXPECT_EQ(gauge_test::element_value("diss_ind_w_us", 11), 0.0);
}
