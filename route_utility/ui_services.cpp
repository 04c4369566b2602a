#include "route_utility/ui_services.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>
#include <cmath>

int UiServices::run_dialog(QDialog& dialog) { return dialog.exec(); }

QString application_title() { return QStringLiteral("Ввод данных в НВ"); }

void DesktopServices::message(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, application_title(), text);
}

void DesktopServices::error(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, application_title(), text);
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
    const QMessageBox::StandardButton answer = QMessageBox::question(
        parent, application_title(), text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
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
