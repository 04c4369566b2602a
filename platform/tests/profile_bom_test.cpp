// A settings file saved with a UTF-8 byte-order mark: the mark is skipped when reading, so the
// first section is found, and a write keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/profile.h"

namespace fs = std::filesystem;

namespace {

const std::string bom = "\xEF\xBB\xBF";

struct BomFile : testing::Test {
    void SetUp() override {
        dir = fs::temp_directory_path() / ("volmar_profile_bom_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        path = (dir / "settings.cfg").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string read() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string path;
};

}  // namespace

TEST_F(BomFile, FirstSectionIsFoundBehindTheMark) {
    write(bom + "[SYS]\r\nkirsa_kp=45\r\n[PPM]\r\nppm_01=55*45,37*30\r\n");
    EXPECT_EQ(profile_read_int("SYS", "kirsa_kp", 60, path.c_str()), 45);
    char text[32];
    profile_read_string("sys", "KIRSA_KP", "60", text, sizeof text, path.c_str());
    EXPECT_STREQ(text, "45");
    profile_read_string("PPM", "ppm_01", "1*0,1*0", text, sizeof text, path.c_str());
    EXPECT_STREQ(text, "55*45,37*30");
}

// The mark counts only at the very start; elsewhere the bytes are the text's own.
TEST_F(BomFile, OnlyALeadingMarkIsSkipped) {
    write("[SYS]\r\n" + bom + "kirsa_kp=45\r\n");
    EXPECT_EQ(profile_read_int("SYS", "kirsa_kp", 60, path.c_str()), 60);
    write(bom + bom + "[SYS]\r\nkirsa_kp=45\r\n");
    EXPECT_EQ(profile_read_int("SYS", "kirsa_kp", 60, path.c_str()), 60);
}

// A write replaces the key of the first section in place and keeps the mark in front.
TEST_F(BomFile, WriteKeepsTheMarkAndTheFirstSection) {
    write(bom + "[joy_DI]\r\naxis=1\r\n");
    ASSERT_TRUE(profile_write_int("joy_DI", "axis", 7, path.c_str()));
    EXPECT_EQ(read(), bom + "[joy_DI]\r\naxis=7\r\n");
    write("[joy_DI]\r\naxis=1\r\n");
    ASSERT_TRUE(profile_write_int("joy_DI", "axis", 7, path.c_str()));
    EXPECT_EQ(read(), "[joy_DI]\r\naxis=7\r\n");
}
