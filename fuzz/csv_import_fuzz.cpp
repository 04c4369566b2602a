// The navigation database's CSV import into one of its tables (the first byte picks the table),
// on a database in a folder of its own.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_input.h"
#include "route_utility/nav_database.h"

namespace {

// Kept until the process ends (the toolkit's own globals go first at exit).
QCoreApplication* application = nullptr;
QTemporaryDir* folder = nullptr;
NavDatabase* database = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    application = new QCoreApplication(*argc, *argv);
    folder = new QTemporaryDir;
    auto* db = new NavDatabase;
    QString error;
    if (folder->isValid() && db->open(folder->path(), &error)) database = db;
    static const std::string path = folder->path().toStdString();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (database == nullptr) return 0;
    const NavTable table = static_cast<NavTable>(fuzz::take_byte(data, size) % 3);
    (void)database->import_csv_text(table, QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                                    QStringLiteral("fuzz.csv"));
    return 0;
}
