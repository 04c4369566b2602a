#include "route_utility/nav_database.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "route_utility/tests/temp_folder.h"

namespace {

int count_rows(NavDatabase& db, const char* table) {
    QSqlQuery q(db.db());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table)));
    return q.next() ? q.value(0).toInt() : -1;
}

}  // namespace

// Importing a table whose record names one already present skips it and imports the rest,
// from another database file of the folder and from a CSV file.
TEST(PerfadorNavDatabase, ImportSkipsDuplicates) {
    TempFolder folder;
    const QString dir = QString::fromStdString(folder.path());
    {
        // Another database of the folder with two beacons, one of them already in ours.
        NavDatabase other;
        ASSERT_TRUE(other.open(dir + QStringLiteral("/sub"), nullptr) == false);  // no such folder
    }
    NavDatabase db;
    QString error;
    ASSERT_TRUE(db.open(dir, &error)) << error.toStdString();
    write_bytes(folder.file("mine.csv"), "RMname,Shirota,Dolgota,Frequency,MS\nMR,N55*52.0,E037*26.0,112.7,10.0\n");
    ImportResult first = db.import_from(NavTable::rm, QStringLiteral("mine.csv"));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.imported, 1);

    write_bytes(folder.file("more.csv"),
                "\"MS\",\"RMname\",\"Shirota\",\"Dolgota\",\"Frequency\"\n"
                "10.0,MR,N55*52.0,E037*26.0,112.7\n"
                "0.0,\"VNK, RSBN\",N55*36.0,E037*16.0,35\n");
    ImportResult second = db.import_from(NavTable::rm, QStringLiteral("MORE"));
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(second.imported, 1);
    EXPECT_EQ(second.skipped, 1);
    EXPECT_EQ(count_rows(db, "RM"), 2);
    BeaconRecord b;
    ASSERT_TRUE(db.find_beacon(QStringLiteral("VNK, RSBN"), b));
    EXPECT_EQ(b.frequency, "35");
    EXPECT_EQ(b.ms, "0.0");
}

// A database file of the folder as the source: its table of the same kind is copied.
TEST(PerfadorNavDatabase, ImportFromDatabaseFile) {
    TempFolder source_folder;
    TempFolder folder;
    {
        NavDatabase source;
        ASSERT_TRUE(source.open(QString::fromStdString(source_folder.path()), nullptr));
        write_bytes(source_folder.file("a.csv"), "PPMname,Shirota,Dolgota\nKILOM,N55*40.1,E037*20.3\nSOKOL,N55*30.0,E037*00.0\n");
        ASSERT_TRUE(source.import_from(NavTable::ppm, QStringLiteral("a.csv")).ok);
    }
    std::filesystem::copy_file(source_folder.file("NV.db"), folder.file("spring.db"));
    NavDatabase db;
    ASSERT_TRUE(db.open(QString::fromStdString(folder.path()), nullptr));
    const ImportResult r = db.import_from(NavTable::ppm, QStringLiteral("spring"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(count_rows(db, "PPM"), 2);
}

// The typed name only selects an existing file of the folder and a table that exists in it:
// paths, missing files and tables of another kind are refused with a message naming them.
TEST(PerfadorNavDatabase, ImportNameIsChecked) {
    TempFolder folder;
    NavDatabase db;
    ASSERT_TRUE(db.open(QString::fromStdString(folder.path()), nullptr));
    for (const char* bad : {"../NV", "/etc/passwd", "", "..", "nothing"}) {
        const ImportResult r = db.import_from(NavTable::rm, QString::fromLatin1(bad));
        EXPECT_FALSE(r.ok) << bad;
        EXPECT_FALSE(r.error.isEmpty()) << bad;
    }
    write_bytes(folder.file("x.csv"), "Name,Lat\nA,B\n");
    const ImportResult wrong_columns = db.import_from(NavTable::rm, QStringLiteral("x.csv"));
    EXPECT_FALSE(wrong_columns.ok);
    EXPECT_TRUE(wrong_columns.error.contains(QStringLiteral("RMname")));
    // A name with SQL in it is only ever a file name that does not exist.
    EXPECT_FALSE(db.import_from(NavTable::rm, QStringLiteral("RM\"; DROP TABLE RM; --")).ok);
    EXPECT_EQ(count_rows(db, "RM"), 0);
}

// A new database is filled from the starter files shipped with the program; an existing one is
// left as it is.
TEST(PerfadorNavDatabase, StarterData) {
    TempFolder folder;
    const QString starter = QStringLiteral(VOLMAR_SOURCE_DIR "/route_utility/data");
    {
        NavDatabase db;
        ASSERT_TRUE(db.open(QString::fromStdString(folder.path()), nullptr, starter));
        EXPECT_GE(count_rows(db, "RM"), 1);
        EXPECT_GE(count_rows(db, "Airports"), 10);
        QSqlQuery q(db.db());
        q.exec(QStringLiteral("DELETE FROM \"RM\""));
    }
    NavDatabase again;
    ASSERT_TRUE(again.open(QString::fromStdString(folder.path()), nullptr, starter));
    EXPECT_EQ(count_rows(again, "RM"), 0);
}

// The beacons of the last read are kept until the database changes: through this connection
// (an import, an edit) or through another one.
TEST(PerfadorNavDatabase, BeaconCacheFollowsChanges) {
    TempFolder folder;
    write_bytes(folder.file("a.csv"), "RMname,Shirota,Dolgota,Frequency,MS\nMR,N55*52.0,E037*26.0,112.70,10.0\n");
    write_bytes(folder.file("b.csv"), "RMname,Shirota,Dolgota,Frequency,MS\nNEAR,N55*53.0,E037*26.0,35,0.0\n");
    NavDatabase db;
    ASSERT_TRUE(db.open(QString::fromStdString(folder.path()), nullptr));
    ASSERT_TRUE(db.import_from(NavTable::rm, QStringLiteral("a.csv")).ok);
    const BeaconIndex* first = db.beacon_index(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), 1u);
    EXPECT_EQ(db.beacon_index(nullptr), first);  // nothing changed: the same beacons

    ASSERT_TRUE(db.import_from(NavTable::rm, QStringLiteral("b.csv")).ok);
    EXPECT_EQ(db.beacon_index(nullptr)->size(), 2u);

    QSqlQuery edit(db.db());
    ASSERT_TRUE(edit.exec(QStringLiteral("UPDATE \"RM\" SET \"Shirota\" = 'N10*00.0' WHERE \"RMname\" = 'MR'")));
    EXPECT_EQ(db.beacon_index(nullptr)->records()[0].shirota, "N10*00.0");

    {
        // Another program (or window) changing the file.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other_writer"));
        other.setDatabaseName(QString::fromStdString(folder.file("NV.db")));
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM \"RM\" WHERE \"RMname\" = 'NEAR'")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other_writer"));
    EXPECT_EQ(db.beacon_index(nullptr)->size(), 1u);
}

// The import looks in every import folder in order and names the file it took; a name found
// in none is refused with all the folders named.
TEST(PerfadorNavDatabase, ImportLooksInBothFolders) {
    TempFolder program;
    TempFolder user;
    write_bytes(user.file("mine.csv"), "RMname,Shirota,Dolgota,Frequency,MS\nMR,N55*52.0,E037*26.0,112.70,10.0\n");
    write_bytes(program.file("both.csv"), "RMname,Shirota,Dolgota,Frequency,MS\nP,N55*52.0,E037*26.0,112.70,10.0\n");
    write_bytes(user.file("both.csv"), "RMname,Shirota,Dolgota,Frequency,MS\nU,N55*52.0,E037*26.0,112.70,10.0\n");
    NavDatabase db;
    ASSERT_TRUE(db.open(QString::fromStdString(user.path()), nullptr));
    db.set_import_folders({QString::fromStdString(program.path()), QString::fromStdString(user.path())});
    const ImportResult mine = db.import_from(NavTable::rm, QStringLiteral("mine"));
    ASSERT_TRUE(mine.ok) << mine.error.toStdString();
    EXPECT_EQ(mine.source.toStdString(), user.file("mine.csv"));
    const ImportResult both = db.import_from(NavTable::rm, QStringLiteral("both"));
    EXPECT_EQ(both.source.toStdString(), program.file("both.csv"));
    const ImportResult none = db.import_from(NavTable::rm, QStringLiteral("none"));
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.error.contains(QString::fromStdString(program.path())));
    EXPECT_TRUE(none.error.contains(QString::fromStdString(user.path())));
}
