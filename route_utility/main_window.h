// The main window "Ввод данных в НВ": four tabs that edit the tables of the route card, the
// control listing of the active table, the menu with saving, loading and a new plan, and the
// button that writes the punched card into the simulator folder.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <string>

#include "route_utility/card_listing.h"
#include "route_utility/route_card.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class UiServices;
class NavDatabase;

struct SettingsPaths {
    std::string read;       // the file read at window creation
    std::string write;      // the file written at program end
    bool fallback = false;  // write is in the user's folder: the program's folder is not writable
    std::string database_folder;  // where NV.db lives
    std::string program_folder;   // the program's own folder, where a table to import is looked for first
    std::string starter_folder;   // CSV files that fill a new database
};

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(UiServices& ui, SettingsPaths settings, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The table that the database window works on: 0 turning points, 1 aerodromes, 2 beacons.
    int base_kind() const { return base_kind_; }

    // Entry fields as text: the text a masked field gives (literals kept, a blank for every
    // empty position); assigning lays the text into the mask as the field shows it.
    static QString field_text(const QLineEdit* edit);
    static void set_field_text(QLineEdit* edit, const QString& text);

    // The beacon type buttons with their effect on the frequency and variation fields.
    void select_vor();
    void select_rsbn();

    void refresh_listing();

    // The navigation database, opened the first time a window needs it; null when it cannot be.
    NavDatabase* database();

    // A record chosen in the database window, into the editor's fields by base_kind.
    void apply_record(int kind, const QStringList& record);

    // Writes the settings file once (program end).
    void save_settings();

    // The plan differs from the one last saved, loaded or begun ("Новый план").
    bool plan_changed() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* build_ppm_tab();
    QWidget* build_aer_tab();
    QWidget* build_rm_tab();
    QWidget* build_rds_tab();
    void build_menu();

    void add_slot(CardTab tab);
    void read_slot(CardTab tab);
    void open_database(int kind);
    void open_auto_selection(int tab);
    void create_card_file();
    bool save_plan();
    // Before a changed plan is replaced: asks to save it; false when the crew cancels (or the
    // saving does not happen), and the action is not done.
    bool may_discard_plan();
    void mark_plan_kept();
    void load_plan();
    void new_plan();
    void import_plan();
    void open_settings();
    void save_map();
    void show_about();

    CardTab active_tab() const;
    void show_messages(const std::vector<std::string>& messages);

    UiServices& ui_;
    SettingsPaths settings_;
    bool settings_saved_ = false;
    RouteCard kept_card_;  // the plan as last saved, loaded or begun
    int base_kind_ = 0;
    std::unique_ptr<NavDatabase> db_;

    QTabWidget* pages_ = nullptr;
    QSpinBox* ppm_number_ = nullptr;
    QLineEdit* ppm_shirota_ = nullptr;
    QLineEdit* ppm_dolgota_ = nullptr;
    QSpinBox* aer_number_ = nullptr;
    QLineEdit* aer_shirota_ = nullptr;
    QLineEdit* aer_dolgota_ = nullptr;
    QLineEdit* aer_kurs_ = nullptr;
    QLineEdit* aer_ms_ = nullptr;
    QLineEdit* aer_rm_ = nullptr;
    QCheckBox* mk_check_ = nullptr;
    QSpinBox* rm_number_ = nullptr;
    QLineEdit* rm_shirota_ = nullptr;
    QLineEdit* rm_dolgota_ = nullptr;
    QLineEdit* rm_frequency_ = nullptr;
    QLineEdit* rm_ms_ = nullptr;
    QRadioButton* vor_rb_ = nullptr;
    QRadioButton* rsbn_rb_ = nullptr;
    QSpinBox* rds_number_ = nullptr;
    QLineEdit* rds_nomer_pm_ = nullptr;
    QLineEdit* rds_s_ = nullptr;
    QLineEdit* rds_frequency_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* create_btn_ = nullptr;
    class RouteMapView* map_ = nullptr;
};
