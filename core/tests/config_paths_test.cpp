// The module's paths and its settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/config_paths.h"
#include "core/settings.h"

namespace fs = std::filesystem;

// For a module in /Sim/Gauges/ and the host /Sim/host.exe the folders and files follow.
TEST(BuildPaths, FoldersAndFilesFollowTheModuleAndHostFolders) {
    ::setenv("XDG_DOCUMENTS_DIR", "/nonexistent-docs", 1);
    build_paths_from("/Sim/Gauges/Ardex_VolmarX.so", "/Sim/host.exe");
    EXPECT_STREQ(module_folder(), "/Sim/Gauges/");
    EXPECT_STREQ(config_folder(), "/Sim/Gauges/Config/");
    EXPECT_STREQ(sound_folder(), "/Sim/Gauges/Gauge.Sound/");
    EXPECT_STREQ(settings_file_path(), "/Sim/Gauges/Config/volmar_gau.cfg");
    EXPECT_STREQ(ap_coef_file_path(), "/Sim/Gauges/Config/ap_k.dat");
    EXPECT_STREQ(joy_config_path(), "/Sim/Gauges/Config/joy.cfg");
    EXPECT_STREQ(rsbn_beacons_path(), "/Sim/Gauges/Config/rsbn_dat.cfg");
    EXPECT_STREQ(host_gauges_folder(), "/Sim/Gauges/");
    EXPECT_STREQ(punched_card_path(), "/Sim/Gauges/pizma_cfg/pizma.txt");
    EXPECT_STREQ(sound_file_path("zvonok.wav"), "/Sim/Gauges/Gauge.Sound/zvonok.wav");
}

// Names of 6 characters or fewer, missing names and names that do not fit leave paths empty.
TEST(BuildPaths, UnusableNamesLeaveThePathsEmpty) {
    build_paths_from("/a/b.s", "/Sim/host.exe");  // 6 characters: all paths empty
    EXPECT_STREQ(module_folder(), "");
    EXPECT_STREQ(settings_file_path(), "");
    EXPECT_STREQ(punched_card_path(), "");
    EXPECT_STREQ(sound_file_path("x.wav"), "");

    build_paths_from("/Sim/Gauges/Ardex_VolmarX.so", nullptr);  // no host program: its paths empty
    EXPECT_STREQ(config_folder(), "/Sim/Gauges/Config/");
    EXPECT_STREQ(punched_card_path(), "");
    EXPECT_STREQ(settings_file_path(), "");

    const std::string deep = "/" + std::string(240, 'd') + "/Ardex_VolmarX.so";  // folder fits, files do not
    build_paths_from(deep.c_str(), "/Sim/host.exe");
    EXPECT_EQ(std::string(module_folder()), "/" + std::string(240, 'd') + "/");
    EXPECT_STREQ(settings_file_path(), "");
    EXPECT_LT(std::string(config_folder()).size(), path_capacity);
}

// The recorder folder is created under the documents folder; without one it stays empty, never
// the file-system root.
TEST(BuildPaths, RecorderFolderIsCreatedInTheDocumentsFolder) {
    const fs::path docs = fs::temp_directory_path() / ("volmar_docs_" + std::to_string(::getpid()));
    ::setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
    build_paths_from("/Sim/Gauges/Ardex_VolmarX.so", "/Sim/host.exe");
    EXPECT_EQ(std::string(recorder_folder()), (docs / "Volmar_MSRP").string() + "/");
    EXPECT_TRUE(fs::is_directory(docs / "Volmar_MSRP"));
    fs::remove_all(docs);

    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::unsetenv("HOME");
    build_paths_from("/Sim/Gauges/Ardex_VolmarX.so", "/Sim/host.exe");
    EXPECT_STREQ(recorder_folder(), "");
}

// A documents folder whose recorder folder would not fit leaves it empty as well, not "/".
TEST(BuildPaths, RecorderFolderThatDoesNotFitStaysEmpty) {
    const std::string deep = "/" + std::string(250, 'd');
    ::setenv("XDG_DOCUMENTS_DIR", deep.c_str(), 1);
    build_paths_from("/Sim/Gauges/Ardex_VolmarX.so", "/Sim/host.exe");
    EXPECT_STREQ(recorder_folder(), "");
    ::unsetenv("XDG_DOCUMENTS_DIR");
}

// Every key's default, and the clamps of the settings table.
TEST(Settings, DefaultsAndClamps) {
    const VolmarSettings d = read_settings("");
    EXPECT_EQ(d.realism_level, 1);
    EXPECT_EQ(d.azs_nose_gear_pos, 1);
    EXPECT_EQ(d.msrp_speed_min, 100);
    EXPECT_EQ(d.msrp_one_file, 1);
    EXPECT_EQ(d.sound_on, 1);
    EXPECT_EQ(d.sirena_lev, 70);
    EXPECT_EQ(d.load_in_luft, 0);

    const fs::path file = fs::temp_directory_path() / ("volmar_cfg_" + std::to_string(::getpid()) + ".cfg");
    struct Case {
        const char* text;
        int realism, nose, one_file, sound_on, load;
    } cases[] = {
        {"[system]\nrealism_level=0\nmsrp_one_file=7\n[sound]\nsound_on=-3\n[load]\nload_in_luft=4", 1, 1, 1, 0, 1},
        {"[system]\nrealism_level=5\nazs_nose_gear_pos=255\nmsrp_one_file=-1\n[load]\nload_in_luft=-2", 2, 255, 0, 1, 0},
        {"[system]\nrealism_level=-4\nazs_nose_gear_pos=254\n", 1, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        std::ofstream(file) << c.text;
        const VolmarSettings s = read_settings(file.c_str());
        EXPECT_EQ(s.realism_level, c.realism) << c.text;
        EXPECT_EQ(s.azs_nose_gear_pos, c.nose) << c.text;
        EXPECT_EQ(s.msrp_one_file, c.one_file) << c.text;
        EXPECT_EQ(s.sound_on, c.sound_on) << c.text;
        EXPECT_EQ(s.load_in_luft, c.load) << c.text;
    }
    fs::remove(file);
}

// Loudness becomes attenuation L × 20 − 2000 within −2000..0.
TEST(Settings, LoudnessBecomesAttenuation) {
    EXPECT_EQ(loudness_to_attenuation(120), 0);
    EXPECT_EQ(loudness_to_attenuation(100), 0);
    EXPECT_EQ(loudness_to_attenuation(70), -600);
    EXPECT_EQ(loudness_to_attenuation(0), -2000);
    EXPECT_EQ(loudness_to_attenuation(-5), -2000);
    EXPECT_EQ(loudness_to_attenuation(2147483647), 0);  // no overflow at the ends of the range
}
