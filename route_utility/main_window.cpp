/*
 * Builds the main window and ties its entry fields to the route card that route_card() returns.
 * Typed values go from the fields through add_slot() into the card, and from there into the
 * listing and the map; read_slot() brings a stored slot back into the fields. A record chosen in
 * the database window fills the fields only and reaches the card when the user adds it. kept_card_
 * is the copy against which changes are measured, and loading, importing, starting a new plan and
 * closing first ask may_discard_plan(). Settings are read in the constructor and written once, at
 * closing or at the latest in the destructor.
 */
#include "route_utility/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "route_utility/about_dialog.h"
#include "route_utility/auto_selection_window.h"
#include "route_utility/database_window.h"
#include "route_utility/flight_plan.h"
#include "route_utility/nav_database.h"
#include "route_utility/route_map_view.h"
#include "route_utility/settings_window.h"
#include "route_utility/card_file.h"
#include "route_utility/edit_mask.h"
#include "route_utility/route_card.h"
#include "route_utility/settings_file.h"
#include "route_utility/slot_entry.h"
#include "route_utility/ui_services.h"
#include "route_utility/utility_messages.h"

namespace {

// Name of the dynamic property in which set_mask() leaves the card's own mask on a field.
// field_text() and set_field_text() look it up there; a field without it is treated as free text.
constexpr const char* mask_property = "edit_mask";
constexpr int memo_font_px = 13;
constexpr int free_field_max_len = 10;  // the card's field length

// Card strings hold one byte per character, so they are converted as Latin-1 and a degree sign
// stays a single byte. Messages are UTF-8 and go through u8() instead; swapping the two garbles
// the text.
QString card_to_ui(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// Characters outside Latin-1, Cyrillic letters for example, do not survive this conversion, so it
// is meant for field contents and not for messages or paths.
std::string ui_to_card(const QString& text) { return text.toLatin1().toStdString(); }

QString u8(const std::string& text) { return QString::fromStdString(text); }

// Two forms of the mask are kept: the card's own one in the property, for normalizing and
// formatting, and the toolkit's one, which steers the typing. Change a mask through this function
// only, otherwise the field shows one form while its text is converted by another.
void set_mask(QLineEdit* edit, const char* edit_mask) {
    edit->setProperty(mask_property, QString::fromLatin1(edit_mask));
    edit->setInputMask(QString::fromLatin1(toolkit_input_mask(edit_mask)));
}

// A null edit_mask makes a free field, limited to the card's field length. A masked field needs no
// such limit, because its input mask already fixes the length.
QLineEdit* entry(QWidget* parent, const char* name, const char* edit_mask) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (edit_mask) {
        set_mask(edit, edit_mask);
    } else {
        edit->setMaxLength(free_field_max_len);
    }
    return edit;
}

// The spin box's inner line edit is not publicly accessible, so it is found as a child object.
// Making that line read-only still leaves the arrows working.
QSpinBox* number_field(QWidget* parent, const char* name, int first, int last, bool typing) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(first, last);
    spin->setValue(first);
    if (!typing) {
        // The arrows step through the slots; the number cannot be typed.
        if (auto* line = spin->findChild<QLineEdit*>()) {
            line->setReadOnly(true);
        }
    }
    return spin;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The label is given the field's parent, so the field has to be created with its page as parent
// before it is passed here. Columns 0 and 1 of the row are taken; anything extra, such as the
// check box beside the course, goes into column 2.
void add_row(QGridLayout* grid, int row, const QString& label, QWidget* field) {
    auto* l = new QLabel(label, field->parentWidget());
    l->setBuddy(field);
    grid->addWidget(l, row, 0);
    grid->addWidget(field, row, 1);
}

}  // namespace

// The steps depend on each other: the pages, the memo and the map must exist before the first
// refresh_listing(), and the settings are read before the card is taken as the starting state.
MainWindow::MainWindow(UiServices& ui, SettingsPaths settings, QWidget* parent)
    : QMainWindow(parent), ui_(ui), settings_(std::move(settings)) {
    setObjectName(QStringLiteral("TForm1"));
    // The application's title is the window's caption; the desktop then shows the caption alone
    // instead of adding the program's name to it.
    QGuiApplication::setApplicationDisplayName(application_title());
    setWindowTitle(application_title());

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    pages_ = new QTabWidget(central);
    pages_->setObjectName(QStringLiteral("PageControl"));
    // active_tab() casts the page index to CardTab, so the pages must be added in the order of its
    // values. A page inserted in the middle would make the listing show the wrong part of the
    // card.
    pages_->addTab(build_ppm_tab(), QStringLiteral("ППМ"));
    pages_->addTab(build_aer_tab(), QStringLiteral("Аэродромы"));
    pages_->addTab(build_rm_tab(), QStringLiteral("Радиомаяки"));
    pages_->addTab(build_rds_tab(), QStringLiteral("Зоны РДС"));
    pages_->setUsesScrollButtons(false);  // all four tabs always in view
    layout->addWidget(pages_, 0);

    auto* control = new QGroupBox(QStringLiteral("Контроль данных"), central);
    auto* control_layout = new QVBoxLayout(control);
    memo_ = new QPlainTextEdit(control);
    memo_->setObjectName(QStringLiteral("Memo"));
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(memo_font_px);
    memo_->setFont(font);
    memo_->setMinimumSize(470, 380);
    control_layout->addWidget(memo_);
    create_btn_ = button(control, "Create_btn", QStringLiteral("Создать перфокарту"));
    control_layout->addWidget(create_btn_);
    layout->addWidget(control, 1);

    auto* map_group = new QGroupBox(QStringLiteral("Карта маршрута"), central);
    auto* map_layout = new QVBoxLayout(map_group);
    map_ = new RouteMapView(map_group);
    map_layout->addWidget(map_);
    auto* save_map_btn = button(map_group, "SaveMap_btn", QStringLiteral("Сохранить карту (SVG)"));
    map_layout->addWidget(save_map_btn);
    layout->addWidget(map_group, 1);
    connect(save_map_btn, &QPushButton::clicked, this, [this] { save_map(); });
    setCentralWidget(central);

    build_menu();
    // Connected only after the tabs are added, because the first addTab() already emits
    // currentChanged and refresh_listing() needs memo_ and map_, which did not exist at that
    // point.
    connect(pages_, &QTabWidget::currentChanged, this, [this] { refresh_listing(); });
    connect(create_btn_, &QPushButton::clicked, this, [this] { create_card_file(); });

    // A failed read does not stop the window from opening; the rest of the constructor runs with
    // whatever config_data() holds then.
    const SettingsResult read = read_settings(settings_.read, config_data());
    if (!read.ok) {
        // Told once the window is up, so that the message stands over it.
        const QString text = u8(read.error) + QStringLiteral("\n\n") + QString::fromUtf8(msg::no_sim_folder);
        // A zero timer fires when the event loop runs, after the constructor has returned. The
        // text is captured by value because the read result is gone by then, and with this as
        // context the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this, text] { ui_.error(this, text); });
    }
    // Whatever the card holds at start is the unchanged state, so closing straight away asks
    // nothing.
    mark_plan_kept();
    refresh_listing();
}

// Covers a window destroyed without an accepted close. After a normal close settings_saved_ is
// already set and the call does nothing.
MainWindow::~MainWindow() { save_settings(); }

// Defaults are filled into the card itself before it is copied, so that the copy and later
// comparisons are in the same form. Call it only when the card's present state may be lost without
// asking: after a start, a save, a load or a reset.
void MainWindow::mark_plan_kept() {
    ensure_defaults(route_card());
    kept_card_ = route_card();
}

// Works on a copy, so asking the question does not alter the card. Defaults are filled in first,
// so a slot that merely lacks them is no change. The comparison is by value: a point altered and
// then put back as it was counts as unchanged.
bool MainWindow::plan_changed() const {
    RouteCard now = route_card();
    ensure_defaults(now);
    return !(now == kept_card_);
}

// Returns true when the caller may replace or drop the route. Callers must ask before touching the
// card and stop on false.
bool MainWindow::may_discard_plan() {
    if (!plan_changed()) {
        return true;
    }
    switch (ui_.ask_save_changes(this, QStringLiteral("План изменен. Сохранить изменения?"))) {
        // Choosing to save is not enough: if the file dialog is cancelled or the write fails,
        // save_plan() returns false and the caller's action is called off too, so the route is not
        // lost.
        case UiServices::Keep::save: return save_plan();
        case UiServices::Keep::discard: return true;
        case UiServices::Keep::cancel: break;
    }
    return false;
}

// The page is created without a parent; addTab() in the constructor hands it to the tab widget,
// which then owns it with its fields. The slot number here can be changed by the arrows only,
// unlike on the other three pages.
QWidget* MainWindow::build_ppm_tab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PPMpage"));
    auto* grid = new QGridLayout(page);
    ppm_number_ = number_field(page, "PPMnumber", ppm_first, ppm_last, false);
    ppm_shirota_ = entry(page, "VvodPPM_shirota", mask::latitude);
    ppm_dolgota_ = entry(page, "VvodPPM_dolgota", mask::longitude);
    add_row(grid, 0, QStringLiteral("Номер ППМ"), ppm_number_);
    add_row(grid, 1, QStringLiteral("Широта"), ppm_shirota_);
    add_row(grid, 2, QStringLiteral("Долгота"), ppm_dolgota_);
    auto* add = button(page, "PPMadd_btn", QStringLiteral("Добавить"));
    auto* read = button(page, "PPMread_btn", QStringLiteral("Считать"));
    auto* base = button(page, "PPMbase_btn", QStringLiteral("База данных"));
    auto* find = button(page, "PPMfind_btn", QStringLiteral("Подбор маяка"));
    grid->addWidget(add, 3, 0);
    grid->addWidget(read, 3, 1);
    grid->addWidget(base, 4, 0);
    grid->addWidget(find, 4, 1);
    grid->setRowStretch(5, 1);
    connect(add, &QPushButton::clicked, this, [this] { add_slot(CardTab::ppm); });
    connect(read, &QPushButton::clicked, this, [this] { read_slot(CardTab::ppm); });
    // The number is the database table: open_database() casts it to NavTable and apply_record()
    // picks the fields by it. 0 stands for turning points, 1 for airfields and 2 for beacons, and
    // both places must agree with the buttons.
    connect(base, &QPushButton::clicked, this, [this] { open_database(0); });
    connect(find, &QPushButton::clicked, this, [this] { open_auto_selection(0); });
    return page;
}

QWidget* MainWindow::build_aer_tab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AERpage"));
    auto* grid = new QGridLayout(page);
    aer_number_ = number_field(page, "Aernumber", aer_first, aer_last, true);
    aer_shirota_ = entry(page, "VvodAer_shirota", mask::latitude);
    aer_dolgota_ = entry(page, "VvodAer_dolgota", mask::longitude);
    aer_kurs_ = entry(page, "VvodAer_kurs", mask::course);
    // The variation has no mask, so it is passed to the card exactly as typed, without the
    // alignment field_text() gives to masked fields.
    aer_ms_ = entry(page, "VvodAer_MS", nullptr);
    aer_rm_ = entry(page, "VvodAer_RM", mask::beacon_number);
    mk_check_ = new QCheckBox(QStringLiteral("МК"), page);
    mk_check_->setObjectName(QStringLiteral("MKcheck"));
    add_row(grid, 0, QStringLiteral("Номер аэродрома"), aer_number_);
    add_row(grid, 1, QStringLiteral("Широта ВПП"), aer_shirota_);
    add_row(grid, 2, QStringLiteral("Долгота ВПП"), aer_dolgota_);
    add_row(grid, 3, QStringLiteral("Курс ВПП"), aer_kurs_);
    grid->addWidget(mk_check_, 3, 2);
    add_row(grid, 4, QStringLiteral("Склонение"), aer_ms_);
    add_row(grid, 5, QStringLiteral("Маяк"), aer_rm_);
    auto* add = button(page, "AERadd_btn", QStringLiteral("Добавить"));
    auto* read = button(page, "AERread_btn", QStringLiteral("Считать"));
    auto* base = button(page, "AERbase_btn", QStringLiteral("База данных"));
    auto* find = button(page, "AERfind_btn", QStringLiteral("Подбор маяка"));
    grid->addWidget(add, 6, 0);
    grid->addWidget(read, 6, 1);
    grid->addWidget(base, 7, 0);
    grid->addWidget(find, 7, 1);
    grid->setRowStretch(8, 1);
    connect(add, &QPushButton::clicked, this, [this] { add_slot(CardTab::aer); });
    connect(read, &QPushButton::clicked, this, [this] { read_slot(CardTab::aer); });
    connect(base, &QPushButton::clicked, this, [this] { open_database(1); });
    connect(find, &QPushButton::clicked, this, [this] { open_auto_selection(1); });
    return page;
}

// The two radio buttons share the page as parent, which makes them exclude each other. The checked
// VOR/DME button and the VOR frequency mask form a matching starting pair; changing one here
// requires changing the other.
QWidget* MainWindow::build_rm_tab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("RMpage"));
    auto* grid = new QGridLayout(page);
    rm_number_ = number_field(page, "RMnumber", rm_first, rm_last, true);
    rm_shirota_ = entry(page, "VvodRM_shirota", mask::latitude);
    rm_dolgota_ = entry(page, "VvodRM_dolgota", mask::longitude);
    rm_frequency_ = entry(page, "VvodRM_frequency", mask::vor_frequency);
    rm_ms_ = entry(page, "VvodRM_MS", nullptr);
    vor_rb_ = new QRadioButton(QStringLiteral("VOR/DME"), page);
    vor_rb_->setObjectName(QStringLiteral("VORRB"));
    vor_rb_->setChecked(true);
    rsbn_rb_ = new QRadioButton(QStringLiteral("РСБН"), page);
    rsbn_rb_->setObjectName(QStringLiteral("RSBNRB"));
    add_row(grid, 0, QStringLiteral("Номер маяка"), rm_number_);
    auto* type = new QHBoxLayout;
    type->addWidget(vor_rb_);
    type->addWidget(rsbn_rb_);
    grid->addLayout(type, 1, 1);
    add_row(grid, 2, QStringLiteral("Широта"), rm_shirota_);
    add_row(grid, 3, QStringLiteral("Долгота"), rm_dolgota_);
    add_row(grid, 4, QStringLiteral("Частота"), rm_frequency_);
    add_row(grid, 5, QStringLiteral("Склонение"), rm_ms_);
    auto* add = button(page, "RMadd_btn", QStringLiteral("Добавить"));
    auto* read = button(page, "RMread_btn", QStringLiteral("Считать"));
    auto* base = button(page, "RMbase_btn", QStringLiteral("База данных"));
    grid->addWidget(add, 6, 0);
    grid->addWidget(read, 6, 1);
    grid->addWidget(base, 7, 0);
    grid->setRowStretch(8, 1);
    // The signal is clicked and not toggled, because select_vor() and select_rsbn() call
    // setChecked() themselves, and that does not emit clicked. Only a user's click arrives here,
    // while apply_record() calls the two methods directly.
    connect(vor_rb_, &QRadioButton::clicked, this, [this] { select_vor(); });
    connect(rsbn_rb_, &QRadioButton::clicked, this, [this] { select_rsbn(); });
    connect(add, &QPushButton::clicked, this, [this] { add_slot(CardTab::rm); });
    connect(read, &QPushButton::clicked, this, [this] { read_slot(CardTab::rm); });
    connect(base, &QPushButton::clicked, this, [this] { open_database(2); });
    return page;
}

QWidget* MainWindow::build_rds_tab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("RDSpage"));
    auto* grid = new QGridLayout(page);
    rds_number_ = number_field(page, "RDSnumber", rds_first, rds_last, true);
    rds_nomer_pm_ = entry(page, "VvodRDS_nomerPM", mask::rds_point);
    rds_s_ = entry(page, "VvodRDS_S", mask::rds_distance);
    rds_frequency_ = entry(page, "VvodRDS_frequency", mask::rds_frequency);
    add_row(grid, 0, QStringLiteral("Номер зоны"), rds_number_);
    add_row(grid, 1, QStringLiteral("Номер ПМ"), rds_nomer_pm_);
    add_row(grid, 2, QStringLiteral("Расстояние"), rds_s_);
    add_row(grid, 3, QStringLiteral("Частота"), rds_frequency_);
    auto* add = button(page, "RDSadd_btn", QStringLiteral("Добавить"));
    auto* read = button(page, "RDSread_btn", QStringLiteral("Считать"));
    grid->addWidget(add, 4, 0);
    grid->addWidget(read, 4, 1);
    grid->setRowStretch(5, 1);
    connect(add, &QPushButton::clicked, this, [this] { add_slot(CardTab::rds); });
    connect(read, &QPushButton::clicked, this, [this] { read_slot(CardTab::rds); });
    return page;
}

void MainWindow::build_menu() {
    // Works for both the menu and the menu bar, since either is a widget that shows the actions
    // added to it; on the bar the action becomes a top-level item. The handler is a template
    // parameter because each lambda has its own type.
    auto action = [this](QWidget* owner, const char* name, const QString& text, auto handler) {
        auto* a = new QAction(text, owner);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        owner->addAction(a);
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("FileMenu"));
    action(file, "SaveItem", QStringLiteral("Сохранить"), [this] { save_plan(); });
    action(file, "LoadItem", QStringLiteral("Загрузить"), [this] { load_plan(); });
    action(file, "SettingsItem", QStringLiteral("Настройки"), [this] { open_settings(); });
    action(file, "NewPlanItem", QStringLiteral("Новый план"), [this] { new_plan(); });
    action(file, "ImportItem", QStringLiteral("Импорт"), [this] { import_plan(); });
    action(file, "SaveMapItem", QStringLiteral("Сохранить карту"), [this] { save_map(); });
    action(menuBar(), "AboutItem", QStringLiteral("О программе"), [this] { show_about(); });
    // Goes through close(), so leaving by the menu passes closeEvent() and its question about
    // unsaved changes just as the window's close button does.
    action(menuBar(), "ExitItem", QStringLiteral("Выход"), [this] { close(); });
}

// Gives the field's contents in the card's form. For a masked field displayText() is used because
// text() leaves out the blanks, and without them the position of each digit within its part would
// be lost.
QString MainWindow::field_text(const QLineEdit* edit) {
    const QString edit_mask = edit->property(mask_property).toString();
    if (edit_mask.isEmpty()) {
        return edit->text();
    }
    // The field keeps what was typed where the cursor put it ("N5_*8_.5"); the card needs the
    // digits of each part at its right end ("N 5* 8.5").
    return QString::fromLatin1(normalize_mask_text(ui_to_card(edit->displayText()), edit_mask.toStdString()));
}

// The counterpart of field_text(): card text is fitted to the field's current mask before it is
// set. A field whose mask depends on the beacon type must therefore have the right mask before
// this call.
void MainWindow::set_field_text(QLineEdit* edit, const QString& text) {
    const QString edit_mask = edit->property(mask_property).toString();
    if (edit_mask.isEmpty()) {
        edit->setText(text);
        return;
    }
    edit->setText(QString::fromLatin1(format_mask_text(ui_to_card(text), edit_mask.toStdString())));
}

// Makes the variation editable again and empties it, so the fixed RSBN value does not stay behind.
// The frequency is cleared because text entered under the channel mask has no meaning under the
// new one; callers fill both fields afterwards.
void MainWindow::select_vor() {
    vor_rb_->setChecked(true);
    rm_ms_->setEnabled(true);
    rm_ms_->clear();
    set_mask(rm_frequency_, mask::vor_frequency);
    rm_frequency_->clear();
}

// An RSBN beacon has a fixed variation, so the field shows it and is locked against typing. The
// frequency field changes to the channel mask and is emptied.
void MainWindow::select_rsbn() {
    rsbn_rb_->setChecked(true);
    rm_ms_->setText(QString::fromLatin1(rsbn_variation));
    rm_ms_->setEnabled(false);
    set_mask(rm_frequency_, mask::rsbn_channel);
    rm_frequency_->clear();
}

CardTab MainWindow::active_tab() const { return static_cast<CardTab>(pages_->currentIndex()); }

// Shows what the card holds, not what is typed in the fields, and only the part belonging to the
// open tab. Call it after each change to the card; the view returns to the top every time.
void MainWindow::refresh_listing() {
    const std::vector<std::string> lines = card_listing(route_card(), active_tab());
    QStringList text;
    for (const std::string& line : lines) {
        text << u8(line);
    }
    memo_->setPlainText(text.join(QChar('\n')));
    memo_->moveCursor(QTextCursor::Start);
    memo_->verticalScrollBar()->setValue(0);
    map_->update();  // the map follows the card
}

void MainWindow::save_map() {
    const QString path = ui_.save_file_name(this, QStringLiteral("Карта маршрута (*.svg)"), QStringLiteral("svg"));
    if (path.isEmpty()) {
        return;
    }
    const std::string error = write_route_map_svg(route_card(), path.toStdString());
    if (!error.empty()) {
        ui_.error(this, u8(error));
        return;
    }
    statusBar()->showMessage(QStringLiteral("Карта записана: ") + path);
}

// Passes the page's fields to the matching add function in the order its braces list them, so that
// order must follow the entry structure. The slot number goes as the text of its box.
void MainWindow::add_slot(CardTab tab) {
    RouteCard& card = route_card();
    EntryResult result;
    switch (tab) {
        case CardTab::ppm:
            result = add_ppm(card, ui_to_card(ppm_number_->text()),
                             {ui_to_card(field_text(ppm_shirota_)), ui_to_card(field_text(ppm_dolgota_))});
            break;
        case CardTab::aer:
            result = add_aer(card, ui_to_card(aer_number_->text()),
                             {ui_to_card(field_text(aer_shirota_)), ui_to_card(field_text(aer_dolgota_)),
                              ui_to_card(field_text(aer_kurs_)), ui_to_card(field_text(aer_ms_)),
                              ui_to_card(field_text(aer_rm_))},
                             mk_check_->isChecked());
            break;
        case CardTab::rm:
            result = add_rm(card, ui_to_card(rm_number_->text()),
                            {ui_to_card(field_text(rm_shirota_)), ui_to_card(field_text(rm_dolgota_)),
                             ui_to_card(field_text(rm_frequency_)), ui_to_card(field_text(rm_ms_))},
                            rsbn_rb_->isChecked());
            break;
        case CardTab::rds:
            result = add_rds(card, ui_to_card(rds_number_->text()),
                             {ui_to_card(field_text(rds_nomer_pm_)), ui_to_card(field_text(rds_s_)),
                              ui_to_card(field_text(rds_frequency_))});
            break;
    }
    // stored and error can both be set, when an entry was partly taken before a step failed. The
    // listing is therefore refreshed before the error is looked at, and a warning is shown only
    // when there was no error.
    if (result.stored) {
        refresh_listing();  // what was stored before a failing step is shown as it is
    }
    if (!result.error.empty()) {
        ui_.error(this, u8(result.error));
        return;
    }
    if (!result.warning.empty()) {
        ui_.message(this, u8(result.warning));
    }
}

// Copies the chosen slot into the fields and stores nothing the user typed. Defaults are filled in
// first, so a slot never entered shows its default text.
void MainWindow::read_slot(CardTab tab) {
    RouteCard& card = route_card();
    ensure_defaults(card);
    switch (tab) {
        case CardTab::ppm: {
            const PpmSlot& s = card.ppm_slot(ppm_number_->value());
            set_field_text(ppm_shirota_, card_to_ui(s.shirota));
            set_field_text(ppm_dolgota_, card_to_ui(s.dolgota));
            break;
        }
        case CardTab::aer: {
            const AerSlot& s = card.aer_slot(aer_number_->value());
            set_field_text(aer_shirota_, card_to_ui(s.shirota));
            set_field_text(aer_dolgota_, card_to_ui(s.dolgota));
            set_field_text(aer_kurs_, card_to_ui(s.kurs));
            set_field_text(aer_ms_, card_to_ui(s.ms));
            set_field_text(aer_rm_, card_to_ui(s.rm));
            break;
        }
        case CardTab::rm: {
            const RmSlot& s = card.rm_slot(rm_number_->value());
            set_field_text(rm_shirota_, card_to_ui(s.shirota));
            set_field_text(rm_dolgota_, card_to_ui(s.dolgota));
            set_field_text(rm_frequency_, card_to_ui(s.frequency));
            // With RSBN chosen the locked field keeps the fixed variation that select_rsbn() put
            // there, whatever the slot holds.
            set_field_text(rm_ms_, rsbn_rb_->isChecked() ? QString::fromLatin1(rsbn_variation) : card_to_ui(s.ms));
            break;
        }
        case CardTab::rds: {
            const RdsSlot& s = card.rds_slot(rds_number_->value());
            set_field_text(rds_nomer_pm_, card_to_ui(s.nomer_pm));
            set_field_text(rds_s_, card_to_ui(s.s));
            set_field_text(rds_frequency_, card_to_ui(s.frequency));
            break;
        }
    }
}

void MainWindow::show_messages(const std::vector<std::string>& messages) {
    for (const std::string& m : messages) {
        ui_.message(this, u8(m));
    }
}

// Writes the card into the simulator's folder. This does not count as saving the plan: kept_card_
// stays as it was, so unsaved changes are still asked about. Messages are shown before the
// outcome, also when writing failed.
void MainWindow::create_card_file() {
    const CardWriteResult result = create_card(route_card(), config_data().sim_folder);
    show_messages(result.messages);
    if (!result.written) {
        ui_.error(this, u8(result.error));
        return;
    }
    statusBar()->showMessage(QStringLiteral("Перфокарта записана: ") +
                             u8(card_path_in_sim_folder(config_data().sim_folder)));
}

// Returns true only when the file was written, which may_discard_plan() relies on. A cancelled
// dialog and a failed write both give false and leave the plan marked as changed.
bool MainWindow::save_plan() {
    const QString path = ui_.save_file_name(this, QStringLiteral("План полета для НВ (*.txt*)"), QStringLiteral("txt"));
    if (path.isEmpty()) {
        return false;
    }
    const CardWriteResult result = write_card_file(route_card(), path.toStdString());
    show_messages(result.messages);
    if (!result.written) {
        ui_.error(this, u8(result.error));
        return false;
    }
    mark_plan_kept();
    return true;
}

void MainWindow::load_plan() {
    if (!may_discard_plan()) {
        return;
    }
    const QString path = ui_.open_file_name(this, QStringLiteral("Перфокарта (*.txt*)"), QStringLiteral("txt"));
    if (path.isEmpty()) {
        return;
    }
    // The file is read straight into the live card, unlike an import. The listing is therefore
    // refreshed on failure as well, and kept_card_ is left alone then, so anything a failed load
    // altered shows up as a change.
    const CardLoadResult result = load_card_file(route_card(), path.toStdString());
    if (result.ok) {
        mark_plan_kept();
    }
    refresh_listing();
    if (!result.ok) {
        ui_.error(this, u8(result.error));
    }
}

void MainWindow::new_plan() {
    if (!may_discard_plan()) {
        return;
    }
    reset(route_card());
    mark_plan_kept();
    refresh_listing();
}

// Opens the database on first use and keeps it for later calls. The pointer stays owned by db_;
// callers must not delete it and must handle null, which means that the error was already shown.
NavDatabase* MainWindow::database() {
    if (db_ && db_->is_open()) {
        return db_.get();
    }
    QDir().mkpath(QString::fromStdString(settings_.database_folder));
    db_ = std::make_unique<NavDatabase>();
    QString error;
    if (!db_->open(QString::fromStdString(settings_.database_folder), &error,
                   QString::fromStdString(settings_.starter_folder))) {
        ui_.error(this, error);
        // Dropping the object that failed to open makes the next call start afresh, so the user
        // can try again without restarting.
        db_.reset();
        return nullptr;
    }
    // Tables to import are looked for in the program's folder, then beside the database (the
    // user's folder when the program's one cannot be written).
    db_->set_import_folders({QString::fromStdString(settings_.program_folder), QString::fromStdString(settings_.database_folder)});
    return db_.get();
}

void MainWindow::open_database(int kind) {
    base_kind_ = kind;
    NavDatabase* db = database();
    if (!db) {
        return;
    }
    DatabaseWindow window(*db, static_cast<NavTable>(kind), ui_, this);
    center_over(&window, this);
    // A dialog closed without a choice, or accepted with no record, leaves the fields as they are.
    if (ui_.run_dialog(window) == QDialog::Accepted && !window.chosen().isEmpty()) {
        apply_record(kind, window.chosen());
    }
}

// Columns are taken from 1 on; column 0 is not used. The values go into the fields only, so the
// user can look at them before adding.
void MainWindow::apply_record(int kind, const QStringList& record) {
    // A short record gives empty text for its missing columns instead of reading past the end. An
    // airfield record of four columns fills latitude, longitude and course from 1 to 3, while 4
    // and 5 give empty strings.
    const auto field = [&record](int i) { return i < record.size() ? record[i] : QString(); };
    switch (kind) {
        case 0:
            set_field_text(ppm_shirota_, field(1));
            set_field_text(ppm_dolgota_, field(2));
            break;
        case 1:
            set_field_text(aer_shirota_, field(1));
            set_field_text(aer_dolgota_, field(2));
            set_field_text(aer_kurs_, field(3));
            set_field_text(aer_ms_, field(4));
            set_field_text(aer_rm_, field(5));
            break;
        case 2: {
            set_field_text(rm_shirota_, field(1));
            set_field_text(rm_dolgota_, field(2));
            const QString frequency = field(3);
            // Two characters are an RSBN channel, anything else a VOR/DME frequency.
            if (frequency.size() == 2) {
                select_rsbn();
            } else {
                select_vor();
                set_field_text(rm_ms_, field(4));
            }
            set_field_text(rm_frequency_, frequency);
            break;
        }
        default: break;
    }
}

void MainWindow::open_auto_selection(int tab) {
    NavDatabase* db = database();
    if (!db) {
        return;
    }
    QLineEdit* lat = tab == 0 ? ppm_shirota_ : aer_shirota_;
    QLineEdit* lon = tab == 0 ? ppm_dolgota_ : aer_dolgota_;
    AutoSelectionWindow window(*db, ui_, this);
    // The search starts from the coordinates in the fields as they stand, which need not have been
    // added to the card. tab 0 means the turning point page, any other value the airfield page.
    window.start(ui_to_card(field_text(lat)), ui_to_card(field_text(lon)));
    center_over(&window, this);
    ui_.run_dialog(window);
    map_->update();  // a beacon may have been put into the card
}

void MainWindow::import_plan() {
    // The plan goes into a fresh card that replaces the route only when it was read, so that
    // a cancelled or failed import loses nothing the crew entered.
    if (!may_discard_plan()) {
        return;
    }
    const QString path = ui_.open_file_name(this, QStringLiteral("Импортируемый план (*.pln*)"), QStringLiteral("pln"));
    if (path.isEmpty()) {
        return;
    }
    const int type = config_data().sim_type;
    // Without one of the two known simulator types the import stops before the file is read. The
    // type is handed on so that a plan of the other form can be noted.
    if (type != sim_type_fs9 && type != sim_type_fs10) {
        ui_.message(this, QString::fromUtf8(msg::no_sim_type));
        return;
    }
    RouteCard imported;
    // The importers expect a card that was already reset and do not do it themselves.
    reset(imported);
    const PlanResult result = import_plan_file(imported, path.toStdString(), type);
    QStringList notes;
    for (const std::string& note : result.notes) {
        notes << u8(note);
    }
    if (!result.ok) {
        // The notes come before the error in one message, so what was noticed during reading is
        // not lost when the plan is refused.
        notes << u8(result.error);
        ui_.error(this, notes.join(QStringLiteral("\n\n")));
        return;
    }
    // mark_plan_kept() is not called here, so an imported route that differs from the kept one
    // counts as unsaved and is asked about before it is replaced or the window closes.
    route_card() = imported;
    refresh_listing();
    statusBar()->showMessage(u8(result.summary));
    // A plan that came in without remarks is reported in the status bar only; a message box
    // appears when there are notes, with the summary on top.
    if (!notes.isEmpty()) {
        ui_.message(this, (QStringList{u8(result.summary)} + notes).join(QStringLiteral("\n\n")));
    }
}

void MainWindow::open_settings() {
    SettingsWindow window(ui_, this);
    center_over(&window, this);
    ui_.run_dialog(window);
}

void MainWindow::show_about() {
    AboutDialog about(this);
    center_over(&about, this);
    about.exec();
}

void MainWindow::save_settings() {
    if (settings_saved_) {
        return;
    }
    // Set before the write, so a failure is reported once: the destructor's later call returns at
    // once instead of trying and complaining again.
    settings_saved_ = true;
    // Has to be found out before writing, since the write creates the file. It keeps the notice
    // about the fallback place to the first time the settings file appears there.
    const bool existed = QFileInfo::exists(QString::fromStdString(settings_.write));
    const SettingsResult result = write_settings(settings_.write, config_data());
    if (!result.ok) {
        ui_.error(this, u8(result.error));
        return;
    }
    if (settings_.fallback && !existed) {
        ui_.message(this, QStringLiteral("Папка программы недоступна для записи. Настройки сохранены в файле ") +
                              u8(settings_.write));
    }
}

// The plan is asked about first. If the user cancels, or a save does not succeed, the window stays
// open and the settings are not yet written, so changes made to them afterwards are still saved at
// the real close.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!may_discard_plan()) {
        event->ignore();
        return;
    }
    save_settings();
    event->accept();
}
