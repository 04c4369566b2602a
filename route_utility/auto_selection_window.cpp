#include "route_utility/auto_selection_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "route_utility/route_card.h"
#include "route_utility/ui_services.h"

namespace {
constexpr long opening_radius_km = 300;
constexpr int radius_max_km = 10000;
enum Column { column_name, column_distance, column_frequency, column_kind, column_count };
const std::vector<int> column_widths = {212, 95, 70, 70};  // the least widths of the columns
}  // namespace

void BeaconListModel::set_rows(std::vector<BeaconDistance> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int BeaconListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BeaconListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : column_count; }

QVariant BeaconListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole && index.column() == column_distance) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    const BeaconDistance& r = rows_[static_cast<size_t>(index.row())];
    switch (index.column()) {
        case column_name: return QString::fromStdString(r.name);
        case column_distance: return QString::number(r.distance_km);
        case column_frequency: return QString::fromLatin1(r.frequency.c_str());
        case column_kind: return QString::fromStdString(r.kind);
        default: return {};
    }
}

QVariant BeaconListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
        case column_name: return QStringLiteral("Маяк");
        case column_distance: return QStringLiteral("Расстояние, км");
        case column_frequency: return QStringLiteral("Частота");
        case column_kind: return QStringLiteral("Тип");
        default: return {};
    }
}

AutoSelectionWindow::AutoSelectionWindow(NavDatabase& db, UiServices& ui, QWidget* parent)
    : QDialog(parent), db_(db), ui_(ui) {
    setObjectName(QStringLiteral("TFindRMForm"));
    setWindowTitle(QStringLiteral("Автоподбор маяков"));
    auto* layout = new QGridLayout(this);
    radius_ = new QSpinBox(this);
    radius_->setObjectName(QStringLiteral("Radius_Edit"));
    radius_->setRange(1, radius_max_km);
    radius_->setValue(static_cast<int>(opening_radius_km));
    auto* recalc = new QPushButton(QStringLiteral("Пересчет"), this);
    recalc->setObjectName(QStringLiteral("Recalc_btn"));
    layout->addWidget(new QLabel(QStringLiteral("Радиус, км"), this), 0, 0);
    layout->addWidget(radius_, 0, 1);
    layout->addWidget(recalc, 0, 2);

    list_ = new BeaconListModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("FindRM_grid"));
    grid_->setModel(list_);
    fit_columns(grid_, column_widths);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setMinimumSize(212 + 95 + 70 + 70 + 30, 260);
    layout->addWidget(grid_, 1, 0, 1, 3);

    number_ = new QSpinBox(this);
    number_->setObjectName(QStringLiteral("FindRMNumber_edit"));
    number_->setRange(rm_first, rm_last);
    number_->setValue(rm_first);
    layout->addWidget(new QLabel(QStringLiteral("Номер маяка"), this), 2, 0);
    layout->addWidget(number_, 2, 1);
    auto* add = new QPushButton(QStringLiteral("Добавить "), this);
    add->setObjectName(QStringLiteral("AddRM_btn"));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("Cancel_btn"));
    layout->addWidget(add, 3, 1);
    layout->addWidget(cancel, 3, 2);
    connect(recalc, &QPushButton::clicked, this, [this] { calculate(radius_->value()); });
    connect(add, &QPushButton::clicked, this, [this] { add_selected(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void AutoSelectionWindow::start(const std::string& ref_lat, const std::string& ref_lon) {
    ref_lat_ = ref_lat;
    ref_lon_ = ref_lon;
    calculate(opening_radius_km);
}

void AutoSelectionWindow::calculate(long radius_km) {
    list_->set_rows({});
    QString error;
    const BeaconIndex* index = db_.beacon_index(&error);  // read again only when the database changed
    if (!index) {
        ui_.error(this, error);
        return;
    }
    SelectionResult result = index->select(ref_lat_, ref_lon_, radius_km);
    list_->set_rows(std::move(result.rows));
    fit_columns(grid_, column_widths);
    if (list_->rowCount() > 0) {
        grid_->selectRow(0);
    }
    if (!result.error.empty()) {
        ui_.error(this, QString::fromStdString(result.error));
    }
}

void AutoSelectionWindow::add_selected() {
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    const int n = number_->value();
    if (row < 0 || row >= list_->rowCount() || n < rm_first || n > rm_last) {
        return;  // nothing chosen: nothing stored
    }
    BeaconRecord beacon;
    if (!db_.find_beacon(QString::fromStdString(list_->rows()[static_cast<size_t>(row)].name), beacon)) {
        return;
    }
    RouteCard& card = route_card();
    ensure_defaults(card);
    card.rm_slot(n) = {cut(beacon.shirota, rm_field_len), cut(beacon.dolgota, rm_field_len),
                       cut(beacon.frequency, rm_field_len), cut(beacon.ms, rm_field_len)};
    accept();
}
