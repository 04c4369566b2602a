#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "route_utility/nav_database.h"
#include "route_utility/tests/temp_folder.h"

namespace {

struct CliRun {
    int status = -1;
    std::string out;
};

// Runs perfador-cli with the arguments (already quoted for the shell), stdout and stderr together.
CliRun cli(const std::string& args) {
    CliRun run;
    const std::string command = std::string(VOLMAR_BINARY_DIR) + "/bin/perfador-cli " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        run.out += buffer;
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

// new-card, set by the rules of "Добавить", show, and the exit status of each outcome.
TEST(PerfadorCli, CardCommands) {
    TempFolder folder;
    const std::string card = "'" + folder.file("card.txt") + "'";
    EXPECT_EQ(cli("new-card " + card).status, 0);

    EXPECT_EQ(cli("set " + card + " 62 'shirota=N55*45.2' 'dolgota=E037*30.5' kurs=090.0 ms=-5.2 rm=74").status, 0);
    EXPECT_NE(read_bytes(folder.file("card.txt")).find("num_62=55*45.2,037*30.5,090.0,-5.2,74,1049\r\n"),
              std::string::npos);

    const CliRun magnetic = cli("set " + card + " 61 kurs=262.2 ms=13.3 rm=70 --magnetic");
    EXPECT_EQ(magnetic.status, 2);  // stored, with the beacon warning
    EXPECT_NE(magnetic.out.find("Неверный номер маяка для коррекции"), std::string::npos);

    EXPECT_EQ(cli("set " + card + " 72 frequency=35 ms=9.9 --rsbn").status, 0);
    const CliRun shown = cli("show " + card + " rm");
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("     72       N00*00.0    E000*00.0     35            0.0"), std::string::npos);
    EXPECT_NE(cli("show " + card + " aer").out.find("275.5"), std::string::npos);

    // Errors: a text the mask cannot give, an unknown field, a slot that does not exist, a
    // missing file; the card stays as it was.
    const std::string before = read_bytes(folder.file("card.txt"));
    EXPECT_EQ(cli("set " + card + " 1 'shirota=N555*45.2'").status, 1);
    EXPECT_EQ(cli("set " + card + " 1 kurs=100.0").status, 1);
    EXPECT_EQ(cli("set " + card + " 50 'shirota=N55*45.2'").status, 1);
    EXPECT_EQ(cli("show '" + folder.file("none.txt") + "'").status, 1);
    EXPECT_EQ(read_bytes(folder.file("card.txt")), before);
    EXPECT_EQ(cli("").status, 1);
}

// import-plan writes a new card from a plan; nearest lists the beacons of a database by distance.
TEST(PerfadorCli, PlanAndNearest) {
    TempFolder folder;
    const std::string data = std::string(VOLMAR_SOURCE_DIR) + "/route_utility/tests/data/";
    const std::string card = "'" + folder.file("card.txt") + "'";
    EXPECT_EQ(cli("import-plan '" + data + "plan_text.pln' --type 9 " + card).status, 0);
    EXPECT_NE(read_bytes(folder.file("card.txt")).find("num_02=-05*08.5,-007*05.0\r\n"), std::string::npos);
    EXPECT_EQ(cli("import-plan '" + data + "plan_text.pln' --type 8 " + card).status, 1);

    write_bytes(folder.file("RM.csv"), "RMname,Shirota,Dolgota,Frequency,MS\nMR,N55*52.0,E037*26.0,112.70,10.0\n"
                                       "NEAR,N55*53.0,E037*26.0,35,0.0\n");
    {
        NavDatabase db;
        ASSERT_TRUE(db.open(QString::fromStdString(folder.path()), nullptr));
        ASSERT_TRUE(db.import_from(NavTable::rm, QStringLiteral("RM.csv")).ok);
    }
    const CliRun all = cli("nearest '" + folder.file("NV.db") + "' 'N55*52.0' 'E037*26.0'");
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.out, "MR\t0\nNEAR\t2\n");
    const CliRun listed = cli("nearest '" + folder.path() + "' 'N55*52.0' 'E037*26.0' --radius 1");
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "MR\t0\n");
    EXPECT_EQ(cli("nearest '" + folder.path() + "' 'X' 'E037*26.0'").status, 1);

    // A database that is not there is an error, and none is made in its place; a database file
    // of another name is not mistaken for the NV.db beside it.
    std::filesystem::create_directory(folder.file("empty"));
    const CliRun missing = cli("nearest '" + folder.file("empty") + "' 'N55*52.0' 'E037*26.0'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("NV.db"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.file("empty/NV.db")));
    EXPECT_EQ(cli("nearest '" + folder.file("spring.db") + "' 'N55*52.0' 'E037*26.0'").status, 1);
}

// A two-decimal VOR frequency survives every later "set", which reloads and rewrites the card.
TEST(PerfadorCli, TwoDecimalFrequencySurvivesReload) {
    TempFolder folder;
    const std::string card = "'" + folder.file("card.txt") + "'";
    ASSERT_EQ(cli("new-card " + card).status, 0);
    ASSERT_EQ(cli("set " + card + " 71 frequency=117.95 ms=2.0").status, 0);
    ASSERT_EQ(cli("set " + card + " 72 frequency=113.3 ms=1.0").status, 0);
    ASSERT_EQ(cli("set " + card + " 1 'shirota=N55*45.2'").status, 0);
    const std::string text = read_bytes(folder.file("card.txt"));
    EXPECT_NE(text.find("num_71=00*00.0,000*00.0,117.95,2.0\r\n"), std::string::npos);
    EXPECT_NE(text.find("num_72=00*00.0,000*00.0,113.3,1.0\r\n"), std::string::npos);
}

// "show" of what is not a card exits non-zero with the reason.
TEST(PerfadorCli, ShowRefusesNonCards) {
    TempFolder folder;
    const CliRun dir = cli("show '" + folder.path() + "'");
    EXPECT_EQ(dir.status, 1);
    EXPECT_NE(dir.out.find("это папка"), std::string::npos) << dir.out;
    EXPECT_EQ(cli("show /dev/zero").status, 1);
    write_bytes(folder.file("notes.txt"), "num_01:55*45.2,037*30.5\r\n");
    EXPECT_EQ(cli("show '" + folder.file("notes.txt") + "'").status, 1);
}

// import-plan: an XML plan given as type 9 is imported by its real form with a note (exit 2);
// a file that is no plan is refused (exit 1) and the card is not written.
TEST(PerfadorCli, ImportPlanForms) {
    TempFolder folder;
    const std::string plan = std::string(VOLMAR_SOURCE_DIR) + "/route_utility/tests/data/plan_xml.pln";
    const CliRun as_9 = cli("import-plan '" + plan + "' --type 9 '" + folder.file("card.txt") + "'");
    EXPECT_EQ(as_9.status, 2);
    EXPECT_NE(as_9.out.find("XML-план"), std::string::npos) << as_9.out;
    EXPECT_NE(read_bytes(folder.file("card.txt")).find("num_05=55*35.7,037*16.0\r\n"), std::string::npos);
    write_bytes(folder.file("junk.pln"), "junk\n");
    const CliRun junk = cli("import-plan '" + folder.file("junk.pln") + "' --type 9 '" + folder.file("other.txt") + "'");
    EXPECT_EQ(junk.status, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.file("other.txt")));
}

// map draws the card into an SVG file: the route joined with its numbers; a file that is not
// a card writes nothing.
TEST(PerfadorCli, MapToSvg) {
    TempFolder folder;
    const std::string card = "'" + folder.file("card.txt") + "'";
    ASSERT_EQ(cli("new-card " + card).status, 0);
    ASSERT_EQ(cli("set " + card + " 1 'shirota=N55*58.4' 'dolgota=E037*24.9'").status, 0);
    ASSERT_EQ(cli("set " + card + " 2 'shirota=N56*30.0' 'dolgota=E040*00.0'").status, 0);
    ASSERT_EQ(cli("set " + card + " 71 'shirota=N55*52.0' 'dolgota=E037*26.0' frequency=112.70 ms=10.0").status, 0);
    const CliRun run = cli("map " + card + " '" + folder.file("route.svg") + "'");
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string svg = read_bytes(folder.file("route.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find(">1</text>"), std::string::npos);
    EXPECT_NE(svg.find(">2</text>"), std::string::npos);
    EXPECT_NE(svg.find("112.70"), std::string::npos);
    EXPECT_EQ(cli("map '" + folder.path() + "' '" + folder.file("none.svg") + "'").status, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.file("none.svg")));
}

// Many `set` at once on one card: each reads, changes and replaces the card under its lock, so
// every change lands, and no temporary file is left beside the card.
TEST(PerfadorCli, ConcurrentSetsAllLand) {
    TempFolder folder;
    const std::string card = "'" + folder.file("card.txt") + "'";
    ASSERT_EQ(cli("new-card " + card).status, 0);
    const int writers = 24;
    std::string all;
    for (int n = 1; n <= writers; ++n) {
        all += std::string(VOLMAR_BINARY_DIR) + "/bin/perfador-cli set " + card + " " + std::to_string(n) +
               " 'shirota=N55*" + (n < 10 ? "0" : "") + std::to_string(n) + ".0' 'dolgota=E037*30.0' & ";
    }
    ASSERT_EQ(std::system(("{ " + all + "wait; } >/dev/null 2>&1").c_str()), 0);
    const std::string text = read_bytes(folder.file("card.txt"));
    for (int n = 1; n <= writers; ++n) {
        const std::string key = std::string("num_") + (n < 10 ? "0" : "") + std::to_string(n) + "=55*" +
                                (n < 10 ? "0" : "") + std::to_string(n) + ".0,037*30.0";
        EXPECT_NE(text.find(key), std::string::npos) << key;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "card.txt" || name == "card.txt.lock") << name;
    }
}
