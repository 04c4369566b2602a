// The gyro units in the standalone host's world: the whole module ticks on the world's tokens
// (the sensor layer, the power-supply gate and the units as the host serves them), parked at
// 60 degrees north, and the units' headings are measured against the world's true heading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "bridge/sensor_layer.h"
#include "core/gauge_list.h"
#include "core/host_tokens.h"
#include "core/lifecycle.h"
#include "core/panel_services.h"
#include "core/switch_states.h"
#include "references/gyro_units.h"
#include "standalone_host/world/flight_model_world.h"
#include "test_support/panel_double.h"

namespace {

constexpr int frames_per_second = 18;
constexpr double frame_s = 1.0 / frames_per_second;

// The host's panel services with the world's tokens, delivered in the host's forms.
class WorldPanel final : public test_support::PanelDouble {
public:
    explicit WorldPanel(volmar_host::World& world) : world_(world) { panel_services = this; }
    ~WorldPanel() override { panel_services = nullptr; }

    void token_var_read(TokenVar& record) override {
        double value = 0.0;
        if (!world_.token(record.id, value)) value = 0.0;
        if (host_token_integer_coded(record.id)) {
            const double clamped = std::isfinite(value) ? std::clamp(value, -2147483648.0, 4294967295.0) : 0.0;
            const auto bits = static_cast<uint64_t>(static_cast<uint32_t>(static_cast<int64_t>(clamped)));
            std::memcpy(&record.value, &bits, sizeof bits);
        } else {
            record.value = value;
        }
    }
    void key_event_send(uint32_t id, int32_t value) override { world_.key_event(id, value); }

private:
    volmar_host::World& world_;
};

class GyroUnitsInTheWorld : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(world.load_scenario(std::string(VOLMAR_SOURCE_DIR) + "/references/tests/data/parked_60n.scn", error))
            << error;
        module_start();
        realism_level = 2;  // the crew works the units themselves
    }
    void TearDown() override { module_stop(); }

    // One frame as the host serves it: the world moves, the logic gauge ticks, the heading-
    // system panel (on screen) gets its per-frame service.
    void frame() {
        world.advance(frame_s);
        gauge_header_logic_started_in_2D.callback(&gauge_header_logic_started_in_2D, GAUGE_SERVICE_PRE_UPDATE, 0);
        gauge_header_BSKV_Pult.callback(&gauge_header_BSKV_Pult, GAUGE_SERVICE_PRE_UPDATE, 0);
    }
    void seconds(double s) {
        for (long i = std::lround(s * frames_per_second); i > 0; --i) frame();
    }
    static double error_deg(int unit) { return ikv_wrap_180(ikv_heading[unit] - sens_heading_true); }

    volmar_world::FlightModelWorld world;
    WorldPanel panel{world};
};

}  // namespace

// Selector 0 with the latitude knob at 0: no Earth-rate compensation. The units are aligned at
// rest and switched to operate as soon as the alignment is complete (so they remove none of
// the drift they measured); over an hour each then turns by 15 sin 60 = 13 degrees plus its
// own drift, against the world's true heading.
TEST_F(GyroUnitsInTheWorld, ThirteenDegreesAnHourAtSixtyNorth) {
    ikv_mode = 0;
    lat_knob = 0.0;
    azs115_ikv72_1 = 1;
    azs115_ikv72_2 = 1;
    azs115_ikv72_3 = 1;
    seconds(121.0);
    ASSERT_NEAR(sens_latitude, 60.0, 0.01);
    ASSERT_LT(std::fabs(sens_speed_long), 1.0);
    for (int u = 0; u < ikv_unit_count; ++u) ASSERT_EQ(ikv_aligned[u], 1) << u;
    EXPECT_EQ(lat_set, 0.0);
    ikv_operate = 1;
    frame();
    double begin[ikv_unit_count];
    for (int u = 0; u < ikv_unit_count; ++u) {
        ASSERT_EQ(ikv_operating[u], 1) << u;
        EXPECT_LT(std::fabs(ikv_drift_comp[u]), 0.2) << u;
        begin[u] = error_deg(u);
    }
    seconds(3600.0);
    const double earth_deg_h = -15.0 * std::sin(60.0 / 57.295779513);  // -12.99
    for (int u = 0; u < ikv_unit_count; ++u) {
        const double expected = earth_deg_h + ikv_random_drift[u] - ikv_drift_comp[u];
        EXPECT_NEAR(error_deg(u) - begin[u], expected, 0.05) << u;
        EXPECT_NEAR(error_deg(u) - begin[u], earth_deg_h, 1.0 + 0.05) << u;  // own drifts lie within ±1 deg/h
    }
    EXPECT_NEAR(sens_latitude, 60.0, 0.01);
}

// With the compensation latitude set to the place (selector 0, knob at 60 north) and a full
// alignment (quality 1), only 15 % of the unit's own drift is left.
TEST_F(GyroUnitsInTheWorld, CompensatedAndFullyAligned) {
    ikv_mode = 0;
    lat_knob = 60.0;
    azs115_ikv72_1 = 1;
    seconds(241.0);
    ASSERT_NEAR(ikv_quality[0], 1.0, 1e-9);
    ikv_operate = 1;
    frame();
    const double begin = error_deg(0);
    seconds(3600.0);
    EXPECT_NEAR(error_deg(0) - begin, 0.15 * ikv_random_drift[0], 0.05);
}

// The set button held with a 30 degree difference (selector 2, set switch on): 15 frames.
TEST_F(GyroUnitsInTheWorld, SetButtonSlewsThirtyDegreesInFifteenFrames) {
    azs115_ikv72_1 = 1;
    azs115_ikv72_2 = 1;
    azs115_ikv72_3 = 1;
    seconds(121.0);
    ikv_operate = 1;
    frame();
    ikv_mode = 2;
    ikv_set_switch = 1;
    for (int u = 0; u < ikv_unit_count; ++u) ikv_offset[u] = 0.0 - ikv_drift[u];  // on the true heading
    frame();
    world.set_paused(true);  // no drift step while the units slew
    ikv_set_heading = ikv_wrap_360(ikv_heading[0] + 30.0);
    int frames = 0;
    while (std::fabs(ikv_wrap_180(ikv_heading[0] - ikv_set_heading)) > 1e-6 && frames < 100) {
        ikv_set_button = 1;  // the button's area repeats while held
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 15);
}
