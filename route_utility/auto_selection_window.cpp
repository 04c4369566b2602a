#include "route_utility/auto_selection_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "route_utility/route_card.h"
#include "route_utility/ui_services.h"

namespace {
constexpr long opening_radius_km = 300;
constexpr int radius_max_km = 10000;
enum Column { column_name, column_distance, column_frequency, column_kind, column_count };
const std::vector<int> column_widths = {212, 95, 70, 70};  // the least widths of the columns
}  // namespace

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

    grid_ = new QTableWidget(0, column_count, this);
    grid_->setObjectName(QStringLiteral("FindRM_grid"));
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("Маяк"), QStringLiteral("Расстояние, км"), QStringLiteral("Частота"), QStringLiteral("Тип")});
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
    grid_->setRowCount(0);
    QString error;
    const BeaconIndex* index = db_.beacon_index(&error);  // read again only when the database changed
    if (!index) {
        ui_.error(this, error);
        return;
    }
    const SelectionResult result = index->select(ref_lat_, ref_lon_, radius_km);
    grid_->setRowCount(static_cast<int>(result.rows.size()));
    for (size_t i = 0; i < result.rows.size(); ++i) {
        const int row = static_cast<int>(i);
        const BeaconDistance& r = result.rows[i];
        grid_->setItem(row, column_name, new QTableWidgetItem(QString::fromStdString(r.name)));
        auto* distance = new QTableWidgetItem(QString::number(r.distance_km));
        distance->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(row, column_distance, distance);
        grid_->setItem(row, column_frequency, new QTableWidgetItem(QString::fromLatin1(r.frequency.c_str())));
        grid_->setItem(row, column_kind, new QTableWidgetItem(QString::fromStdString(r.kind)));
    }
    fit_columns(grid_, column_widths);
    if (!result.rows.empty()) {
        grid_->selectRow(0);
    }
    if (!result.error.empty()) {
        ui_.error(this, QString::fromStdString(result.error));
    }
}

void AutoSelectionWindow::add_selected() {
    const int row = grid_->currentRow();
    const int n = number_->value();
    if (row < 0 || !grid_->item(row, 0) || n < rm_first || n > rm_last) {
        return;  // nothing chosen: nothing stored
    }
    BeaconRecord beacon;
    if (!db_.find_beacon(grid_->item(row, 0)->text(), beacon)) {
        return;
    }
    RouteCard& card = route_card();
    ensure_defaults(card);
    card.rm_slot(n) = {cut(beacon.shirota, rm_field_len), cut(beacon.dolgota, rm_field_len),
                       cut(beacon.frequency, rm_field_len), cut(beacon.ms, rm_field_len)};
    accept();
}
