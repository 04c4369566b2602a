// The lamp test counted once per frame for every panel: the panels served before
// TabloVolmar_2, those after it and the central panel of the tick go out on the same frame.
#include <gtest/gtest.h>

#include "core/annunciator_panels.h"
#include "core/annunciators.h"
#include "core/gauge_list.h"
#include "core/lifecycle.h"
#include "core/tests/fake_host.h"
#include "core/tests/gauge_test_support.h"

namespace {

int32_t lamp(const char* gauge, int32_t x, int32_t y) {
    const int32_t* f = annunciator_lamp(gauge, x, y);
    return f != nullptr ? *f : -1;
}

// One host frame in the 2D panel's order: the logic gauge first, TabloVolmar_1 before
// TabloVolmar_2, TabloVolmar_RV after it; TabloVolmar_2 only while shown.
void host_frame(bool panel_2_shown = true) {
    gauge_test::frame("logic_started_in_2D");
    gauge_test::frame("TabloVolmar_1");
    if (panel_2_shown) gauge_test::frame("TabloVolmar_2");
    gauge_test::frame("TabloVolmar_RV");
}

struct Lit {
    int32_t before, panel_2, after, centre;
};
Lit lit() {
    return {lamp("TabloVolmar_1", 560, 60), lamp("TabloVolmar_2", 300, 60), lamp("TabloVolmar_RV", 0, 0),
            lamp("TabloVolmar_Centr", 400, 120)};
}

}  // namespace

TEST(LampTestCountdown, EveryPanelGoesOutOnTheSameFrame) {
    FakeHost host;
    module_start();
    power_all_buses(host);
    host_frame();
    gauge_test::click("TabloVolmar_2", 10, 70, gauge_test::left);
    for (int frame = 1; frame <= 17; ++frame) {
        host_frame();
        const Lit l = lit();
        ASSERT_EQ(l.before + l.panel_2 + l.after + l.centre, 4) << "frame " << frame;
    }
    host_frame();
    const Lit l = lit();
    EXPECT_EQ(l.before, 0);
    EXPECT_EQ(l.panel_2, 0);
    EXPECT_EQ(l.after, 0);
    EXPECT_EQ(l.centre, 0);
    EXPECT_EQ(lamp_test, 0);
    module_stop();
}

// While TabloVolmar_2 is not shown the countdown stands and the other panels stay lit; shown
// again, it runs on from where it stood.
TEST(LampTestCountdown, StandsWhileTheTestPanelIsNotShown) {
    FakeHost host;
    module_start();
    power_all_buses(host);
    host_frame();
    gauge_test::click("TabloVolmar_2", 10, 70, gauge_test::left);
    for (int frame = 0; frame < 10; ++frame) host_frame();
    for (int frame = 0; frame < 30; ++frame) host_frame(false);
    EXPECT_EQ(lamp("TabloVolmar_1", 560, 60), 1);
    EXPECT_EQ(lamp_test_countdown, 7);
    for (int frame = 0; frame < 7; ++frame) host_frame();
    EXPECT_EQ(lamp_test, 1);
    host_frame();
    EXPECT_EQ(lamp_test, 0);
    EXPECT_EQ(lamp("TabloVolmar_1", 560, 60), 0);
    module_stop();
}
