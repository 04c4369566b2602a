// RSBN: the beacon file's records and its faults, the lock on the nearest beacon of the
// channel, the reception range with height, the channel panel and the azimuth indicator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "nav_computer/nv_computer.h"
#include "nav_computer/packed_coordinate.h"
#include "radio_nav/tests/radio_rig.h"

using namespace radio_test;
namespace fs = std::filesystem;

namespace {

// Coordinates are degrees, an asterisk, then minutes in hundredths: 55*4512 is 55 + 45.12 / 60 =
// 55.752, and 037*3000 is 37.5. The minus sign covers the minutes too, so -070*0600 is -70.1 and
// not -69.9.
TEST(RsbnFile, ValuesGiveTheirRecords) {
    struct Case {
        const char* value;
        bool stored;
        double channel, lat, lon, elevation;
    } cases[] = {
        {"23,55*4512,037*3000,150", true, 23, 55.752, 37.5, 150},
        {"12,-33*3000,-070*0600,0", true, 12, -33.5, -70.1, 0},
        {"-2", false, 0, 0, 0, 0},                          // the missing-key default
        {"23,55*4512", true, 23, 55.752, 0, 0},              // short: the missing fields read 0
        {"23", true, 23, 0, 0, 0},
        {"5,55,037*3000,10", true, 5, 55, 37.5, 10},         // degrees without minutes
        {"7,-000*3000,000*3000,0", true, 7, -0.5, 0.5, 0},   // the sign of the whole field
        {"abc,x*y,,", true, 0, 0, 0, 0},                     // garbage reads 0
        {" 9 , 55*3000 , 037*0000 , 120 ", true, 9, 55.5, 37, 120},
    };
    for (const Case& c : cases) {
        // Zeroed anew for each case, so a field the value leaves out cannot show the number of the
        // case before.
        RsbnBeacon b = {};
        EXPECT_EQ(rsbn_parse_value(c.value, b), c.stored) << c.value;
        if (!c.stored) continue;
        EXPECT_EQ(b.channel, c.channel) << c.value;
        // The minutes are divided by 60, which is seldom exact in binary, so the coordinates get a
        // tolerance while channel and elevation are compared exactly.
        EXPECT_NEAR(b.lat_deg, c.lat, 1e-9) << c.value;
        EXPECT_NEAR(b.lon_deg, c.lon, 1e-9) << c.value;
        EXPECT_EQ(b.elevation_m, c.elevation) << c.value;
    }
}

// The process id in the file name keeps test processes that run side by side from overwriting each
// other's file. TearDown may run when no file was written: fs::remove just returns false then.
struct RsbnFileFixture : testing::Test {
    fs::path file = fs::temp_directory_path() / ("volmar_rsbn_" + std::to_string(::getpid()) + ".cfg");
    void TearDown() override { fs::remove(file); }
    // Binary mode keeps the \r\n endings as given. The temporary stream is closed at the end of
    // the statement, so the text is on disk before the reader opens the file.
    void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    // Counts records 1 to rsbn_records and passes over index 0. A record with channel 0 and
    // latitude 0 counts as empty.
    int stored() const {
        int n = 0;
        for (int i = 1; i <= rsbn_records; ++i) n += rsbn_beacons[i].channel != 0 || rsbn_beacons[i].lat_deg != 0 ? 1 : 0;
        return n;
    }
};

// A missing file, an empty or missing section, records beyond 255, an overlong value, a
// coordinate off the globe: the table is what the file can give, nothing more.
TEST_F(RsbnFileFixture, FaultyFilesGiveWhatTheyCan) {
    rsbn_read_beacons(file.c_str());
    EXPECT_EQ(stored(), 0) << "missing file";
    write("[rsbn]\r\n");
    rsbn_read_beacons(file.c_str());
    EXPECT_EQ(stored(), 0) << "empty section";
    write("[other]\r\nrsbn_1=23,55*4512,037*3000,150\r\n");
    rsbn_read_beacons(file.c_str());
    EXPECT_EQ(stored(), 0) << "no rsbn section";

    std::string many = "[rsbn]\r\n";
    for (int n = 1; n <= 10000; ++n) many += "rsbn_" + std::to_string(n) + "=" + std::to_string(n % 40 + 1) + ",55*0000,037*0000,100\r\n";
    write(many);
    rsbn_read_beacons(file.c_str());
    EXPECT_EQ(stored(), rsbn_records) << "records 1..255 only";
    // 255 % 40 + 1 = 16, so the last record must come from its own line and not from a later one
    // such as 256, which carries channel 17.
    EXPECT_EQ(rsbn_beacons[255].channel, 255 % 40 + 1);

    // Clears the 255 records of the previous file; otherwise a rejected line could not be told
    // from an old record left in the table.
    for (auto& b : rsbn_beacons) b = {};
    // The fields before the elevation take 20 characters, so a cut at 47 leaves 27 digits of it: a
    // huge number but still positive, which is all the check asks for.
    write("[RSBN]\r\nrsbn_3=23,55*4512,037*3000,1500000000000000000000000000000000000000000000000000\r\n"
          "rsbn_4=5,95*0000,037*0000,0\r\nrsbn_5=5,55*0000,-181*0000,0\r\nrsbn_6=\r\n");
    rsbn_read_beacons(file.c_str());
    EXPECT_EQ(rsbn_beacons[3].channel, 23) << "section names without regard to case";
    EXPECT_GT(rsbn_beacons[3].elevation_m, 0) << "the value is cut at 47 characters, not lost";
    EXPECT_EQ(rsbn_beacons[4].channel, 0) << "latitude beyond 90";
    EXPECT_EQ(rsbn_beacons[5].channel, 0) << "longitude beyond 180";
    EXPECT_EQ(rsbn_beacons[6].channel, 0) << "an empty value gives an all-zero record";
}

// The shipped file of the host's world: its beacons lie on their aerodromes.
TEST(RsbnFile, TheShippedBeaconsLieOnTheirAerodromes) {
    rsbn_read_beacons(VOLMAR_SOURCE_DIR "/standalone_host/sim_root/Gauges/Config/rsbn_dat.cfg");
    struct Aerodrome {
        int record;
        double lat, lon;
    } aerodromes[] = {{1, 55.976666, 37.394300}, {2, 55.408123, 37.906821}, {3, 55.595725, 37.265875}, {4, 56.824699, 35.757650}};
    for (const Aerodrome& a : aerodromes) {
        // The lower bound also catches a record that was not read, since its channel would be 0.
        // The range 1 to 40 is the one the panel knob stops at.
        EXPECT_GE(rsbn_beacons[a.record].channel, 1);
        EXPECT_LE(rsbn_beacons[a.record].channel, 40);
        EXPECT_LT(gc_distance(a.lat, a.lon, rsbn_beacons[a.record].lat_deg, rsbn_beacons[a.record].lon_deg), 1000.0);
    }
}

// Latitude of the point `km` north of 55° N, 37° E along the meridian.
double north_of_55(double km) { return 55.0 + km / 111.12; }

// Common start: supply on, an empty beacon table, the aircraft at 55° N 37° E at zero altitude,
// manual channel 23. Power must be set before radio_power_update, which derives the sets' supply
// from it. The panel frame comes last because it carries the manual channel into rsbn_channel, on
// which rsbn_update searches.
struct RsbnFixture : testing::Test {
    RadioHost host;
    void SetUp() override {
        power_everything();
        radio_power_update();
        for (auto& b : rsbn_beacons) b = {};
        sens_latitude = 55.0;
        sens_longitude = 37.0;
        sens_altitude = 0.0;
        // A tick on which rsbn_update searches the table. The tests rely on searches at 36 and 72
        // and on none at 37.
        sens_tick = 36;
        rsbn_auto = 0;
        rsbn_manual_channel = 23;
        gauge_test::frame("RadikalPult");
    }
};

// Record 3 lies right under the aircraft but on channel 24, record 1 is on the channel but 500 km
// away, so record 2 at 100 km is the one left to lock.
TEST_F(RsbnFixture, TheNearestRecordOnTheChannelWithin450kmIsLocked) {
    rsbn_beacons[1] = {23, north_of_55(500), 37.0, 0};
    rsbn_beacons[2] = {23, north_of_55(100), 37.0, 0};
    rsbn_beacons[3] = {24, 55.0, 37.0, 0};
    rsbn_update();
    EXPECT_EQ(rsbn_locked, 1);
    EXPECT_EQ(rsbn_beacon.lat_deg, rsbn_beacons[2].lat_deg) << "record 1 lies beyond 450 km";
    EXPECT_NEAR(rsbn_azimuth, 180.0, 1e-6) << "the aircraft is south of the beacon";
    // Takes the locked record off the channel. Tick 37 is no search tick, so the loss shows up at
    // tick 72.
    rsbn_beacons[2].channel = 0;
    ++sens_tick;
    rsbn_update();
    EXPECT_EQ(rsbn_locked, 1) << "between searches the lock stays";
    sens_tick = 72;
    rsbn_update();
    EXPECT_EQ(rsbn_locked, 0) << "no record qualifies at the next search";
    EXPECT_EQ(rsbn_valid, 0);
    // The tick still stands at 72, so this update searches again and finds the restored record.
    rsbn_beacons[2].channel = 23;
    rsbn_update();
    EXPECT_EQ(rsbn_locked, 1);
    // The breaker takes effect through radio_power_update, so that call has to come before
    // rsbn_update.
    AZS36_RSBN = 0;
    radio_power_update();
    rsbn_update();
    EXPECT_EQ(rsbn_locked, 0) << "unpowered";
    // Switch states are globals that outlive the fixture; the next SetUp works out the power again
    // but does not close this breaker.
    AZS36_RSBN = 1;
}

// 3000 m above the beacon the set receives to 1000·(380·0.5 + 40) m = 230 km.
TEST_F(RsbnFixture, ReceptionRangeGrowsWithHeight) {
    EXPECT_DOUBLE_EQ(rsbn_reception_range_m(3000.0), 230000.0);
    EXPECT_DOUBLE_EQ(rsbn_reception_range_m(0.0), 40000.0);
    // At 12000 m the height term is 380·1, giving 420 km: four times the height of the 3000 m case
    // doubles the term. A negative height counts as zero and leaves the 40 km base.
    EXPECT_DOUBLE_EQ(rsbn_reception_range_m(12000.0), 420000.0);
    EXPECT_DOUBLE_EQ(rsbn_reception_range_m(-50.0), 40000.0);
    rsbn_beacons[7] = {23, 55.0, 37.0, 150.0};
    sens_altitude = 3150.0;
    // The distances straddle the 230 km limit at 3000 m above the beacon (3150 − 150). Both are
    // within 450 km, so the lock holds in both and only rsbn_valid changes.
    for (auto [km, valid] : {std::pair{225.0, 1}, std::pair{235.0, 0}}) {
        sens_latitude = north_of_55(km);
        rsbn_update();
        EXPECT_EQ(rsbn_locked, 1);
        EXPECT_NEAR(rsbn_height_diff, 3000.0, 1e-9);
        EXPECT_EQ(rsbn_valid, valid) << km << " km, range " << rsbn_range;
        EXPECT_NEAR(rsbn_slant_range, std::hypot(rsbn_range, 3000.0), 1e-6);
        EXPECT_NEAR(rsbn_azimuth, 0.0, 1e-6);
    }
    // The difference would be −150 m here; it is held at zero.
    sens_altitude = 0.0;  // below the beacon: no height
    rsbn_update();
    EXPECT_EQ(rsbn_height_diff, 0.0);
}

TEST_F(RsbnFixture, ChannelPanelKnobEndsAndAutomaticTuning) {
    // At either end a click leaves the channel alone but still turns the knob picture, 2 for up
    // and 0 for down.
    rsbn_manual_channel = 40;
    gauge_test::click("RadikalPult", 270, 20, gauge_test::left);
    EXPECT_EQ(rsbn_manual_channel, 40);
    EXPECT_EQ(rsbn_knob_picture, 2);
    rsbn_manual_channel = 1;
    gauge_test::click("RadikalPult", 230, 20, gauge_test::left);
    EXPECT_EQ(rsbn_manual_channel, 1);
    EXPECT_EQ(rsbn_knob_picture, 0);
    gauge_test::click("RadikalPult", 270, 20, gauge_test::left);
    EXPECT_EQ(rsbn_manual_channel, 2);
    // These frames do two jobs: they run out the picture's 12 updates and carry manual channel 2
    // into rsbn_channel.
    for (int i = 0; i < 12; ++i) gauge_test::frame("RadikalPult");
    EXPECT_EQ(rsbn_knob_picture, 1) << "back to the centre after 12 updates";
    EXPECT_EQ(rsbn_channel, 2);

    gauge_test::click("RadikalPult", 330, 70, gauge_test::left);
    EXPECT_EQ(rsbn_auto, 1);
    gauge_test::click("RadikalPult", 270, 20, gauge_test::left);
    EXPECT_EQ(rsbn_manual_channel, 2) << "the knob does nothing in automatic";
    nv_tune_rsbn_channel = 17;
    gauge_test::frame("RadikalPult");
    EXPECT_EQ(rsbn_channel, 17);
    nv_tune_rsbn_channel = -1;
    gauge_test::frame("RadikalPult");
    EXPECT_EQ(rsbn_channel, 17) << "the NV offers nothing: the channel keeps its value";

    gauge_test::click("RadikalPult", 260, 90, gauge_test::left);
    EXPECT_EQ(rsbn_test_lamp, 1);
    for (int i = 0; i < 12; ++i) gauge_test::frame("RadikalPult");
    EXPECT_EQ(rsbn_test_lamp, 0);
    rsbn_auto = 1;
    AZS115_RSBN = 0;
    radio_power_update();
    // Automatic is switched off again before the click, so the missing supply is what must keep
    // the channel at 2.
    rsbn_auto = 0;
    gauge_test::click("RadikalPult", 270, 20, gauge_test::left);
    EXPECT_EQ(rsbn_manual_channel, 2) << "unpowered";
    AZS115_RSBN = 1;
}

TEST_F(RsbnFixture, AzimuthIndicatorShowsTenthsOrDashes) {
    // Collects the values of the indicator's elements that carry one, in tree order, which puts
    // the tenths first: 123.456 rounds to 123.5 and reads 5, 3, 2, 1.
    const auto windows = [] {
        std::vector<double> w;
        for (const GaugeElement* e : gauge_test::elements(gauge_test::find_gauge("ISA"))) {
            if (e->value_count > 0) w.push_back(gauge_test::value(e));
        }
        return w;
    };
    // Validity and azimuth are set by hand, without rsbn_update, so the indicator is tested apart
    // from the receiver.
    rsbn_valid = 1;
    rsbn_azimuth = 123.456;
    EXPECT_EQ(windows(), (std::vector<double>{5, 3, 2, 1}));
    rsbn_azimuth = 359.96;
    EXPECT_EQ(windows(), (std::vector<double>{0, 0, 6, 3})) << "359.96 rounds up past 360 in the windows";
    rsbn_valid = 0;
    // Picture 10 is the dash, shown with supply but no valid signal; −1 below is the state without
    // supply.
    EXPECT_EQ(windows(), (std::vector<double>{10, 10, 10, 10}));
    AZS27_KursMP_1 = 0;
    radio_power_update();
    EXPECT_EQ(windows(), (std::vector<double>{-1, -1, -1, -1}));
    AZS27_KursMP_1 = 1;
}

}  // namespace
