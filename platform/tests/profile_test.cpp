// The private-profile layer follows the Windows rules for reading and writing INI files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/profile.h"

namespace fs = std::filesystem;

namespace {

class ProfileFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("volmar_profile_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        path_ = (dir_ / "test.cfg").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string read() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
    std::string path_;
};

const char* const sample =
    "; settings\r\n"
    "[System]\r\n"
    "  Realism_Level =  2  \r\n"
    "realism_level=1\r\n"
    "signed=-17\r\n"
    "plus=+8\r\n"
    "trailing=42abc\r\n"
    "letters=abc\r\n"
    "empty=\r\n"
    "quoted=\"a b\"\r\n"
    "huge=99999999999\r\n"
    "[sound]\n"
    "sound_on=0\n"
    "[system]\r\n"
    "second_section=5\r\n";

}  // namespace

// Integer reads: case-insensitive names, first match, trimming, sign, leading digits, defaults.
TEST_F(ProfileFile, IntegerReadsFollowTheWindowsRules) {
    write(sample);
    struct Case {
        const char* section;
        const char* key;
        int fallback;
        int expected;
    } cases[] = {
        {"system", "realism_level", 7, 2},     // keys and sections without regard to case; first match
        {"SYSTEM", "REALISM_LEVEL", 7, 2},
        {"system", "signed", 7, -17},          // optional sign
        {"system", "plus", 7, 8},
        {"system", "trailing", 7, 42},         // leading digits only
        {"system", "letters", 7, 0},           // no leading digit reads 0
        {"system", "empty", 7, 0},
        {"system", "missing", 7, 7},           // missing key: default
        {"nosuch", "realism_level", 7, 7},     // missing section: default
        {"sound", "sound_on", 7, 0},           // LF-only lines read as well
        {"system", "second_section", 7, 7},    // only the first section of a name is read
        {"system", "huge", 7, 2147483647},     // held at the end of the range
    };
    for (const Case& c : cases) {
        EXPECT_EQ(profile_read_int(c.section, c.key, c.fallback, path_.c_str()), c.expected)
            << c.section << "/" << c.key;
    }
    EXPECT_EQ(profile_read_int("system", "realism_level", 9, (dir_ / "none.cfg").c_str()), 9);
}

// String reads cut the value to size - 1 characters and fall back to the default.
TEST_F(ProfileFile, StringReadsCutToTheBufferAndUseDefaults) {
    write(sample);
    char buffer[8];
    EXPECT_EQ(profile_read_string("system", "quoted", "x", buffer, sizeof buffer, path_.c_str()), 3u);
    EXPECT_STREQ(buffer, "a b");
    char small[3];
    EXPECT_EQ(profile_read_string("system", "trailing", "x", small, sizeof small, path_.c_str()), 2u);
    EXPECT_STREQ(small, "42");
    EXPECT_EQ(profile_read_string("system", "missing", "default", buffer, sizeof buffer, path_.c_str()), 7u);
    EXPECT_STREQ(buffer, "default");
}

// Writes create what is missing, replace in place and keep every other line and its order.
TEST_F(ProfileFile, WritesKeepOtherLinesAndUseCrLf) {
    ASSERT_TRUE(profile_write_string("punkt", "num_1", "A", path_.c_str()));  // creates the file
    EXPECT_EQ(read(), "[punkt]\r\nnum_1=A\r\n");

    write("; head\n[a]\nx=1\n\n[b]\ny=2\n");
    ASSERT_TRUE(profile_write_int("A", "X", 5, path_.c_str()));       // replaced in place
    ASSERT_TRUE(profile_write_string("a", "z", "new", path_.c_str()));  // after the section's last key
    ASSERT_TRUE(profile_write_string("c", "w", "3", path_.c_str()));    // new section at the end
    EXPECT_EQ(read(), "; head\r\n[a]\r\nX=5\r\nz=new\r\n\r\n[b]\r\ny=2\r\n[c]\r\nw=3\r\n");
    EXPECT_EQ(profile_read_int("a", "x", 0, path_.c_str()), 5);
}

// File names are found without regard to letter case in each component.
TEST_F(ProfileFile, FileNamesAreMatchedWithoutRegardToCase) {
    fs::create_directories(dir_ / "Config");
    std::ofstream((dir_ / "Config" / "Volmar_Gau.cfg").string()) << "[system]\nrealism_level=2\n";
    const std::string spelled = (dir_ / "config" / "volmar_gau.cfg").string();
    EXPECT_EQ(profile_read_int("system", "realism_level", 1, spelled.c_str()), 2);
    ASSERT_TRUE(profile_write_int("system", "realism_level", 1, spelled.c_str()));
    EXPECT_FALSE(fs::exists(dir_ / "config"));  // wrote the existing file, not a second folder
    EXPECT_EQ(profile_read_int("system", "realism_level", 2, (dir_ / "Config" / "Volmar_Gau.cfg").c_str()), 1);
}

// A file saved with a UTF-8 byte-order mark (as a current Windows editor may save it): the mark
// is skipped when reading, so the first section is found; only a leading mark counts.
TEST_F(ProfileFile, LeadingUtf8ByteOrderMarkIsSkipped) {
    const std::string bom = "\xEF\xBB\xBF";
    write(bom + "[SYS]\r\nkirsa_kp=45\r\n[PPM]\r\nppm_01=55*45,37*30\r\n");
    EXPECT_EQ(profile_read_int("SYS", "kirsa_kp", 60, path_.c_str()), 45);
    char text[32];
    profile_read_string("sys", "KIRSA_KP", "60", text, sizeof text, path_.c_str());
    EXPECT_STREQ(text, "45");
    profile_read_string("PPM", "ppm_01", "1*0,1*0", text, sizeof text, path_.c_str());
    EXPECT_STREQ(text, "55*45,37*30");
    write("[SYS]\r\n" + bom + "kirsa_kp=45\r\n");
    EXPECT_EQ(profile_read_int("SYS", "kirsa_kp", 60, path_.c_str()), 60);
    write(bom + bom + "[SYS]\r\nkirsa_kp=45\r\n");
    EXPECT_EQ(profile_read_int("SYS", "kirsa_kp", 60, path_.c_str()), 60);
}

// A write replaces the key of the first section in place and keeps the mark in front.
TEST_F(ProfileFile, WriteKeepsTheByteOrderMark) {
    const std::string bom = "\xEF\xBB\xBF";
    write(bom + "[joy_DI]\r\naxis=1\r\n");
    ASSERT_TRUE(profile_write_int("joy_DI", "axis", 7, path_.c_str()));
    EXPECT_EQ(read(), bom + "[joy_DI]\r\naxis=7\r\n");
    write("[joy_DI]\r\naxis=1\r\n");
    ASSERT_TRUE(profile_write_int("joy_DI", "axis", 7, path_.c_str()));
    EXPECT_EQ(read(), "[joy_DI]\r\naxis=7\r\n");
}
