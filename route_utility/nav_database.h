// The navigation database: tables PPM (named turning points), Airports and RM (radio beacons),
// every field text, in one SQLite file NV.db in the program's folder. The name field of each
// table is its primary key, so a second record of the same name is refused.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "route_utility/beacon_selection.h"

enum class NavTable { ppm = 0, airports = 1, rm = 2 };

struct NavField {
    const char* name;       // column name
    const char* title;      // grid title
    int width_px;           // grid column width
    const char* edit_mask;  // null when free text
};

struct NavTableSpec {
    const char* name;   // table name
    const char* title;  // window title
    std::vector<NavField> fields;
};

const NavTableSpec& nav_table_spec(NavTable table);

inline constexpr const char* nav_alias = "NV";
inline constexpr const char* nav_database_file = "NV.db";

struct ImportResult {
    bool ok = false;
    int imported = 0;
    int skipped = 0;    // refused by the database (a name already present)
    QString error;      // what failed and where
    QString source;     // the file the records came from
};

class NavDatabase {
public:
    NavDatabase();
    ~NavDatabase();
    NavDatabase(const NavDatabase&) = delete;
    NavDatabase& operator=(const NavDatabase&) = delete;

    // Opens (and when new, creates) the database file of the folder; the three tables are
    // created when missing. When the file is new and starter CSV files are given, they fill it.
    bool open(const QString& folder, QString* error, const QString& starter_folder = {});
    bool is_open() const;
    QSqlDatabase& db() { return db_; }
    QString folder() const { return folder_; }

    // Imports the records of a table of the same kind. `source` names a database file of one
    // of the import folders ("other" or "other.db") that holds a table of this kind, or a CSV
    // file there ("list.csv") whose header line names the columns; the folders are searched in
    // order and the result names the file taken. Nothing but an existing file of those folders
    // and an existing table in it is ever opened.
    ImportResult import_from(NavTable table, const QString& source);
    // The folders the import looks in: the database's own folder unless others are set (the
    // program's folder first, then the one the database lives in when that is another).
    void set_import_folders(const QStringList& folders);
    QStringList import_folders() const;
    ImportResult import_csv_file(NavTable table, const QString& path);
    // The same for a CSV text already read; path names it in the messages.
    ImportResult import_csv_text(NavTable table, const QString& text, const QString& path);

    // Every beacon of RM in table order, read in one query.
    std::vector<BeaconRecord> beacons(QString* error);
    // The beacons of RM ready for auto-selection, kept from the last read until the database
    // changes (through this connection or any other); null with the error when RM cannot be read.
    const BeaconIndex* beacon_index(QString* error);
    // The beacon of the given name, first match.
    bool find_beacon(const QString& name, BeaconRecord& out);

private:
    ImportResult import_rows(NavTable table, const std::vector<QStringList>& rows, const QStringList& columns);
    // What tells a change of the database: this connection's count of changed rows and the
    // file's version as other connections commit.
    std::pair<qint64, qint64> change_mark();
    QSqlDatabase db_;
    QString connection_;
    QString folder_;
    QStringList import_folders_;
    std::unique_ptr<BeaconIndex> beacon_cache_;
    std::pair<qint64, qint64> cache_mark_{-1, -1};
};

// Splits one CSV line (comma-separated, optional double quotes, "" inside quotes).
QStringList split_csv_line(const QString& line);
