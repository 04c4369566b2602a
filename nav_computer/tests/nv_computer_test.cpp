// The NV's navigation computation driven through its update with chosen inputs: the punched
// card, readiness and start, dead reckoning, the lead turn, beacon tuning, the correction and
// the clock.
#include "nav_computer/nv_computer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include <filesystem>

#include "bridge/sensor_layer.h"
#include "core/config_paths.h"
#include "core/tests/gauge_test_support.h"
#include "nav_computer/card_reader_panel.h"
#include "nav_computer/packed_coordinate.h"
#include "autopilot/autopilot_laws.h"
#include "autopilot/mode_logic.h"
#include "nav_computer/pvi_panel.h"
#include "platform/host_services.h"
#include "route_utility/tests/temp_folder.h"

namespace {

constexpr double metres_per_degree = 40075000.0 / 360.0;

void set_point(int32_t k, double lat, double lon) {
    nv_route[k].lat = degrees_to_packed(lat);
    nv_route[k].lon = degrees_to_packed(lon);
}

// Power, gyros, air data, Doppler and radios all in order; level 2 (entry 0 is the reference).
void good_inputs() {
    nv_in = {};
    nv_in.bus27_main = nv_in.bus115 = 1;
    nv_in.breaker_pult = nv_in.breaker_cvm = 1;
    nv_in.realism_level = 2;
    for (int i = 0; i < 3; ++i) {
        nv_in.gyro_ready[i] = nv_in.gyro_agree[i] = nv_in.radio_power[i] = 1;
    }
    nv_in.air_data_ok = 1;
    nv_in.diss_mode = 2;
    nv_in.sim_rate = 1.0;
    nv_in.time_advanced = 1;
    nv_in.nav_source = 1;
    nv_in.tick = 1;
    nv_mode = 1;
    nv_card_read_req = 0;
}

// A route on the equator: entry 0 at 0°, point 1 at 0°53.9' E (100 km), point 2 1° further;
// departure 61 at the start.
void equator_route() {
    set_point(0, 0.0, 0.0);
    nv_route[0].lat = 1;    // 0°00.1' N: a set entry needs both fields non-zero
    nv_route[0].lon = 1;
    nv_route[1].lat = 1;
    nv_route[1].lon = 540;  // 0°54.0' E, 100 km east
    nv_route[2].lat = 1;
    nv_route[2].lon = 1540;
    set_point(61, 0.0, 0.0);
    nv_route[61].lat = 1;
    nv_route[61].lon = 1;
    nv_dep_aerodrome = 61;
    nv_first_point = 1;
    nv_last_point = 2;
}

void update_at_tick(int32_t tick) {
    nv_in.tick = tick;
    nv_compute();
}

void make_ready() {
    nv_mode = 5;
    update_at_tick(18);
    ASSERT_EQ(nv_ready, 1);
}

void start() {
    make_ready();
    pvi_start_switch = 1;
    update_at_tick(19);
    ASSERT_EQ(nv_working, 1);
}

}  // namespace

TEST(NvCard, FaultyValueLightsTheFaultLampAndTheRestIsRead) {
    TempFolder folder;
    const std::string path = folder.file("pizma.txt");
    write_bytes(path,
                "[punkt]\r\nnum_01=55*45.2,037*30.5\r\nnum_05=55*45.2037*30.5\r\nnum_61=55*58.2,037*24.9,245.0,10.3,71,1049\r\n");
    nv_route[54].lat = 7;  // never read
    good_inputs();
    nv_mode = 1;
    nv_card_read_req = 1;
    ASSERT_TRUE(nv_read_card(path.c_str()) == false);
    EXPECT_EQ(nv_card_fault, 1);
    EXPECT_EQ(nv_route[5].lat, 55452);
    EXPECT_EQ(nv_route[5].lon, 55305);  // the latitude's degrees stand in
    EXPECT_EQ(nv_route[1].lon, 37305);
    EXPECT_EQ(nv_route[61].param1, 2450);
    EXPECT_EQ(nv_route[61].param3, 71);
    EXPECT_EQ(nv_route[2].lat, 0);  // a missing key: the default, no fault
    EXPECT_EQ(nv_route[54].lat, 7);
}

// The read request is served by the update from the simulator folder's card: the card lamp or
// the fault lamp is started, the active point goes to 0 even while the NV works, and the
// request clears. Without a request nothing is read.
TEST(NvCard, ReadOnRequestOnlyEvenWhileWorking) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path() + "/Gauges/pizma_cfg");
    build_paths_from(folder.file("Gauges/Ardex_VolmarX.so").c_str(), folder.file("fsx.exe").c_str());
    const std::string path = folder.file("Gauges/pizma_cfg/pizma.txt");
    ASSERT_EQ(std::string(punched_card_path()), path);
    struct Case {
        const char* card;
        uint8_t read_count, fault_count;
    };
    const Case cases[] = {
        {"[punkt]\r\nnum_01=55*45.2,037*30.5\r\n", 36, 0},
        {"[punkt]\r\nnum_01=55*45.2037*30.5\r\n", 0, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        write_bytes(path, c.card);
        good_inputs();
        nv_route[1] = {};
        nv_working = 1;
        nv_active_point = 5;
        ppk_read_count = ppk_fault_count = 0;
        nv_compute();
        EXPECT_EQ(nv_route[1].lat, 0);
        EXPECT_EQ(nv_active_point, 5);
        nv_card_read_req = 1;
        nv_compute();
        EXPECT_EQ(nv_card_read_req, 0);
        EXPECT_EQ(nv_route[1].lat, 55452);
        EXPECT_EQ(nv_active_point, 0);
        EXPECT_EQ(nv_working, 1);
        EXPECT_EQ(ppk_read_count, c.read_count);
        EXPECT_EQ(ppk_fault_count, c.fault_count);
        EXPECT_EQ(nv_card_fault, c.fault_count != 0 ? 1 : 0);
    }
}

TEST(NvReadiness, DepartureAerodrome60IsSetButNeverReady) {
    good_inputs();
    equator_route();
    set_point(60, 10.0, 10.0);
    nv_dep_aerodrome = 60;
    nv_mode = 5;
    update_at_tick(18);
    EXPECT_EQ(nv_no_dep_aerodrome, 0);
    EXPECT_EQ(nv_dep_valid, 1);
    EXPECT_EQ(nv_route_data_ok, 0);
    EXPECT_EQ(nv_ready, 0);
    nv_dep_aerodrome = 61;
    update_at_tick(36);
    EXPECT_EQ(nv_ready, 1);
}

// The ready test: everything in order; a radio, Doppler or heading condition missing blinks the
// not-ready lamp; power, agreement, gyro or air data missing gives neither; knob 0 clears.
TEST(NvReadiness, ReadyTestCases) {
    struct Case {
        const char* what;
        void (*spoil)();
        int32_t ready, lamp;
    };
    const Case cases[] = {
        {"all in order", [] {}, 1, 0},
        {"a radio set off", [] { nv_in.radio_power[1] = 0; }, 0, 1},
        {"Doppler not at work", [] { nv_in.diss_mode = 1; }, 0, 1},
        {"air data failed", [] { nv_in.air_data_ok = 0; }, 0, 0},
        {"a gyro not ready", [] { nv_in.gyro_ready[2] = 0; }, 0, 0},
        {"unpowered", [] { nv_in.bus115 = 0; }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        good_inputs();
        equator_route();
        nv_mode = 5;
        update_at_tick(17);  // latches the heading
        c.spoil();
        update_at_tick(18);
        EXPECT_EQ(nv_ready, c.ready);
        EXPECT_EQ(nv_not_ready_lamp, c.lamp);
    }
    nv_mode = 0;
    good_inputs();
    update_at_tick(36);
    EXPECT_EQ(nv_ready, 0);
    EXPECT_EQ(nv_not_ready_lamp, 0);
}

// Start with point 1 at 100 km: homing with S = −100 km; 2 km right of the line Z stays 0 and
// the track turns toward the point.
TEST(NvStart, FirstPointAt100Km) {
    good_inputs();
    equator_route();
    start();
    EXPECT_NEAR(nv_s, -100000.0, 20.0);
    EXPECT_EQ(nv_z, 0.0);
    EXPECT_EQ(nv_direct, 1);
    EXPECT_EQ(nv_active_point, 1);
    EXPECT_NEAR(nv_zpu, 90.0, 0.2);
    EXPECT_NEAR(nv_leg_length, 100000.0, 20.0);
    const double zpu = nv_zpu;
    nv_counting = 1;
    nv_z = 2000.0;  // right of the straight line
    update_at_tick(20);
    EXPECT_EQ(nv_z, 0.0);
    EXPECT_LT(nv_zpu, zpu);  // turned left, toward the point
    EXPECT_NEAR(zpu - nv_zpu, std::asin(2000.0 / 100020.0) * 180 / M_PI, 0.01);
}

// The first and last points entered on the ground before the start leave an order to go
// direct to the first point; the start goes there and so carries it out: at the first point's
// lead turn the NV goes on to point 2 instead of turning back to point 1.
TEST(NvStart, StartCarriesOutThePendingDirectOrder) {
    good_inputs();
    equator_route();
    nv_in.on_ground = 1;
    nv_direct_pending = 1;
    start();
    EXPECT_EQ(nv_direct_pending, 0);
    nv_in.on_ground = 0;
    nv_counting = 1;
    nv_direct = 0;  // on the direct track
    nv_s = -41000.0;
    update_at_tick(20);
    nv_s = -1000.0;  // inside the lead-turn distance of a straight-on leg (its 10 m least)
    update_at_tick(21);
    for (int32_t t = 22; t < 25 && nv_active_point == 1; ++t) {
        nv_s = 0.0;
        update_at_tick(t);
    }
    EXPECT_EQ(nv_active_point, 2);
    EXPECT_EQ(nv_direct, 0);
}

// S grows by W/3.6·dt per update, 0.1697 % more at the pole; a paused host freezes it.
TEST(NvDeadReckoning, GrowthPerUpdate) {
    struct Case {
        double latitude;
        int32_t time_advanced;
        double growth_m;
    };
    const double base = 800.0 / 3.6 * 0.055;  // 12.22 m
    const Case cases[] = {{0.0, 1, base}, {90.0, 1, base * 1.001697}, {0.0, 0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latitude);
        good_inputs();
        equator_route();
        nv_in.latitude = c.latitude;
        nv_in.time_advanced = c.time_advanced;
        nv_in.w_kmh = 800.0;
        nv_in.heading = 90.0;
        nv_zpu = 90.0;
        nv_zpu_back = 270.0;
        nv_active_point = 2;
        nv_direct = 0;
        nv_counting = 1;
        nv_working = 1;
        nv_s = -50000.0;
        nv_z = 0.0;
        nv_dt = 0.055;
        nv_compute();
        EXPECT_NEAR(nv_s + 50000.0, c.growth_m, 1e-6);
        EXPECT_NEAR(nv_z, 0.0, 1e-9);
        EXPECT_NEAR(12.22, base, 0.005);
    }
}

// The lead turn at 500 km/h: 60° gives the 6·V term, 5° does not, 120° counts as 90°.
TEST(NvLeadTurn, Distances) {
    const double v = 500.0 / 3.6;
    const double r = v * v / (9.81 * std::tan(20.0 * M_PI / 180));
    struct Case {
        double next_zpu;
        double lur;
    };
    const Case cases[] = {
        {150.0, r * std::tan(30.0 * M_PI / 180) + 6 * v},  // ≈ 3953 m
        {95.0, r * std::tan(2.5 * M_PI / 180)},
        {210.0, r + 6 * v},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next_zpu);
        good_inputs();
        nv_in.ias_kmh = 500.0;
        nv_working = 1;
        nv_counting = 0;
        nv_zpu = 90.0;
        nv_zpu_back = 270.0;
        nv_next_zpu = c.next_zpu;
        nv_s = -c.lur - 5.0;
        nv_compute();
        EXPECT_NEAR(nv_lur, c.lur, 0.01);
        EXPECT_EQ(nv_leg_switch, 0);
        nv_s = -c.lur + 5.0;
        nv_compute();
        EXPECT_EQ(nv_leg_switch, 1);
        nv_leg_switch = 0;
    }
    EXPECT_NEAR(r * std::tan(30.0 * M_PI / 180) + 6 * v, 3953.0, 1.0);
}

// The beacon field as the card gives it: a frequency tunes the VOR/DME, a channel the RSBN,
// anything else nothing.
TEST(NvBeaconTuning, CardFields) {
    struct Case {
        const char* field;
        double nav_mhz, rsbn_channel;
    };
    const Case cases[] = {{"113.30", 113.30, -1}, {"35", -1, 35}, {"0", -1, -1}, {"150.00", -1, -1}, {"41", -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        good_inputs();
        const std::string value = std::string("55*45.2,037*30.5,") + c.field + ",13.3";
        ASSERT_TRUE(card_take_value(70, value.c_str(), nv_route[70]));
        nv_working = 1;
        nv_corr_beacon = 70;
        nv_compute();
        EXPECT_NEAR(nv_tune_nav_mhz, c.nav_mhz, 1e-9);
        EXPECT_EQ(nv_tune_rsbn_channel, c.rsbn_channel);
        EXPECT_EQ(nv_corr_beacon_tuned, 70);
    }
    nv_working = 0;
    nv_compute();
    EXPECT_EQ(nv_corr_beacon, 0);
    EXPECT_EQ(nv_tune_nav_mhz, -1.0);
}

// The correction: on the computed position the differences are 0, an error beyond 9999 m shows
// 9999 (99 on the display entry), and without a signal it gives up after 55 updates.
TEST(NvCorrection, DifferencesClampAndGiveUp) {
    good_inputs();
    equator_route();
    nv_route[71] = nv_route[2];  // the beacon at point 2
    nv_route[71].param1 = 35;                   // RSBN channel 35
    nv_working = 1;
    nv_active_point = 2;
    nv_zpu = gc_course(packed_to_degrees(nv_route[1].lat), packed_to_degrees(nv_route[1].lon),
                       packed_to_degrees(nv_route[2].lat), packed_to_degrees(nv_route[2].lon));
    nv_zpu_back = nv_norm360(nv_zpu + 180.0);
    nv_s = -10000.0;
    nv_z = 0.0;
    nv_corr_beacon = 71;
    nv_correction = 1;
    nv_in.rsbn_valid = 1;
    nv_in.rsbn_azimuth = nv_zpu_back;
    struct Case {
        double range_m;
        double ds, display;
    };
    const Case cases[] = {{10000.0, 0.0, 0}, {25000.0, -9999.0, -99}, {-5000.0, 9999.0, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range_m);
        nv_in.rsbn_range = c.range_m;
        nv_compute();
        EXPECT_NEAR(nv_dz, 0.0, 1.0);
        EXPECT_NEAR(nv_ds, c.ds, 20.0);
        EXPECT_EQ(nv_display.param4, c.display);
        nv_s = -10000.0;
    }
    nv_in.rsbn_valid = 0;
    for (int i = 1; i <= 54; ++i) {
        nv_compute();
    }
    EXPECT_EQ(nv_correction, 1);
    nv_compute();
    EXPECT_EQ(nv_correction, 0);
}

// The frame clock: the real time between tick advances, a gap above 1 s counted as 0.055 s.
namespace {
int64_t fake_now = 0;
int64_t fake_now_fn() { return fake_now; }
int64_t fake_frequency_fn() { return 1000; }
}  // namespace

TEST(NvClock, FrameGapRule) {
    PlatformHostServices services;
    services.counter_now = fake_now_fn;
    services.counter_frequency = fake_frequency_fn;
    platform_set_host_services(services);
    struct Case {
        int32_t tick;
        int64_t now_ms;
        double dt;
    };
    const Case cases[] = {
        {1, 0, 0.055},      // the first update
        {2, 60, 0.060},
        {2, 200, 0.060},    // the tick did not advance: unchanged
        {3, 1300, 0.055},   // a gap of 1.1 s
        {4, 1400, 0.100},
    };
    good_inputs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now_ms);
        fake_now = c.now_ms;
        sens_tick = c.tick;
        nv_update();
        EXPECT_NEAR(nv_dt, c.dt, 1e-9);
    }
    platform_set_host_services({});
}

// A card written by the route utility's command-line program, read in through the reader
// panel: the route table holds what the card says, the fixed lines included.
TEST(NvCard, CardFromTheUtility) {
    const std::string cli = VOLMAR_BINARY_DIR "/bin/perfador-cli";
    if (!std::filesystem::exists(cli)) {
        GTEST_SKIP() << "the route utility is not built";
    }
    TempFolder folder;
    std::filesystem::create_directories(folder.path() + "/Gauges/pizma_cfg");
    build_paths_from(folder.file("Gauges/Ardex_VolmarX.so").c_str(), folder.file("fsx.exe").c_str());
    const std::string card = punched_card_path();
    for (const std::string& args : {
             std::string("new-card ") + card,
             "set " + card + " 1 'shirota=N55*58.2' 'dolgota=E037*24.9'",
             "set " + card + " 2 'shirota=S12*05.5' 'dolgota=W070*40.0'",
             "set " + card + " 61 'shirota=N55*58.0' 'dolgota=E037*25.0' kurs=245.0 ms=-5.2 rm=71",
             "set " + card + " 71 'shirota=N55*52.0' 'dolgota=E037*26.0' frequency=35 ms=0.0 --rsbn",
             "set " + card + " 72 'shirota=N56*20.0' 'dolgota=E038*00.0' frequency=113.30 ms=9.5",
             "set " + card + " 80 nomer_pm=12 s=250 frequency=127500",
         }) {
        ASSERT_EQ(std::system((cli + " " + args + " > /dev/null").c_str()), 0) << args;
    }
    good_inputs();
    nv_powered = 1;
    nv_mode = 1;
    NvRouteEntry expected[nv_route_entries] = {};
    expected[1] = {55582, 37249, 0, 0, 0, 0};
    expected[2] = {-12055, -70400, 0, 0, 0, 0};
    expected[60] = {0, 0, 2622, 133, 73, 1093};  // the fixed line
    expected[61] = {55580, 37250, 2450, -52, 71, 1049};
    expected[70] = {0, 0, 11330, 133, 0, 0};     // the fixed line
    expected[71] = {55520, 37260, 35, 0, 0, 0};
    expected[72] = {56200, 38000, 11330, 95, 0, 0};
    for (int32_t k = 62; k <= 68; ++k) {
        expected[k].param4 = 1049;  // every aerodrome carries the sixth field
    }
    for (int32_t k = 81; k <= 89; ++k) {
        expected[k].param1 = 135500;  // zones left at their defaults
    }
    expected[80] = {12, 250, 127500, 0, 0, 0};
    expected[90] = {33, 323, 122500, 0, 0, 0};
    expected[91] = {35, 323, 119000, 0, 0, 0};
    nv_route[0] = {777, 777, 0, 0, 0, 0};  // entry 0 is never read
    gauge_test::click("PizmaPultPPK", 240, 80, gauge_test::left);
    ASSERT_EQ(nv_card_read_req, 1);
    nv_compute();
    EXPECT_EQ(nv_card_fault, 0);
    EXPECT_EQ(ppk_read_count, 36);
    for (int32_t k = 1; k < nv_route_entries; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(nv_route[k].lat, expected[k].lat);
        EXPECT_EQ(nv_route[k].lon, expected[k].lon);
        EXPECT_EQ(nv_route[k].param1, expected[k].param1);
        EXPECT_EQ(nv_route[k].param2, expected[k].param2);
        EXPECT_EQ(nv_route[k].param3, expected[k].param3);
        EXPECT_EQ(nv_route[k].param4, expected[k].param4);
    }
    EXPECT_EQ(nv_route[0].lat, 777);
}

namespace {

// Flying east on the equator to point 2, then north to point 3 (a 90° left turn).
void turning_route() {
    good_inputs();
    nv_route[1] = {1, 1, 0, 0, 0, 0};
    nv_route[2] = {1, 1001, 0, 0, 0, 0};    // 1° east
    nv_route[3] = {1001, 1001, 0, 0, 0, 0}; // 1° north of it
    nv_first_point = 1;
    nv_last_point = 3;
    nv_working = 1;
    nv_counting = 1;
    nv_direct = 0;
    nv_active_point = 2;
    nv_zpu = 90.0;
    nv_zpu_back = 270.0;
    nv_in.heading = 90.0;
    nv_in.ias_kmh = 500.0;
    nv_in.w_kmh = 0.0;
    nv_dt = 0.055;
    nv_leg_switch = 0;
    nv_route_end_a = nv_route_end_b = 0;
}

}  // namespace

// Inside 40 km the next leg is precomputed; at the lead-turn distance the leg changes and the
// aircraft's coordinates carry over into the new leg's frame.
TEST(NvLegs, LeadTurnChangesLegAndCarriesTheCoordinates) {
    turning_route();
    nv_s = -30000.0;
    nv_z = 200.0;
    nv_compute();
    EXPECT_NEAR(nv_next_zpu, 0.0, 0.01);
    const double ln = gc_distance(packed_to_degrees(1), packed_to_degrees(1001), packed_to_degrees(1001), packed_to_degrees(1001));
    EXPECT_NEAR(nv_next_s, -ln - 200.0, 1.0);  // 200 m right of the eastbound leg is 200 m short on the northbound one
    EXPECT_NEAR(nv_next_z, -30000.0, 1.0);     // 30 km short of the corner is 30 km left of the new leg
    EXPECT_EQ(nv_leg_switch, 0);
    nv_s = -nv_lur + 10.0;
    nv_compute();
    EXPECT_EQ(nv_leg_switch, 1);
    const double next_s = nv_next_s;
    const double next_z = nv_next_z;
    nv_compute();
    EXPECT_EQ(nv_active_point, 3);
    EXPECT_EQ(nv_leg_switched, 1);
    EXPECT_NEAR(nv_zpu, 0.0, 0.01);
    EXPECT_NEAR(nv_zpu_back, 180.0, 0.01);
    EXPECT_NEAR(nv_s, next_s, 1.0);
    EXPECT_NEAR(nv_z, next_z, 1.0);
    EXPECT_NEAR(nv_leg_length, ln, 1e-6);
}

// At the last point without a pattern the route ends: the route-end lamp, and the next
// leg-change request drops the NV-PB mode to stabilization.
TEST(NvLegs, RouteEndDropsTheNavigationMode) {
    turning_route();
    nv_last_point = 2;
    nv_in.ap_lat_mode = 3;
    nv_s = -30000.0;
    nv_compute();
    EXPECT_EQ(nv_route_end_b, 1);
    EXPECT_EQ(nv_route_end_a, 0);
    nv_s = -100.0;
    nv_compute();  // lead turn requests a change
    nv_compute();
    EXPECT_EQ(ap_lat_mode, 1);
    EXPECT_EQ(nv_active_point, 2);
    // The next entry empty before the last point: the other lamp.
    turning_route();
    nv_route[3] = {};
    nv_in.ap_lat_mode = 3;
    nv_s = -30000.0;
    nv_compute();
    EXPECT_EQ(nv_route_end_a, 1);
}

// A zero-length leg (two points that coincide) keeps the courses of the leg before it.
TEST(NvLegs, ZeroLengthLegKeepsItsCourse) {
    turning_route();
    nv_route[3] = nv_route[2];
    nv_s = -5.0;
    nv_compute();
    nv_compute();
    EXPECT_EQ(nv_active_point, 3);
    EXPECT_EQ(nv_leg_length, 0.0);
    EXPECT_NEAR(nv_zpu, 90.0, 1e-9);
    EXPECT_TRUE(std::isfinite(nv_s));
    EXPECT_TRUE(std::isfinite(nv_z));
}

// The aerodrome zones switch at 99 and 101 km; entering the destination's zone chooses its
// correction beacon; outside the zones the beacon advances on the 180th tick to a nearer one.
TEST(NvZones, ZonesAndBeaconAdvance) {
    good_inputs();
    nv_working = 1;
    nv_dep_aerodrome = 61;
    nv_dest_aerodrome = 62;
    set_point(61, 0.0, 0.0);
    nv_route[61].lat = nv_route[61].lon = 1;
    nv_route[62] = {1, 3001, 0, 0, 72, 1049};  // 3° east, beacon 72
    nv_route[71] = {1, 1001, 35, 0, 0, 0};
    nv_route[72] = {1, 2001, 11330, 50, 0, 0};
    struct Step {
        double lon_deg;  // the NV's position on the equator
        int32_t tick;
        int32_t near_dep, near_dest;
        int32_t beacon;
    };
    const double km = 1000.0 / metres_per_degree;
    nv_corr_beacon = 71;
    const Step steps[] = {
        {98 * km, 18, 1, 0, 71},
        {100 * km, 36, 1, 0, 71},           // between the thresholds: stays
        {102 * km, 54, 0, 0, 71},
        {1.55, 180, 0, 0, 72},              // nearer to 72 than to 71: advance
        {3.0 - 98 * km, 198, 0, 1, 72},     // the destination zone: its beacon
    };
    nv_in.on_ground = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.lon_deg);
        nv_route[0] = {1, degrees_to_packed(s.lon_deg), 0, 0, 0, 0};
        update_at_tick(s.tick);
        EXPECT_EQ(nv_near_dep, s.near_dep);
        EXPECT_EQ(nv_near_dest, s.near_dest);
        EXPECT_EQ(nv_corr_beacon, s.beacon);
        EXPECT_EQ(nv_aerodrome_zone, s.near_dep | s.near_dest);
    }
    EXPECT_EQ(nv_left_dep, 1);
    EXPECT_NEAR(nv_tune_nav_mhz, 113.30, 1e-9);
    EXPECT_NEAR(nv_beacon_variation, 5.0, 1e-9);
}

// Entering the landing pattern from the last point: the aircraft counted in the runway frame
// and the track aimed at the chosen pattern point.
TEST(NvPattern, EnteringThePattern) {
    good_inputs();
    nv_in.ap_lat_mode = 3;
    nv_route[0] = {1, 1, 0, 0, 0, 0};
    nv_route[1] = nv_route[0];
    nv_route[62] = {1, degrees_to_packed(20000.0 / metres_per_degree + packed_to_degrees(1)), 900, 0, 71, 1049};
    nv_first_point = nv_last_point = 1;
    nv_dest_aerodrome = nv_dep_aerodrome = 62;
    nv_landing_dir = 1;  // the runway course itself: 90°
    nv_working = 1;
    nv_active_point = 1;
    nv_near_dest = 1;
    nv_point_req[4] = 1;  // point 103
    nv_compute();         // arms the pattern
    ASSERT_EQ(nv_pattern_on, 1);
    EXPECT_EQ(nv_pattern_select, 103);
    nv_leg_switch = 1;
    nv_compute();
    EXPECT_EQ(nv_approach, 1);
    EXPECT_EQ(nv_pattern_active, 1);
    EXPECT_EQ(nv_active_point, 62);
    EXPECT_EQ(nv_pattern_point, 103);
    EXPECT_NEAR(nv_runway_axis, 90.0, 1e-9);
    EXPECT_NEAR(nv_x, -20000.0, 100.0);  // both ends packed to 0.1'
    EXPECT_NEAR(nv_y, 0.0, 100.0);
    EXPECT_EQ(nv_target_x, -12000.0);  // −M
    EXPECT_EQ(nv_target_y, -8000.0);   // σ·L, left-hand circuit
    EXPECT_NEAR(nv_zpu, 45.0, 0.2);
    EXPECT_NEAR(nv_display.lat, nv_y / 100.0, 1.0);
    EXPECT_NEAR(nv_display.lon, nv_x / 100.0, 1.0);
}

// In the pattern the leg changes at the lead-turn distance of the pattern point, and not at all
// while a hold is asked for.
TEST(NvPattern, PatternLegsChangeAtTheirPointsUnlessHeld) {
    good_inputs();
    nv_in.ap_lat_mode = 3;
    nv_in.ias_kmh = 300.0;
    nv_route[62] = {1, 1, 900, 0, 71, 1049};
    nv_dest_aerodrome = nv_dep_aerodrome = 62;
    nv_landing_dir = 1;
    nv_working = 1;
    nv_near_dest = 1;
    nv_active_point = 62;
    nv_approach = 1;
    nv_pattern_on = nv_pattern_active = 1;
    nv_pattern_select = nv_pattern_point = 102;
    nv_pattern_axis = 90.0;
    nv_runway_axis = 90.0;
    nv_x = -10000.0;  // far from the target of 102 (−5400, −8000)
    nv_y = 0.0;
    nv_target_x = -5400.0;
    nv_target_y = -8000.0;
    nv_counting = 1;
    for (int i = 0; i < 5; ++i) {
        nv_compute();
    }
    EXPECT_EQ(nv_pattern_point, 102) << "a pattern leg is not changed before its point";
    nv_x = -5400.0;
    nv_y = -8000.0 + 50.0;  // at the point
    nv_pattern_hold_req = 1;
    nv_compute();
    nv_compute();
    EXPECT_EQ(nv_pattern_point, 102) << "held";
    nv_pattern_hold_req = 0;
    nv_compute();
    nv_compute();
    EXPECT_EQ(nv_pattern_point, 103);
    EXPECT_EQ(nv_pattern_select, 103);
    EXPECT_EQ(nv_target_x, -12000.0);
    EXPECT_NEAR(nv_zpu, 90.0 + 180.0, 1e-9);  // leg 103: course offset 180
}

// Inputs that are not numbers move nothing: S and Z stay finite and where they were.
TEST(NvDeadReckoning, InputsThatAreNotNumbers) {
    good_inputs();
    equator_route();
    nv_working = nv_counting = 1;
    nv_direct = 0;
    nv_active_point = 2;
    nv_zpu = 90.0;
    nv_zpu_back = 270.0;
    nv_s = -50000.0;
    nv_dt = 0.055;
    nv_in.w_kmh = std::nan("");
    nv_in.heading = std::nan("");
    nv_compute();
    EXPECT_EQ(nv_s, -50000.0);
    EXPECT_EQ(nv_z, 0.0);
    nv_in.w_kmh = 800.0;
    nv_in.heading = 90.0;
    nv_in.drift_deg = std::nan("");
    nv_compute();
    EXPECT_NEAR(nv_s, -50000.0 + 12.22, 0.01);
}

// Knob at 3 the selected entry's leg figures are written into it (the first point's length
// negative, like S); at 4 only for an entry of the route; elsewhere not.
TEST(NvLegFigures, WrittenForTheSelectedEntry) {
    struct Case {
        uint8_t mode;
        int32_t entry;
        bool written;
        double course, length_m;
    };
    const double p1 = packed_to_degrees(1);
    const double leg = gc_distance(p1, packed_to_degrees(540), p1, packed_to_degrees(1540));
    const double leg_course = gc_course(p1, packed_to_degrees(540), p1, packed_to_degrees(1540));
    const double first = gc_distance(p1, p1, p1, packed_to_degrees(540));
    const double first_course = gc_course(p1, p1, p1, packed_to_degrees(540));
    const Case cases[] = {
        {3, 2, true, leg_course, leg}, {3, 1, true, first_course, -first}, {4, 2, true, leg_course, leg},
        {4, 5, false, 0, 0}, {1, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode) * 100 + c.entry);
        good_inputs();
        equator_route();
        set_point(5, 1.0, 1.0);
        nv_mode = c.mode;
        pvi_entry = c.entry;
        nv_route[c.entry].param1 = nv_route[c.entry].param2 = -7;
        nv_compute();
        EXPECT_EQ(nv_route[c.entry].param1, c.written ? static_cast<int32_t>(c.course * 10.0) : -7);
        EXPECT_EQ(nv_route[c.entry].param2, c.written ? static_cast<int32_t>(c.length_m / 100.0) : -7);
    }
}

// Counting starts by itself on the take-off run; power loss stops the NV and keeps the leg.
TEST(NvStart, TakeOffRunAndPowerLoss) {
    good_inputs();
    equator_route();
    start();
    nv_in.on_ground = 1;
    const struct {
        double speed_kmh, radio_height_m;
        int32_t counting;
    } run[] = {{10, 0, 0}, {150, 0, 0}, {230, 0, 1}, {300, 150, 1}};
    for (const auto& r : run) {
        nv_in.speed_long_kmh = r.speed_kmh;
        nv_in.radio_height_m = r.radio_height_m;
        nv_in.on_ground = r.radio_height_m > 0 ? 0 : 1;
        nv_compute();
        EXPECT_EQ(nv_counting, r.counting) << r.speed_kmh;
    }
    EXPECT_EQ(nv_ground_latch, 0);
    nv_s = -1234.0;
    nv_in.bus115 = 0;
    nv_compute();
    EXPECT_EQ(nv_working, 0);
    EXPECT_EQ(nv_counting, 0);
    EXPECT_EQ(nv_direct, 0);
    EXPECT_EQ(nv_s, -1234.0);
    EXPECT_EQ(nv_active_point, 1);
}

// Counting switched on from the input panel while taxiing stays on: the take-off latch only
// switches it on.
TEST(NvStart, GroundLatchKeepsPanelCounting) {
    good_inputs();
    equator_route();
    start();
    nv_in.on_ground = 1;
    nv_in.speed_long_kmh = 30.0;
    nv_compute();
    ASSERT_EQ(nv_ground_latch, 1);
    nv_counting = 1;
    nv_compute();
    EXPECT_EQ(nv_counting, 1);
}

// The turning-point lamp: on from 15 km before the point, steady down to 16 km and blinking on
// ticks divisible by 5 beyond; off again once the next leg is 20 km long behind.
TEST(NvTurningPointLamp, NearSteadyAndBlinking) {
    turning_route();
    nv_in.ias_kmh = 0.0;
    const struct {
        double s;
        int32_t tick;
        int32_t lamp;
    } steps[] = {{-20000, 1, 0}, {-14500, 2, 1}, {-12000, 3, 1}, {-12000, 5, 0}, {-12000, 6, 0}, {-12000, 10, 1}};
    for (const auto& st : steps) {
        nv_s = st.s;
        nv_z = 0.0;
        update_at_tick(st.tick);
        EXPECT_EQ(nv_ppm_lamp, st.lamp) << st.s << " " << st.tick;
    }
    nv_s = -30000.0;  // the next leg, on its line
    update_at_tick(11);
    EXPECT_EQ(nv_ppm_near, 0);
    EXPECT_EQ(nv_ppm_lamp, 0);
}

// A fix from a beacon off the leg: measured where the NV reckons the aircraft, through RSBN or
// through the second VOR/DME with the beacon's variation (the first receiving another station,
// on another frequency), the differences are those of the packing of entry 0 (under 0.05' a
// coordinate); with no receiver on the beacon's frequency the correction finds no source.
TEST(NvCorrection, BeaconOffTheLegOnTheComputedPosition) {
    struct Case {
        const char* what;
        int32_t beacon_param1, beacon_param2;
        bool rsbn;
    };
    const Case cases[] = {{"RSBN channel 12", 12, 0, true}, {"VOR/DME 2 at 113.30, variation 8.5", 11330, 85, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        good_inputs();
        set_point(1, 55.0, 37.0);
        set_point(2, 55.5, 37.8);
        set_point(73, 55.35, 37.7);  // some 25 km right of the leg
        nv_route[73].param1 = c.beacon_param1;
        nv_route[73].param2 = c.beacon_param2;
        nv_first_point = 1;
        nv_last_point = 2;
        nv_working = nv_counting = 1;
        nv_direct = 0;
        nv_active_point = 2;
        nv_zpu = gc_course(packed_to_degrees(nv_route[1].lat), packed_to_degrees(nv_route[1].lon),
                           packed_to_degrees(nv_route[2].lat), packed_to_degrees(nv_route[2].lon));
        nv_zpu_back = gc_course(packed_to_degrees(nv_route[2].lat), packed_to_degrees(nv_route[2].lon),
                                packed_to_degrees(nv_route[1].lat), packed_to_degrees(nv_route[1].lon));
        nv_s = -30000.0;
        nv_z = 2000.0;
        nv_corr_beacon = 73;
        nv_compute();  // entry 0 from S and Z; the beacon tuned
        const double plat = packed_to_degrees(nv_route[0].lat), plon = packed_to_degrees(nv_route[0].lon);
        const double mlat = packed_to_degrees(nv_route[73].lat), mlon = packed_to_degrees(nv_route[73].lon);
        const double bearing = gc_course(mlat, mlon, plat, plon);
        const double range = gc_distance(mlat, mlon, plat, plon);
        if (c.rsbn) {
            nv_in.rsbn_valid = 1;
            nv_in.rsbn_azimuth = bearing;
            nv_in.rsbn_range = range;
        } else {
            nv_in.vor_valid[1] = nv_in.dme_valid[1] = 1;
            nv_in.vor_radial_true[1] = bearing - c.beacon_param2 / 10.0;
            nv_in.dme_ground_range[1] = range;
            nv_in.nav_freq[1] = c.beacon_param1 - 10000;
            // Receiver 1 receives another station (an ILS): it is not taken for the beacon.
            nv_in.vor_valid[0] = nv_in.dme_valid[0] = 1;
            nv_in.vor_radial_true[0] = 280.0;
            nv_in.dme_ground_range[0] = 9000.0;
            nv_in.nav_freq[0] = 910;
        }
        nv_correction = 1;
        nv_compute();
        EXPECT_EQ(nv_correction, 1);
        EXPECT_NEAR(nv_dz, 0.0, 150.0);
        EXPECT_NEAR(nv_ds, 0.0, 150.0);
        if (!c.rsbn) {
            // Receiver 2 on another frequency too: no source, the correction gives up.
            nv_in.nav_freq[1] = 1340;
            for (int n = 0; n < 60; ++n) nv_compute();
            EXPECT_EQ(nv_correction, 0);
        }
        // Measured 1 km further along the bearing: the difference shows it.
        if (c.rsbn) {
            nv_in.rsbn_range = range + 1000.0;
            nv_compute();
            EXPECT_NEAR(std::hypot(nv_dz, nv_ds), 1000.0, 150.0);
        }
    }
}

// Pointers outside the table (from a saved flight of another make, say) read as empty entries:
// the update runs, nothing outside the table is touched.
TEST(NvLegs, PointersOutsideTheTable) {
    good_inputs();
    equator_route();
    nv_working = nv_counting = 1;
    nv_in.w_kmh = 800.0;
    nv_dt = 0.055;
    nv_first_point = 500;
    nv_last_point = -3;
    nv_dep_aerodrome = 1000;
    nv_dest_aerodrome = -60;
    nv_active_point = 250;
    nv_corr_beacon = 300;
    nv_pattern_select = 200;
    nv_s = -10.0;
    for (int i = 0; i < 3; ++i) {
        nv_compute();
    }
    EXPECT_TRUE(std::isfinite(nv_s));
    EXPECT_EQ(nv_no_dep_aerodrome, 1);
}

// The heading knob's mode of the autopilot lights the aerodrome-zone lamps through the NV.
TEST(NvInputs, HeadingKnobModeIsRead) {
    heading_knob_mode = 1;
    nv_read_inputs();
    EXPECT_EQ(nv_in.heading_knob_mode, 1);
    heading_knob_mode = 0;
    nv_read_inputs();
    EXPECT_EQ(nv_in.heading_knob_mode, 0);
}
