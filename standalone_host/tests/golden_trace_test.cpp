// The golden trace: a recorder file thinned to its reduced rate with the lift-off kept, the
// tolerance file's rules, and the comparison: a flight within the tolerances agrees (an event a
// frame late, a heading across north), a deliberate change is named by its column and time, a
// short flight, a missing column and an unchecked column are told. The committed golden trace
// of the demonstration flight fails once one of its values is changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "standalone_host/golden_trace.h"

namespace fs = std::filesystem;
using namespace volmar_host;

namespace {

const char* const header =
    "#\t00_00_0_0000\n#el_time\ttime\tm_kurs\talt_r\tIAS\ton_ground\n#(sek)\tHH:MM:SS\t(deg)\t(m)\t(km/h)\n\n";

// A line a half second: heading, radio altitude, IAS, on_ground; lift-off at 4 s.
std::string flight(double ias_change_at_s = 1e9, double ias_change = 0, double lift_off_s = 4.0,
                   double end_s = 30.0) {
    std::ostringstream o;
    o << header;
    for (double t = 0; t <= end_s + 1e-9; t += 0.5) {
        const double heading = std::fmod(358.0 + 0.2 * t, 360.0);
        const bool ground = t < lift_off_s;
        const double radio = ground ? 0.0 : 5.0 * (t - lift_off_s);
        const double ias = 250.0 + 2.0 * t + (t >= ias_change_at_s ? ias_change : 0.0);
        char line[200];
        std::snprintf(line, sizeof line, "%.8f\t10:00:%02d\t%.2f\t%.1f\t%.1f\t%d\n", t, static_cast<int>(t), heading,
                      radio, ias, ground ? 1 : 0);
        o << line;
    }
    return o.str();
}

const char* const tolerances_text =
    "window_s 0.6\nel_time 0.1\ntime 1\nm_kurs 0.5 angle  # heading\nalt_r 3\nIAS 1.5\non_ground 0\n";

RecorderLog log_of(const std::string& text) {
    static int n = 0;
    const fs::path p = fs::temp_directory_path() /
                       ("volmar_golden_" + std::to_string(::getpid()) + "_" + std::to_string(n++) + ".txt");
    std::ofstream(p, std::ios::binary) << text;
    RecorderLog log;
    std::string error;
    EXPECT_TRUE(read_recorder_log(p.string(), log, error)) << error;
    fs::remove(p);
    return log;
}

TraceTolerances tolerances(const std::string& text = tolerances_text) {
    TraceTolerances t;
    std::string error;
    EXPECT_TRUE(parse_tolerances(text, "tol", t, error)) << error;
    return t;
}

std::string reduced(const std::string& text, double every_s = 10.0, double keep_below_m = 3.0) {
    std::string golden, error;
    EXPECT_TRUE(reduce_trace(text, every_s, keep_below_m, golden, error)) << error;
    return golden;
}

}  // namespace

TEST(GoldenTrace, ReducesToItsRateKeepingLiftOffAndTheLastLine) {
    const RecorderLog g = log_of(reduced(flight()));
    std::vector<double> times;
    for (const auto& r : g.rows) times.push_back(r[0]);
    // 0 and 10, 20, 30 by the rate; 3.5 and 4 around the lift-off; 4.5 in the air below 3 m; the last.
    EXPECT_EQ(times, (std::vector<double>{0, 3.5, 4, 4.5, 14.5, 24.5, 30}));
    EXPECT_EQ(g.columns.size(), 6u);
    std::string golden, error;
    EXPECT_FALSE(reduce_trace("no recorder file\n1\t2\n", 10, 30, golden, error));
    EXPECT_NE(error.find("column line"), std::string::npos);
}

TEST(GoldenTrace, TheSameFlightAgreesAndSmallDifferencesPass) {
    const RecorderLog golden = log_of(reduced(flight()));
    EXPECT_TRUE(compare_traces(golden, log_of(flight()), tolerances()).same());
    // Lift-off half a second late: within the window. IAS 1 km/h higher: within its tolerance.
    const TraceComparison c = compare_traces(golden, log_of(flight(10, 1.0, 4.5)), tolerances());
    EXPECT_TRUE(c.same()) << describe(c, golden);
}

TEST(GoldenTrace, ADeliberateChangeIsNamedByColumnAndTime) {
    const RecorderLog golden = log_of(reduced(flight()));
    const TraceComparison c = compare_traces(golden, log_of(flight(12.0, 5.0)), tolerances());
    ASSERT_EQ(c.differences.size(), 1u);
    EXPECT_EQ(c.differences[0].column, "IAS");
    EXPECT_DOUBLE_EQ(c.differences[0].time_s, 14.5);  // the first golden row after the change
    EXPECT_EQ(c.differences[0].rows, 3u);             // 14.5, 24.5, 30
    const std::string text = describe(c, golden);
    EXPECT_NE(text.find("IAS differs from el_time 14.5 s: golden 279"), std::string::npos) << text;
}

TEST(GoldenTrace, HeadingsCompareRoundTheCircle) {
    // 359.9 against 0.1 is 0.2 apart; without the angle rule it would be 359.8.
    const std::string g = std::string(header) + "0.0\t10:00:00\t359.90\t0.0\t250.0\t1\n";
    const std::string f = std::string(header) + "0.0\t10:00:00\t0.10\t0.0\t250.0\t1\n";
    EXPECT_TRUE(compare_traces(log_of(g), log_of(f), tolerances()).same());
    std::string plain = tolerances_text;
    plain.replace(plain.find(" angle"), 6, "");
    const TraceComparison c = compare_traces(log_of(g), log_of(f), tolerances(plain));
    ASSERT_EQ(c.differences.size(), 1u);
    EXPECT_EQ(c.differences[0].column, "m_kurs");
}

TEST(GoldenTrace, AShortFlightAndMissingOrUncheckedColumnsAreTold) {
    const RecorderLog golden = log_of(reduced(flight()));
    const TraceComparison short_flight = compare_traces(golden, log_of(flight(1e9, 0, 4, 20)), tolerances());
    ASSERT_FALSE(short_flight.differences.empty());
    EXPECT_EQ(short_flight.differences[0].column, "el_time");
    EXPECT_NE(describe(short_flight, golden).find("ends at 30 s, this flight's record at 20 s"), std::string::npos);

    std::string fewer = flight();
    for (size_t at = 0; (at = fewer.find("\ton_ground", at)) != std::string::npos;) fewer.erase(at, 10);
    EXPECT_FALSE(compare_traces(golden, log_of(fewer), tolerances()).problems.empty());

    std::string unchecked = tolerances_text;
    unchecked.erase(unchecked.find("alt_r 3\n"), 8);
    const TraceComparison c = compare_traces(golden, log_of(flight()), tolerances(unchecked));
    ASSERT_EQ(c.problems.size(), 1u);
    EXPECT_EQ(c.problems[0], "no tolerance is stated for column alt_r");
}

TEST(GoldenTrace, ToleranceFileLinesAreChecked) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"el_time 0.1\n", "no line window_s"},
        {"window_s 1\nIAS\n", "tol:2: IAS needs a tolerance"},
        {"window_s 1\nIAS -1\n", "tol:2: IAS needs a tolerance of 0 or more"},
        {"window_s 1\nIAS 1 radians\n", "tol:2: after the tolerance only the word angle"},
        {"window_s 1\nIAS 1\nIAS 2\n", "tol:3: IAS has a tolerance already"},
    };
    for (const Case& c : cases) {
        TraceTolerances t;
        std::string error;
        EXPECT_FALSE(parse_tolerances(c.text, "tol", t, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave " << error;
    }
}

// The committed golden trace against itself agrees; with one value of one row changed beyond its
// tolerance the comparison names that column and that row's time.
TEST(GoldenTrace, TheCommittedTraceFailsOnADeliberateChange) {
    const std::string dir = VOLMAR_SOURCE_DIR "/standalone_host/tests/golden/";
    RecorderLog golden;
    TraceTolerances t;
    std::string error;
    ASSERT_TRUE(read_recorder_log(dir + "demo_flight.msrp.txt", golden, error)) << error;
    ASSERT_TRUE(read_tolerances(dir + "demo_flight.tolerances", t, error)) << error;
    ASSERT_GT(golden.rows.size(), 10u);
    EXPECT_TRUE(compare_traces(golden, golden, t).same()) << describe(compare_traces(golden, golden, t), golden);

    RecorderLog changed = golden;
    const size_t column = static_cast<size_t>(
        std::find(golden.columns.begin(), golden.columns.end(), "alt_bar") - golden.columns.begin());
    ASSERT_LT(column, golden.columns.size());
    const size_t row = golden.rows.size() / 2;
    // The row and its neighbours in the window moved 100 m up: a system that flew differently.
    for (auto& r : changed.rows) {
        if (std::fabs(r[0] - golden.rows[row][0]) <= t.window_s) r[column] += 100.0;
    }
    const TraceComparison c = compare_traces(golden, changed, t);
    ASSERT_EQ(c.differences.size(), 1u) << describe(c, golden);
    EXPECT_EQ(c.differences[0].column, "alt_bar");
    EXPECT_DOUBLE_EQ(c.differences[0].time_s, golden.rows[row][0]);
}
