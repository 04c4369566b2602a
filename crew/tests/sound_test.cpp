// The warning sounds through SDL's disk audio driver (what would be played is written to a
// file) and without any device: the slot that should sound does sound at its tone, a silent
// one does not; sound_on, the announcement timers and the door rule; loudness as attenuation;
// a missing or non-PCM file empties only its slot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bridge/sensor_layer.h"
#include "core/config_paths.h"
#include "core/power_supply.h"
#include "core/settings.h"
#include "core/switch_states.h"
#include "core/system_inputs.h"
#include "instruments/aoa_indicator.h"
#include "nav_computer/pvi_panel.h"
#include "core/tests/fake_host.h"
#include "crew/sound.h"
#include "platform/sound_output.h"

namespace fs = std::filesystem;

namespace {

constexpr int rate_hz = 22050;
constexpr size_t bytes_per_frame = 4;  // stereo, 16 bits

struct SoundFixture : testing::Test {
    FakeHost host;
    fs::path root;
    fs::path raw;
    int32_t tick = 0;

    void SetUp() override {
        root = fs::temp_directory_path() / ("volmar_sound_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Gauges" / "Config");
        fs::copy(fs::path(VOLMAR_SOURCE_DIR) / "standalone_host/sim_root/Gauges/Gauge.Sound",
                 root / "Gauges" / "Gauge.Sound");
        raw = root / "played.raw";
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "5", 1);
        sens_time_advanced = 1;
        sens_doors_closed = 1;
        AZS115_SoundSAU = 1;
        sau115_main = sau115_backup = 1;
        AZS_Zvonok_Opory = 1;  // bell switch in the middle: no bell
    }
    void TearDown() override {
        sound_stop();
        fs::remove_all(root);
    }
    void settings(const std::string& text) { std::ofstream(root / "Gauges/Config/volmar_gau.cfg") << text; }
    void start() {
        build_paths_from((root / "Gauges/Ardex_VolmarX.so").c_str(), (root / "host.exe").c_str());
        volmar_settings = read_settings(settings_file_path());
        sound_start();
    }
    void frame() {
        sens_tick = ++tick;
        sound_update();
    }
    // The samples (left channel) that the driver writes from now on, `seconds` of them.
    std::vector<double> record(double seconds) {
        const auto from = fs::exists(raw) ? fs::file_size(raw) : 0;
        const auto want = from + static_cast<uintmax_t>(seconds * rate_hz) * bytes_per_frame;
        for (int i = 0; i < 2000 && (!fs::exists(raw) || fs::file_size(raw) < want); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::ifstream in(raw, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        std::vector<double> left;
        int16_t frame_samples[2];
        const auto count = static_cast<size_t>(seconds * rate_hz);
        while (left.size() < count && in.read(reinterpret_cast<char*>(frame_samples), sizeof frame_samples)) {
            left.push_back(frame_samples[0] / 32768.0);
        }
        return left;
    }
};

// Power of a tone in the samples (Goertzel), relative to the samples' length.
double tone_power(const std::vector<double>& x, double freq_hz) {
    const double w = 2 * M_PI * freq_hz / rate_hz, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (double v : x) {
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double p = s1 * s1 + s2 * s2 - c * s1 * s2;
    const double n = static_cast<double>(x.size());
    return x.empty() ? 0 : p / (n * n);
}

}  // namespace

// The outer marker sounds at 400 Hz while its flag is set; when the inner marker takes over,
// 3000 Hz sounds and 400 Hz stops.
TEST_F(SoundFixture, MarkerSlotsSoundAtTheirTones) {
    start();
    ASSERT_TRUE(sound_output_is_open());
    for (int slot = 0; slot < sound_slot_count; ++slot) EXPECT_GE(sound_slots[slot].buffer, 0) << slot;
    record(0.1);
    marker_flags[0] = 1;
    frame();
    EXPECT_TRUE(sound_is_playing(3));
    auto heard = record(1.0);
    ASSERT_GT(heard.size(), 10000u);
    EXPECT_GT(tone_power(heard, 400), 100 * tone_power(heard, 3000));
    EXPECT_GT(tone_power(heard, 400), 1e-3);

    marker_flags[0] = 0;
    marker_flags[2] = 1;
    frame();
    EXPECT_FALSE(sound_is_playing(3));
    EXPECT_TRUE(sound_is_playing(5));
    record(0.2);  // what the mixer had queued
    heard = record(1.0);
    EXPECT_GT(tone_power(heard, 3000), 100 * tone_power(heard, 400));
    marker_flags[2] = 0;
    frame();
    heard = record(0.5);
    heard = record(0.5);
    EXPECT_LT(tone_power(heard, 3000), 1e-6);
}

// sound_on 0: the markers stay silent, the announcements still play; loudness 70 is −600, 150
// is full volume, below 0 is −20 dB; event 66478 carries the host's sound state.
TEST_F(SoundFixture, SoundOffSilencesMarkersNotAnnouncements) {
    settings("[sound]\nsound_on=0\nzvonok_lev=70\ndinamik_lev=150\ntelefony_lev=-5\n");
    start();
    EXPECT_EQ(sound_slots[3].attenuation, -600);
    EXPECT_EQ(sound_slots[6].attenuation, 0);
    EXPECT_EQ(sound_slots[2].attenuation, -2000);
    EXPECT_EQ(sound_slots[0].attenuation, -600);  // sirena_lev missing: 70
    marker_flags[1] = 1;
    ap_disconnect_event = 1;
    frame();
    EXPECT_FALSE(sound_is_playing(4));
    EXPECT_TRUE(sound_is_playing(7));
    ASSERT_FALSE(host.events_of(66478).empty());
    EXPECT_EQ(host.events_of(66478).back().value, 1);
    marker_flags[1] = 0;
}

// The short announcement sounds for 21 ticks, the long one for 143; frames without a new tick
// do not count; an open door cancels a running announcement.
TEST_F(SoundFixture, AnnouncementTimersAndDoors) {
    start();
    struct Case {
        int32_t* trigger;
        int slot;
        int ticks;
    };
    for (const Case& c : {Case{&ap_disconnect_event, 7, 21}, Case{&sau_failure_event, 6, 143}}) {
        *c.trigger = 1;
        int sounding = 0;
        for (int i = 0; i < 300; ++i) {
            frame();
            sound_update();  // a second frame within the same tick
            sounding += sound_is_playing(c.slot) ? 1 : 0;
        }
        EXPECT_EQ(sounding, c.ticks) << c.slot;
        EXPECT_EQ(*c.trigger, 0);
    }
    sau_failure_event = 1;
    frame();
    EXPECT_TRUE(sound_is_playing(6));
    sens_doors_closed = 0;
    frame();
    EXPECT_FALSE(sound_is_playing(6));
    sens_doors_closed = 1;
    frame();
    EXPECT_FALSE(sound_is_playing(6));
    // Without the loudspeaker's supply the trigger waits and nothing sounds.
    sau115_backup = 0;
    ap_disconnect_event = 1;
    frame();
    EXPECT_FALSE(sound_is_playing(7));
}

// The bell: the switch at 0 rings it (test position); at 2 with the AUASP warning; never while
// the host is paused.
TEST_F(SoundFixture, BellConditions) {
    start();
    AZS_Zvonok_Opory = 0;
    frame();
    EXPECT_TRUE(sound_is_playing(8));
    sens_time_advanced = 0;
    frame();
    EXPECT_FALSE(sound_is_playing(8));
    sens_time_advanced = 1;
    AZS_Zvonok_Opory = 2;
    frame();
    EXPECT_FALSE(sound_is_playing(8));
    auasp_bell = 1;
    frame();
    EXPECT_TRUE(sound_is_playing(8));
    auasp_bell = 0;
}

// A missing file and a file that is not PCM WAVE leave their slots silent; the others play.
TEST_F(SoundFixture, BadFilesEmptyOnlyTheirSlots) {
    fs::remove(root / "Gauges/Gauge.Sound/omi_1.wav");
    {
        std::ofstream bad(root / "Gauges/Gauge.Sound/omi_2.wav", std::ios::binary);
        bad.write("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x55\0\x01\0", 24);  // format 0x55, not PCM
    }
    start();
    EXPECT_EQ(sound_slots[3].buffer, -1);
    EXPECT_EQ(sound_slots[4].buffer, -1);
    for (int m = 0; m < 3; ++m) marker_flags[m] = 1;
    frame();
    EXPECT_FALSE(sound_is_playing(3));
    EXPECT_FALSE(sound_is_playing(4));
    EXPECT_TRUE(sound_is_playing(5));
    for (int m = 0; m < 3; ++m) marker_flags[m] = 0;
}

// No device: every slot empty, the frame runs and sends its event, nothing plays.
TEST_F(SoundFixture, NoDeviceRunsSilently) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    start();
    EXPECT_FALSE(sound_output_is_open());
    marker_flags[0] = 1;
    ap_disconnect_event = 1;
    for (int i = 0; i < 5; ++i) frame();
    for (int slot = 0; slot < sound_slot_count; ++slot) {
        EXPECT_EQ(sound_slots[slot].buffer, -1);
        EXPECT_FALSE(sound_is_playing(slot));
    }
    sound_play(3, true);
    sound_play(42, true);
    EXPECT_FALSE(sound_is_playing(42));
    EXPECT_EQ(host.events_of(66478).size(), 5u);
    marker_flags[0] = 0;
}
