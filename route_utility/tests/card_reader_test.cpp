#include "nav_computer/card_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "route_utility/card_file.h"
#include "route_utility/tests/temp_folder.h"

// Each field form of the card as the navigation computer takes it.
TEST(PerfadorCardReader, FieldConversions) {
    struct Case {
        int key;
        const char* value;
        CardEntry expected;
        bool ok;
    };
    const std::vector<Case> cases = {
        {1, "55*45.2,037*30.5", {55452, 37305, 0, 0, 0, 0}, true},
        {2, "-33*10.0,-070*05.0", {-33100, -70050, 0, 0, 0, 0}, true},
        {3, "-00*30.0,-000*00.5", {-300, -5, 0, 0, 0, 0}, true},  // under a degree keeps its sign
        {62, "55*45.2,037*30.5,262.2,-5.2,74,1049", {55452, 37305, 2622, -52, 74, 1049}, true},
        {63, "00*00.0,000*00.0,000.0,.0,0,1049", {0, 0, 0, 0, 0, 1049}, true},
        {71, "55*45.2,037*30.5,113.3,13.3", {55452, 37305, 11330, 133, 0, 0}, true},
        {72, "55*45.2,037*30.5,113.30,13.3", {55452, 37305, 11330, 133, 0, 0}, true},
        {73, "55*45.2,037*30.5,35,0.0", {55452, 37305, 35, 0, 0, 0}, true},
        {74, "0*0,0*0,0.0,0.0,0,0", {0, 0, 0, 0, 0, 0}, true},  // the default of a missing key
        {75, "00*00.0,000*00.0,150.00,1.0", {0, 0, 0, 10, 0, 0}, true},  // neither channel nor VOR band
        {80, "12,250,127500", {12, 250, 127500, 0, 0, 0}, true},
        // The comma missing: a faulty card; the latitude's degrees stand in for the longitude's.
        {5, "55*45.2037*30.5", {55452, 55305, 0, 0, 0, 0}, false},
        {81, "12;250", {12, 0, 0, 0, 0, 0}, false},
        // Absurd degrees (beyond a longitude's 180) or tenths (beyond 59.9 minutes), and numbers
        // beyond 32 bits, are faulty fields that keep what they had; nothing overflows.
        {6, "99999999*00.0,037*30.5", {0, 37305, 0, 0, 0, 0}, false},
        {7, "55*999999999999.9,037*30.5", {55000, 37305, 0, 0, 0, 0}, false},
        {8, "55*45.2,181*00.0", {55452, 55000, 0, 0, 0, 0}, false},
        {9, "55*60.0,037*30.5", {55000, 37305, 0, 0, 0, 0}, false},
        {64, "55*45.2,037*30.5,99999999999.9,-5.2,74,1049", {55452, 37305, 0, -52, 74, 1049}, false},
        {65, "55*45.2,037*30.5,262.2,-99999999999.9,74,1049", {55452, 37305, 2622, 0, 74, 1049}, false},
        {76, "55*45.2,037*30.5,99999999999.99,9.9", {55452, 37305, 0, 99, 0, 0}, true},
    };
    for (const Case& c : cases) {
        CardEntry entry;
        const bool ok = card_take_value(c.key, c.value, entry);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(entry.lat, c.expected.lat);
        EXPECT_EQ(entry.lon, c.expected.lon);
        EXPECT_EQ(entry.param1, c.expected.param1);
        EXPECT_EQ(entry.param2, c.expected.param2);
        EXPECT_EQ(entry.param3, c.expected.param3);
        EXPECT_EQ(entry.param4, c.expected.param4);
    }
}

// A card written by the utility reads without a fault; missing keys give zeros, not a fault;
// entries the reader never reads are left alone.
TEST(PerfadorCardReader, ReadsWrittenCard) {
    TempFolder folder;
    RouteCard card;
    ensure_defaults(card);
    card.ppm_slot(1) = {"N55*45.2", "E037*30.5"};
    card.aer_slot(61) = {"N55*58.2", "E037*24.9", "245.0", "10.3", "71"};
    card.rm_slot(71) = {"N55*52.0", "E037*26.0", "35", "0.0"};
    const std::string path = folder.file("pizma.txt");
    ASSERT_TRUE(write_card_file(card, path).written);

    std::vector<CardEntry> route(card_route_entries);
    route[0].lat = 777;
    route[54].lat = 888;
    EXPECT_TRUE(card_read_file(path.c_str(), route.data()));
    EXPECT_EQ(route[1].lat, 55452);
    EXPECT_EQ(route[1].lon, 37305);
    EXPECT_EQ(route[61].param1, 2450);
    EXPECT_EQ(route[61].param2, 103);
    EXPECT_EQ(route[61].param3, 71);
    EXPECT_EQ(route[61].param4, 1049);
    EXPECT_EQ(route[60].param1, 2622);  // the fixed line 60
    EXPECT_EQ(route[70].param1, 11330);
    EXPECT_EQ(route[71].param1, 35);
    EXPECT_EQ(route[80].param1, 135500);
    EXPECT_EQ(route[91].lat, 35);
    EXPECT_EQ(route[91].param1, 119000);
    EXPECT_EQ(route[0].lat, 777);
    EXPECT_EQ(route[54].lat, 888);

    // The text form reads the same card the same way.
    std::vector<CardEntry> from_text(card_route_entries);
    from_text[0].lat = 777;
    from_text[54].lat = 888;
    EXPECT_TRUE(card_read_text(read_bytes(path), from_text.data()));
    for (int k = 0; k < card_route_entries; ++k) {
        const CardEntry& x = route[static_cast<size_t>(k)];
        const CardEntry& y = from_text[static_cast<size_t>(k)];
        EXPECT_TRUE(x.lat == y.lat && x.lon == y.lon && x.param1 == y.param1 && x.param2 == y.param2 &&
                    x.param3 == y.param3 && x.param4 == y.param4)
            << "entry " << k;
    }

    std::vector<CardEntry> empty(card_route_entries);
    empty[1].lat = 5;
    EXPECT_TRUE(card_read_file(folder.file("missing.txt").c_str(), empty.data()));
    EXPECT_EQ(empty[1].lat, 0);
}
