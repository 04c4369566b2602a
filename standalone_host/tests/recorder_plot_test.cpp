// The recorder plot: a recorder file read by its column line, chosen columns drawn over
// el_time, a column that is not there refused, a file without the column line refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "standalone_host/recorder_plot.h"

namespace fs = std::filesystem;
using namespace volmar_host;

namespace {

fs::path write_log(const std::string& text) {
    const fs::path p = fs::temp_directory_path() / ("volmar_plot_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

}  // namespace

TEST(RecorderPlot, ColumnsOverElapsedTime) {
    const fs::path p = write_log(
        "#\t12_03_9_0456\r\n#el_time\ttime\tIAS\r\n#(sek)\tHH:MM:SS\t(km/h)\r\n\r\n"
        "0.000000000\t10:00:00\t300.0\r\n3.000000000\t10:00:03\t310.5\r\n6.000000000\t10:00:06\t320.0\r\n");
    RecorderLog log;
    std::string error, svg;
    ASSERT_TRUE(read_recorder_log(p.string(), log, error)) << error;
    ASSERT_EQ(log.columns.size(), 3u);
    ASSERT_EQ(log.rows.size(), 3u);
    EXPECT_DOUBLE_EQ(log.rows[1][2], 310.5);
    EXPECT_DOUBLE_EQ(log.rows[2][1], 36006.0);
    ASSERT_TRUE(recorder_plot_svg(log, {"IAS", "time"}, "test", svg, error)) << error;
    EXPECT_EQ(svg.find("<svg"), 0u);
    size_t lines = 0;
    for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) ++lines;
    EXPECT_EQ(lines, 2u);
    EXPECT_NE(svg.find("IAS  320"), std::string::npos);
    EXPECT_FALSE(recorder_plot_svg(log, {"alt_bar"}, "test", svg, error));
    EXPECT_NE(error.find("alt_bar"), std::string::npos);

    const fs::path bad = write_log("not a recorder file\n1\t2\n");
    EXPECT_FALSE(read_recorder_log(bad.string(), log, error));
    EXPECT_FALSE(read_recorder_log("/nonexistent/msrp.txt", log, error));
    fs::remove(p);
}
