#include "route_utility/slot_entry.h"

#include <gtest/gtest.h>

#include "route_utility/utility_messages.h"

// Turning points are stored as typed; numbers outside the tab's range change nothing.
TEST(PerfadorSlotEntry, TurningPointRange) {
    RouteCard card;
    EXPECT_TRUE(add_ppm(card, "1", {"N55*45.2", "E037*30.5"}).stored);
    EXPECT_EQ(card.ppm_slot(1).shirota, "N55*45.2");
    EXPECT_FALSE(add_ppm(card, "50", {"N01*00.0", "E001*00.0"}).stored);
    EXPECT_FALSE(add_ppm(card, "0", {"N01*00.0", "E001*00.0"}).stored);
    EXPECT_EQ(card.ppm[49].shirota, "N00*00.0");
    const EntryResult bad = add_ppm(card, "x", {"N01*00.0", "E001*00.0"});
    EXPECT_FALSE(bad.stored);
    EXPECT_FALSE(bad.error.empty());
}

// The magnetic course plus the variation becomes the true course, the shortest text of the
// sum, kept within a full circle.
TEST(PerfadorSlotEntry, MagneticCourseConversion) {
    struct Case {
        const char* course;
        const char* variation;
        const char* expected;
    };
    const Case cases[] = {
        {"262.2", "13.3", "275.5"}, {"355.0", "10.0", "5"}, {"002.0", "-5.2", "356.8"}, {"090.0", "00.0", "90"},
        {" 90.5", " 1.5", "92"},
        // Sums past 360 keep their tenths: 364.9 - 360 is 4.9, never 4.8999...
        {"355.5", "9.4", "4.9"}, {"359.9", "0.2", "0.1"}, {"350.0", "10.0", "0"}, {"100.0", "-5.25", "94.75"},
        {"262.2", "13,3", "275.5"},  // a decimal comma
    };
    for (const Case& c : cases) {
        EXPECT_EQ(true_course(c.course, c.variation).value_or("?"), c.expected) << c.course << " " << c.variation;
    }
    RouteCard card;
    const EntryResult r = add_aer(card, "61", {"N55*45.2", "E037*30.5", "262.2", "13.3", "73"}, true);
    EXPECT_TRUE(r.stored);
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(card.aer_slot(61).kurs, "275.5");
    EXPECT_EQ(card.aer_slot(61).ms, "13.3");
}

// Aerodrome: variation stripped of up to two leading zeros or blanks, the beacon number
// checked after storing, a conversion failure stopping the rest.
TEST(PerfadorSlotEntry, AerodromeRules) {
    EXPECT_EQ(trim_variation("013.3"), "13.3");
    EXPECT_EQ(trim_variation("00.0"), ".0");
    EXPECT_EQ(trim_variation(" 5.2"), "5.2");
    EXPECT_EQ(trim_variation("-5.2"), "-5.2");

    RouteCard card;
    const EntryResult outside = add_aer(card, "62", {"N55*45.2", "E037*30.5", "090.0", "-5.2", "70"}, false);
    EXPECT_EQ(outside.warning, msg::bad_correction_beacon);
    EXPECT_EQ(card.aer_slot(62).rm, "70");
    EXPECT_EQ(card.aer_slot(62).kurs, "090.0");

    const EntryResult empty_beacon = add_aer(card, "63", {"N01*00.0", "E001*00.0", "010.0", "1.0", "  "}, false);
    EXPECT_FALSE(empty_beacon.error.empty());
    EXPECT_EQ(card.aer_slot(63).rm, "  ");

    const EntryResult empty_course = add_aer(card, "64", {"N02*00.0", "E002*00.0", "   . ", "1.0", "71"}, true);
    EXPECT_FALSE(empty_course.error.empty());
    EXPECT_EQ(card.aer_slot(64).shirota, "N02*00.0");  // stored before the failing step
    EXPECT_EQ(card.aer_slot(64).kurs, "000.0");        // the failing step and the rest not done
    EXPECT_EQ(card.aer_slot(64).rm, "0");
}

// Beacons: VOR variation stripped, RSBN variation always 0.0; RDS zones as typed.
TEST(PerfadorSlotEntry, BeaconAndZoneRules) {
    RouteCard card;
    add_rm(card, "71", {"N55*45.2", "E037*30.5", "113.3", "013.3"}, false);
    EXPECT_EQ(card.rm_slot(71).ms, "13.3");
    add_rm(card, "72", {"N55*45.2", "E037*30.5", "35", "7.0"}, true);
    EXPECT_EQ(card.rm_slot(72).frequency, "35");
    EXPECT_EQ(card.rm_slot(72).ms, "0.0");
    EXPECT_FALSE(add_rm(card, "80", {"N55*45.2", "E037*30.5", "35", ""}, true).stored);
    add_rds(card, "85", {" 7", " 25", "127500"});
    EXPECT_EQ(card.rds_slot(85).nomer_pm, " 7");
    EXPECT_EQ(card.rds_slot(85).s, " 25");
}

// "Новый план" returns every slot of all four tables to the defaults.
TEST(PerfadorSlotEntry, ResetRestoresDefaults) {
    RouteCard card;
    add_ppm(card, "49", {"N01*00.0", "E001*00.0"});
    add_aer(card, "68", {"N01*00.0", "E001*00.0", "1.0", "1.0", "71"}, false);
    add_rm(card, "79", {"N01*00.0", "E001*00.0", "35", ""}, true);
    add_rds(card, "89", {"1", "2", "3"});
    reset(card);
    RouteCard fresh;
    ensure_defaults(fresh);
    for (int n = ppm_first; n <= ppm_last; ++n) {
        EXPECT_EQ(card.ppm_slot(n).shirota, fresh.ppm_slot(n).shirota);
    }
    EXPECT_EQ(card.aer_slot(68).kurs, "000.0");
    EXPECT_EQ(card.aer_slot(68).rm, "0");
    EXPECT_EQ(card.rm_slot(79).frequency, "000.00");
    EXPECT_EQ(card.rm_slot(79).ms, "00.0");
    EXPECT_EQ(card.rds_slot(89).frequency, "135500");
}

// A decimal comma typed in a variation is written as the point; a text that would put a field
// separator into the card line is refused and nothing is stored.
TEST(PerfadorSlotEntry, DecimalCommaAndSeparators) {
    EXPECT_EQ(card_decimal_text("9,3").value_or("?"), "9.3");
    EXPECT_EQ(card_decimal_text("-5.2").value_or("?"), "-5.2");
    EXPECT_FALSE(card_decimal_text("9,3,1"));
    EXPECT_FALSE(card_decimal_text("9.3,1"));
    EXPECT_FALSE(card_decimal_text("5*2"));
    EXPECT_FALSE(card_decimal_text("1=2"));

    RouteCard card;
    EXPECT_TRUE(add_aer(card, "61", {"N55*45.2", "E037*30.5", "090.0", "9,3", "73"}, false).error.empty());
    EXPECT_EQ(card.aer_slot(61).ms, "9.3");
    EXPECT_TRUE(add_rm(card, "71", {"N55*45.2", "E037*30.5", "113.3", "-7,5"}, false).error.empty());
    EXPECT_EQ(card.rm_slot(71).ms, "-7.5");

    const EntryResult refused = add_aer(card, "62", {"N55*45.2", "E037*30.5", "090.0", "9,3,1", "73"}, false);
    EXPECT_FALSE(refused.stored);
    EXPECT_NE(refused.error.find("Склонение"), std::string::npos);
    EXPECT_EQ(card.aer_slot(62).shirota, "N00*00.0");
    EXPECT_FALSE(add_rm(card, "72", {"N55*45.2", "E037*30.5", "113.3", "1*2"}, false).stored);
    EXPECT_TRUE(add_rm(card, "73", {"N55*45.2", "E037*30.5", "35", "x,y,z"}, true).stored);  // RSBN: 0.0
}

// "Добавить" refuses a coordinate out of range and names the slot and the field; nothing of
// the slot is stored.
TEST(PerfadorSlotEntry, CoordinateRangeOnAdd) {
    RouteCard card;
    const EntryResult lat = add_ppm(card, "3", {"N95*10.0", "E037*30.5"});
    EXPECT_FALSE(lat.stored);
    EXPECT_EQ(lat.error, std::string(msg::bad_coordinates) + ": ППМ 3, широта \"N95*10.0\": больше 90°");
    EXPECT_EQ(card.ppm_slot(3).shirota, "N00*00.0");
    const EntryResult lon = add_aer(card, "61", {"N55*45.2", "E037*61.0", "090.0", "1.0", "71"}, false);
    EXPECT_NE(lon.error.find("аэродром 61, долгота"), std::string::npos);
    EXPECT_EQ(card.aer_slot(61).shirota, "N00*00.0");
    EXPECT_NE(add_rm(card, "71", {"N55*45.2", "E190*00.0", "113.3", "1.0"}, false).error.find("маяк 71, долгота"),
              std::string::npos);
    // The letter is left to the writing of the card.
    EXPECT_TRUE(add_ppm(card, "4", {"n55*45.2", "E037*30.5"}).stored);
}
