// volmar-host as a program: exit status 0 when every expect holds, 1 with the failing lines
// when one does not, 2 when a script has a mistake (and then nothing runs).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A status of -1 means the shell could not be started or did not exit normally, so it matches none
// of the statuses 0, 1 and 2 that the tests expect.
struct Result {
    int status = -1;
    std::string output;
};

// Writes the script to a directory of its own under the test's temporary directory, runs the host
// on it through a shell and collects stdout and stderr together. The name also becomes the
// script's file name, which the tests look for in messages such as "bad.vhs:2:".
Result run_host(const std::string& script_text, const std::string& name) {
    const fs::path dir = fs::path(testing::TempDir()) / ("host_binary_" + name);
    fs::create_directories(dir);
    const fs::path script = dir / (name + ".vhs");
    // The temporary stream is destroyed at the end of this statement, so the script is flushed and
    // closed before the host opens it.
    std::ofstream(script) << script_text;
    const std::string command = std::string(VOLMAR_BINARY_DIR "/bin/volmar-host") + " --quiet --world scripted --fresh-sim-root " +
                                (dir / "sim").string() + " --script " + script.string() + " 2>&1";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
    // The pipe is read to its end first: closing it earlier could cut the output short.
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

TEST(HostBinary, ExitStatusFollowsTheExpects) {
    const Result good = run_host("frames 18\nexpect token 604 == 1 0.001\n", "good");
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_NE(good.output.find("1 expects passed, 0 failed"), std::string::npos) << good.output;

    const Result bad = run_host("frames 18\nexpect token 604 == 5\nexpect token 1 == 18\n", "bad");
    EXPECT_EQ(bad.status, 1) << bad.output;
    EXPECT_NE(bad.output.find("bad.vhs:2: expect failed: expect token 604 == 5"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("1 expects passed, 1 failed"), std::string::npos) << bad.output;

    const Result broken = run_host("frames 18\nfly away\n", "broken");
    EXPECT_EQ(broken.status, 2) << broken.output;
    EXPECT_NE(broken.output.find("broken.vhs:2: unknown command 'fly'"), std::string::npos) << broken.output;
    EXPECT_EQ(broken.output.find("frames,"), std::string::npos) << "nothing ran";
}

// The track log's rows come at the interval asked for; an interval that is no positive number is
// refused before anything runs.
TEST(HostBinary, TrackLogInterval) {
    const fs::path dir = fs::path(testing::TempDir()) / "host_binary_track_interval";
    fs::create_directories(dir);
    const fs::path log = dir / "track.csv";
    // Rows left by an earlier run must not be counted as this one's.
    fs::remove(log);
    const std::string host = std::string(VOLMAR_BINARY_DIR "/bin/volmar-host") + " --quiet --fresh-sim-root " + (dir / "sim").string();
    const auto status_of = [](const std::string& command) {
        const int s = std::system((command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    };
    ASSERT_EQ(status_of(host + " --world flight --seconds 3 --track-log " + log.string() + " --track-log-interval 0.25"), 0);
    std::ifstream in(log);
    std::string line;
    std::vector<double> times;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) times.push_back(std::atof(line.c_str()));
    // Three seconds at 0.25 s make 12 intervals; up to 14 rows are accepted. The assert also
    // guards the indexing of rows 4 and 5 below.
    ASSERT_GE(times.size(), 12u);
    EXPECT_LE(times.size(), 14u);
    // The tolerance is just over one frame period, 1/18 s or about 0.056 s.
    EXPECT_NEAR(times[5] - times[4], 0.25, 0.06);
    EXPECT_EQ(status_of(host + " --world flight --seconds 1 --track-log-interval 0"), 2);
    EXPECT_EQ(status_of(host + " --world flight --seconds 1 --track-log-interval soon"), 2);
}
