/*
 * Keeps turning points, aerodromes and radio beacons in one SQLite file, fills them from other
 * databases or CSV text, and hands the beacons out as records or a cached index. One table
 * description drives the SQL: its field order fixes the created columns, the values bound on
 * insert and the cells read from a source. Both kinds of import first gather rows in memory in
 * that order and then pass them to one shared insert routine. Opening comes first, because it
 * creates the connection and the tables that the queries rely on. The cached index is compared
 * with the database's change counters on each request and rebuilt when they differ.
 */
#include "route_utility/nav_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include "route_utility/edit_mask.h"

namespace {

// Makes each connection name unique in the process. Qt keeps connections in a global list by name,
// and adding a second one under the same name would replace the first.
int connection_counter = 0;

// Table and column names cannot be bound as parameters, so they are put into the SQL text as
// quoted identifiers. An inner quote is doubled: a"b becomes "a""b".
QString quoted(const QString& identifier) {
    QString q = identifier;
    q.replace(QChar('"'), QStringLiteral("\"\""));
    return QChar('"') + q + QChar('"');
}

// Field 0 of the table description becomes the key, so moving another field to the front changes
// which duplicates are refused. IF NOT EXISTS leaves a table that is already in the file as it is,
// so a field added to the description does not reach existing databases through this statement.
QString create_statement(const NavTableSpec& spec) {
    QStringList columns;
    for (size_t i = 0; i < spec.fields.size(); ++i) {
        // The name field is the natural key: two records of one name are refused.
        columns << quoted(QString::fromLatin1(spec.fields[i].name)) +
                       (i == 0 ? QStringLiteral(" TEXT PRIMARY KEY NOT NULL") : QStringLiteral(" TEXT"));
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(quoted(QString::fromLatin1(spec.name)), columns.join(QStringLiteral(", ")));
}

// The order returned here is the order of the columns in INSERT and SELECT, and so of the cells in
// every imported row.
QStringList column_names(const NavTableSpec& spec) {
    QStringList names;
    for (const NavField& f : spec.fields) {
        names << QString::fromLatin1(f.name);
    }
    return names;
}

QString located(const QString& what, const QString& path, const QString& why) {
    // The three texts go into a single arg call, which fills all places in one pass. With chained
    // calls, a percent sign and digit inside a path could be taken for a place to fill.
    return QStringLiteral("%1 (%2): %3").arg(what, QDir::toNativeSeparators(path), why);
}

}  // namespace

// The descriptions are static, built at the first call and kept until the program ends, so callers
// may hold the reference. The field names serve both as SQL column names and as the header names
// expected in a CSV file.
const NavTableSpec& nav_table_spec(NavTable table) {
    static const NavTableSpec ppm{"PPM",
                                  "ППМ",
                                  {{"PPMname", "Пункт", 180, nullptr},
                                   {"Shirota", "Широта", 70, mask::db_latitude},
                                   {"Dolgota", "Долгота", 70, mask::db_longitude}}};
    static const NavTableSpec airports{"Airports",
                                       "Аэродромы",
                                       {{"AirportName", "Аэропорт", 105, nullptr},
                                        {"Shirota", "Широта", 70, mask::db_latitude},
                                        {"Dolgota", "Долгота", 70, mask::db_longitude},
                                        {"VPPKurs", "Курс ВПП", 60, mask::db_course},
                                        {"MS", "Склонение", 60, nullptr},
                                        {"RM", "Маяк", 40, mask::db_beacon_number}}};
    static const NavTableSpec rm{"RM",
                                 "Радиомаяки",
                                 {{"RMname", "Маяк", 95, nullptr},
                                  {"Shirota", "Широта", 70, mask::db_latitude},
                                  {"Dolgota", "Долгота", 70, mask::db_longitude},
                                  {"Frequency", "Частота", 70, nullptr},
                                  {"MS", "Склонение", 70, nullptr}}};
    switch (table) {
        case NavTable::ppm: return ppm;
        case NavTable::airports: return airports;
        case NavTable::rm: return rm;
    }
    // Reached only by a value outside the enum, for instance one cast from an unexpected integer;
    // it is treated as the turning points table.
    return ppm;
}

// Walks the line once with a single flag for being inside quotes, where a comma is ordinary text.
// For example a,"b,""c""", gives three fields: a, then b,"c" and then an empty one. Blanks around
// fields are kept.
QStringList split_csv_line(const QString& line) {
    QStringList fields;
    QString field;
    bool in_quotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (in_quotes) {
            if (c == QChar('"')) {
                // A doubled quote stands for one quote character, so the second is stepped over; a
                // single one ends the quoted part.
                if (i + 1 < line.size() && line.at(i + 1) == QChar('"')) {
                    field += c;
                    ++i;
                } else {
                    in_quotes = false;
                }
            } else {
                field += c;
            }
        } else if (c == QChar('"')) {
            in_quotes = true;
        } else if (c == QChar(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it and is added here. An empty line therefore gives one
    // empty field, not an empty list.
    fields << field;
    return fields;
}

// The first object in the process gets the connection name NV_1, the next NV_2.
NavDatabase::NavDatabase() : connection_(QStringLiteral("%1_%2").arg(QLatin1String(nav_alias)).arg(++connection_counter)) {}

NavDatabase::~NavDatabase() {
    if (db_.isValid()) {
        db_.close();
        // Qt requires that no QSqlDatabase copy still refers to a connection when it is removed,
        // so the member is emptied before removeDatabase.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
    }
}

void NavDatabase::set_import_folders(const QStringList& folders) {
    import_folders_.clear();
    for (const QString& f : folders) {
        // Cleaning the path first lets different spellings of a folder count as one: /sim/ and
        // /sim/. both become /sim. The given order is kept, since the import takes the first
        // folder that has the file.
        const QString clean = QDir::cleanPath(f);
        if (!f.isEmpty() && !import_folders_.contains(clean)) {
            import_folders_ << clean;
        }
    }
}

QStringList NavDatabase::import_folders() const {
    return import_folders_.isEmpty() ? QStringList{folder_} : import_folders_;
}

bool NavDatabase::is_open() const { return db_.isValid() && db_.isOpen(); }

bool NavDatabase::open(const QString& folder, QString* error, const QString& starter_folder) {
    folder_ = folder;
    const QString path = QDir(folder).filePath(QString::fromLatin1(nav_database_file));
    // Must be found out before the database is opened, because SQLite creates a missing file and
    // afterwards every database would look old.
    const bool is_new = !QFileInfo::exists(path);
    // A later call, for instance after a failed opening, reuses the connection already registered
    // and only gives it the path again.
    if (!db_.isValid()) {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    }
    db_.setDatabaseName(path);
    if (!db_.open()) {
        if (error) {
            *error = located(QStringLiteral("Не удалось открыть базу данных"), path, db_.lastError().text());
        }
        return false;
    }
    for (const NavTable t : {NavTable::ppm, NavTable::airports, NavTable::rm}) {
        QSqlQuery q(db_);
        if (!q.exec(create_statement(nav_table_spec(t)))) {
            if (error) {
                *error = located(QStringLiteral("Не удалось создать таблицу ") + QLatin1String(nav_table_spec(t).name),
                                 path, q.lastError().text());
            }
            return false;
        }
    }
    if (is_new && !starter_folder.isEmpty()) {
        // A new database starts with the aerodromes and beacons shipped with the program.
        const QDir starter(starter_folder);
        // Starter files are matched by table name, such as RM.csv, and a table without one simply
        // stays empty. This runs after the tables are created, since the rows need somewhere to
        // go.
        for (const NavTable t : {NavTable::ppm, NavTable::airports, NavTable::rm}) {
            const QString csv = starter.filePath(QLatin1String(nav_table_spec(t).name) + QStringLiteral(".csv"));
            if (QFileInfo::exists(csv)) {
                import_csv_file(t, csv);
            }
        }
    }
    return true;
}

// Each row must hold its cells in the order of columns. The statement is prepared once and run per
// row inside one transaction, which spares SQLite a separate commit for every record.
ImportResult NavDatabase::import_rows(NavTable table, const std::vector<QStringList>& rows, const QStringList& columns) {
    ImportResult result;
    const NavTableSpec& spec = nav_table_spec(table);
    QStringList quoted_columns;
    QStringList marks;
    for (const QString& c : columns) {
        quoted_columns << quoted(c);
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoted(QString::fromLatin1(spec.name)), quoted_columns.join(QChar(',')), marks.join(QChar(',')));
    db_.transaction();
    QSqlQuery insert(db_);
    if (!insert.prepare(sql)) {
        db_.rollback();
        result.error = located(QStringLiteral("Не удалось подготовить импорт"), db_.databaseName(), insert.lastError().text());
        return result;
    }
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            // A row shorter than the column list gets a null string for each missing cell, so no
            // value of the previous row stays bound.
            insert.bindValue(static_cast<int>(i), i < row.size() ? row[i] : QString());
        }
        if (insert.exec()) {
            ++result.imported;
        } else {
            // In SQLite a refused insert undoes just that statement, so the rows put in before it
            // remain in the transaction.
            ++result.skipped;  // refused (a name already present): the next record goes on
        }
    }
    db_.commit();
    // Set even when every row was refused, so callers learn from the counts whether anything was
    // added.
    result.ok = true;
    return result;
}

ImportResult NavDatabase::import_from(NavTable table, const QString& source) {
    ImportResult result;
    const QString name = source.trimmed();
    // A separator or a dot name would point outside the folder being searched, so just a plain
    // file name is accepted.
    if (name.isEmpty() || name.contains(QChar('/')) || name.contains(QChar('\\')) || name == QStringLiteral(".") ||
        name == QStringLiteral("..")) {
        result.error = QStringLiteral("Неверное имя базы \"%1\": укажите имя файла из папки программы").arg(source);
        return result;
    }
    // The typed name only ever selects a file that exists in one of the import folders.
    QString chosen;
    QDir dir;
    const QStringList folders = import_folders();
    for (const QString& folder : folders) {
        dir = QDir(folder);
        const QStringList files = dir.entryList(QDir::Files);
        // Within a folder the exact name wins, then .db, then .csv: "list" picks list.db over
        // list.csv. Folders weigh more than endings, so list.csv in the first folder is taken
        // before list.db in the second.
        for (const QString& candidate : {name, name + QStringLiteral(".db"), name + QStringLiteral(".csv")}) {
            for (const QString& f : files) {
                if (f.compare(candidate, Qt::CaseInsensitive) == 0) {
                    // Keeps the spelling from the folder listing, not the typed one, so the path
                    // also works on file systems that tell upper and lower case apart.
                    chosen = f;
                    break;
                }
            }
            if (!chosen.isEmpty()) {
                break;
            }
        }
        if (!chosen.isEmpty()) {
            break;
        }
    }
    if (chosen.isEmpty()) {
        QStringList shown;
        for (const QString& f : folders) {
            shown << QDir::toNativeSeparators(f);
        }
        result.error = QStringLiteral("Не найдена база \"%1\": такого файла нет ни в одной из папок %2")
                           .arg(name, shown.join(QStringLiteral(", ")));
        return result;
    }
    // dir still stands at the folder where the search stopped, the one that holds the chosen file.
    const QString path = dir.filePath(chosen);
    if (chosen.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        return import_csv_file(table, path);
    }
    const NavTableSpec& spec = nav_table_spec(table);
    const QString source_connection = connection_ + QStringLiteral("_import");
    std::vector<QStringList> rows;
    {
        // The source connection and its query live inside this block so that both are gone before
        // removeDatabase is called below. Errors are stored in result rather than returned at
        // once, so the connection is removed on each path.
        QSqlDatabase src = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), source_connection);
        src.setDatabaseName(path);
        // Options take effect when the connection opens, so they are set before open. Read-only
        // mode keeps the import from changing the source file.
        src.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!src.open()) {
            result.error = located(QStringLiteral("Не удалось открыть базу"), path, src.lastError().text());
        } else {
            QString table_name;
            for (const QString& t : src.tables()) {
                if (t.compare(QLatin1String(spec.name), Qt::CaseInsensitive) == 0) {
                    // Takes the name as the source database spells it; the name placed in the
                    // query thus comes from its own list of tables.
                    table_name = t;
                }
            }
            if (table_name.isEmpty()) {
                result.error = located(QStringLiteral("В базе нет таблицы ") + QLatin1String(spec.name), path,
                                       QStringLiteral("таблицы: ") + src.tables().join(QStringLiteral(", ")));
            } else {
                QStringList quoted_columns;
                for (const QString& c : column_names(spec)) {
                    quoted_columns << quoted(c);
                }
                QSqlQuery q(src);
                if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(quoted_columns.join(QChar(',')), quoted(table_name)))) {
                    result.error = located(QStringLiteral("Не удалось прочитать таблицу ") + table_name, path,
                                           q.lastError().text());
                } else {
                    while (q.next()) {
                        QStringList row;
                        for (qsizetype i = 0; i < quoted_columns.size(); ++i) {
                            row << q.value(static_cast<int>(i)).toString();
                        }
                        rows.push_back(row);
                    }
                }
            }
            src.close();
        }
    }
    QSqlDatabase::removeDatabase(source_connection);
    if (!result.error.isEmpty()) {
        return result;
    }
    // This assignment replaces the whole result, so the source path can be filled in only
    // afterwards.
    result = import_rows(table, rows, column_names(spec));
    result.source = path;
    return result;
}

ImportResult NavDatabase::import_csv_file(NavTable table, const QString& path) {
    ImportResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        result.error = located(QStringLiteral("Не удалось открыть файл"), path, file.errorString());
        return result;
    }
    return import_csv_text(table, QString::fromUtf8(file.readAll()), path);
}

ImportResult NavDatabase::import_csv_text(NavTable table, const QString& text, const QString& path) {
    ImportResult result;
    // QTextStream needs a pointer to a string it may modify, hence the copy of the constant text.
    QString content = text;
    QTextStream in(&content, QIODevice::ReadOnly);
    const QStringList header = split_csv_line(in.readLine());
    const QStringList wanted = column_names(nav_table_spec(table));
    // For each wanted column, its position in the file, so the file may order its columns freely
    // and carry extra ones. For table RM a header MS,RMname,Shirota,Dolgota,Frequency gives 1, 2,
    // 3, 4, 0.
    std::vector<qsizetype> index;
    for (const QString& w : wanted) {
        qsizetype found = -1;
        for (qsizetype i = 0; i < header.size(); ++i) {
            if (header[i].trimmed().compare(w, Qt::CaseInsensitive) == 0) {
                // The search goes on after a match, so if a header names a column twice, the last
                // one counts.
                found = i;
            }
        }
        if (found < 0) {
            result.error = located(QStringLiteral("В файле нет столбца ") + w, path,
                                   QStringLiteral("первая строка должна назвать столбцы: ") + wanted.join(QChar(',')));
            // Leaves before any row is inserted, so a file with an incomplete header changes
            // nothing in the table.
            return result;
        }
        index.push_back(found);
    }
    std::vector<QStringList> rows;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty()) {
            continue;
        }
        const QStringList fields = split_csv_line(line);
        QStringList row;
        for (const qsizetype i : index) {
            // Data cells are taken as they stand, without the trimming that header names get; a
            // line that ends early gives null strings for the rest.
            row << (i < fields.size() ? fields[i] : QString());
        }
        rows.push_back(row);
    }
    result = import_rows(table, rows, wanted);
    result.source = path;
    return result;
}

std::vector<BeaconRecord> NavDatabase::beacons(QString* error) {
    std::vector<BeaconRecord> out;
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT \"RMname\", \"Shirota\", \"Dolgota\", \"Frequency\", \"MS\" FROM \"RM\" ORDER BY rowid"))) {
        if (error) {
            *error = located(QStringLiteral("Не удалось открыть таблицу RM"), db_.databaseName(), q.lastError().text());
        }
        return out;
    }
    while (q.next()) {
        // Values go into the record by position, so the SELECT list and the record's fields must
        // be changed together. The name is converted to UTF-8, while the other texts become
        // Latin-1, where a character such as the degree sign takes one byte.
        out.push_back({q.value(0).toString().toStdString(), q.value(1).toString().toLatin1().toStdString(),
                       q.value(2).toString().toLatin1().toStdString(), q.value(3).toString().toLatin1().toStdString(),
                       q.value(4).toString().toLatin1().toStdString()});
    }
    return out;
}

// Returns false both when the query fails and when no beacon matches, and out is then left
// untouched. The name is compared exactly, including letter case.
bool NavDatabase::find_beacon(const QString& name, BeaconRecord& out) {
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT \"RMname\", \"Shirota\", \"Dolgota\", \"Frequency\", \"MS\" FROM \"RM\" WHERE \"RMname\" = ? "
                             "ORDER BY rowid LIMIT 1"));
    q.addBindValue(name);
    if (!q.exec() || !q.next()) {
        return false;
    }
    out = {q.value(0).toString().toStdString(), q.value(1).toString().toLatin1().toStdString(),
           q.value(2).toString().toLatin1().toStdString(), q.value(3).toString().toLatin1().toStdString(),
           q.value(4).toString().toLatin1().toStdString()};
    return true;
}

// Two counters are needed because each sees one side: total_changes counts rows changed through
// this connection, and data_version moves when another connection commits. A value that cannot be
// read stays -1.
std::pair<qint64, qint64> NavDatabase::change_mark() {
    QSqlQuery q(db_);
    qint64 own = -1;
    qint64 version = -1;
    if (q.exec(QStringLiteral("SELECT total_changes()")) && q.next()) {
        own = q.value(0).toLongLong();
    }
    if (q.exec(QStringLiteral("PRAGMA data_version")) && q.next()) {
        version = q.value(0).toLongLong();
    }
    return {own, version};
}

// The returned pointer belongs to this object and holds until a later call rebuilds or drops the
// index, so callers should ask again rather than store it.
const BeaconIndex* NavDatabase::beacon_index(QString* error) {
    const std::pair<qint64, qint64> mark = change_mark();
    // A mark of -1 never counts as a match, so a failed counter leads to a fresh read. Changes to
    // the other tables also move the mark: after five new turning points 120 becomes 125 and the
    // beacons are read again.
    if (beacon_cache_ && mark == cache_mark_ && mark.first >= 0 && mark.second >= 0) {
        return beacon_cache_.get();
    }
    QString read_error;
    std::vector<BeaconRecord> records = beacons(&read_error);
    // An empty list alone does not show a failure, since RM may hold no beacons; the error text
    // tells the two apart.
    if (!read_error.isEmpty()) {
        beacon_cache_.reset();
        if (error) {
            *error = read_error;
        }
        return nullptr;
    }
    beacon_cache_ = std::make_unique<BeaconIndex>(std::move(records));
    // Stores the mark taken before the read. If another connection commits in between, the next
    // call sees a newer mark and reads again, whereas a mark taken afterwards could hide that
    // change.
    cache_mark_ = mark;
    return beacon_cache_.get();
}
