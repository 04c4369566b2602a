// The mode panel's lamp test counts frames, not callbacks: served twice per frame (view and
// window of the virtual cockpit) it still lasts 18 frames.
#include "inertial_unit/tests/kirsa_rig.h"

#include "inertial_unit/mode_panel.h"

using namespace kirsa;
using kirsa_test::Rig;

TEST(ModePanelFrames, LampTestLasts18FramesWhenServedTwicePerFrame) {
    Rig rig;
    rig.mode_up(1);
    rig.click(gauge_header_Kirsa_PUR, 60, 90);
    for (int frame = 1; frame <= 18; ++frame) {
        rig.frame();
        gauge_header_Kirsa_PUR.callback(&gauge_header_Kirsa_PUR, GAUGE_SERVICE_PRE_UPDATE, 0);
        ASSERT_EQ(lamp_test_only(), 1) << "frame " << frame;
    }
    rig.frame();
    gauge_header_Kirsa_PUR.callback(&gauge_header_Kirsa_PUR, GAUGE_SERVICE_PRE_UPDATE, 0);
    EXPECT_EQ(lamp_test_only(), 0);
}
