#include "route_utility/card_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <vector>

#include "route_utility/tests/temp_folder.h"
#include "route_utility/utility_messages.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

std::string fixture(const char* name) {
    return read_bytes(std::string(VOLMAR_SOURCE_DIR) + "/route_utility/tests/data/" + name);
}

}  // namespace

// A new plan written at once is exactly the 100-line card of defaults, byte for byte.
TEST(PerfadorCardFile, NewPlanMatchesFixtureByteForByte) {
    TempFolder folder;
    RouteCard card;
    const CardWriteResult result = write_card_file(card, folder.file("pizma.txt"));
    ASSERT_TRUE(result.written) << result.error;
    EXPECT_TRUE(result.messages.empty());
    const std::string written = read_bytes(folder.file("pizma.txt"));
    EXPECT_EQ(written, fixture("new_plan_card.txt"));
    const std::vector<std::string> lines = lines_of(written);
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines[4], "num_01=00*00.0,000*00.0");
    EXPECT_EQ(lines[62], "num_61=00*00.0,000*00.0,000.0,00.0,0,1049");
    EXPECT_EQ(lines[75], "num_71=00*00.0,000*00.0,000.00,00.0");
    EXPECT_EQ(lines[87], "num_80=00,000,135500");
}

// Southern and western coordinates go out with a minus and come back with their letters.
TEST(PerfadorCardFile, SouthWestRoundTrip) {
    RouteCard card;
    ensure_defaults(card);
    card.ppm_slot(7) = {"S12*05.5", "W070*40.0"};
    const std::vector<std::string> lines = lines_of(card_file_text(card, nullptr));
    EXPECT_EQ(lines[10], "num_07=-12*05.5,-070*40.0");

    RouteCard loaded;
    ASSERT_TRUE(load_card_text(loaded, card_file_text(card, nullptr)).ok);
    EXPECT_EQ(loaded.ppm_slot(7).shirota, "S12*05.5");
    EXPECT_EQ(loaded.ppm_slot(7).dolgota, "W070*40.0");
}

// The aerodrome line carries course, variation, beacon and the constant sixth field.
TEST(PerfadorCardFile, AerodromeLine) {
    RouteCard card;
    ensure_defaults(card);
    card.aer_slot(62) = {"N55*45.2", "E037*30.5", "090.0", "-5.2", "74"};
    const std::vector<std::string> lines = lines_of(card_file_text(card, nullptr));
    EXPECT_EQ(lines[63], "num_62=55*45.2,037*30.5,090.0,-5.2,74,1049");
}

// A VOR frequency keeps both its decimals through a write and a load (117.95 tunes another
// beacon than 117.9); an RSBN channel line ends in the channel and the variation 0.0.
TEST(PerfadorCardFile, BeaconFrequencies) {
    RouteCard card;
    ensure_defaults(card);
    card.rm_slot(72) = {"N55*45.2", "E037*30.5", "113.30", "13.3"};
    card.rm_slot(73) = {"N56*00.0", "E038*00.0", "35", "0.0"};
    card.rm_slot(74) = {"N56*00.0", "E038*00.0", "117.95", "-1.5"};
    const std::string text = card_file_text(card, nullptr);
    const std::vector<std::string> lines = lines_of(text);
    EXPECT_EQ(lines[76], "num_72=55*45.2,037*30.5,113.30,13.3");
    EXPECT_EQ(lines[77], "num_73=56*00.0,038*00.0,35,0.0");

    RouteCard loaded;
    ASSERT_TRUE(load_card_text(loaded, text).ok);
    EXPECT_EQ(loaded.rm_slot(72).frequency, "113.30");
    EXPECT_EQ(loaded.rm_slot(72).ms, "13.3");
    EXPECT_EQ(loaded.rm_slot(73).frequency, "35");
    EXPECT_EQ(loaded.rm_slot(74).frequency, "117.95");
    EXPECT_EQ(loaded.rm_slot(74).ms, "-1.5");
}

// Every other slot survives a write and a load unchanged.
TEST(PerfadorCardFile, FullRoundTrip) {
    RouteCard card;
    ensure_defaults(card);
    card.ppm_slot(49) = {"N69*59.9", "E179*59.9"};
    card.aer_slot(68) = {"S33*56.8", "E151*10.6", "340.0", "12.8", "79"};
    card.rds_slot(89) = {"12", "250", "127500"};
    RouteCard loaded;
    ASSERT_TRUE(load_card_text(loaded, card_file_text(card, nullptr)).ok);
    EXPECT_EQ(loaded.ppm_slot(49).shirota, "N69*59.9");
    EXPECT_EQ(loaded.ppm_slot(49).dolgota, "E179*59.9");
    EXPECT_EQ(loaded.aer_slot(68).shirota, "S33*56.8");
    EXPECT_EQ(loaded.aer_slot(68).kurs, "340.0");
    EXPECT_EQ(loaded.aer_slot(68).ms, "12.8");
    EXPECT_EQ(loaded.aer_slot(68).rm, "79");
    EXPECT_EQ(loaded.rds_slot(89).nomer_pm, "12");
    EXPECT_EQ(loaded.rds_slot(89).s, "250");
    EXPECT_EQ(loaded.rds_slot(89).frequency, "127500");
}

// A file naming some slots changes only those; LF-only line ends are read too.
TEST(PerfadorCardFile, PartialFileChangesOnlyItsSlots) {
    RouteCard card;
    ensure_defaults(card);
    card.ppm_slot(2) = {"N10*00.0", "E020*00.0"};
    card.rm_slot(75) = {"N11*00.0", "E021*00.0", "114.5", "3.0"};
    const CardLoadResult result = load_card_text(card, "[punkt]\nnum_03=-01*02.3,004*05.6\nnum_81=7,120,128300\n");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.lines_read, 2);
    EXPECT_EQ(card.ppm_slot(2).shirota, "N10*00.0");
    EXPECT_EQ(card.ppm_slot(3).shirota, "S01*02.3");
    EXPECT_EQ(card.ppm_slot(3).dolgota, "E004*05.6");
    EXPECT_EQ(card.rm_slot(75).frequency, "114.5");
    EXPECT_EQ(card.rds_slot(81).nomer_pm, "7");
    EXPECT_EQ(card.rds_slot(81).frequency, "128300");
}

// A hemisphere letter that is not N/S or E/W (a lower-case one too) gives one message per
// coordinate, in writing order, and the field goes out as the unset coordinate.
TEST(PerfadorCardFile, WrongHemisphereLetter) {
    RouteCard card;
    ensure_defaults(card);
    card.ppm_slot(1) = {"n55*45.2", "E037*30.5"};
    card.ppm_slot(2) = {"N55*45.2", "x037*30.5"};
    std::vector<std::string> messages;
    const std::vector<std::string> lines = lines_of(card_file_text(card, &messages));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], std::string(msg::bad_coordinates) + ": ППМ 1, широта \"n55*45.2\": первая буква должна быть N или S");
    EXPECT_EQ(messages[1].rfind(std::string(msg::bad_coordinates) + ": ППМ 2, долгота", 0), 0u);
    EXPECT_EQ(lines[4], "num_01=00*00.0,037*30.5");
    EXPECT_EQ(lines[5], "num_02=55*45.2,000*00.0");
    EXPECT_EQ(lines.size(), 100u);
}

// Coordinates out of range or out of the card's form are reported with the slot and the field
// and go out as the unset coordinate.
TEST(PerfadorCardFile, CoordinatesOutOfRange) {
    struct Case {
        const char* text;
        bool latitude;
        const char* problem;  // empty: a good coordinate
    };
    const Case cases[] = {
        {"N90*00.0", true, ""},           {"S89*59.9", true, ""},          {"N 5* 8.5", true, ""},
        {"E180*00.0", false, ""},         {"W000*00.1", false, ""},        {"N95*10.0", true, "больше 90°"},
        {"N90*00.1", true, "больше 90°"}, {"N45*60.0", true, "минут должно быть меньше 60"},
        {"E181*00.0", false, "больше 180°"}, {"E037*75.0", false, "минут должно быть меньше 60"},
        {"N5 *45.2", true, "нужен вид N55*45.2"}, {"N55*45.25", true, "нужен вид N55*45.2"},
        {"E37*30.5", false, "нужен вид E037*30.5"}, {"", true, "нет координаты"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coordinate_problem(c.text, c.latitude), c.problem) << c.text;
    }
    RouteCard card;
    ensure_defaults(card);
    card.rm_slot(73) = {"N95*10.0", "E037*30.5", "113.3", "1.0"};
    std::vector<std::string> messages;
    const std::vector<std::string> lines = lines_of(card_file_text(card, &messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::string(msg::bad_coordinates) + ": маяк 73, широта \"N95*10.0\": больше 90°");
    EXPECT_EQ(lines[77], "num_73=00*00.0,037*30.5,113.3,1.0");
}

// The loader: fixed and comment lines skipped, lines cut to 50 characters, a bad key number
// stops the load and keeps what was read before, reading ends at num_91.
TEST(PerfadorCardFile, LoaderRules) {
    RouteCard card;
    const CardLoadResult stopped =
        load_card_text(card, "num_00=10*00.0,010*00.0\r\nnum_01=01*00.0,001*00.0\r\nnum_1x=02*00.0,002*00.0\r\n"
                             "num_02=03*00.0,003*00.0\r\n");
    EXPECT_FALSE(stopped.ok);
    EXPECT_NE(stopped.error.find("1x"), std::string::npos);
    EXPECT_EQ(card.ppm_slot(1).shirota, "N01*00.0");
    EXPECT_EQ(card.ppm_slot(2).shirota, "N00*00.0");

    RouteCard after_end;
    ASSERT_TRUE(load_card_text(after_end, "num_91=35,323,119000\r\nnum_01=01*00.0,001*00.0\r\n").ok);
    EXPECT_EQ(after_end.ppm_slot(1).shirota, "N00*00.0");

    // 50 characters: the longitude's last characters fall off.
    RouteCard long_line;
    const std::string line = "num_61=55*45.2,037*30.5,090.0,-5.2,74,1049" + std::string(20, '9');
    ASSERT_TRUE(load_card_text(long_line, line).ok);
    EXPECT_EQ(long_line.aer_slot(61).rm, "74");
    RouteCard beacon;
    ASSERT_TRUE(load_card_text(beacon, "num_71=55*45.2,037*30.5,113.30,-13.35").ok);
    EXPECT_EQ(beacon.rm_slot(71).ms, "-13.3");
}

// Writing replaces the file through a new file beside it: a failed write says why and leaves
// neither a changed target nor a temporary file behind.
TEST(PerfadorCardFile, FailedReplaceLeavesNoTrace) {
    TempFolder folder;
    const std::string target = folder.file("pizma.txt");
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);  // a folder where the card should go
    write_bytes(target + "/keep", "x");
    RouteCard card;
    const CardWriteResult result = write_card_file(card, target);
    EXPECT_FALSE(result.written);
    EXPECT_NE(result.error.find(target), std::string::npos);
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        // The writers' lock file stays beside the card by design; nothing else may.
        entries += e.path().filename() != "pizma.txt.lock";
    }
    EXPECT_EQ(entries, 1u);
}

// A card in a folder that cannot be written keeps its old text.
TEST(PerfadorCardFile, FailedWriteKeepsOldCard) {
    TempFolder folder;
    const std::string sub = folder.file("ro");
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    const std::string path = sub + "/pizma.txt";
    write_bytes(path, "old card");
    ASSERT_EQ(::chmod(sub.c_str(), 0555), 0);
    RouteCard card;
    const CardWriteResult result = write_card_file(card, path);
    ::chmod(sub.c_str(), 0755);
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into read-only folders";
    }
    EXPECT_FALSE(result.written);
    EXPECT_NE(result.error.find(path), std::string::npos);
    EXPECT_EQ(read_bytes(path), "old card");
}

// "Создать перфокарту": the settings message without a folder, a refusal without Gauges, a
// missing pizma_cfg created, and the Gauges folder found in any letter case.
TEST(PerfadorCardFile, CreateCardInSimulatorFolder) {
    RouteCard card;
    EXPECT_EQ(create_card(card, "").error, msg::no_sim_folder);

    TempFolder folder;
    EXPECT_FALSE(create_card(card, folder.path()).written);

    ASSERT_EQ(::mkdir(folder.file("gauges").c_str(), 0755), 0);
    const CardWriteResult result = create_card(card, folder.path());
    ASSERT_TRUE(result.written) << result.error;
    EXPECT_EQ(read_bytes(folder.file("gauges/pizma_cfg/pizma.txt")), fixture("new_plan_card.txt"));
    // With a trailing slash the same file is replaced.
    EXPECT_TRUE(create_card(card, folder.path() + "/").written);
}

// What is not a card is refused with a clear reason and changes nothing: a folder, a device
// that never ends, a CR-only file, a file without one key; an editor's byte-order mark is
// skipped.
TEST(PerfadorCardFile, LoaderRefusesWhatIsNotACard) {
    TempFolder folder;
    write_bytes(folder.file("cr.txt"), "[punkt]\rnum_01=55*45.2,037*30.5\r");
    write_bytes(folder.file("colon.txt"), "[punkt]\r\nnum_01:55*45.2,037*30.5\r\n");
    write_bytes(folder.file("big.txt"), std::string(70 * 1024, 'x') + "\r\nnum_01=55*45.2,037*30.5\r\n");
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {folder.path(), "это папка"},
        {"/dev/zero", "не обычный файл"},
        {folder.file("cr.txt"), "только символом CR"},
        {folder.file("colon.txt"), "нет ни одного ключа"},
        {folder.file("big.txt"), "больше 64 КБ"},
    };
    for (const Case& c : cases) {
        RouteCard card;
        ensure_defaults(card);
        card.ppm_slot(1) = {"N10*00.0", "E010*00.0"};
        const CardLoadResult r = load_card_file(card, c.path);
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.path), std::string::npos) << r.error;
        EXPECT_EQ(card.ppm_slot(1).shirota, "N10*00.0");
    }
    write_bytes(folder.file("bom.txt"), "\xEF\xBB\xBFnum_01=55*45.2,037*30.5\r\n");
    RouteCard card;
    ASSERT_TRUE(load_card_file(card, folder.file("bom.txt")).ok);
    EXPECT_EQ(card.ppm_slot(1).shirota, "N55*45.2");
}

// Writing over a symbolic link replaces the link's target and keeps the link.
TEST(PerfadorCardFile, WritesThroughSymbolicLinks) {
    TempFolder folder;
    ASSERT_EQ(::mkdir(folder.file("cards").c_str(), 0755), 0);
    write_bytes(folder.file("cards/real.txt"), "old");
    ASSERT_EQ(::symlink("cards/real.txt", folder.file("link.txt").c_str()), 0);
    ASSERT_EQ(::symlink("link.txt", folder.file("link2.txt").c_str()), 0);
    RouteCard card;
    ASSERT_TRUE(write_card_file(card, folder.file("link2.txt")).written);
    struct stat st {};
    ASSERT_EQ(::lstat(folder.file("link2.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat(folder.file("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_bytes(folder.file("cards/real.txt")), fixture("new_plan_card.txt"));
    // A link to a file not yet there creates the target.
    ASSERT_EQ(::symlink("cards/new.txt", folder.file("dangling.txt").c_str()), 0);
    ASSERT_TRUE(write_card_file(card, folder.file("dangling.txt")).written);
    EXPECT_EQ(read_bytes(folder.file("cards/new.txt")).size(), fixture("new_plan_card.txt").size());
}
