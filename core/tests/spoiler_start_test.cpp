// The spoiler lever at start and its one set of constants: a value that spoil_tr_pos holds
// before start is taken by the first frame; the lever gauge and the tick share the 70 % limit.
// This file includes both the lever's and the lever gauge's headers, which compiles only while
// each constant has one home.
#include <gtest/gtest.h>

#include "bridge/sensor_layer.h"
#include "core/flight_controls.h"
#include "core/spoiler_lever.h"
#include "core/tests/fake_host.h"
#include "core/tests/gauge_test_support.h"

// 50 % left in spoil_tr_pos by a loaded flight or another add-on: after the first frame the
// lever and the variable show 50 and the spoilers are commanded (in the air); a 0 there sends
// nothing.
TEST(SpoilerStart, ValueBeforeStartIsTakenOnTheFirstFrame) {
    struct Case {
        double before_start;
        int32_t on_ground;
        double lever;
        size_t events;
        int32_t value;
    };
    for (const Case& c : {Case{50.0, 0, 50.0, 1, 5017}, Case{50.0, 1, 50.0, 1, 5017}, Case{0.0, 0, 0.0, 0, 0},
                          Case{90.0, 1, 90.0, 1, 16384}}) {
        FakeHost host;
        spoiler_lever = 0.0;
        host.set_var("spoil_tr_pos", c.before_start);
        spoiler_lever_start();
        sens_on_ground = c.on_ground;
        spoiler_lever_update();
        EXPECT_DOUBLE_EQ(spoiler_lever, c.lever) << c.before_start;
        EXPECT_DOUBLE_EQ(host.var("spoil_tr_pos"), c.lever) << c.before_start;
        const auto events = host.events_of(event_spoilers_set);
        ASSERT_EQ(events.size(), c.events) << c.before_start;
        if (c.events > 0) {
            EXPECT_EQ(events.back().value, c.value) << c.before_start;
        }
    }
}

// On the ground the lever gauge's steps stop sending above the same limit at which the tick
// commands the spoilers fully out: 69 % is sent as 69 %, 72 % is left to the tick.
TEST(SpoilerStart, GaugeStepsAndTickShareTheGroundLimit) {
    gauge_test::FakePanel host;
    sens_on_ground = 1;
    spoiler_lever = 69.0;
    gauge_test::click("SpoilersThrottle", 10, 200, gauge_test::left);  // lever + 3
    EXPECT_DOUBLE_EQ(spoiler_lever, 72.0);
    EXPECT_TRUE(host.events.empty());
    spoiler_lever_update();
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events.back(), std::make_pair(event_spoilers_set, 16384));
    host.events.clear();
    gauge_test::click("SpoilersThrottle", 10, 10, gauge_test::left);  // lever - 3
    EXPECT_DOUBLE_EQ(spoiler_lever, 69.0);
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events.back(), std::make_pair(event_spoilers_set, 6924));
}
