// Beacon auto-selection of the route utility on real-sized navigation databases: the world's
// VOR and DME beacons from the public-domain navaid list, and the same beacons repeated with
// shifted positions up to 100 000 records. Measures the steps of a recalculation ("Пересчет")
// apart and together: reading table RM in one query, the distance filter over every record and
// through the latitude band of the index, and the whole window path (beacons kept from the last
// read, the band, the grid filled), which checks that it lists exactly what the whole table does.
//
// The beacon tables are built at start from navaids.csv (VOLMAR_NAVAIDS_CSV, or the environment
// variable of the same name); without the file every benchmark is skipped with a message.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QSet>
#include <QTableView>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "route_utility/auto_selection_window.h"
#include "route_utility/beacon_selection.h"
#include "route_utility/nav_database.h"
#include "route_utility/tests/temp_folder.h"
#include "route_utility/ui_services.h"

namespace {

// Reference point of the runs: central Moscow, among the densest beacon areas of the list.
const std::string ref_lat = "N55*45.2";
const std::string ref_lon = "E037*30.5";

constexpr long large_table_beacons = 100000;
constexpr long opening_radius_km = 300;    // the window's radius when it opens
constexpr long widest_radius_km = 10000;   // the radius spinner's top: most of the table listed

// VOR/DME beacons only: the card has no slot kind for NDBs.
constexpr double vor_band_low_khz = 108000.0;
constexpr double vor_band_high_khz = 118000.0;
constexpr double tenths_per_degree = 600.0;  // tenths of a minute of arc

// Shifted copies: each copy turns the world by a share of the full circle in longitude and
// nudges it in latitude, so that no two records share a position.
constexpr double full_circle_deg = 360.0;
constexpr double copy_lat_step_deg = 0.25;
constexpr int copy_lat_pattern = 7;
constexpr double lat_limit_deg = 89.9;

struct NavaidBeacon {
    QString name;
    double lat_deg = 0.0;
    double lon_deg = 0.0;
    QString frequency;
    QString ms;
};

QString navaids_path() {
    if (const char* env = std::getenv("VOLMAR_NAVAIDS_CSV"); env != nullptr && *env != '\0') {
        return QString::fromLocal8Bit(env);
    }
#ifdef VOLMAR_NAVAIDS_CSV
    return QStringLiteral(VOLMAR_NAVAIDS_CSV);
#else
    return {};
#endif
}

// Card text form of an angle: N55*45.2, E037*30.5 (tenths of a minute, halves to even).
QString card_coordinate(double value_deg, bool latitude) {
    const QChar letter = latitude ? (value_deg >= 0 ? QChar('N') : QChar('S')) : (value_deg >= 0 ? QChar('E') : QChar('W'));
    const long tenths = std::lrint(std::fabs(value_deg) * tenths_per_degree);
    const long degrees = tenths / static_cast<long>(tenths_per_degree);
    const long rest = tenths % static_cast<long>(tenths_per_degree);
    return QStringLiteral("%1%2*%3.%4")
        .arg(letter)
        .arg(degrees, latitude ? 2 : 3, 10, QChar('0'))
        .arg(rest / 10, 2, 10, QChar('0'))
        .arg(rest % 10);
}

// Megahertz as the database keeps it, one or two decimals: 114.6, 113.85, 115.0.
QString megahertz(double khz) {
    QString text = QString::number(khz / 1000.0, 'f', 2);
    if (text.endsWith(QChar('0'))) {
        text.chop(1);
    }
    return text;
}

std::vector<NavaidBeacon> read_world_beacons(const QString& path, QString& error) {
    std::vector<NavaidBeacon> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("navaid list %1 not readable (%2): auto-selection benchmarks skipped")
                    .arg(path, file.errorString());
        return out;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    const QStringList header = split_csv_line(in.readLine());
    const std::array<const char*, 7> wanted{"ident", "name", "type", "frequency_khz", "latitude_deg", "longitude_deg",
                                            "magnetic_variation_deg"};
    std::array<qsizetype, 7> col{};
    for (size_t i = 0; i < wanted.size(); ++i) {
        col[i] = header.indexOf(QLatin1String(wanted[i]));
        if (col[i] < 0) {
            error = QStringLiteral("navaid list %1 has no column %2").arg(path, QLatin1String(wanted[i]));
            return {};
        }
    }
    const qsizetype needed = *std::max_element(col.begin(), col.end()) + 1;
    const QSet<QString> types{QStringLiteral("VOR"), QStringLiteral("VOR-DME"), QStringLiteral("VORTAC"),
                              QStringLiteral("DME")};
    QSet<QString> seen;
    while (!in.atEnd()) {
        const QStringList f = split_csv_line(in.readLine());
        if (f.size() < needed || !types.contains(f[col[2]])) {
            continue;
        }
        bool ok_khz = false;
        bool ok_lat = false;
        bool ok_lon = false;
        const double khz = f[col[3]].toDouble(&ok_khz);
        const double lat = f[col[4]].toDouble(&ok_lat);
        const double lon = f[col[5]].toDouble(&ok_lon);
        if (!ok_khz || !ok_lat || !ok_lon || khz < vor_band_low_khz || khz >= vor_band_high_khz) {
            continue;
        }
        const QString name = f[col[0]] + QChar(' ') + f[col[1]];
        if (seen.contains(name)) {
            continue;  // the name is the table's key
        }
        seen.insert(name);
        bool ok_var = false;
        const double var = f[col[6]].toDouble(&ok_var);
        out.push_back({name, lat, lon, megahertz(khz), ok_var ? QString::number(var, 'f', 1) : QStringLiteral("0.0")});
    }
    if (out.empty()) {
        error = QStringLiteral("navaid list %1 holds no VOR/DME beacon").arg(path);
    }
    return out;
}

QString csv_field(const QString& text) {
    QString q = text;
    q.replace(QChar('"'), QStringLiteral("\"\""));
    return QChar('"') + q + QChar('"');
}

double fold_latitude(double lat_deg) { return std::clamp(lat_deg, -lat_limit_deg, lat_limit_deg); }

double wrap_longitude(double lon_deg) {
    double lon = std::fmod(lon_deg + 180.0, full_circle_deg);
    if (lon < 0) {
        lon += full_circle_deg;
    }
    return lon - 180.0;
}

// Writes `count` records to an RM CSV file: the world as read, then shifted copies of it.
bool write_rm_csv(const std::string& path, const std::vector<NavaidBeacon>& world, long count) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        return false;
    }
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << "RMname,Shirota,Dolgota,Frequency,MS\n";
    const long copies = (count + static_cast<long>(world.size()) - 1) / static_cast<long>(world.size());
    long written = 0;
    for (long k = 0; k < copies && written < count; ++k) {
        const double lon_shift = full_circle_deg * static_cast<double>(k) / static_cast<double>(copies);
        const double lat_shift = copy_lat_step_deg * static_cast<double>(k % copy_lat_pattern);
        for (const NavaidBeacon& b : world) {
            if (written == count) {
                break;
            }
            const QString name = k == 0 ? b.name : b.name + QStringLiteral(" #%1").arg(k);
            out << csv_field(name) << ',' << card_coordinate(fold_latitude(b.lat_deg + lat_shift), true) << ','
                << card_coordinate(wrap_longitude(b.lon_deg + lon_shift), false) << ',' << b.frequency << ','
                << b.ms << '\n';
            ++written;
        }
    }
    return out.status() == QTextStream::Ok;
}

class QuietServices : public UiServices {
public:
    void message(QWidget*, const QString&) override {}
    void error(QWidget*, const QString& text) override { last_error = text; }
    QString save_file_name(QWidget*, const QString&, const QString&) override { return {}; }
    QString open_file_name(QWidget*, const QString&, const QString&) override { return {}; }
    QString folder_name(QWidget*, const QString&, const QString&) override { return {}; }
    Keep ask_save_changes(QWidget*, const QString&) override { return Keep::discard; }
    QString last_error;
};

// One navigation database per table size, built once and shared by the benchmarks of that size.
struct BeaconTable {
    TempFolder folder;
    NavDatabase db;
    long beacons = 0;
    QString error;
};

std::vector<NavaidBeacon>& world_beacons() {
    static std::vector<NavaidBeacon> world;
    return world;
}

QString& setup_error() {
    static QString error;
    return error;
}

// The database connections must close while the application object still lives.
std::vector<std::pair<long, std::unique_ptr<BeaconTable>>>& tables() {
    static std::vector<std::pair<long, std::unique_ptr<BeaconTable>>> all;
    return all;
}

BeaconTable& table_of(long count) {
    for (auto& [n, t] : tables()) {
        if (n == count) {
            return *t;
        }
    }
    auto t = std::make_unique<BeaconTable>();
    const std::string csv = t->folder.file("RM.csv");
    if (!write_rm_csv(csv, world_beacons(), count)) {
        t->error = QStringLiteral("cannot write %1").arg(QString::fromStdString(csv));
    } else if (t->db.open(QString::fromStdString(t->folder.path()), &t->error)) {
        const ImportResult r = t->db.import_csv_file(NavTable::rm, QString::fromStdString(csv));
        if (!r.ok) {
            t->error = r.error;
        }
        t->beacons = r.imported;
    }
    tables().emplace_back(count, std::move(t));
    return *tables().back().second;
}

// Prepares the table of the benchmark's size; false (and the benchmark skipped) when it cannot.
BeaconTable* prepared(benchmark::State& state, long count) {
    if (!setup_error().isEmpty()) {
        state.SkipWithError(setup_error().toStdString().c_str());
        return nullptr;
    }
    BeaconTable& t = table_of(count);
    if (!t.error.isEmpty()) {
        state.SkipWithError(t.error.toStdString().c_str());
        return nullptr;
    }
    state.counters["beacons"] = static_cast<double>(t.beacons);
    return &t;
}

// Reading table RM into memory in one query.
void load_beacons(benchmark::State& state, long count) {
    BeaconTable* t = prepared(state, count);
    if (t == nullptr) {
        return;
    }
    for (auto _ : state) {
        QString error;
        std::vector<BeaconRecord> beacons = t->db.beacons(&error);
        benchmark::DoNotOptimize(beacons.data());
    }
}

// The distance filter over beacons already in memory: every record, or the index's band.
void select(benchmark::State& state, long count, long radius_km, bool indexed) {
    BeaconTable* t = prepared(state, count);
    if (t == nullptr) {
        return;
    }
    QString error;
    const BeaconIndex index(t->db.beacons(&error));
    size_t listed = 0;
    for (auto _ : state) {
        SelectionResult r = indexed ? index.select(ref_lat, ref_lon, radius_km) : index.select_all(ref_lat, ref_lon, radius_km);
        listed = r.rows.size();
        benchmark::DoNotOptimize(r.rows.data());
    }
    state.counters["listed"] = static_cast<double>(listed);
}

// "Пересчет" as the crew meets it: the beacons of the last read, the band, the grid filled.
void recalculate(benchmark::State& state, long count, long radius_km) {
    BeaconTable* t = prepared(state, count);
    if (t == nullptr) {
        return;
    }
    QuietServices ui;
    AutoSelectionWindow window(t->db, ui);
    window.start(ref_lat, ref_lon);
    for (auto _ : state) {
        window.calculate(radius_km);
    }
    if (!ui.last_error.isEmpty()) {
        state.SkipWithError(ui.last_error.toStdString().c_str());
        return;
    }
    // The same rows as the distance of every record gives, in the same order.
    QString error;
    const SelectionResult all = BeaconIndex(t->db.beacons(&error)).select_all(ref_lat, ref_lon, radius_km);
    const std::vector<BeaconDistance>& listed = window.list()->rows();
    bool same = listed.size() == all.rows.size();
    for (size_t row = 0; same && row < listed.size(); ++row) {
        same = listed[row].name == all.rows[row].name && listed[row].distance_km == all.rows[row].distance_km;
    }
    if (!same) {
        state.SkipWithError("the window lists other beacons than the whole table gives");
        return;
    }
    state.counters["listed"] = static_cast<double>(window.grid()->model()->rowCount());
}

void register_all() {
    const long world = static_cast<long>(world_beacons().size());
    // Without the navaid list the benchmarks are still registered, to report the skip.
    const std::vector<std::pair<std::string, long>> sizes{{"world", std::max(world, 1L)},
                                                          {"100k", large_table_beacons}};
    for (const auto& [label, count] : sizes) {
        const long n = count;
        benchmark::RegisterBenchmark(("AutoSelection/LoadTable/" + label).c_str(),
                                     [n](benchmark::State& s) { load_beacons(s, n); })
            ->Unit(benchmark::kMillisecond);
        for (const long radius : {opening_radius_km, widest_radius_km}) {
            const std::string suffix = label + "/radius_km:" + std::to_string(radius);
            benchmark::RegisterBenchmark(("AutoSelection/Filter/all/" + suffix).c_str(),
                                         [n, radius](benchmark::State& s) { select(s, n, radius, false); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("AutoSelection/Filter/indexed/" + suffix).c_str(),
                                         [n, radius](benchmark::State& s) { select(s, n, radius, true); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("AutoSelection/Recalculate/" + suffix).c_str(),
                                         [n, radius](benchmark::State& s) { recalculate(s, n, radius); })
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // the window is never shown
    }
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);

    const QString path = navaids_path();
    if (path.isEmpty() || !QFile::exists(path)) {
        setup_error() = QStringLiteral("navaid list not found (%1): auto-selection benchmarks skipped")
                            .arg(path.isEmpty() ? QStringLiteral("no path given") : path);
        std::fprintf(stderr, "%s\n", setup_error().toLocal8Bit().constData());
    } else {
        world_beacons() = read_world_beacons(path, setup_error());
        if (!setup_error().isEmpty()) {
            std::fprintf(stderr, "%s\n", setup_error().toLocal8Bit().constData());
        }
    }
    register_all();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tables().clear();
    return 0;
}
