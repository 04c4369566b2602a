// The database window "База данных": one table of the navigation database in a grid with a
// navigator bar, "Выбрать" to take the current record into the editor, and "Импорт базы" with
// its window "Импорт базы данных".
#pragma once

#include <QDialog>
#include <QStringList>

#include "route_utility/nav_database.h"

class QLineEdit;
class QSqlTableModel;
class QTableView;
class UiServices;

class ImportBaseWindow : public QDialog {
    Q_OBJECT

public:
    // `folders`: where the import looks, named in the window.
    explicit ImportBaseWindow(const QStringList& folders, QWidget* parent = nullptr);
    QString typed_name() const;

private:
    QLineEdit* edit_ = nullptr;
};

class DatabaseWindow : public QDialog {
    Q_OBJECT

public:
    DatabaseWindow(NavDatabase& db, NavTable table, UiServices& ui, QWidget* parent = nullptr);

    // The record chosen with "Выбрать", field by field in the table's order.
    const QStringList& chosen() const { return chosen_; }
    QTableView* grid() const { return grid_; }
    // What the last import did and from which file.
    QString import_status() const;
    QSqlTableModel* model() const { return model_; }

    // "Импорт базы" with the name already typed (the window asks for it otherwise).
    void import_named(const QString& name);

private:
    void choose();
    void import_base();
    void move_to(int row);

    NavDatabase& db_;
    NavTable table_;
    UiServices& ui_;
    QSqlTableModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QStringList chosen_;
    class QLabel* status_ = nullptr;
};
