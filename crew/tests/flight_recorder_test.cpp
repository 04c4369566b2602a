// The flight data recorder: file names and header from the panel digits, the columns and their
// formats, the schedule (speed threshold, fast switch, low-altitude hysteresis), the lamps, the
// wrap of a full file, and a folder that cannot be made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/sensor_layer.h"
#include "core/config_paths.h"
#include "core/settings.h"
#include "core/system_inputs.h"
#include "core/tests/fake_host.h"
#include "crew/flight_recorder.h"

namespace fs = std::filesystem;

namespace {

constexpr double knots_for(double kmh) { return kmh / 1.852; }

struct RecorderFixture : testing::Test {
    FakeHost host;
    fs::path docs;
    int32_t tick = 0;
    double sim_time = 0;

    void SetUp() override {
        docs = fs::temp_directory_path() / ("volmar_msrp_" + std::to_string(::getpid()));
        fs::remove_all(docs);
        ::setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
        build_paths_from("/Sim/Gauges/Ardex_VolmarX.so", "/Sim/host.exe");
        volmar_settings = VolmarSettings{};
        recorder_panel = RecorderPanel{};
        rv1_height_ap = 1000;
        sens_flaps = 0;
        host.set_token(753, 28.0);
        host.set_token(61, knots_for(400));
        recorder_start();
    }
    void TearDown() override {
        recorder_close();
        fs::remove_all(docs);
    }
    void switch_on() {
        recorder_panel.power_1 = 1;
        recorder_panel.power_2 = 1;
    }
    // One frame; with `advance` the tick counter and the simulation time move on.
    void frame(bool advance = true) {
        if (advance) {
            ++tick;
            sim_time += 1.0 / 18.0;
        }
        host.set_token(1, tick);
        host.set_token(604, sim_time);
        recorder_update();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    fs::path one_file() const { return docs / "Volmar_MSRP" / "msrp.txt"; }
    std::vector<std::string> lines(const fs::path& p) {
        recorder_close();
        std::ifstream in(p, std::ios::binary);
        std::vector<std::string> out;
        std::string l;
        while (std::getline(in, l)) out.push_back(l);
        return out;
    }
};

}  // namespace

// The panel digits 1,2,0,3,9,0,4,5,6 name the file 9_03_12_0456.txt and head it 12_03_9_0456;
// with msrp_one_file the name is msrp.txt; an empty folder gives no name.
TEST(RecorderFileName, FromTheDigits) {
    const int32_t digits[recorder_digit_count] = {1, 2, 0, 3, 9, 0, 4, 5, 6};
    char name[260];
    ASSERT_TRUE(recorder_file_name("/docs/Volmar_MSRP/", 0, digits, name, sizeof name));
    EXPECT_STREQ(name, "/docs/Volmar_MSRP/9_03_12_0456.txt");
    ASSERT_TRUE(recorder_file_name("/docs/Volmar_MSRP/", 1, digits, name, sizeof name));
    EXPECT_STREQ(name, "/docs/Volmar_MSRP/msrp.txt");
    EXPECT_FALSE(recorder_file_name("", 1, digits, name, sizeof name));
    EXPECT_STREQ(name, "");
    EXPECT_FALSE(recorder_file_name("/docs/", 0, digits, name, 12));
    EXPECT_STREQ(name, "");
}

// el_time: 22 significant digits without trailing zeros, keeping the point, cut to 11 characters.
TEST(RecorderElapsed, ClassicConversionCutTo11) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : {Case{0.0, "0."}, Case{12.0, "12."}, Case{0.5, "0.5"}, Case{3.0 / 18.0, "0.166666666"},
                          Case{12345.5, "12345.5"}, Case{1e22, "1.e+22"},
                          Case{1208925819614629174706176.0, "1.208925819"}}) {
        char text[32];
        recorder_format_elapsed(c.seconds, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

// Opening writes the three header lines with CR LF ends; the data lines carry the 31 columns
// in their formats.
TEST_F(RecorderFixture, HeaderAndColumns) {
    volmar_settings.msrp_one_file = 0;
    const int32_t digits[recorder_digit_count] = {1, 2, 0, 3, 9, 0, 4, 5, 6};
    std::copy(std::begin(digits), std::end(digits), recorder_panel.digits);
    host.set_token(3, 14);
    host.set_token(4, 5);
    host.set_token(5, 9);
    host.set_token(71, 40007000.0 / 360.0 * 55.5);
    host.set_token(72, 281474976710656.0 / 360.0 * 37.25);
    host.set_token(626, 91.25);
    host.set_token(627, 95.5);
    host.set_token(638, 5000);
    host.set_token(784, -0.1);
    host.set_token(786, 0.05);
    host.set_token(795, 0.251);
    sens_heading_mag = 123.456;
    sens_bank = -5.5;
    sens_pitch = -2.25;
    alt_std = 3000.04;
    rv1_height_ap = 812.3;
    sens_vertical_velocity = 36;
    sens_aoa = 4.5;
    sens_load_factor = 1.02;
    sens_elevator_pos = -3.5;
    sens_elevator_trim = 1.5;
    sens_flaps = 0;
    sens_on_ground = 0;
    switch_on();
    frames(54);

    const auto l = lines(docs / "Volmar_MSRP" / "9_03_12_0456.txt");
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0], "#\t12_03_9_0456\r");
    EXPECT_EQ(l[1].substr(0, 22), "#el_time\ttime\tm_kurs\tk");
    EXPECT_EQ(l[1].back(), '\r');
    EXPECT_EQ(std::count(l[1].begin(), l[1].end(), '\t'), 30);
    EXPECT_EQ(std::count(l[2].begin(), l[2].end(), '\t'), 23);
    EXPECT_EQ(l[3], "\r");
    std::vector<std::string> fields;
    std::stringstream row(l[4].substr(0, l[4].size() - 1));
    for (std::string f; std::getline(row, f, '\t');) fields.push_back(f);
    ASSERT_EQ(fields.size(), 31u);
    const std::vector<std::string> expected = {
        "2.944444444", "14:05:09", "123.46", "-5.50", "-2.25", "3000.0", "812.3", "400.0", "10.00", "4.50", "1.02",
        " 0.0", "-3.50", " 0.0", "1.50", "5.73", "-2.86", "0.0", "25.1", "91.2", "95.5", "2.268", "55.50000",
        "37.25000", "0", "0", "0", "0", "1", "0", "0"};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(fields[i], expected[i]) << "column " << i + 1;
}

// IAS exactly at msrp_speed_min schedules nothing but the lamps blink; the speed, flaps, low
// altitude and the fast switch set the period.
TEST_F(RecorderFixture, SpeedThresholdAndPeriods) {
    switch_on();
    host.set_token(61, knots_for(100));
    frames(200);
    EXPECT_EQ(recorder_state.lines_written, 0);
    int lit = 0;
    for (int i = 0; i < 30; ++i) {
        frame();
        lit += recorder_panel.lamp_1;
    }
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, 30);

    struct Case {
        bool fast;
        double radio_m, flaps, ias;
        int32_t period;
    };
    for (const Case& c : {Case{false, 1000, 0, 400, 54}, Case{false, 1000, 6, 400, 18}, Case{false, 200, 0, 400, 9},
                          Case{false, 40, 0, 190, 3}, Case{false, 40, 0, 170, 9}, Case{true, 1000, 0, 400, 3}}) {
        recorder_panel.fast = c.fast ? 1 : 0;
        rv1_height_ap = c.radio_m;
        sens_flaps = c.flaps;
        host.set_token(61, knots_for(c.ias));
        frames(c.period * 2);  // settle onto the new period
        const int32_t before = recorder_state.lines_written;
        frames(c.period * 6);
        EXPECT_EQ(recorder_state.lines_written - before, 6) << c.period;
    }
}

// Without ticks or simulation time moving, or slower than the minimum on the ground, no line.
TEST_F(RecorderFixture, PausedHostRecordsNothing) {
    switch_on();
    frame();
    for (int i = 0; i < 200; ++i) frame(false);
    EXPECT_EQ(recorder_state.lines_written, 0);
    EXPECT_EQ(recorder_state.file_open, 1);
}

// 320 m from above keeps low_altitude 0 until below 300 m; from 310 m climbing keeps it 1
// until above 350 m.
TEST_F(RecorderFixture, LowAltitudeHysteresis) {
    struct Step {
        double radio_m;
        int32_t low;
    };
    for (const Step& s : {Step{1000, 0}, Step{320, 0}, Step{301, 0}, Step{299, 1}, Step{310, 1}, Step{350, 1},
                          Step{351, 0}}) {
        rv1_height_ap = s.radio_m;
        frame();
        EXPECT_EQ(recorder_state.low_altitude, s.low) << s.radio_m;
    }
}

// One switch off keeps the file open but records nothing; both off (or power lost) closes it,
// and the lamps show the open file.
TEST_F(RecorderFixture, SwitchesAndPower) {
    switch_on();
    frame();
    EXPECT_EQ(recorder_state.file_open, 1);
    recorder_panel.power_2 = 0;
    frames(200);
    EXPECT_EQ(recorder_state.file_open, 1);
    EXPECT_EQ(recorder_state.lines_written, 0);
    EXPECT_EQ(recorder_panel.lamp_1, 1);
    EXPECT_EQ(recorder_panel.lamp_2, 1);
    recorder_panel.power_2 = 1;
    frames(60);
    EXPECT_EQ(recorder_state.lines_written, 1);
    host.set_token(753, 12.0);
    frame();
    EXPECT_EQ(recorder_state.file_open, 0);
    EXPECT_EQ(recorder_panel.lamp_1, 0);
    EXPECT_EQ(lines(one_file()).size(), 5u);
}

// The 10 001st line empties the file and starts again after a fresh header: nothing of the
// older content stays beyond the new end.
TEST_F(RecorderFixture, FullFileStartsAgainWithoutStaleTail) {
    switch_on();
    recorder_panel.fast = 1;
    frames(3 * recorder_max_lines + 1);
    EXPECT_EQ(recorder_state.lines_written, recorder_max_lines);
    EXPECT_EQ(lines(one_file()).size(), 4u + recorder_max_lines);
    switch_on();
    recorder_start();
    frames(3 * (recorder_max_lines + 2) + 1);
    EXPECT_EQ(recorder_state.lines_written, 2);
    const auto l = lines(one_file());
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0].substr(0, 2), "#\t");
    EXPECT_EQ(l[1].substr(0, 8), "#el_time");
}

// A recorder folder that cannot be made: every frame tries again, nothing is recorded; once
// the way is free the next frame opens the file.
TEST_F(RecorderFixture, FolderThatCannotBeMadeIsRetried) {
    fs::remove_all(docs);
    std::ofstream(docs.string()).put('x');  // a file where the documents folder should be
    switch_on();
    frames(100);
    EXPECT_EQ(recorder_state.file_open, 0);
    EXPECT_EQ(recorder_state.lines_written, 0);
    fs::remove(docs);
    frame();
    EXPECT_EQ(recorder_state.file_open, 1);
    EXPECT_TRUE(fs::exists(one_file()));
}

// Without a documents folder there is no recorder folder: nothing is opened anywhere, and
// nothing is written beside the program.
TEST_F(RecorderFixture, NoFolderNoFile) {
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::unsetenv("HOME");
    build_paths_from("/Sim/Gauges/Ardex_VolmarX.so", "/Sim/host.exe");
    ASSERT_STREQ(recorder_folder(), "");
    switch_on();
    frames(100);
    EXPECT_EQ(recorder_state.file_open, 0);
    EXPECT_FALSE(fs::exists("msrp.txt"));
}
