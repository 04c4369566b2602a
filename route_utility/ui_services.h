// What the windows ask of the desktop: message boxes, file and folder choosers, and where a
// dialog goes on the screen. The program uses the desktop's own; the widget tests put in one
// that records the messages and answers the choosers.
#pragma once

#include <QString>
#include <vector>

class QDialog;
class QWidget;

class UiServices {
public:
    virtual ~UiServices() = default;
    virtual void message(QWidget* parent, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& text) = 0;
    // Empty when the user cancels. The filter is in the toolkit's form ("Name (*.txt*)").
    virtual QString save_file_name(QWidget* parent, const QString& filter, const QString& default_suffix) = 0;
    virtual QString open_file_name(QWidget* parent, const QString& filter, const QString& default_suffix) = 0;
    virtual QString folder_name(QWidget* parent, const QString& title, const QString& start) = 0;
    // Asks whether a changed plan is to be saved before it is discarded.
    enum class Keep { save, discard, cancel };
    virtual Keep ask_save_changes(QWidget* parent, const QString& text) = 0;
    // Shows a dialog modally and returns its result code.
    virtual int run_dialog(QDialog& dialog);
};

class DesktopServices : public UiServices {
public:
    void message(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    QString save_file_name(QWidget* parent, const QString& filter, const QString& default_suffix) override;
    QString open_file_name(QWidget* parent, const QString& filter, const QString& default_suffix) override;
    QString folder_name(QWidget* parent, const QString& title, const QString& start) override;
    Keep ask_save_changes(QWidget* parent, const QString& text) override;
};

// Puts the dialog's centre over the centre of `over`: top = over's top + its height / 2 - the
// dialog's height / 2, left likewise, rounded to whole pixels.
void center_over(QWidget* dialog, const QWidget* over);

// The caption of the main window and of the utility's message boxes.
QString application_title();

// A message box with the utility's caption that stands centred over the window of `parent`
// when it is shown (its size is known only then).
class QMessageBox;
QMessageBox* make_message_box(QWidget* parent, int icon, const QString& text, int buttons);

// Qt's own Russian texts for its dialogs and buttons ("Отмена", "Открыть"); false when the
// translation files are not installed.
bool install_russian_translations();

// Columns at least as wide as their titles and contents, and never narrower than given.
class QTableView;
void fit_columns(QTableView* view, const std::vector<int>& min_widths_px);
