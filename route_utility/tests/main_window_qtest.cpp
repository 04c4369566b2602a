// The main window driven through its widgets: keys typed into the masked fields, buttons
// clicked, menu items triggered; the card and the written files checked.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSpinBox>
#include <QTableView>
#include <functional>

#include "route_utility/beacon_selection.h"
#include "nav_computer/card_reader.h"
#include "route_utility/database_window.h"
#include "route_utility/flight_plan.h"
#include "route_utility/nav_database.h"

#include "route_utility/main_window.h"
#include "route_utility/route_card.h"
#include "route_utility/route_map_view.h"
#include "route_utility/settings_file.h"
#include "route_utility/ui_services.h"
#include "route_utility/utility_messages.h"

namespace {

// Records every message and answers the file choosers with prepared names.
class RecordingServices : public UiServices {
public:
    QStringList messages;
    QStringList errors;
    QString next_save;
    QString next_open;
    QString last_filter;
    void message(QWidget*, const QString& text) override { messages << text; }
    void error(QWidget*, const QString& text) override { errors << text; }
    QString save_file_name(QWidget*, const QString& filter, const QString&) override {
        last_filter = filter;
        return next_save;
    }
    QString open_file_name(QWidget*, const QString& filter, const QString&) override {
        last_filter = filter;
        return next_open;
    }
    QString next_folder;
    QString folder_name(QWidget*, const QString&, const QString&) override { return next_folder; }
    QStringList questions;
    Keep next_keep = Keep::discard;
    Keep ask_save_changes(QWidget*, const QString& text) override {
        questions << text;
        return next_keep;
    }
    // Works the modal dialog instead of a user, then gives its result.
    std::function<void(QDialog&)> on_dialog;
    int run_dialog(QDialog& dialog) override {
        if (on_dialog) {
            on_dialog(dialog);
        }
        return dialog.result();
    }
};

QString cell(const QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
}

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    RecordingServices ui_;
    QTemporaryDir dir_;
    MainWindow* window_ = nullptr;

    template <class T>
    T* find(const char* name) {
        T* w = window_->findChild<T*>(QString::fromLatin1(name));
        if (!w) {
            qFatal("no control %s", name);
        }
        return w;
    }

    void type_into(const char* name, const QString& keys) {
        auto* edit = find<QLineEdit>(name);
        edit->clear();
        edit->setFocus();
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, keys);
    }

    RouteMapView* findChild_map() { return find<RouteMapView>("RouteMap"); }

    void click(const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }

    QStringList memo_lines() { return find<QPlainTextEdit>("Memo")->toPlainText().split(QChar('\n')); }

    QString settings_path() const { return dir_.filePath(QStringLiteral("config.ini")); }

private slots:
    void initTestCase() { QVERIFY(install_russian_translations()); }

    void init() {
        ui_ = RecordingServices{};
        reset(route_card());
        config_data() = ConfigData{};
        QFile::remove(settings_path());
        SettingsPaths paths;
        paths.read = settings_path().toStdString();
        paths.write = paths.read;
        paths.database_folder = dir_.path().toStdString();
        QDir(dir_.path()).mkpath(QStringLiteral("program"));
        paths.program_folder = dir_.filePath(QStringLiteral("program")).toStdString();
        QFile::remove(dir_.filePath(QStringLiteral("NV.db")));
        window_ = new MainWindow(ui_, paths);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }

    void cleanup() {
        delete window_;
        window_ = nullptr;
    }

    // A missing settings file at start is reported and leaves the settings empty.
    void missingSettingsAreReported() {
        QCOMPARE(ui_.errors.size(), 1);
        QVERIFY(ui_.errors[0].contains(QStringLiteral("config.ini")));
        QVERIFY(config_data().sim_folder.empty());
    }

    // A turning point typed into the fields and added shows in the listing and goes into the card
    // that "Создать перфокарту" writes under the simulator folder.
    void turningPointIntoWrittenCard() {
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("sim/Gauges")));
        config_data().sim_folder = dir_.filePath(QStringLiteral("sim")).toStdString();
        type_into("VvodPPM_shirota", QStringLiteral("N55452"));
        type_into("VvodPPM_dolgota", QStringLiteral("E037305"));
        QCOMPARE(MainWindow::field_text(find<QLineEdit>("VvodPPM_shirota")), QStringLiteral("N55*45.2"));
        click("PPMadd_btn");
        auto* pages = find<QTabWidget>("PageControl");
        pages->setCurrentIndex(1);
        pages->setCurrentIndex(0);
        QCOMPARE(memo_lines().value(4), QStringLiteral("     1") + QString(14, QChar(' ')) + QStringLiteral("N55*45.2") +
                                            QString(12, QChar(' ')) + QStringLiteral("E037*30.5"));
        // The number spinner steps to slot 2 by its arrow key; the slot is read back empty.
        QTest::keyClick(find<QSpinBox>("PPMnumber"), Qt::Key_Up);
        QCOMPARE(find<QSpinBox>("PPMnumber")->value(), 2);
        click("PPMread_btn");
        QCOMPARE(MainWindow::field_text(find<QLineEdit>("VvodPPM_shirota")), QStringLiteral("N00*00.0"));

        click("Create_btn");
        QVERIFY2(ui_.errors.size() == 1, qPrintable(ui_.errors.join('|')));  // only the start-up one
        const QByteArray card = file_bytes(dir_.filePath(QStringLiteral("sim/Gauges/pizma_cfg/pizma.txt")));
        QVERIFY(card.contains("\r\nnum_01=55*45.2,037*30.5\r\nnum_02=00*00.0,000*00.0\r\n"));
        QCOMPARE(card.count("\r\n"), 100);
    }

    // Short entries typed with the separators keys land in the card with their digits at the
    // right end of each part, the way the navigation computer and auto-selection read them;
    // full entries stay as typed.
    void shortCoordinateEntries() {
        struct Case {
            QString lat_keys, lon_keys;
            std::string lat, lon;
        };
        const Case cases[] = {
            {QStringLiteral("N5*8.5"), QStringLiteral("E37*4.9"), "N 5* 8.5", "E 37* 4.9"},
            {QStringLiteral("N05085"), QStringLiteral("E037049"), "N05*08.5", "E037*04.9"},
            {QStringLiteral("N55452"), QStringLiteral("E1*30.5"), "N55*45.2", "E  1*30.5"},
        };
        for (const Case& c : cases) {
            find<QLineEdit>("VvodPPM_shirota")->clear();
            find<QLineEdit>("VvodPPM_dolgota")->clear();
            type_into("VvodPPM_shirota", c.lat_keys);
            type_into("VvodPPM_dolgota", c.lon_keys);
            click("PPMadd_btn");
            QCOMPARE(route_card().ppm_slot(1).shirota, c.lat);
            QCOMPARE(route_card().ppm_slot(1).dolgota, c.lon);
        }
        // The first case as the navigation computer takes it from the written card.
        type_into("VvodPPM_shirota", QStringLiteral("N5*8.5"));
        type_into("VvodPPM_dolgota", QStringLiteral("E37*4.9"));
        click("PPMadd_btn");
        ui_.next_save = dir_.filePath(QStringLiteral("short.txt"));
        find<QAction>("SaveItem")->trigger();
        const QByteArray card = file_bytes(ui_.next_save);
        QVERIFY(card.contains("\r\nnum_01= 5* 8.5, 37* 4.9\r\n"));
        CardEntry entry;
        QVERIFY(card_take_value(1, " 5* 8.5, 37* 4.9", entry));
        QCOMPARE(entry.lat, 5085);
        QCOMPARE(entry.lon, 37049);
        QVERIFY(latitude_angle_deg(route_card().ppm_slot(1).shirota).has_value());
        QVERIFY(longitude_angle_deg(route_card().ppm_slot(1).dolgota).has_value());
    }

    // Two-decimal VOR frequencies survive "Добавить", a save and a load, and "Считать".
    void twoDecimalVorFrequency() {
        find<QTabWidget>("PageControl")->setCurrentIndex(2);
        type_into("VvodRM_frequency", QStringLiteral("11215"));
        type_into("VvodRM_MS", QStringLiteral("9.3"));
        click("RMadd_btn");
        QCOMPARE(route_card().rm_slot(71).frequency, std::string("112.15"));
        find<QSpinBox>("RMnumber")->setValue(72);
        type_into("VvodRM_frequency", QStringLiteral("1133"));
        click("RMadd_btn");
        QCOMPARE(route_card().rm_slot(72).frequency, std::string("113.3"));
        ui_.next_save = dir_.filePath(QStringLiteral("vor.txt"));
        find<QAction>("SaveItem")->trigger();
        QVERIFY(file_bytes(ui_.next_save).contains("num_71=00*00.0,000*00.0,112.15,9.3\r\n"));
        find<QAction>("NewPlanItem")->trigger();
        ui_.next_open = ui_.next_save;
        find<QAction>("LoadItem")->trigger();
        QCOMPARE(route_card().rm_slot(71).frequency, std::string("112.15"));
        find<QSpinBox>("RMnumber")->setValue(71);
        click("RMread_btn");
        QCOMPARE(MainWindow::field_text(find<QLineEdit>("VvodRM_frequency")), QStringLiteral("112.15"));
    }

    // A variation typed with a decimal comma reaches the card with the point; one that would
    // put a separator into the line is refused with the field named.
    void decimalCommaInVariation() {
        find<QTabWidget>("PageControl")->setCurrentIndex(1);
        type_into("VvodAer_shirota", QStringLiteral("N55452"));
        type_into("VvodAer_dolgota", QStringLiteral("E037305"));
        type_into("VvodAer_kurs", QStringLiteral("0900"));
        type_into("VvodAer_MS", QStringLiteral("9,3"));
        type_into("VvodAer_RM", QStringLiteral("73"));
        click("AERadd_btn");
        QCOMPARE(route_card().aer_slot(61).ms, std::string("9.3"));
        type_into("VvodAer_MS", QStringLiteral("9,3,1"));
        find<QSpinBox>("Aernumber")->setValue(62);
        click("AERadd_btn");
        QVERIFY(ui_.errors.last().contains(QStringLiteral("Склонение")));
        QCOMPARE(route_card().aer_slot(62).shirota, std::string("N00*00.0"));
        ui_.next_save = dir_.filePath(QStringLiteral("comma.txt"));
        find<QAction>("SaveItem")->trigger();
        QVERIFY(file_bytes(ui_.next_save).contains("num_61=55*45.2,037*30.5,090.0,9.3,73,1049\r\n"));
    }

    // Without a simulator folder the card is not written and the user is told where to set it.
    void createWithoutFolder() {
        click("Create_btn");
        QCOMPARE(ui_.errors.last(), QString::fromUtf8(msg::no_sim_folder));
    }

    // The magnetic course with the variation gives the true course; a beacon outside 71-79 is
    // reported and stored all the same.
    void aerodromeMagneticCourse() {
        find<QTabWidget>("PageControl")->setCurrentIndex(1);
        find<QSpinBox>("Aernumber")->setValue(62);
        type_into("VvodAer_shirota", QStringLiteral("N55452"));
        type_into("VvodAer_dolgota", QStringLiteral("E037305"));
        type_into("VvodAer_kurs", QStringLiteral("2622"));
        type_into("VvodAer_MS", QStringLiteral("13.3"));
        type_into("VvodAer_RM", QStringLiteral("70"));
        find<QCheckBox>("MKcheck")->setChecked(true);
        click("AERadd_btn");
        QCOMPARE(route_card().aer_slot(62).kurs, std::string("275.5"));
        QCOMPARE(route_card().aer_slot(62).rm, std::string("70"));
        QCOMPARE(ui_.messages.last(), QString::fromUtf8(msg::bad_correction_beacon));
        QVERIFY(memo_lines().value(5).contains(QStringLiteral("275.5")));
    }

    // RSBN empties the frequency, fixes the variation at 0.0 and allows two digits; VOR/DME
    // undoes it. "Считать" of an RSBN beacon shows the channel and 0.0.
    void beaconTypeSwitching() {
        find<QTabWidget>("PageControl")->setCurrentIndex(2);
        type_into("VvodRM_frequency", QStringLiteral("1133"));
        type_into("VvodRM_MS", QStringLiteral("7.5"));
        QTest::mouseClick(find<QRadioButton>("RSBNRB"), Qt::LeftButton);
        auto* frequency = find<QLineEdit>("VvodRM_frequency");
        auto* ms = find<QLineEdit>("VvodRM_MS");
        QCOMPARE(MainWindow::field_text(frequency).trimmed(), QString());
        QCOMPARE(ms->text(), QStringLiteral("0.0"));
        QVERIFY(!ms->isEnabled());
        type_into("VvodRM_frequency", QStringLiteral("357"));
        QCOMPARE(MainWindow::field_text(frequency), QStringLiteral("35"));
        click("RMadd_btn");
        QCOMPARE(route_card().rm_slot(71).frequency, std::string("35"));
        QCOMPARE(route_card().rm_slot(71).ms, std::string("0.0"));
        QVERIFY(memo_lines().value(4).endsWith(QStringLiteral("35            0.0")));

        QTest::mouseClick(find<QRadioButton>("VORRB"), Qt::LeftButton);
        QVERIFY(ms->isEnabled());
        QCOMPARE(ms->text(), QString());
        type_into("VvodRM_frequency", QStringLiteral("1133"));
        QCOMPARE(MainWindow::field_text(frequency), QStringLiteral("113.3 "));  // room for a second decimal

        QTest::mouseClick(find<QRadioButton>("RSBNRB"), Qt::LeftButton);
        click("RMread_btn");
        QCOMPARE(MainWindow::field_text(frequency), QStringLiteral("35"));
        QCOMPARE(ms->text(), QStringLiteral("0.0"));
    }

    // "Новый план" from the menu returns the card to its defaults; the plan is saved and loaded
    // through the dialogs with their filters.
    void newPlanSaveAndLoad() {
        type_into("VvodPPM_shirota", QStringLiteral("S12055"));
        type_into("VvodPPM_dolgota", QStringLiteral("W0704000"));
        click("PPMadd_btn");
        ui_.next_save = dir_.filePath(QStringLiteral("plan.txt"));
        find<QAction>("SaveItem")->trigger();
        QCOMPARE(ui_.last_filter, QStringLiteral("План полета для НВ (*.txt*)"));
        QVERIFY(file_bytes(ui_.next_save).contains("num_01=-12*05.5,-070*40.0\r\n"));

        find<QAction>("NewPlanItem")->trigger();
        QCOMPARE(route_card().ppm_slot(1).shirota, std::string("N00*00.0"));
        QVERIFY(memo_lines().value(4).endsWith(QStringLiteral("E000*00.0")));

        ui_.next_open = ui_.next_save;
        find<QAction>("LoadItem")->trigger();
        QCOMPARE(ui_.last_filter, QStringLiteral("Перфокарта (*.txt*)"));
        QCOMPARE(route_card().ppm_slot(1).dolgota, std::string("W070*40.0"));
        QVERIFY(memo_lines().value(4).endsWith(QStringLiteral("W070*40.0")));
    }

    // "Новый план", "Загрузить", "Импорт" and "Выход" ask before a changed plan is discarded:
    // cancelling keeps it, saving writes it first, an unchanged plan is not asked about.
    void unsavedChangesAreAsked() {
        find<QAction>("NewPlanItem")->trigger();
        QCOMPARE(ui_.questions.size(), 0);
        type_into("VvodPPM_shirota", QStringLiteral("N55452"));
        type_into("VvodPPM_dolgota", QStringLiteral("E037305"));
        click("PPMadd_btn");
        QVERIFY(window_->plan_changed());
        ui_.next_keep = UiServices::Keep::cancel;
        ui_.next_open = QStringLiteral(VOLMAR_SOURCE_DIR "/route_utility/tests/data/plan_xml.pln");
        config_data().sim_type = sim_type_fs10;
        for (const char* item : {"NewPlanItem", "LoadItem", "ImportItem"}) {
            find<QAction>(item)->trigger();
            QCOMPARE(route_card().ppm_slot(1).shirota, std::string("N55*45.2"));
        }
        QCOMPARE(ui_.questions.size(), 3);
        find<QAction>("ExitItem")->trigger();
        QVERIFY(window_->isVisible());

        ui_.next_keep = UiServices::Keep::save;
        ui_.next_save = dir_.filePath(QStringLiteral("kept.txt"));
        find<QAction>("NewPlanItem")->trigger();
        QVERIFY(file_bytes(ui_.next_save).contains("num_01=55*45.2,037*30.5\r\n"));
        QCOMPARE(route_card().ppm_slot(1).shirota, std::string("N00*00.0"));
        QVERIFY(!window_->plan_changed());

        // Saving cancelled in its dialog: nothing is discarded.
        click("PPMadd_btn");
        ui_.next_save.clear();
        find<QAction>("NewPlanItem")->trigger();
        QCOMPARE(route_card().ppm_slot(1).shirota, std::string("N55*45.2"));

        ui_.next_keep = UiServices::Keep::discard;
        find<QAction>("ExitItem")->trigger();
        QVERIFY(!window_->isVisible());
    }

    // A lower-case hemisphere letter passes the mask and is reported when the card is written.
    void lowerCaseHemisphereOnWrite() {
        type_into("VvodPPM_shirota", QStringLiteral("n55452"));
        type_into("VvodPPM_dolgota", QStringLiteral("E037305"));
        click("PPMadd_btn");
        ui_.next_save = dir_.filePath(QStringLiteral("bad.txt"));
        find<QAction>("SaveItem")->trigger();
        QCOMPARE(ui_.messages.size(), 1);
        QCOMPARE(ui_.messages[0], QString::fromUtf8(msg::bad_coordinates) +
                                      QStringLiteral(": ППМ 1, широта \"n55*45.2\": первая буква должна быть N или S"));
    }

    // A coordinate out of range is refused on "Добавить" with the slot and the field named.
    void coordinateRangeOnAdd() {
        find<QSpinBox>("PPMnumber")->setValue(3);
        type_into("VvodPPM_shirota", QStringLiteral("N95100"));
        type_into("VvodPPM_dolgota", QStringLiteral("E037305"));
        click("PPMadd_btn");
        QCOMPARE(ui_.errors.last(), QString::fromUtf8(msg::bad_coordinates) +
                                        QStringLiteral(": ППМ 3, широта \"N95*10.0\": больше 90°"));
        QCOMPARE(route_card().ppm_slot(3).shirota, std::string("N00*00.0"));
    }

    // Every tab carries its controls with their texts; with PERFADOR_SCREENSHOTS set to a folder
    // each tab is also saved there as a picture.
    void tabsAndScreenshots() {
        auto* pages = find<QTabWidget>("PageControl");
        const QStringList titles = {QStringLiteral("ППМ"), QStringLiteral("Аэродромы"), QStringLiteral("Радиомаяки"),
                                    QStringLiteral("Зоны РДС")};
        QCOMPARE(pages->count(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(pages->tabText(i), titles[i]);
        }
        QCOMPARE(window_->windowTitle(), QStringLiteral("Ввод данных в НВ"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Ввод данных в НВ"));
        QCOMPARE(find<QPushButton>("Create_btn")->text(), QStringLiteral("Создать перфокарту"));
        QCOMPARE(find<QRadioButton>("RSBNRB")->text(), QStringLiteral("РСБН"));
        QVERIFY(find<QRadioButton>("VORRB")->isChecked());
        QCOMPARE(find<QSpinBox>("RDSnumber")->minimum(), 80);
        const QString folder = qEnvironmentVariable("PERFADOR_SCREENSHOTS");
        if (folder.isEmpty()) {
            return;
        }
        // A route to show: Sheremetyevo to Nizhny Novgorod with both aerodromes, two beacons
        // and a zone.
        RouteCard& card = route_card();
        const PpmSlot route[] = {{"N55*58.4", "E037*24.9"}, {"N56*20.0", "E038*50.0"}, {"N56*25.0", "E040*30.0"},
                                 {"N56*14.0", "E042*30.0"}, {"N56*13.0", "E043*47.0"}};
        for (int i = 0; i < 5; ++i) {
            card.ppm_slot(i + 1) = route[i];
        }
        card.aer_slot(61) = {"N55*58.4", "E037*24.9", "250.0", "10.0", "71"};
        card.aer_slot(62) = {"N56*13.0", "E043*47.0", "180.0", "11.0", "72"};
        card.rm_slot(71) = {"N55*52.0", "E037*26.0", "112.70", "10.0"};
        card.rm_slot(72) = {"N56*20.0", "E040*30.0", "35", "0.0"};
        card.rds_slot(80) = {" 3", " 80", "127500"};
        window_->refresh_listing();
        window_->resize(1400, 560);
        for (int i = 0; i < 4; ++i) {
            pages->setCurrentIndex(i);
            QCoreApplication::processEvents();
            QVERIFY(window_->grab().save(QDir(folder).filePath(QStringLiteral("perfador_tab%1.png").arg(i + 1))));
        }
    }

    // The map pane follows the card as it is edited and is saved as SVG; with
    // PERFADOR_SCREENSHOTS set it is also saved there as a picture.
    void routeMapFollowsTheCard() {
        auto* map = findChild_map();
        QVERIFY(map->scene().empty());
        const char* points[][2] = {{"N55584", "E037249"}, {"N56300", "E040000"}, {"N57100", "E043300"}};
        for (int i = 0; i < 3; ++i) {
            find<QSpinBox>("PPMnumber")->setValue(i + 1);
            type_into("VvodPPM_shirota", QString::fromLatin1(points[i][0]));
            type_into("VvodPPM_dolgota", QString::fromLatin1(points[i][1]));
            click("PPMadd_btn");
        }
        QCOMPARE(map->scene().route.size(), size_t{3});
        find<QTabWidget>("PageControl")->setCurrentIndex(1);
        type_into("VvodAer_shirota", QStringLiteral("N57100"));
        type_into("VvodAer_dolgota", QStringLiteral("E043300"));
        type_into("VvodAer_kurs", QStringLiteral("2400"));
        type_into("VvodAer_MS", QStringLiteral("10.0"));
        type_into("VvodAer_RM", QStringLiteral("71"));
        click("AERadd_btn");
        find<QTabWidget>("PageControl")->setCurrentIndex(2);
        type_into("VvodRM_shirota", QStringLiteral("N56200"));
        type_into("VvodRM_dolgota", QStringLiteral("E041000"));
        type_into("VvodRM_frequency", QStringLiteral("11270"));
        type_into("VvodRM_MS", QStringLiteral("10.0"));
        click("RMadd_btn");
        find<QTabWidget>("PageControl")->setCurrentIndex(3);
        type_into("VvodRDS_nomerPM", QStringLiteral("2"));
        type_into("VvodRDS_S", QStringLiteral("150"));
        type_into("VvodRDS_frequency", QStringLiteral("1275"));
        click("RDSadd_btn");
        const MapScene scene = map->scene();
        QCOMPARE(scene.aerodromes.size(), size_t{1});
        QCOMPARE(scene.beacons.size(), size_t{1});
        QCOMPARE(scene.zones.size(), size_t{1});

        ui_.next_save = dir_.filePath(QStringLiteral("route.svg"));
        find<QAction>("SaveMapItem")->trigger();
        QCOMPARE(ui_.last_filter, QStringLiteral("Карта маршрута (*.svg)"));
        const QByteArray svg = file_bytes(ui_.next_save);
        QVERIFY(svg.contains("<svg"));
        QVERIFY(svg.contains(">3</text>"));

        const QString folder = qEnvironmentVariable("PERFADOR_SCREENSHOTS");
        if (!folder.isEmpty()) {
            window_->resize(1400, 560);
            find<QTabWidget>("PageControl")->setCurrentIndex(0);
            QCoreApplication::processEvents();
            QVERIFY(map->grab().save(QDir(folder).filePath(QStringLiteral("perfador_map.png"))));
            QVERIFY(window_->grab().save(QDir(folder).filePath(QStringLiteral("perfador_window_route.png"))));
        }
    }

    // Selecting an RSBN beacon (frequency "35") in the database window switches the editor to
    // RSBN, fixes the variation at 0.0 and fills the frequency with 35; a VOR/DME one brings its
    // variation.
    void databaseSelectsBeacon() {
        QFile csv(dir_.filePath(QStringLiteral("beacons.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("RMname,Shirota,Dolgota,Frequency,MS\nMR,N55*52.0,E037*26.0,112.70,10.0\nVNK,N55*36.0,E037*16.0,35,7.0\n");
        csv.close();
        NavDatabase* db = window_->database();
        QVERIFY(db);
        QVERIFY(db->import_from(NavTable::rm, QStringLiteral("beacons.csv")).ok);
        find<QTabWidget>("PageControl")->setCurrentIndex(2);
        int row_to_pick = 1;
        ui_.on_dialog = [&row_to_pick](QDialog& dialog) {
            auto* grid = dialog.findChild<QTableView*>(QStringLiteral("DBGrid"));
            QCOMPARE(grid->model()->rowCount(), 2);
            grid->selectRow(row_to_pick);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Choose_btn")), Qt::LeftButton);
        };
        click("RMbase_btn");
        QCOMPARE(window_->base_kind(), 2);
        QVERIFY(find<QRadioButton>("RSBNRB")->isChecked());
        QCOMPARE(find<QLineEdit>("VvodRM_MS")->text(), QStringLiteral("0.0"));
        QCOMPARE(MainWindow::field_text(find<QLineEdit>("VvodRM_frequency")), QStringLiteral("35"));
        QCOMPARE(MainWindow::field_text(find<QLineEdit>("VvodRM_shirota")), QStringLiteral("N55*36.0"));

        row_to_pick = 0;
        click("RMbase_btn");
        QVERIFY(find<QRadioButton>("VORRB")->isChecked());
        QCOMPARE(find<QLineEdit>("VvodRM_MS")->text(), QStringLiteral("10.0"));
        QCOMPARE(MainWindow::field_text(find<QLineEdit>("VvodRM_frequency")), QStringLiteral("112.70"));
        QVERIFY(route_card().rm_slot(71).frequency == "000.00");  // nothing stored before "Добавить"
    }

    // The import window names the folders it looks in, the program's first; after an import the
    // database window names the file the records came from.
    void importNamesTheFolderUsed() {
        NavDatabase* db = window_->database();
        QVERIFY(db);
        QCOMPARE(db->import_folders(), (QStringList{dir_.filePath(QStringLiteral("program")), dir_.path()}));
        ImportBaseWindow ask(db->import_folders(), window_);
        const QString folders = ask.findChild<QLabel*>(QStringLiteral("FoldersLabel"))->text();
        QVERIFY(folders.contains(dir_.filePath(QStringLiteral("program"))));
        QVERIFY(folders.contains(dir_.path()));
        QFile csv(dir_.filePath(QStringLiteral("user.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("RMname,Shirota,Dolgota,Frequency,MS\nMR,N55*52.0,E037*26.0,112.70,10.0\n");
        csv.close();
        DatabaseWindow base(*db, NavTable::rm, ui_, window_);
        base.import_named(QStringLiteral("user"));
        QVERIFY2(base.import_status().contains(dir_.filePath(QStringLiteral("user.csv"))), qPrintable(base.import_status()));
        QVERIFY(base.import_status().contains(QStringLiteral("Импортировано записей: 1")));
    }

    // The stock dialogs and buttons are in Russian; message boxes stand centred over the window;
    // the grids' columns are wide enough for their titles and values.
    void russianStockTextsCentredBoxesWideColumns() {
        QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Open | QDialogButtonBox::Save);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        QCOMPARE(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("Открыть"));
        QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Сохранить"));

        window_->setGeometry(100, 80, 1100, 600);
        QMessageBox* box = make_message_box(window_, QMessageBox::Warning,
                                            QStringLiteral("Заданы неверные координаты: ППМ 3, широта"), QMessageBox::Ok);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QVERIFY(std::abs(box->geometry().center().x() - window_->geometry().center().x()) <= 2);
        QVERIFY(std::abs(box->geometry().center().y() - window_->geometry().center().y()) <= 2);
        delete box;

        QFile csv(dir_.filePath(QStringLiteral("wide.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("RMname,Shirota,Dolgota,Frequency,MS\nSHEREMETYEVO VOR-DME LONG NAME,S55*52.0,W137*26.0,112.70,-10.25\n");
        csv.close();
        NavDatabase* db = window_->database();
        QVERIFY(db->import_from(NavTable::rm, QStringLiteral("wide")).ok);
        DatabaseWindow base(*db, NavTable::rm, ui_, window_);
        base.show();
        const auto wide_enough = [](QTableView* view) {
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                if (view->columnWidth(c) < view->horizontalHeader()->sectionSizeHint(c) ||
                    view->columnWidth(c) < static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c)) {
                    return false;
                }
            }
            return true;
        };
        QVERIFY(wide_enough(base.grid()));
        QVERIFY(base.grid()->columnWidth(0) >= 95);  // never narrower than the table's own widths
        type_into("VvodPPM_shirota", QStringLiteral("S55520"));
        type_into("VvodPPM_dolgota", QStringLiteral("W1372600"));
        bool checked = false;
        ui_.on_dialog = [&](QDialog& dialog) {
            auto* grid = dialog.findChild<QTableView*>(QStringLiteral("FindRM_grid"));
            QCOMPARE(grid->model()->rowCount(), 1);
            QVERIFY(wide_enough(grid));
            checked = true;
        };
        click("PPMfind_btn");
        QVERIFY(checked);
    }

    // Auto-selection around the turning point being entered lists the beacons within 300 km and
    // puts the chosen one into slot 74 as stored in the database.
    void autoSelectionFillsSlot74() {
        QFile csv(dir_.filePath(QStringLiteral("b.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("RMname,Shirota,Dolgota,Frequency,MS\nFAR,N59*48.0,E030*15.0,114.00,9.0\nMR,N55*52.0,E037*26.0,112.70,10.0\n"
                  "MID,N60*52.0,E037*26.0,35,0.0\n");
        csv.close();
        QVERIFY(window_->database()->import_from(NavTable::rm, QStringLiteral("b")).ok);
        type_into("VvodPPM_shirota", QStringLiteral("N55520"));
        type_into("VvodPPM_dolgota", QStringLiteral("E037260"));
        ui_.on_dialog = [](QDialog& dialog) {
            auto* grid = dialog.findChild<QTableView*>(QStringLiteral("FindRM_grid"));
            QCOMPARE(grid->model()->rowCount(), 1);
            QCOMPARE(cell(grid, 0, 0), QStringLiteral("MR"));
            QCOMPARE(cell(grid, 0, 1), QStringLiteral("0"));
            QCOMPARE(cell(grid, 0, 2), QStringLiteral("112.70"));
            QCOMPARE(cell(grid, 0, 3), QStringLiteral("VOR/DME"));
            QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Частота"));
            QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Тип"));
            dialog.findChild<QSpinBox*>(QStringLiteral("Radius_Edit"))->setValue(1000);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Recalc_btn")), Qt::LeftButton);
            // Nearest first, whatever the table order.
            QCOMPARE(grid->model()->rowCount(), 3);
            QCOMPARE(cell(grid, 1, 0), QStringLiteral("MID"));
            QCOMPARE(cell(grid, 1, 3), QStringLiteral("РСБН"));
            QCOMPARE(cell(grid, 2, 0), QStringLiteral("FAR"));
            grid->selectRow(0);
            dialog.findChild<QSpinBox*>(QStringLiteral("FindRMNumber_edit"))->setValue(74);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("AddRM_btn")), Qt::LeftButton);
        };
        click("PPMfind_btn");
        const RmSlot& slot = route_card().rm_slot(74);
        QCOMPARE(slot.shirota, std::string("N55*52.0"));
        QCOMPARE(slot.dolgota, std::string("E037*26.0"));
        QCOMPARE(slot.frequency, std::string("112.70"));
        QCOMPARE(slot.ms, std::string("10.0"));
    }

    // Settings applied in the window are in effect for the card and in config.ini at the end;
    // an XML plan imported from the menu fills the turning points.
    void settingsAndPlanImport() {
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("sim/Gauges")));
        const QString sim = dir_.filePath(QStringLiteral("sim"));
        ui_.next_folder = sim;
        ui_.on_dialog = [](QDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Browse_btn")), Qt::LeftButton);
            dialog.findChild<QRadioButton*>(QStringLiteral("SymType10_RB"))->setChecked(true);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Apply_btn")), Qt::LeftButton);
        };
        find<QAction>("SettingsItem")->trigger();
        QCOMPARE(QString::fromStdString(config_data().sim_folder), sim);
        QCOMPARE(config_data().sim_type, 10);
        ui_.on_dialog = nullptr;

        ui_.next_open = QStringLiteral(VOLMAR_SOURCE_DIR "/route_utility/tests/data/plan_xml.pln");
        find<QAction>("ImportItem")->trigger();
        QCOMPARE(route_card().ppm_slot(5).shirota, std::string("N55*35.7"));
        click("Create_btn");
        QVERIFY(file_bytes(sim + QStringLiteral("/Gauges/pizma_cfg/pizma.txt")).contains("num_05=55*35.7,037*16.0\r\n"));

        // A plan that cannot be read leaves the route as it was.
        ui_.next_open = dir_.filePath(QStringLiteral("missing.pln"));
        find<QAction>("ImportItem")->trigger();
        QCOMPARE(route_card().ppm_slot(5).shirota, std::string("N55*35.7"));
        QVERIFY(ui_.errors.last().contains(QStringLiteral("missing.pln")));

        window_->close();
        QCOMPARE(file_bytes(settings_path()), (sim + QStringLiteral("\r\n10\r\n")).toUtf8());
    }

    // A plan of the other form is imported by its real form and the window says so; a file that
    // is no plan is refused and the route stays.
    void planFormFromContent() {
        config_data().sim_type = sim_type_fs9;
        ui_.next_open = QStringLiteral(VOLMAR_SOURCE_DIR "/route_utility/tests/data/plan_xml.pln");
        find<QAction>("ImportItem")->trigger();
        QCOMPARE(route_card().ppm_slot(5).shirota, std::string("N55*35.7"));
        QVERIFY(ui_.messages.last().startsWith(QStringLiteral("Импортировано ППМ: 5 из 5 точек плана")));
        QVERIFY(ui_.messages.last().contains(QStringLiteral("XML-план")));
        QFile junk(dir_.filePath(QStringLiteral("junk.pln")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("junk\n");
        junk.close();
        ui_.next_open = junk.fileName();
        find<QAction>("ImportItem")->trigger();
        QVERIFY(ui_.errors.last().contains(QStringLiteral("не является планом полета")));
        QCOMPARE(route_card().ppm_slot(5).shirota, std::string("N55*35.7"));
    }

    // The settings are written when the window closes.
    void settingsWrittenAtClose() {
        config_data() = {"/opt/sim", sim_type_fs10};
        find<QAction>("ExitItem")->trigger();
        QCOMPARE(file_bytes(settings_path()), QByteArray("/opt/sim\r\n10\r\n"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_qtest.moc"
