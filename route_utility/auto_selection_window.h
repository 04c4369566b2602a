// Beacon auto-selection "Автоподбор маяков": the beacons of the database within a radius of the
// point being entered, and "Добавить " to put the chosen one into a beacon slot of the card.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <string>

#include "route_utility/nav_database.h"

class QSpinBox;
class QTableView;
class UiServices;

// The list of the last calculation as the grid shows it: beacon, distance, frequency, type.
class BeaconListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    void set_rows(std::vector<BeaconDistance> rows);
    const std::vector<BeaconDistance>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<BeaconDistance> rows_;
};

class AutoSelectionWindow : public QDialog {
    Q_OBJECT

public:
    AutoSelectionWindow(NavDatabase& db, UiServices& ui, QWidget* parent = nullptr);

    // Takes the reference point and lists the beacons within 300 km, whatever the radius shows.
    void start(const std::string& ref_lat, const std::string& ref_lon);
    void calculate(long radius_km);
    QTableView* grid() const { return grid_; }
    const BeaconListModel* list() const { return list_; }

private:
    void add_selected();

    NavDatabase& db_;
    UiServices& ui_;
    std::string ref_lat_;
    std::string ref_lon_;
    QSpinBox* radius_ = nullptr;
    QSpinBox* number_ = nullptr;
    QTableView* grid_ = nullptr;
    BeaconListModel* list_ = nullptr;
};
