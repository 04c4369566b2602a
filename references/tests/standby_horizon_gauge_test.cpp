// The gauge AGR_72 as the host uses its records: the cage area and the knob's two areas at
// their places, repeating while held, and the element values of card, bar, knob and flag.
#include <gtest/gtest.h>

#include "core/gauge_elements.h"
#include "core/tests/gauge_test_support.h"
#include "references/gyro_verticals.h"
#include "references/standby_horizon.h"

namespace {

struct Area {
    int32_t x, y, w, h;
    int32_t cursor;
};

}  // namespace

TEST(StandbyHorizonGauge, MouseAreasSitWhereTheInstrumentHasThem) {
    GaugeHeader* g = gauge_test::find_gauge("AGR_72");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->width_mm, 150);
    const gauge::MouseListCounts counts = gauge::count_mouse_list(g->mouse_areas);
    EXPECT_TRUE(counts.well_formed);
    EXPECT_EQ(counts.click_areas, 3);
    const Area expected[] = {{0, 0, 48, 48, MOUSE_CURSOR_HAND},
                             {206, 206, 25, 57, MOUSE_CURSOR_DOWNARROW},
                             {233, 206, 25, 57, MOUSE_CURSOR_UPARROW}};
    size_t n = 0;
    for (const MouseArea* a = g->mouse_areas; a->kind != MOUSE_AREA_END; ++a) {
        if (a->kind != MOUSE_AREA_CLICK) continue;
        ASSERT_LT(n, std::size(expected));
        const Area& e = expected[n++];
        EXPECT_EQ(a->x, e.x);
        EXPECT_EQ(a->y, e.y);
        EXPECT_EQ(a->width, e.w);
        EXPECT_EQ(a->height, e.h);
        EXPECT_EQ(a->cursor, e.cursor);
        EXPECT_EQ(a->mouse_flags, gauge::left_repeat);
    }
    // The knob moves in half steps within ±20; a click on the cage area cages for 18 frames.
    agr_knob = 0.0;
    EXPECT_EQ(gauge_test::click(g, 240, 230, MOUSE_LEFTSINGLE), 1);
    EXPECT_DOUBLE_EQ(agr_knob, 0.5);
    EXPECT_EQ(gauge_test::click(g, 210, 230, MOUSE_DOWN_REPEAT), 1);
    EXPECT_DOUBLE_EQ(agr_knob, 0.0);
    EXPECT_EQ(gauge_test::click(g, 20, 20, MOUSE_LEFTSINGLE), 1);
    EXPECT_EQ(agr_caged, 1);
    EXPECT_EQ(agr_cage_timer, 18);
    EXPECT_EQ(gauge_test::click(g, 100, 100, MOUSE_LEFTSINGLE), -1);
}

// Elements in drawing order: the case, the horizon bar (offset, roll), the card at bank + 90,
// the knob at −3° per unit, the flag dropping 70 pixels, the glass.
TEST(StandbyHorizonGauge, ElementValues) {
    agr.shown_bank = 12.0;
    agr_sprite_y = -20.0;
    agr_knob = 4.0;
    agr_flag = 1;
    EXPECT_DOUBLE_EQ(gauge_test::element_value("AGR_72", 1, 0), -20.0);
    EXPECT_DOUBLE_EQ(gauge_test::element_value("AGR_72", 1, 2), 12.0);
    EXPECT_DOUBLE_EQ(gauge_test::element_value("AGR_72", 2), 102.0);
    EXPECT_DOUBLE_EQ(gauge_test::element_value("AGR_72", 3), -12.0);
    EXPECT_DOUBLE_EQ(gauge_test::element_value("AGR_72", 4, 1), -70.0);
    agr_flag = 0;
    EXPECT_DOUBLE_EQ(gauge_test::element_value("AGR_72", 4, 1), 0.0);
}
