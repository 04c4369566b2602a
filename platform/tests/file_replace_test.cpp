// Files written whole: a failed write keeps the previous file, killed writers leave nothing
// behind for long, and writers of one file serialise on its lock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/file_replace.h"
#include "platform/profile.h"

namespace fs = std::filesystem;

namespace {

class ReplaceFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("volmar_replace_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        path_ = (dir_ / "flight.FLT").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    static void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    size_t files() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    fs::path dir_;
    std::string path_;
};

}  // namespace

TEST_F(ReplaceFile, WritesTheWholeFile) {
    write(path_, "old");
    EXPECT_EQ(replace_file_whole(path_, "new contents\n"), 0);
    EXPECT_EQ(read(path_), "new contents\n");
    EXPECT_EQ(files(), 1u);
}

// A full disk (here: the file-size limit) fails the write; the previous file stays whole and no
// temporary is left.
TEST_F(ReplaceFile, AFailedWriteKeepsThePreviousFile) {
    write(path_, "the good flight\n");
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int error = replace_file_whole(path_, std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(read(path_), "the good flight\n");
    EXPECT_EQ(files(), 1u);
}

// Temporaries of writers that no longer run go with the next write; one of a running writer stays.
TEST_F(ReplaceFile, StaleTemporariesAreRemoved) {
    const std::string dead = path_ + temporary_infix + "999999999.a1b2c3";    // beyond any process id
    const std::string running = path_ + temporary_infix + std::to_string(::getppid()) + ".d4e5f6";
    const std::string other = (dir_ / "other.FLT").string() + temporary_infix + "999999999.g7h8i9";
    for (const std::string& p : {dead, running, other}) write(p, "partial");
    EXPECT_EQ(replace_file_whole(path_, "x"), 0);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(other));
}

// Processes that each read, increment and replace a counter under the lock lose no increment.
TEST_F(ReplaceFile, LockSerialisesReadModifyWrite) {
    write(path_, "0");
    const int processes = 8;
    const int rounds = 40;
    for (int p = 0; p < processes; ++p) {
        if (::fork() == 0) {
            for (int r = 0; r < rounds; ++r) {
                const FileLock lock(path_);
                const FileLock again(path_);  // the holder takes it again without waiting
                if (!lock.locked() || !again.locked()) ::_exit(1);
                const int value = std::stoi(read(path_));
                if (replace_file_whole(path_, std::to_string(value + 1)) != 0) ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (int p = 0; p < processes; ++p) {
        int status = 0;
        ::wait(&status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(read(path_), std::to_string(processes * rounds));
}

// Settings writers at once: every key each of them wrote is in the file.
TEST_F(ReplaceFile, ConcurrentProfileWritersAllLand) {
    const std::string cfg = (dir_ / "settings.cfg").string();
    const int processes = 6;
    const int keys = 15;
    for (int p = 0; p < processes; ++p) {
        if (::fork() == 0) {
            for (int k = 0; k < keys; ++k) {
                const std::string key = "k" + std::to_string(p) + "_" + std::to_string(k);
                if (!profile_write_int("s", key.c_str(), k, cfg.c_str())) ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (int p = 0; p < processes; ++p) {
        int status = 0;
        ::wait(&status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < processes; ++p) {
        for (int k = 0; k < keys; ++k) {
            const std::string key = "k" + std::to_string(p) + "_" + std::to_string(k);
            EXPECT_EQ(profile_read_int("s", key.c_str(), -1, cfg.c_str()), k) << key;
        }
    }
}

// A writer killed at any moment leaves the file whole (the old text or the new one), and the
// next write removes what the killed writer left beside it.
TEST_F(ReplaceFile, KilledWritersLeaveTheFileWholeAndNothingBehind) {
    const std::string a(1 << 20, 'a'), b(1 << 20, 'b');
    ASSERT_EQ(replace_file_whole(path_, a), 0);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int i = 0;; ++i) replace_file_whole(path_, i % 2 ? a : b);
        }
        ::usleep(static_cast<useconds_t>(1000 + 700 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string text = read(path_);
        EXPECT_TRUE(text == a || text == b) << "round " << round << ": " << text.size() << " bytes";
    }
    ASSERT_EQ(replace_file_whole(path_, "last"), 0);
    EXPECT_EQ(files(), 1u);
}
