// The quick start and the crew's heading-system panel: frame 14 sets the panel's switches to
// work, frame 16 repeats only the gyro units' flags and the mode byte.
#include <gtest/gtest.h>

#include "core/gauge_list.h"
#include "core/lifecycle.h"
#include "core/switch_states.h"
#include "core/system_inputs.h"
#include "core/tests/fake_host.h"
#include "references/gyro_units.h"

namespace {

void run_until(uint32_t frame_number) {
    while (frame_count < frame_number) {
        gauge_header_logic_started_in_2D.callback(&gauge_header_logic_started_in_2D, GAUGE_SERVICE_PRE_UPDATE, 0);
    }
}

}  // namespace

// The crew opens the cover of the align/operate switch, switches back to align and turns the
// set switch on after frame 14: frame 16 leaves all three as the crew set them.
TEST(QuickStartPanel, Frame16KeepsTheCrewsPanelSwitches) {
    FakeHost host;
    module_start();
    run_until(14);
    ASSERT_EQ(ikv_operate, 1);
    ASSERT_EQ(ikv_operate_cover, 0);
    ASSERT_EQ(ikv_set_switch, 0);
    ikv_operate_cover = 1;
    ikv_operate = 0;
    ikv_set_switch = 1;
    ikv_mode = 0;
    for (int unit = 0; unit < ikv_unit_count; ++unit) ikv_aligned[unit] = 0;
    run_until(16);
    EXPECT_EQ(ikv_operate, 0);
    EXPECT_EQ(ikv_operate_cover, 1);
    EXPECT_EQ(ikv_set_switch, 1);
    EXPECT_EQ(ikv_mode, 2) << "the mode byte is set again";
    for (int unit = 0; unit < ikv_unit_count; ++unit) {
        EXPECT_EQ(ikv_aligned[unit], 1) << unit;
        EXPECT_EQ(ikv_operating[unit], 1) << unit;
        EXPECT_EQ(ikv_aligning[unit], 0) << unit;
    }
    module_stop();
}
