#include "route_utility/ui_services.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QShowEvent>
#include <QTableView>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <cmath>

int UiServices::run_dialog(QDialog& dialog) { return dialog.exec(); }

QString application_title() { return QStringLiteral("Ввод данных в НВ"); }

namespace {

class CenteredMessageBox : public QMessageBox {
public:
    explicit CenteredMessageBox(QWidget* parent) : QMessageBox(parent) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (parentWidget()) {
            center_over(this, parentWidget()->window());
        }
    }
};

int run_box(QWidget* parent, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox* box = make_message_box(parent, icon, text, static_cast<int>(buttons));
    const int answer = box->exec();
    delete box;
    return answer;
}

}  // namespace

QMessageBox* make_message_box(QWidget* parent, int icon, const QString& text, int buttons) {
    auto* box = new CenteredMessageBox(parent);
    box->setWindowTitle(application_title());
    box->setIcon(static_cast<QMessageBox::Icon>(icon));
    box->setText(text);
    box->setStandardButtons(static_cast<QMessageBox::StandardButtons>(buttons));
    return box;
}

void DesktopServices::message(QWidget* parent, const QString& text) {
    run_box(parent, QMessageBox::Information, text, QMessageBox::Ok);
}

void DesktopServices::error(QWidget* parent, const QString& text) {
    run_box(parent, QMessageBox::Warning, text, QMessageBox::Ok);
}

namespace {

QString run_file_dialog(QWidget* parent, const QString& filter, const QString& suffix, bool save) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

}  // namespace

QString DesktopServices::save_file_name(QWidget* parent, const QString& filter, const QString& default_suffix) {
    return run_file_dialog(parent, filter, default_suffix, true);
}

QString DesktopServices::open_file_name(QWidget* parent, const QString& filter, const QString& default_suffix) {
    return run_file_dialog(parent, filter, default_suffix, false);
}

QString DesktopServices::folder_name(QWidget* parent, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, title, start.isEmpty() ? QStringLiteral("/") : start);
}

UiServices::Keep DesktopServices::ask_save_changes(QWidget* parent, const QString& text) {
    const int answer = run_box(parent, QMessageBox::Question, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Save) {
        return Keep::save;
    }
    return answer == QMessageBox::Discard ? Keep::discard : Keep::cancel;
}

void center_over(QWidget* dialog, const QWidget* over) {
    if (!dialog || !over) {
        return;
    }
    dialog->adjustSize();
    const QRect frame = over->geometry();
    const int top = static_cast<int>(std::lround(frame.top() + frame.height() / 2.0 - dialog->height() / 2.0));
    const int left = static_cast<int>(std::lround(frame.left() + frame.width() / 2.0 - dialog->width() / 2.0));
    dialog->move(left, top);
}

bool install_russian_translations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void fit_columns(QTableView* view, const std::vector<int>& min_widths_px) {
    view->resizeColumnsToContents();
    for (int c = 0; c < static_cast<int>(min_widths_px.size()); ++c) {
        const int needed = std::max(view->horizontalHeader()->sectionSizeHint(c), view->columnWidth(c));
        view->setColumnWidth(c, std::max(min_widths_px[static_cast<size_t>(c)], needed));
    }
}
