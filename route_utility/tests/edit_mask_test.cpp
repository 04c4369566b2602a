#include "route_utility/edit_mask.h"

#include <gtest/gtest.h>

// The classic masks translated into the toolkit's alphabet (required and optional digits swap).
TEST(PerfadorEditMask, TranslationToToolkitMasks) {
    EXPECT_EQ(toolkit_input_mask(mask::latitude), "A00*00.0;_");
    EXPECT_EQ(toolkit_input_mask(mask::longitude), "A000*00.0;_");
    EXPECT_EQ(toolkit_input_mask(mask::course), "000.0;_");
    EXPECT_EQ(toolkit_input_mask(mask::beacon_number), "00;_");
    EXPECT_EQ(toolkit_input_mask(mask::rds_point), "#0;_");
    EXPECT_EQ(toolkit_input_mask(mask::rds_distance), "##0;_");
    EXPECT_EQ(toolkit_input_mask(mask::rds_frequency), "0000\\0\\0;_");
    EXPECT_EQ(toolkit_input_mask(mask::db_latitude), "A99*99.9;_");
    EXPECT_EQ(mask_length(mask::rds_frequency), 6u);
}

// Which texts a mask can give.
TEST(PerfadorEditMask, FitsMask) {
    EXPECT_TRUE(fits_mask("N55*45.2", mask::latitude));
    EXPECT_TRUE(fits_mask("s12*05.5", mask::latitude));  // letters are not checked here
    EXPECT_TRUE(fits_mask("N 5*45.2", mask::latitude));
    EXPECT_FALSE(fits_mask("N55*45.25", mask::latitude));
    EXPECT_FALSE(fits_mask("555*45.2", mask::latitude));
    EXPECT_FALSE(fits_mask("N 5*45.2", mask::db_latitude));
    EXPECT_TRUE(fits_mask("-5", mask::rds_point));
    EXPECT_TRUE(fits_mask("127500", mask::rds_frequency));
    EXPECT_FALSE(fits_mask("127510", mask::rds_frequency));
}

// Texts laid into a mask as the field shows them when they are assigned.
TEST(PerfadorEditMask, FormatMaskText) {
    struct Case {
        const char* text;
        const char* mask;
        const char* expected;
    };
    const Case cases[] = {
        {"N55*45.2", mask::latitude, "N55*45.2"},   {"E037*30.5", mask::longitude, "E037*30.5"},
        {"275.5", mask::course, "275.5"},          {"90.0", mask::course, "_90.0"},
        {"5", mask::course, "__5._"},              {"113.30", mask::vor_frequency, "113.30"},
        {"73", mask::beacon_number, "73"},         {"5", mask::beacon_number, "_5"},
        {"135500", mask::rds_frequency, "135500"}, {"1275", mask::rds_frequency, "127500"},
        {"", mask::latitude, "___*__._"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_mask_text(c.text, c.mask), c.expected) << c.text;
    }
}

// What a masked field shows after short or full typing, brought into the card's form: the
// digits of each part at its right end, the decimals from the left.
TEST(PerfadorEditMask, NormalizeTypedText) {
    struct Case {
        const char* shown;
        const char* mask;
        const char* expected;
    };
    const Case cases[] = {
        {"N5_*8_.5", mask::latitude, "N 5* 8.5"},     {"E37_*4_.9", mask::longitude, "E 37* 4.9"},
        {"N55*45.2", mask::latitude, "N55*45.2"},     {"E037*30.5", mask::longitude, "E037*30.5"},
        {"N05*08.5", mask::latitude, "N05*08.5"},     {"N_5*_8.5", mask::latitude, "N 5* 8.5"},
        {"___*__._", mask::latitude, "   *  . "},     {"90_.5", mask::course, " 90.5"},
        {"113.3_", mask::vor_frequency, "113.3 "},   {"112.15", mask::vor_frequency, "112.15"},
        {"5_", mask::beacon_number, " 5"},            {"135_00", mask::rds_frequency, " 13500"},
        {"-5", mask::rds_point, "-5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalize_mask_text(c.shown, c.mask), c.expected) << c.shown;
    }
}
