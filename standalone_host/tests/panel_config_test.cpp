// panel.cfg: numbers that do not fit, and negative sizes, are refused with their line named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standalone_host/panel_config.h"

using namespace volmar_host;

TEST(PanelConfig, AGoodFileParses) {
    std::vector<std::string> errors;
    const PanelConfig c = parse_panel_config("[view 1]\ngauge = M!G, 10, 20, 300, 200\n[window 12300]\nopen = 1\n", errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    ASSERT_EQ(c.windows.size(), 2u);
    EXPECT_EQ(c.windows[0].gauges[0].width, 300);
    EXPECT_EQ(c.windows[1].id, 12300);
}

TEST(PanelConfig, NumbersOutOfRangeAreRefusedWithTheirLine) {
    const char* const cases[] = {
        "[window 4294979596]\n",              // once cut to window 12300
        "[view 99999999999999999999999]\n",
        "[view 1]\ngauge = M!G, 4294967306, 0\n",
        "[view 1]\ngauge = M!G, 0, 0, -300, 200\n",
        "[view 1]\ngauge = M!G, 0, 0, 300, -1\n",
    };
    for (const char* text : cases) {
        std::vector<std::string> errors;
        const PanelConfig c = parse_panel_config(std::string("# panel\n") + text, errors);
        ASSERT_EQ(errors.size(), 1u) << text;
        const std::string line = std::string(text).find('\n') + 1 == std::string(text).size() ? "line 2: " : "line 3: ";
        EXPECT_EQ(errors[0].rfind(line, 0), 0u) << text << " gave " << errors[0];
        for (const auto& w : c.windows) {
            EXPECT_NE(w.id, 12300);
            EXPECT_TRUE(w.gauges.empty()) << text;
        }
    }
}
