// The gyro units: supplies, the alignment timetable, drift and its measurement, the voter, the
// magnetic channels, convergence, the heading set and the panel BSKV_Pult, driven through
// their inputs frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/autopilot_laws.h"
#include "autopilot/control_panels.h"
#include "bridge/sensor_layer.h"
#include "core/gauge_elements.h"
#include "core/gauge_list.h"
#include "core/lifecycle.h"
#include "core/power_supply.h"
#include "core/switch_states.h"
#include "nav_computer/nv_computer.h"
#include "references/gyro_units.h"
#include "references/gyro_verticals.h"

namespace {

constexpr double frame_s = 1.0 / 18.0;
constexpr int frames_per_second = 18;

void frame() {
    sens_sim_time += frame_s;
    ++sens_tick;
    sens_time_advanced = 1;
    ikv_tick();
}

void seconds(double s) {
    const int n = static_cast<int>(std::lround(s * frames_per_second));
    for (int i = 0; i < n; ++i) frame();
}

void supply_all() {
    bus115 = 1;
    azs115_ikv72_1 = 1;
    azs115_ikv72_2 = 1;
    azs115_ikv72_3 = 1;
}

// A fresh start at rest, north of the equator, heading 90 true; the crew's level 2.
void start(double latitude = 55.0) {
    realism_level = 2;
    sens_sim_time = 1000.0;
    sens_tick = 18000;
    sens_latitude = latitude;
    sens_longitude = 37.0;
    sens_heading_true = 90.0;
    sens_heading_mag = 80.0;
    sens_speed_long = 0.0;
    ikv_start();
}

// Units aligned and operating as the quick start leaves them, with no errors.
void operating_units() {
    supply_all();
    ikv_operate = 1;
    frame();  // power rises while the switch stands at operate: no alignment starts
    for (int u = 0; u < ikv_unit_count; ++u) {
        ikv_aligned[u] = 1;
        ikv_attitude_ready[u] = 1;
        ikv_operating[u] = 1;
        ikv_started[u] = 1;
        ikv_offset[u] = 0.0;
        ikv_drift[u] = 0.0;
        ikv_drift_comp[u] = 0.0;
        ikv_random_drift[u] = 0.0;
    }
    frame();
}

double heading_error(int unit) { return ikv_wrap_180(ikv_heading[unit] - sens_heading_true); }

}  // namespace

TEST(GyroUnits, StartStateIsSeededFromTheTickCounter) {
    sens_tick = 1000;
    ikv_start();
    EXPECT_EQ(ikv_bank[0], 1000 % 93 - 46);
    EXPECT_EQ(ikv_pitch[0], 1000 % 96 - 47);
    EXPECT_EQ(ikv_heading[0], 1000 % 359);
    EXPECT_EQ(ikv_heading[2], 1000 % 312);
    EXPECT_EQ(mag_heading1, 1000 % 331);
    EXPECT_EQ(mag_error2, 1000 % 266);
    EXPECT_DOUBLE_EQ(ikv_random_drift[0], (1000 % 9 - 4) / 4.0);
    EXPECT_DOUBLE_EQ(ikv_random_drift[1], (1000 % 11 - 5) / 5.0);
    EXPECT_DOUBLE_EQ(ikv_random_drift[2], (1000 % 17 - 8) / 8.0);
}

// Each unit's supply: its 115 V breaker with 27 V main, 115 V or the standby supply, or its
// 36 V breaker with its 36 V bus (main for units 1 and 2, backup for unit 3).
TEST(GyroUnits, Supplies) {
    struct Case {
        int32_t ac1, dc1, dc3, b27, b115, standby, b36m, b36b;
        int32_t p1, p2, p3;
    };
    for (const Case& c : {
             Case{1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0},
             Case{1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0},
             Case{1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0},
             Case{0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0},
             Case{0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1},
             Case{0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0},
         }) {
        azs115_ikv72_1 = c.ac1;
        azs36_ikv72_1 = c.dc1;
        azs36_ikv72_3 = c.dc3;
        bus27_main = c.b27;
        bus115 = c.b115;
        bus_power_ok = c.standby;
        bus36_main = c.b36m;
        bus36_backup = c.b36b;
        frame();
        EXPECT_EQ(ikv_power[0], c.p1);
        EXPECT_EQ(ikv_power[1], c.p2);
        EXPECT_EQ(ikv_power[2], c.p3);
    }
}

// At rest: the fast phase to 25 s, the attitude ready after 50 s, aligned after 120 s; the
// attitude follows the host from the first frame, the heading stays frozen in the fast phase.
TEST(GyroUnits, AlignmentTimetable) {
    start();
    sens_bank = 5.0;
    supply_all();
    frame();
    ASSERT_EQ(ikv_aligning[0], 1);
    const double frozen = ikv_heading[0];
    EXPECT_EQ(ikv_bank[0], 5.0);
    seconds(24.0);
    EXPECT_EQ(ikv_fast_phase[0], 1);
    EXPECT_EQ(ikv_heading[0], frozen);
    seconds(2.0);
    EXPECT_EQ(ikv_fast_phase[0], 0);
    EXPECT_EQ(ikv_attitude_ready[0], 0);
    seconds(25.0);  // 51 s
    EXPECT_EQ(ikv_attitude_ready[0], 1);
    EXPECT_EQ(ikv_aligned[0], 0);
    seconds(68.0);  // 119 s
    EXPECT_EQ(ikv_aligned[0], 0);
    seconds(2.0);
    EXPECT_EQ(ikv_aligned[0], 1);
    EXPECT_EQ(ikv_aligning[0], 1);
}

// Rolling faster than 1 km/h resets an aligning unit, which then never finishes.
TEST(GyroUnits, NoAlignmentWhileTaxiing) {
    start();
    sens_speed_long = 20.0;
    supply_all();
    seconds(300.0);
    for (int u = 0; u < ikv_unit_count; ++u) {
        EXPECT_EQ(ikv_aligned[u], 0);
        EXPECT_EQ(ikv_attitude_ready[u], 0);
    }
    ikv_operate = 1;
    seconds(1.0);
    EXPECT_EQ(ikv_operating[0], 0);
}

// In operation at 60 N with no latitude compensation a unit drifts 15 sin 60 = 13 degrees an
// hour plus its own drift; compensated with the right latitude, only its own drift is left.
TEST(GyroUnits, EarthRateDriftOverAnHour) {
    struct Case {
        double lat_knob_deg;
        double random_deg_h;
        double expected_deg;
    };
    for (const Case& c : {Case{0.0, 0.0, -15.0 * std::sin(60.0 / 57.295779513)},
                          Case{0.0, 1.5, 1.5 - 15.0 * std::sin(60.0 / 57.295779513)},
                          Case{60.0, -0.75, -0.75}}) {
        start(60.0);
        operating_units();
        ikv_mode = 0;
        lat_set = c.lat_knob_deg;
        ikv_random_drift[0] = c.random_deg_h;
        const double begin = heading_error(0);
        seconds(3600.0);
        EXPECT_NEAR(heading_error(0) - begin, c.expected_deg, 0.01) << c.lat_knob_deg << " " << c.random_deg_h;
    }
}

// A paused host integrates nothing.
TEST(GyroUnits, PausedHostFreezesTheDrift) {
    start(60.0);
    operating_units();
    const double begin = heading_error(0);
    for (int i = 0; i < 18 * 600; ++i) {
        ++sens_tick;
        sens_time_advanced = 0;
        ikv_tick();
    }
    EXPECT_NEAR(heading_error(0), begin, 1e-9);
}

// The quality grows with the time aligned after the fast phase: 215 s or more gives 1 and 85 %
// of the measured drift removed; switching to operate at 145 s after the start removes about
// 18 %, at 120 s none.
TEST(GyroUnits, AlignmentQualityAndDriftRemoved) {
    struct Case {
        double operate_after_s;
        double quality;
    };
    const double lat = 60.0;
    const double random = 2.0;
    const double measured = random - 15.0 * std::sin(lat / 57.295779513);  // lat_set 0 while aligning
    for (const Case& c : {Case{241.0, 1.0}, Case{400.0, 1.0}, Case{145.0, 25.0 / 120.0}, Case{121.0, 1.0 / 120.0}}) {
        start(lat);
        ikv_mode = 2;  // NV off, level 2: no compensation latitude
        ikv_operate = 0;
        bus115 = 0;
        frame();
        supply_all();
        frame();
        ikv_random_drift[0] = random;
        seconds(c.operate_after_s);
        EXPECT_NEAR(ikv_quality[0], c.quality, 0.01) << c.operate_after_s;
        EXPECT_NEAR(ikv_drift_comp[0], c.quality * measured * 0.85, 0.1) << c.operate_after_s;
        ikv_operate = 1;
        frame();
        ASSERT_EQ(ikv_operating[0], 1);
        const double begin = heading_error(0);
        seconds(3600.0);
        EXPECT_NEAR(heading_error(0) - begin, measured * (1.0 - 0.85 * c.quality), 0.1) << c.operate_after_s;
    }
}

// Switching to operate before 120 s resets the unit; switching back to align resets an
// operating unit; a lost supply also clears the quality.
TEST(GyroUnits, ResetsOnTheOperateSwitchAndPowerLoss) {
    start();
    supply_all();
    seconds(60.0);
    ikv_operate = 1;
    frame();
    EXPECT_EQ(ikv_aligning[0], 0);
    EXPECT_EQ(ikv_attitude_ready[0], 0);
    EXPECT_EQ(ikv_operating[0], 0);

    start();
    ikv_operate = 0;
    azs115_ikv72_1 = 0;
    frame();
    azs115_ikv72_1 = 1;
    seconds(250.0);
    ikv_operate = 1;
    frame();
    EXPECT_EQ(ikv_operating[0], 1);
    EXPECT_GT(ikv_quality[0], 0.9);
    ikv_operate = 0;
    frame();
    EXPECT_EQ(ikv_operating[0], 0);
    EXPECT_EQ(ikv_aligned[0], 0);
    EXPECT_GT(ikv_quality[0], 0.9);
    azs115_ikv72_1 = 0;
    frame();
    EXPECT_EQ(ikv_quality[0], 0.0);
    // Unpowered, the unit holds its attitude.
    const double bank = ikv_bank[0];
    sens_bank = 30.0;
    frame();
    EXPECT_EQ(ikv_bank[0], bank);
}

// Holding the set button with a 30 degree difference brings the units onto the target in 15
// frames (2 degrees a frame, then the rest exactly); a press while aligning waits.
TEST(GyroUnits, HeadingSetButton) {
    start();
    operating_units();
    ikv_mode = 2;
    ikv_set_switch = 1;
    ikv_set_heading = 120.0;  // 30 degrees right of the units
    int frames = 0;
    while (std::fabs(ikv_wrap_180(ikv_heading[0] - 120.0)) > 1e-9 && frames < 100) {
        ikv_set_button = 1;
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 15);
    EXPECT_NEAR(ikv_heading[1], 120.0, 1e-9);

    // Selector 0 with the switch off: the target is magnetic channel 1 plus the knob (−180..180).
    ikv_mode = 0;
    ikv_set_switch = 0;
    ikv_set_heading = 350.0;  // −10
    mag_error1 = 0.0;
    vk53_left = 0;  // no slaving: channel 1 stays on the true heading
    for (int i = 0; i < 60; ++i) {
        ikv_set_button = 1;
        frame();
    }
    EXPECT_NEAR(ikv_heading[0], ikv_wrap_360(sens_heading_true - 10.0), 1e-9);

    // At align the press stays pending.
    ikv_operate = 0;
    frame();
    ikv_set_button = 1;
    frame();
    EXPECT_EQ(ikv_set_button, 1);
}

// The voter: which pairs agree (within 3 degrees, 359 and 1 included) and what it delivers.
TEST(GyroUnits, Voter) {
    struct Case {
        double h1, h2, h3;
        int32_t v1, v2, v3;
        double voted;
    };
    for (const Case& c : {
             Case{10.0, 11.0, 12.0, 1, 1, 1, 10.5 + 0.3333 * (12.0 - 10.5)},
             Case{359.0, 1.0, 0.0, 1, 1, 1, 0.0},
             Case{10.0, 12.0, 40.0, 1, 1, 0, 11.0},
             Case{40.0, 10.0, 12.0, 0, 1, 1, 11.0},
             Case{10.0, 40.0, 12.0, 1, 0, 1, 11.0},
             Case{10.0, 12.0, 14.0, 1, 1, 1, 11.0 + 0.3333 * (14.0 - 11.0)},  // two pairs agree
             Case{12.0, 10.0, 14.0, 1, 1, 1, 11.0 + 0.3333 * (14.0 - 11.0)},
             Case{10.0, 100.0, 200.0, 0, 0, 0, 55.0 + 0.3333 * (200.0 - 55.0)},
         }) {
        start();
        operating_units();
        const double h[3] = {c.h1, c.h2, c.h3};
        for (int u = 0; u < ikv_unit_count; ++u) ikv_offset[u] = h[u] - sens_heading_true;
        frame();
        EXPECT_EQ(ikv_valid[0], c.v1) << c.h1 << " " << c.h2 << " " << c.h3;
        EXPECT_EQ(ikv_valid[1], c.v2) << c.h1 << " " << c.h2 << " " << c.h3;
        EXPECT_EQ(ikv_valid[2], c.v3) << c.h1 << " " << c.h2 << " " << c.h3;
        EXPECT_NEAR(ikv_wrap_180(voted_heading - c.voted), 0.0, 1e-6) << c.h1 << " " << c.h2 << " " << c.h3;
    }
}

// With one unit off the other two still agree and vote; the unit without supply is not valid,
// though its held heading matches theirs. With none agreeing the lateral mode falls back.
TEST(GyroUnits, VoterWithOneUnitOff) {
    start();
    operating_units();
    azs115_ikv72_2 = 0;
    frame();
    EXPECT_EQ(ikv_valid[0], 1);
    EXPECT_EQ(ikv_valid[1], 0);
    EXPECT_EQ(ikv_valid[2], 1);
    EXPECT_NEAR(voted_heading, 90.0, 1e-9);
    EXPECT_EQ(ikv_failure_lamp, 1);  // no 36 V main
    bus36_main = 1;
    frame();
    EXPECT_EQ(ikv_failure_lamp, 0);

    ap_lat_mode = 3;
    azs115_ikv72_3 = 0;
    frame();
    EXPECT_EQ(ikv_valid[0], 0);
    EXPECT_EQ(ap_lat_mode, 1);
    EXPECT_EQ(sau_failure_event, 1);
    EXPECT_EQ(ikv_failure_lamp, 1);
}

// Convergence of meridians: a small eastward step turns the units' offsets by sin(lat) × Δλ;
// a jump of position only moves the reference.
TEST(GyroUnits, MeridianConvergence) {
    start(60.0);
    operating_units();
    nv_working = 1;
    nv_map_angle = 0.0;
    sens_longitude += 0.001;
    frame();
    EXPECT_NEAR(ikv_offset[0], -std::sin(60.0 / 57.295779513) * 0.001, 1e-12);
    EXPECT_NEAR(nv_map_angle, -std::sin(60.0 / 57.295779513) * 0.001, 1e-12);
    const double kept = ikv_offset[0];
    sens_longitude += 1.0;
    frame();
    EXPECT_EQ(ikv_offset[0], kept);
    EXPECT_EQ(lon_ref, sens_longitude);
    sens_longitude += 0.0001;  // below the step
    frame();
    EXPECT_EQ(ikv_offset[0], kept);

    // The orthodromic correction at a change of leg takes the map angle out.
    ikv_mode = 2;
    nv_map_angle = 5.0;
    nv_leg_switched = 1;
    frame();
    EXPECT_NEAR(ikv_offset[0], kept - 5.0, 1e-12);
    EXPECT_EQ(nv_map_angle, 0.0);
}

// Magnetic channel 1 slaves fast to the sensor while unit 1 aligns with its attitude ready
// (0.28 a frame, snapping within half a degree), slowly in operation (0.0012 a frame).
TEST(GyroUnits, MagneticSlaving) {
    start();
    supply_all();
    mag_error1 = 0.0;  // channel 1 shows the true heading, 10 degrees off the sensor
    mag_sensor_heading = 80.0;
    vk53_left = 1;
    seconds(60.0);  // attitude ready from 50 s: fast slaving for 10 s
    EXPECT_NEAR(mag_error1, sens_heading_true - mag_sensor_heading, 1e-9);
    EXPECT_NEAR(mag_heading1, 80.0, 1e-9);

    start();
    operating_units();
    mag_error1 = 0.0;
    frame();
    const double before = mag_error1;
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_NEAR(mag_error1 - before, 100 * 0.0012, 1e-9);
    vk53_left = 0;
    const double held = mag_error1;
    seconds(10.0);
    EXPECT_EQ(mag_error1, held);
}

// BSKV_Pult: knobs wrap, covers guard their switches, the selector stops at its ends, and the
// panel copies the knob's latitude in positions 0 and 1.
TEST(GyroUnits, PanelAreas) {
    const MouseArea* list = gauge_header_BSKV_Pult.mouse_areas;
    auto area_at = [&](int32_t x, int32_t y) -> const MouseArea* {
        for (const MouseArea* a = list; a->kind != MOUSE_AREA_END; ++a) {
            if (a->kind == MOUSE_AREA_CLICK && x >= a->x && x < a->x + a->width && y >= a->y && y < a->y + a->height) return a;
        }
        return nullptr;
    };
    auto click = [&](int32_t x, int32_t y, uint32_t flags) {
        const MouseArea* a = area_at(x, y);
        ASSERT_NE(a, nullptr) << x << " " << y;
        PixelPoint p{x, y};
        a->handler.click(&p, flags);
    };
    const gauge::MouseListCounts counts = gauge::count_mouse_list(list);
    EXPECT_TRUE(counts.well_formed);
    EXPECT_EQ(counts.click_areas, 12);
    EXPECT_EQ(counts.tooltips, 2);

    lat_knob = 0.0;
    click(41, 150, MOUSE_LEFTSINGLE);
    EXPECT_NEAR(lat_knob, 89.9, 1e-9);
    click(71, 150, MOUSE_RIGHTSINGLE);
    EXPECT_NEAR(lat_knob, 4.9, 1e-9);
    ikv_set_heading = 355.0;
    click(337, 150, MOUSE_RIGHTSINGLE);
    EXPECT_NEAR(ikv_set_heading, 5.0, 1e-9);

    ikv_mode = 0;
    click(120, 50, MOUSE_LEFTSINGLE);
    EXPECT_EQ(ikv_mode, 0);
    for (int i = 0; i < 3; ++i) click(160, 50, MOUSE_LEFTSINGLE);
    EXPECT_EQ(ikv_mode, 2);

    // The operate switch: toggled while its cover is open; the cover closes only over operate.
    ikv_operate = 0;
    ikv_operate_cover = 1;
    click(50, 10, MOUSE_RIGHTSINGLE);
    EXPECT_EQ(ikv_operate_cover, 1);
    click(50, 10, MOUSE_LEFTSINGLE);
    EXPECT_EQ(ikv_operate, 1);
    click(50, 10, MOUSE_RIGHTSINGLE);
    EXPECT_EQ(ikv_operate_cover, 0);
    click(50, 10, MOUSE_LEFTSINGLE);
    EXPECT_EQ(ikv_operate, 1);

    lat_north = 1;
    lat_north_cover = 0;
    click(115, 160, MOUSE_LEFTSINGLE);
    EXPECT_EQ(lat_north, 1);
    click(115, 160, MOUSE_RIGHTSINGLE);
    click(115, 160, MOUSE_LEFTSINGLE);
    EXPECT_EQ(lat_north, 0);

    ikv_mode = 1;
    lat_knob = 33.5;
    gauge_header_BSKV_Pult.callback(&gauge_header_BSKV_Pult, GAUGE_SERVICE_PRE_UPDATE, 0);
    EXPECT_EQ(lat_set, -33.5);
}

// The digit drums of the latitude knob (tens, units, tenths; 20 pixels a digit): the tenths
// drum turns through the last tenth of its step and the drums above roll with it over a 9.
TEST(GyroUnits, PanelDrums) {
    const GaugeElement* const* children = gauge_header_BSKV_Pult.elements->children;
    auto drum_px = [&](int child) { return children[child]->values[1].callback(children[child]); };
    struct Case {
        double knob;
        double tens, units, tenths;
    };
    for (const Case& c : {Case{57.3, 5.0, 7.0, 3.0}, Case{59.9, 5.0, 9.0, 9.0}, Case{59.995, 5.5, 9.5, 9.5},
                          Case{57.95, 5.0, 7.0, 9.0}, Case{57.995, 5.0, 7.5, 9.5}, Case{0.0, 0.0, 0.0, 0.0}}) {
        lat_knob = c.knob;
        EXPECT_NEAR(drum_px(7), -20.0 * c.tens, 1e-6) << c.knob;
        EXPECT_NEAR(drum_px(8), -20.0 * c.units, 1e-6) << c.knob;
        EXPECT_NEAR(drum_px(9), -20.0 * c.tenths, 1e-6) << c.knob;
    }
}

// Inputs that are no number leave the units' accumulators as they were.
TEST(GyroUnits, NonFiniteInputsMoveNothing) {
    start(60.0);
    operating_units();
    const double drift = ikv_drift[0];
    const double error = mag_error1;
    sens_latitude = std::nan("");
    mag_sensor_heading = std::nan("");
    seconds(5.0);
    EXPECT_EQ(ikv_drift[0], drift);
    EXPECT_EQ(mag_error1, error);
    sens_latitude = 60.0;
    mag_sensor_heading = 0.0;
    seconds(5.0);
    EXPECT_TRUE(std::isfinite(ikv_heading[0]));
    EXPECT_NE(ikv_drift[0], drift);
}
