/*
 * Sets up the grid view and keeps `fColumns`, a list of column descriptions in display order that
 * are matched to the data set's fields by name. `ApplyColumns` pushes that list onto the header
 * sections, and `SectionMoved` and `SectionResized` copy the user's drags back into it. The
 * `fApplying` flag stops those two handlers from reacting to the grid's own moves. `ModelReset`
 * runs at construction and on each model reset. The saved layout is read from the registry on the
 * first paint that has columns and written in the destructor when `oexSettingsAuto` is set.
 */
#include "TDBGridEx.h"

#include "GridParts.h"
#include "Registry.h"
#include "TDataSet.h"
#include "TDataSetTableModel.h"
#include "TDataSetViewLink.h"
#include "ULang.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

void TDBColumnEx::SetVisible(bool visible)
{
    // Repeating the current state returns here, so a second hide cannot overwrite the remembered
    // width.
    if (visible == fVisible)
        return;
    // Hiding keeps `Width` unchanged and only stores it; showing restores the stored value.
    // Example: hide at 120, a host sets 40, show brings back 120.
    if (visible && fRememberedWidth)
        Width = *fRememberedWidth;
    else
        fRememberedWidth = Width;
    fVisible = visible;
}

TDBGridEx::TDBGridEx(zdb::TDataSource& source, QWidget* parent)
    : QTableView(parent)
    , fSource(source)
    , fModel(new zdb::TDataSetTableModel(source, this))
    , fHeader(new TGridHeader(*this))
    , fCorner(new TGridCorner(*this))
    , fSortingMark(new QLabel(this))
    , fAlternateColor(palette().color(QPalette::Base))
    , fGlobalMenu(this)
    , fColumnMenu(this)
{
    fGlobalMenu.setObjectName(QStringLiteral("GlobalMenu"));
    fColumnMenu.setObjectName(QStringLiteral("ColumnMenu"));
    setHorizontalHeader(fHeader);
    setVerticalHeader(new TGridIndicator(*this));
    setItemDelegate(new TGridDelegate(*this));
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The indicator column is a fixed 12 pixels, room for the triangle but not for a row number.
    verticalHeader()->setFixedWidth(12);
    fLink = new zdb::TDataSetViewLink(this, fModel);
    connect(fModel, &QAbstractItemModel::modelReset, this, &TDBGridEx::ModelReset);
    connect(fModel, &zdb::TDataSetTableModel::StateChanged, this, &TDBGridEx::ShowSorting);
    fSortingMark->setObjectName(QStringLiteral("lbSorting"));
    fSortingMark->setAutoFillBackground(true);
    fSortingMark->setBackgroundRole(QPalette::ToolTipBase);
    fSortingMark->setForegroundRole(QPalette::ToolTipText);
    fSortingMark->setFrameShape(QFrame::Box);
    fSortingMark->setMargin(6);
    fSortingMark->hide();
    connect(fHeader, &QHeaderView::sectionMoved, this, &TDBGridEx::SectionMoved);
    connect(fHeader, &QHeaderView::sectionResized, this, &TDBGridEx::SectionResized);
    // Builds the columns at once when the data set is already open, since no reset signal will
    // come for it.
    ModelReset();
}

TDBGridEx::~TDBGridEx()
{
    // Filtering is switched off through the data source's guard, which handles any error it
    // raises.
    if (fFiltered && IsQuery())
        fSource.Guard([this] { DataSet()->SetFiltered(false); });
    if (fOptionsEx.testFlag(TOptionEx::oexSettingsAuto))
        SaveColumnLayout();
}

zdb::TDataSet* TDBGridEx::DataSet() const
{
    return fSource.DataSet();
}

void TDBGridEx::Guard(const std::function<void()>& action)
{
    fSource.Guard(action);
}

bool TDBGridEx::IsQuery() const
{
    return dynamic_cast<zdb::TQueryDataSet*>(DataSet()) != nullptr;
}

// ---- columns

TDBColumnEx* TDBGridEx::ColumnByField(const QString& fieldName)
{
    const int index = ColumnIndexOf(fieldName);
    return index >= 0 ? &fColumns[index] : nullptr;
}

int TDBGridEx::ColumnIndexOf(const QString& fieldName) const
{
    // Names match without regard to case, and the first match wins.
    for (size_t i = 0; i < fColumns.size(); ++i)
        if (fColumns[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

zdb::TField* TDBGridEx::FieldOfColumn(int index) const
{
    const zdb::TDataSet* dataSet = DataSet();
    // Returns null for an index out of range, no data set, an inactive data set, or a column whose
    // field the data set lacks, so callers skip such columns.
    if (index < 0 || index >= ColumnCount() || !dataSet || !dataSet->Active())
        return nullptr;
    return dataSet->FindField(fColumns[index].FieldName);
}

int TDBGridEx::ColumnOfSection(int logical) const
{
    // Maps a header section to its model field, then to the column with that field's name.
    const zdb::TField* field = fModel->FieldOf(logical);
    return field ? ColumnIndexOf(field->FieldName()) : -1;
}

TDBColumnEx* TDBGridEx::ColumnOfLogical(int logical)
{
    const int index = ColumnOfSection(logical);
    return index >= 0 ? &fColumns[index] : nullptr;
}

void TDBGridEx::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Only a row change repaints the indicator; moving across cells in the same row does not.
    if (current.row() != previous.row())
        verticalHeader()->viewport()->update(); // the indicator's mark moves
}

// The columns follow the fields; a reopening with the same fields keeps them as they were.
void TDBGridEx::ModelReset()
{
    const zdb::TDataSet* dataSet = DataSet();
    // Without an active data set the columns are left as they were.
    if (!dataSet || !dataSet->Active())
        return;
    const QStringList names = dataSet->FieldNames();
    // The columns are kept only when the counts are equal and every field name has a column.
    // Example: columns A,B,C and fields A,C,D give equal counts, but D is missing, so the list is
    // rebuilt.
    bool same = int(names.size()) == ColumnCount();
    for (const QString& name : names)
        same = same && ColumnIndexOf(name) >= 0;
    if (!same) {
        std::vector<TDBColumnEx> columns;
        for (const QString& name : names) {
            const int old = ColumnIndexOf(name);
            // A matched column is copied with its width, style and filter. A new one takes the
            // field's display label as its caption.
            columns.push_back(old >= 0 ? fColumns[old] : TDBColumnEx(name));
            if (old < 0)
                columns.back().Caption = dataSet->FieldByName(name).DisplayLabel();
        }
        fColumns = std::move(columns);
        // The sorted index may no longer point at the same column, so it is cleared.
        fSortedColumn = -1;
    }
    ApplyColumns();
    ShowSorting();
}

void TDBGridEx::ShowSorting()
{
    const zdb::TDataSet* dataSet = DataSet();
    const bool sorting = dataSet && dataSet->Sorting();
    if (sorting) {
        fSortingMark->setText(Language.SectionText("TDBGridEx", "sSorting"));
        fSortingMark->adjustSize();
        const QRect area = viewport()->geometry();
        // The mark is centred horizontally over the viewport, 8 pixels below its top, and raised
        // above it.
        fSortingMark->move(area.left() + (area.width() - fSortingMark->width()) / 2, area.top() + 8);
        fSortingMark->raise();
    }
    fSortingMark->setVisible(sorting);
}

void TDBGridEx::ColumnsChanged()
{
    ApplyColumns();
}

void TDBGridEx::ApplyColumns()
{
    // Set while sections are moved and resized here, so `SectionMoved` and `SectionResized` ignore
    // those changes.
    fApplying = true;
    bool images = false;
    for (int i = 0; i < ColumnCount(); ++i) {
        const TDBColumnEx& column = fColumns[i];
        zdb::TField* field = FieldOfColumn(i);
        if (!field)
            continue;
        const int logical = field->Index();
        // Columns are taken in order, each section going to visual position i (clamped to the last
        // section), so sections end up in list order. Columns without a field are skipped.
        fHeader->moveSection(fHeader->visualIndex(logical), std::min(i, fHeader->count() - 1));
        setColumnWidth(logical, column.Width);
        setColumnHidden(logical, !column.Visible());
        // Any visible image column makes every row 60 pixels high.
        images = images || (column.Visible() && column.Style == TDBColumnStyle::csImage);
        // The column's caption becomes the field's display label, which is what the header shows.
        field->SetDisplayLabel(column.Caption);
    }
    verticalHeader()->setDefaultSectionSize(images ? 60 : fontMetrics().height() + 6);
    fApplying = false;
    viewport()->update();
    fHeader->viewport()->update();
}

void TDBGridEx::SectionMoved(int, int, int)
{
    if (fApplying)
        return;
    std::vector<TDBColumnEx> columns;
    // The list is rebuilt in the header's visual order.
    for (int visual = 0; visual < fHeader->count(); ++visual)
        if (const TDBColumnEx* column = ColumnOfLogical(fHeader->logicalIndex(visual)))
            columns.push_back(*column);
    // Columns whose field is absent have no section, so they are appended at the end rather than
    // lost.
    for (const TDBColumnEx& column : fColumns)
        if (!FieldOfColumn(ColumnIndexOf(column.FieldName)))
            columns.push_back(column);
    fColumns = std::move(columns);
    fSortedColumn = -1; // a moved column forgets the arrow
}

void TDBGridEx::SectionResized(int logical, int, int newSize)
{
    // Hiding a section reports a size of 0; skipping it keeps the column's width for when it is
    // shown again.
    if (fApplying || newSize == 0)
        return;
    if (TDBColumnEx* column = ColumnOfLogical(logical))
        column->Width = newSize;
}

void TDBGridEx::SetAlternateColor(const QColor& color)
{
    fAlternateColor = color;
    viewport()->update();
}

void TDBGridEx::SetOptionsEx(TOptionsEx options)
{
    fOptionsEx = options;
    fCorner->setVisible(options.testFlag(TOptionEx::oexShowGlobalMenu));
    updateGeometries();
    viewport()->update();
    fHeader->viewport()->update();
}

int TDBGridEx::ColumnsWidth() const
{
    int sum = 0;
    for (const TDBColumnEx& column : fColumns)
        if (column.Visible())
            sum += column.Width;
    return sum;
}

bool TDBGridEx::FitColumns()
{
    // Each pass narrows every visible column wider than 50 by one pixel, until the total fits in
    // the viewport width minus 22. It returns false when everything fits and true when nothing can
    // narrow any more. Example: a 522-pixel viewport with columns 300 and 260 needs 30 passes to
    // reach 270+230=500.
    for (bool narrowed = true;;) {
        if (ColumnsWidth() <= viewport()->width() - 22)
            return false;
        if (!narrowed)
            return true;
        narrowed = false;
        for (TDBColumnEx& column : fColumns)
            if (column.Visible() && column.Width > 50) {
                --column.Width;
                narrowed = true;
            }
        ApplyColumns();
    }
}

// ---- drawing, keys

void TDBGridEx::paintEvent(QPaintEvent* event)
{
    // Loading waits for the first paint that has columns, so the key it reads uses any object name
    // or registry key set after construction.
    if (!fLayoutLoaded && ColumnCount() > 0) {
        fLayoutLoaded = true;
        if (fOptionsEx.testFlag(TOptionEx::oexSettingsAuto))
            LoadColumnLayout();
    }
    QTableView::paintEvent(event);
    if (!fPainted && ColumnCount() > 0) {
        fPainted = true;
        // The zero-delay timer emits `FirstPainted` once, after this paint has finished.
        QTimer::singleShot(0, this, &TDBGridEx::FirstPainted);
    }
}

void TDBGridEx::updateGeometries()
{
    QTableView::updateGeometries();
    const int frame = frameWidth();
    // The corner covers the area where the indicator column meets the header row, inside the
    // frame.
    fCorner->setGeometry(frame, frame, verticalHeader()->width(), fHeader->height());
    fCorner->setVisible(fOptionsEx.testFlag(TOptionEx::oexShowGlobalMenu) && verticalHeader()->isVisible());
    fCorner->raise();
}

// Typing opens the cell's editor with what was typed; Return inverts a check box and goes no
// further (a dialog's default button stays); navigation keys keep the view's handling.
void TDBGridEx::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keys with no text count as navigation, except Return and Enter; so do Tab, Escape, F2 and
    // Control or Alt combinations.
    const bool navigation = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab
        || event->key() == Qt::Key_Escape || (event->text().isEmpty() && !enter) || event->key() == Qt::Key_F2
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (navigation || state() == EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    // The key is accepted even when nothing is edited, so Return never reaches a dialog's default
    // button.
    event->accept();
    const QModelIndex current = currentIndex();
    const TDBColumnEx* column = ColumnOfLogical(current.column());
    // Only cells that are editable or checkable react; others swallow the key.
    if (!current.isValid() || !column || !(current.flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return;
    if (column->Style == TDBColumnStyle::csCheckBox && enter && current.flags().testFlag(Qt::ItemIsUserCheckable)) {
        const bool checked = current.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Return on a check-box cell flips its state through the model without opening an editor.
        fModel->setData(current, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    } else if (!enter)
        edit(current, AnyKeyPressed, event);
}

// ---- layout in the registry

QString TDBGridEx::GetRegistryKey() const
{
    if (!fRegistryKey.isEmpty())
        return fRegistryKey;
    return QStringLiteral("Software\\") + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + '\\'
        + objectName();
}

void TDBGridEx::LoadColumnLayout()
{
    const TRegistryIniFile ini(GetRegistryKey());
    const int count = ini.ReadInteger(QStringLiteral("Columns"), QStringLiteral("Count"), 0);
    // A missing layout or one with a different column count is ignored.
    if (count == 0 || count != ColumnCount())
        return;
    // The snapshot is taken only once, so styles and filters always come from the columns as they
    // were before any stored layout.
    if (fSavedColumns.empty())
        fSavedColumns = fColumns;
    std::vector<TDBColumnEx> columns;
    for (int i = 0; i < count; ++i) {
        const QString section = QStringLiteral("Columns\\Columns%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString name = ini.ReadString(section, QStringLiteral("FieldName"), QString());
        // A stored name with no column in the snapshot gets a default column.
        TDBColumnEx column(name);
        for (const TDBColumnEx& saved : fSavedColumns)
            if (saved.FieldName == name) {
                column = saved;
                break;
            }
        column.Caption = ini.ReadString(section, QStringLiteral("Caption"), column.Caption);
        // A missing width falls back to 50.
        column.Width = ini.ReadInteger(section, QStringLiteral("Width"), 50);
        column.SetVisible(ini.ReadBool(section, QStringLiteral("Visible"), true));
        columns.push_back(column);
    }
    fColumns = std::move(columns);
    ApplyColumns();
}

void TDBGridEx::SaveColumnLayout() const
{
    TRegistry registry;
    // The old column sections are deleted first, so entries left from a layout with more columns
    // do not remain.
    registry.DeleteKey(GetRegistryKey() + QStringLiteral("\\Columns"));
    TRegistryIniFile ini(GetRegistryKey());
    ini.WriteInteger(QStringLiteral("Columns"), QStringLiteral("Count"), ColumnCount());
    for (int i = 0; i < ColumnCount(); ++i) {
        const TDBColumnEx& column = fColumns[i];
        // Sections are numbered with three digits: Columns000, Columns001, and so on.
        const QString section = QStringLiteral("Columns\\Columns%1").arg(i, 3, 10, QLatin1Char('0'));
        ini.WriteString(section, QStringLiteral("FieldName"), column.FieldName);
        ini.WriteString(section, QStringLiteral("Caption"), column.Caption);
        ini.WriteInteger(section, QStringLiteral("Width"), column.Width);
        ini.WriteBool(section, QStringLiteral("Visible"), column.Visible());
    }
}
