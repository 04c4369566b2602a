#include "route_utility/database_window.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "route_utility/edit_mask.h"
#include "route_utility/ui_services.h"

namespace {

// Edits a grid cell through the field's entry mask.
class MaskDelegate : public QStyledItemDelegate {
public:
    MaskDelegate(const char* edit_mask, QObject* parent) : QStyledItemDelegate(parent), mask_(edit_mask) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* edit = new QLineEdit(parent);
        edit->setInputMask(QString::fromLatin1(toolkit_input_mask(mask_)));
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QLineEdit*>(editor)->setText(
            QString::fromLatin1(format_mask_text(index.data().toString().toLatin1().toStdString(), mask_)));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        QString text = static_cast<QLineEdit*>(editor)->displayText();
        text.replace(QChar::fromLatin1(mask_blank(mask_)), QChar(' '));
        model->setData(index, text);
    }

private:
    const char* mask_;
};

QPushButton* nav_button(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setFixedWidth(32);
    return b;
}

}  // namespace

ImportBaseWindow::ImportBaseWindow(const QStringList& folders, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TImportBaseForm"));
    setWindowTitle(QStringLiteral("Импорт базы данных"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Введите     имя     импортируемой базы.   Внимание!   База   должна находится в "
                                           "папке с программой!"),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* forms = new QLabel(QStringLiteral("Принимается файл базы данных (имя или имя.db) с таблицей того же вида "
                                            "или список CSV (имя.csv), первая строка которого называет столбцы."),
                             this);
    forms->setWordWrap(true);
    layout->addWidget(forms);
    QStringList shown;
    for (const QString& f : folders) {
        shown << QDir::toNativeSeparators(f);
    }
    auto* where = new QLabel(QStringLiteral("Папки, в которых ищется база: ") + shown.join(QStringLiteral("; ")), this);
    where->setObjectName(QStringLiteral("FoldersLabel"));
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("ImportBaseEdit"));
    layout->addWidget(edit_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Импорт"), this);
    ok->setObjectName(QStringLiteral("ImportBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(380);
}

QString ImportBaseWindow::typed_name() const { return edit_->text(); }

DatabaseWindow::DatabaseWindow(NavDatabase& db, NavTable table, UiServices& ui, QWidget* parent)
    : QDialog(parent), db_(db), table_(table), ui_(ui) {
    setObjectName(QStringLiteral("TDataBaseForm"));
    setWindowTitle(QStringLiteral("База данных"));
    const NavTableSpec& spec = nav_table_spec(table);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QString::fromUtf8(spec.title), this);
    title->setObjectName(QStringLiteral("TitleLabel"));
    QFont big = title->font();
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title, 0, Qt::AlignHCenter);

    model_ = new QSqlTableModel(this, db.db());
    model_->setObjectName(QStringLiteral("Table"));
    model_->setTable(QString::fromLatin1(spec.name));
    model_->setEditStrategy(QSqlTableModel::OnRowChange);
    if (!model_->select()) {
        ui_.error(parent, QStringLiteral("Не удалось открыть таблицу %1 (%2): %3")
                              .arg(QLatin1String(spec.name), db.db().databaseName(), model_->lastError().text()));
    }
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    std::vector<int> widths;
    for (size_t i = 0; i < spec.fields.size(); ++i) {
        const NavField& f = spec.fields[i];
        const int column = static_cast<int>(i);
        model_->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(f.title));
        widths.push_back(f.width_px);
        if (f.edit_mask) {
            grid_->setItemDelegateForColumn(column, new MaskDelegate(f.edit_mask, grid_));
        }
    }
    // The table's widths, widened where a title or a value would be clipped.
    fit_columns(grid_, widths);
    int total_width = 0;
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        total_width += grid_->columnWidth(c);
    }
    grid_->setMinimumWidth(total_width + 60);
    grid_->setMinimumHeight(300);
    layout->addWidget(grid_);
    if (model_->rowCount() > 0) {
        grid_->selectRow(0);
    }

    auto* navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto* nav = new QHBoxLayout(navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    auto* first = nav_button(navigator, "NavFirst", QStringLiteral("|◀"), QStringLiteral("Первая запись"));
    auto* prior = nav_button(navigator, "NavPrior", QStringLiteral("◀"), QStringLiteral("Предыдущая запись"));
    auto* next = nav_button(navigator, "NavNext", QStringLiteral("▶"), QStringLiteral("Следующая запись"));
    auto* last = nav_button(navigator, "NavLast", QStringLiteral("▶|"), QStringLiteral("Последняя запись"));
    auto* insert = nav_button(navigator, "NavInsert", QStringLiteral("+"), QStringLiteral("Вставить запись"));
    auto* remove = nav_button(navigator, "NavDelete", QStringLiteral("−"), QStringLiteral("Удалить запись"));
    for (QPushButton* b : {first, prior, next, last, insert, remove}) {
        nav->addWidget(b);
    }
    nav->addStretch(1);
    layout->addWidget(navigator);
    connect(first, &QPushButton::clicked, this, [this] { move_to(0); });
    connect(prior, &QPushButton::clicked, this, [this] { move_to(grid_->currentIndex().row() - 1); });
    connect(next, &QPushButton::clicked, this, [this] { move_to(grid_->currentIndex().row() + 1); });
    connect(last, &QPushButton::clicked, this, [this] { move_to(model_->rowCount() - 1); });
    connect(insert, &QPushButton::clicked, this, [this] {
        const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : model_->rowCount();
        model_->insertRow(row);
        move_to(row);
        grid_->edit(model_->index(row, 0));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = grid_->currentIndex().row();
        if (row >= 0 && model_->removeRow(row)) {
            model_->select();
            move_to(std::min(row, model_->rowCount() - 1));
        }
    });

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ImportStatus"));
    status_->setWordWrap(true);
    layout->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    auto* import = new QPushButton(QStringLiteral("Импорт базы"), this);
    import->setObjectName(QStringLiteral("ImportBase_btn"));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("Cancel_btn"));
    auto* choose_btn = new QPushButton(QStringLiteral("Выбрать"), this);
    choose_btn->setObjectName(QStringLiteral("Choose_btn"));
    buttons->addWidget(import);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(choose_btn);
    layout->addLayout(buttons);
    connect(import, &QPushButton::clicked, this, [this] { import_base(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(choose_btn, &QPushButton::clicked, this, [this] { choose(); });
}

void DatabaseWindow::move_to(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    grid_->selectRow(row);
    grid_->setCurrentIndex(model_->index(row, grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0));
}

void DatabaseWindow::choose() {
    const int row = grid_->currentIndex().row();
    if (row < 0) {
        return;
    }
    if (model_->isDirty() && !model_->submitAll()) {
        ui_.error(this, QStringLiteral("Запись не сохранена: ") + model_->lastError().text());
        return;
    }
    const QSqlRecord record = model_->record(row);
    chosen_.clear();
    for (int i = 0; i < record.count(); ++i) {
        chosen_ << record.value(i).toString();
    }
    accept();
}

void DatabaseWindow::import_named(const QString& name) {
    if (model_->isDirty()) {
        model_->submitAll();
    }
    const ImportResult result = db_.import_from(table_, name);
    model_->select();
    if (!result.ok) {
        status_->clear();
        ui_.error(this, result.error);
        return;
    }
    status_->setText(QStringLiteral("Импортировано записей: %1, пропущено: %2 (из %3)")
                         .arg(result.imported)
                         .arg(result.skipped)
                         .arg(QDir::toNativeSeparators(result.source)));
}

QString DatabaseWindow::import_status() const { return status_->text(); }

void DatabaseWindow::import_base() {
    ImportBaseWindow window(db_.import_folders(), this);
    center_over(&window, this);
    if (window.exec() != QDialog::Accepted) {
        return;
    }
    import_named(window.typed_name());
}
