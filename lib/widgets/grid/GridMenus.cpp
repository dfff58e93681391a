/*
 * Builds TDBGridEx's pop-up menus and carries out what their items do. The global menu rebuilds
 * its column list, filter toggle and optional export on each showing, and OnAddGlobalMenuItem may
 * change, drop or append its items. A column menu offers sorting, the column list, a filter
 * submenu chosen by field kind, clearing, and checkable values. All of its handlers read
 * fMenuColumn, so BuildColumnMenu must run before any item is triggered. Filter changes go into a
 * column's Filter, then ApplyFilters joins all columns into one data set condition. Sorting
 * records the order and either calls OnSort or sets the data set's sort.
 */
#include "TDBGridEx.h"

#include "GridParts.h"
#include "TDataSet.h"
#include "TDataSetTableModel.h"
#include "UGridExport.h"
#include "ULang.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QPainter>

namespace {

// Item captions of the filter menus, looked up by their literal keys.
QStringList FilterCaptions(zgrid::TFilterMenu menu)
{
    // A caption's position is the filter item number. FillFilterMenu stores it in the item's data,
    // and FilterItemClicked receives it. A caption of "-" becomes a separator but still uses up
    // its number. Text has seven items, Number six, and Date thirteen; other kinds have none.
    switch (menu) {
    case zgrid::TFilterMenu::Text:
        return {Language.SectionText("TDBGridEx", "sTextFilter[0]"), Language.SectionText("TDBGridEx", "sTextFilter[1]"),
            Language.SectionText("TDBGridEx", "sTextFilter[2]"), Language.SectionText("TDBGridEx", "sTextFilter[3]"),
            Language.SectionText("TDBGridEx", "sTextFilter[4]"), Language.SectionText("TDBGridEx", "sTextFilter[5]"),
            Language.SectionText("TDBGridEx", "sTextFilter[6]")};
    case zgrid::TFilterMenu::Number:
        return {Language.SectionText("TDBGridEx", "sNumFilter[0]"), Language.SectionText("TDBGridEx", "sNumFilter[1]"),
            Language.SectionText("TDBGridEx", "sNumFilter[2]"), Language.SectionText("TDBGridEx", "sNumFilter[3]"),
            Language.SectionText("TDBGridEx", "sNumFilter[4]"), Language.SectionText("TDBGridEx", "sNumFilter[5]")};
    case zgrid::TFilterMenu::Date:
        return {Language.SectionText("TDBGridEx", "sDateFilter[0]"), Language.SectionText("TDBGridEx", "sDateFilter[1]"),
            Language.SectionText("TDBGridEx", "sDateFilter[2]"), Language.SectionText("TDBGridEx", "sDateFilter[3]"),
            Language.SectionText("TDBGridEx", "sDateFilter[4]"), Language.SectionText("TDBGridEx", "sDateFilter[5]"),
            Language.SectionText("TDBGridEx", "sDateFilter[6]"), Language.SectionText("TDBGridEx", "sDateFilter[7]"),
            Language.SectionText("TDBGridEx", "sDateFilter[8]"), Language.SectionText("TDBGridEx", "sDateFilter[9]"),
            Language.SectionText("TDBGridEx", "sDateFilter[10]"), Language.SectionText("TDBGridEx", "sDateFilter[11]"),
            Language.SectionText("TDBGridEx", "sDateFilter[12]")};
    default:
        return {};
    }
}

} // namespace

// Six 16 x 16 symbols: columns, spreadsheet, filter, clear filter, ascending, descending.
QIcon TDBGridEx::MenuIcon(int image)
{
    // Any other number, such as the -1 used for items added by the handler, gives an empty icon.
    if (image < 0 || image > 5)
        return QIcon();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    // The filter and clear filter icons share this funnel shape.
    const QPolygon funnel({QPoint(2, 3), QPoint(14, 3), QPoint(9, 9), QPoint(9, 14), QPoint(7, 14), QPoint(7, 9)});
    switch (image) {
    case 0:
        for (int x : {2, 6, 10})
            p.drawRect(x, 2, 3, 12);
        break;
    case 1:
        p.setBrush(QColor(40, 140, 60));
        p.drawRect(2, 2, 12, 12);
        p.setPen(Qt::white);
        p.drawLine(5, 5, 11, 11);
        p.drawLine(11, 5, 5, 11);
        break;
    case 2:
    case 3:
        p.setBrush(QColor(70, 110, 200));
        p.drawPolygon(funnel);
        // A red cross over the funnel marks clear filter.
        if (image == 3) {
            p.setPen(QPen(Qt::red, 2));
            p.drawLine(10, 10, 15, 15);
            p.drawLine(15, 10, 10, 15);
        }
        break;
    default:
        p.setBrush(QColor(60, 60, 60));
        // Image 4's triangle points up (ascending) and image 5's points down.
        p.drawPolygon(image == 4 ? QPolygon({QPoint(8, 3), QPoint(3, 12), QPoint(13, 12)})
                                 : QPolygon({QPoint(8, 13), QPoint(3, 4), QPoint(13, 4)}));
    }
    return QIcon(pixmap);
}

// ---- global menu

QAction* TDBGridEx::AddGlobalMenuItem(int image, const QString& caption, std::function<void()> onClick)
{
    // Local copies that OnAddGlobalMenuItem receives together with the grid's object name and a
    // cancel flag. The item is dropped when the handler cancels or leaves the caption empty.
    int i = image;
    QString text = caption;
    bool cancel = false;
    if (OnAddGlobalMenuItem)
        OnAddGlobalMenuItem(*this, objectName(), i, text, onClick, cancel);
    if (cancel || text.isEmpty())
        return nullptr;
    QAction* action = fGlobalMenu.addAction(MenuIcon(i), text);
    // An item without a click action is disabled. Callers that attach a submenu enable it again
    // themselves.
    action->setEnabled(bool(onClick));
    if (onClick)
        connect(action, &QAction::triggered, this, [this, onClick] { Guard(onClick); });
    return action;
}

void TDBGridEx::BuildGlobalMenu()
{
    fGlobalMenu.clear();
    if (QAction* columns = AddGlobalMenuItem(0, Language.SectionText("TDBGridEx", "sColumns"), nullptr)) {
        auto* menu = new QMenu(&fGlobalMenu);
        FillColumnsMenu(*menu);
        columns->setMenu(menu);
        columns->setEnabled(true);
    }
    // The check mark shows whether filtering is on at build time; the menu is rebuilt on each
    // showing, so it stays current.
    if (QAction* filter = AddGlobalMenuItem(2, Language.SectionText("TDBGridEx", "sFilter"), [this] { SetFiltered(!fFiltered); })) {
        filter->setCheckable(true);
        filter->setChecked(fFiltered);
    }
    if (fOptionsEx.testFlag(TOptionEx::oexExcelExport))
        AddGlobalMenuItem(1, Language.SectionText("TDBGridEx", "sExcelExport"), [this] { ExportDialog(); });
    // Each call with image -1 and an empty caption lets the handler add one more item of its own.
    // The loop stops at the first call the handler cancels or leaves without a caption.
    while (OnAddGlobalMenuItem && AddGlobalMenuItem(-1, QString(), nullptr)) {
    }
}

void TDBGridEx::ShowGlobalMenu(const QPoint& globalPos)
{
    BuildGlobalMenu();
    fGlobalMenu.popup(globalPos);
}

void TDBGridEx::FillColumnsMenu(QMenu& menu)
{
    menu.clear();
    // Counts the visible columns that have captions, so the last visible one can be disabled below
    // and at least one column stays on through this menu.
    int visible = 0;
    for (const TDBColumnEx& column : fColumns)
        visible += column.Visible() && !column.Caption.isEmpty();
    for (int i = 0; i < ColumnCount(); ++i) {
        const TDBColumnEx& column = fColumns[i];
        // Columns without a caption never appear in the list.
        if (column.Caption.isEmpty())
            continue;
        QAction* action = menu.addAction(column.Caption);
        action->setCheckable(true);
        action->setChecked(column.Visible());
        action->setEnabled(!(column.Visible() && visible <= 1));
        // The lambda keeps the column index and reads the column when clicked.
        connect(action, &QAction::triggered, this, [this, i](bool checked) {
            TDBColumnEx& target = fColumns[i];
            target.SetVisible(checked);
            // A column shown again is made at least the header's minimum section width before
            // ApplyColumns lays the columns out.
            target.Width = std::max(target.Width, fHeader->minimumSectionSize());
            ApplyColumns();
        });
    }
}

// ---- column menu

void TDBGridEx::BuildColumnMenu(int column)
{
    // Every item handler below reads this at click time rather than capturing the column.
    fMenuColumn = column;
    fColumnMenu.clear();
    const zdb::TField* field = FieldOfColumn(column);
    // Without a field, or when the data set is not a query, the menu is just the flat column list.
    if (!field || !IsQuery()) {
        FillColumnsMenu(fColumnMenu);
        return;
    }
    // Memo fields cannot be sorted from the menu.
    if (fOptionsEx.testFlag(TOptionEx::oexSortColumns) && field->Kind() != zdb::TFieldKind::Memo) {
        connect(fColumnMenu.addAction(MenuIcon(4), Language.SectionText("TDBGridEx", "sAscSort")), &QAction::triggered, this,
            [this] { Guard([this] { DoSort(fMenuColumn, TColumnSortOrder::csoAsc); }); });
        connect(fColumnMenu.addAction(MenuIcon(5), Language.SectionText("TDBGridEx", "sDescSort")), &QAction::triggered, this,
            [this] { Guard([this] { DoSort(fMenuColumn, TColumnSortOrder::csoDesc); }); });
    }
    QAction* columns = fColumnMenu.addAction(MenuIcon(0), Language.SectionText("TDBGridEx", "sColumns"));
    columns->setMenu(new QMenu(&fColumnMenu));
    FillColumnsMenu(*columns->menu());
    const zgrid::TFilterMenu kind = zgrid::FilterMenuOf(field->Kind());
    // Field kinds without a filter menu get only the sort items and the column list.
    if (kind == zgrid::TFilterMenu::None)
        return;
    // Boolean fields skip the filter submenu; their two value items follow below.
    if (kind != zgrid::TFilterMenu::Boolean) {
        QAction* filter = fColumnMenu.addAction(MenuIcon(2), Language.SectionText("TDBGridEx", "sFilter"));
        filter->setObjectName(QStringLiteral("FilterItem"));
        filter->setMenu(new QMenu(&fColumnMenu));
        FillFilterMenu(*filter->menu(), kind);
    }
    QAction* clear = fColumnMenu.addAction(MenuIcon(3), Language.SectionText("TDBGridEx", "sClearFilter"));
    // Clear filter is available only while this column has a filter.
    clear->setEnabled(fColumns[column].HasFilter());
    connect(clear, &QAction::triggered, this, [this] { Guard([this] { ClearColumnFilter(fMenuColumn); }); });
    fColumnMenu.addSeparator();
    if (kind == zgrid::TFilterMenu::Boolean) {
        // Values 0 and 1 of BooleanFilterValue go with the checked and unchecked items.
        AddValueItem(fColumnMenu, Language.SectionText("TDBGridEx", "sChecked"), zgrid::BooleanFilterValue(0));
        AddValueItem(fColumnMenu, Language.SectionText("TDBGridEx", "sUnChecked"), zgrid::BooleanFilterValue(1));
    } else
        FillValueMenu(column);
}

void TDBGridEx::ShowColumnMenu(const QPoint& globalPos, int column)
{
    BuildColumnMenu(column);
    fColumnMenu.popup(globalPos);
}

void TDBGridEx::FillFilterMenu(QMenu& menu, zgrid::TFilterMenu kind)
{
    const QStringList captions = FilterCaptions(kind);
    for (int i = 0; i < captions.size(); ++i) {
        if (captions[i] == QLatin1String("-")) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(captions[i]);
        action->setCheckable(true);
        // The item whose number equals the column's current filter kind is shown checked.
        action->setChecked(fColumns[fMenuColumn].Filter.Kind == i);
        // The number lets code find an item by its filter kind, as the grid demo does.
        action->setData(i);
        connect(action, &QAction::triggered, this, [this, i] { Guard([this, i] { FilterItemClicked(i); }); });
    }
}

QAction* TDBGridEx::AddValueItem(QMenu& menu, const QString& caption, const QVariant& value)
{
    QAction* action = menu.addAction(caption);
    action->setCheckable(true);
    // Checked when the value is among the column's chosen filter values. Clicking it adds or
    // removes the value and refilters.
    action->setChecked(fColumns[fMenuColumn].Filter.Values.contains(value));
    connect(action, &QAction::triggered, this,
        [this, value](bool checked) { Guard([&] { ToggleFilterValue(fMenuColumn, value, checked); }); });
    return action;
}

void TDBGridEx::FillValueMenu(int column)
{
    // Values are read only for query data sets. The query's SQL and parameter values are passed to
    // ReadValueList, along with the currency symbol for currency fields.
    auto* query = dynamic_cast<zdb::TQueryDataSet*>(DataSet());
    const zdb::TField* field = FieldOfColumn(column);
    if (!query || !field)
        return;
    zgrid::TValueList list;
    try {
        list = zgrid::ReadValueList(query->Connection(), query->SQL(), query->ParamValues(),
            field->FieldName(), field->Kind(), field->Currency() ? &field->CurrencySymbol() : nullptr);
    } catch (const std::exception&) {
        // A failed read is swallowed, and the menu then has no value items.
        return; // the menu then has no values
    }
    // Plain items go directly into the column menu, and each group becomes a submenu of its own
    // items.
    for (const zgrid::TValueItem& item : list.Items)
        AddValueItem(fColumnMenu, item.Caption, item.Value);
    for (const zgrid::TValueGroup& group : list.Groups) {
        auto* menu = fColumnMenu.addMenu(group.Caption);
        for (const zgrid::TValueItem& item : group.Items)
            AddValueItem(*menu, item.Caption, item.Value);
    }
}

void TDBGridEx::FilterItemClicked(int item)
{
    const zdb::TField* field = FieldOfColumn(fMenuColumn);
    if (!field)
        return;
    // Starts from the value typed last time, so the prompt opens pre-filled.
    QString typed = fColumns[fMenuColumn].Filter.TypedValue;
    // Only items that FilterItemAsksValue marks for their menu kind prompt for a value, with the
    // item's caption as the prompt.
    if (zgrid::FilterItemAsksValue(zgrid::FilterMenuOf(field->Kind()), item)) {
        const QString prompt = FilterCaptions(zgrid::FilterMenuOf(field->Kind())).value(item);
        // When set, AskValue replaces the input dialog and returns whether the value was accepted.
        const bool ok = AskValue ? AskValue(Language.SectionText("TDBGridEx", "sFilter"), prompt, typed) : [&] {
            bool accepted = false;
            typed = QInputDialog::getText(this, Language.SectionText("TDBGridEx", "sFilter"), prompt, QLineEdit::Normal, typed, &accepted);
            return accepted;
        }();
        // A cancelled prompt or an empty answer leaves the filter unchanged.
        if (!ok || typed.isEmpty())
            return;
    }
    ApplyFilterItem(fMenuColumn, item, typed);
}

// ---- filters

void TDBGridEx::ApplyFilterItem(int column, int item, const QString& typed)
{
    const zdb::TField* field = FieldOfColumn(column);
    if (!field)
        return;
    // ChooseFilterItem receives the field's name and type, the item number, the typed text and
    // today's date, and updates the column's filter before all filters are applied again.
    zgrid::ChooseFilterItem(fColumns[column].Filter, field->FieldName(), field->Type(), item, typed, QDate::currentDate());
    ApplyFilters();
}

void TDBGridEx::ClearColumnFilter(int column)
{
    zgrid::ClearColumnFilter(fColumns.at(column).Filter);
    ApplyFilters();
}

void TDBGridEx::ToggleFilterValue(int column, const QVariant& value, bool checked)
{
    zgrid::ToggleFilterValue(fColumns.at(column).Filter, value, checked);
    ApplyFilters();
}

void TDBGridEx::ApplyFilters()
{
    zdb::TDataSet* dataSet = DataSet();
    // Only query data sets are filtered. Other grids ignore filter changes.
    if (!IsQuery())
        return;
    QList<zgrid::TFilterColumn> columns;
    // Every column with a field contributes its name, menu kind and a pointer to its Filter.
    // BuildFilter joins them into one condition with parameters.
    for (int i = 0; i < ColumnCount(); ++i)
        if (const zdb::TField* field = FieldOfColumn(i))
            columns << zgrid::TFilterColumn {field->FieldName(), zgrid::FilterMenuOf(field->Kind()), &fColumns[i].Filter};
    const zgrid::TFilterText filter = zgrid::BuildFilter(columns);
    // Filtering counts as on only when the joined condition is non-empty. The header is repainted
    // so its filter marks follow.
    fFiltered = !filter.Condition.isEmpty();
    fHeader->viewport()->update();
    if (fFiltered) {
        dataSet->SetFilter(filter.Condition, filter.Params);
        dataSet->SetFiltered(true);
    } else
        dataSet->SetFiltered(false);
}

void TDBGridEx::SetFiltered(bool filtered)
{
    // Does nothing when the state would not change or the data set is not a query.
    if (filtered == fFiltered || !IsQuery())
        return;
    if (filtered) {
        // Turning filtering on rebuilds the condition from the filters each column still holds.
        ApplyFilters();
        return;
    }
    // Turning filtering off keeps every column's filter, so turning it on again restores them.
    fFiltered = false;
    fHeader->viewport()->update();
    DataSet()->SetFiltered(false);
}

// ---- sorting

void TDBGridEx::ToggleSort(int column)
{
    if (!FieldOfColumn(column))
        return;
    // Ascending becomes descending; descending or no order becomes ascending.
    const TColumnSortOrder order = fColumns[column].SortOrder == TColumnSortOrder::csoAsc ? TColumnSortOrder::csoDesc
                                                                                         : TColumnSortOrder::csoAsc;
    DoSort(column, order);
}

void TDBGridEx::DoSort(int column, TColumnSortOrder order)
{
    zdb::TField* field = FieldOfColumn(column);
    // Calculated fields are not sorted.
    if (!field || field->FieldClass() == zdb::TFieldClass::Calculated) // no column to sort by
        return;
    fColumns[column].SortOrder = order;
    // Only this column is recorded as sorted, and the header draws its arrow alone. The order
    // stored on other columns stays but is not shown.
    fSortedColumn = column;
    fHeader->viewport()->update();
    // When OnSort is set, it does the sorting instead of the data set.
    if (OnSort) {
        OnSort(*this, *field, order);
        return;
    }
    // A lookup field sorts by its key field. For example, field NAME in descending order gives
    // "[NAME] DESC".
    const QString key = field->Lookup() ? field->Lookup()->KeyField : field->FieldName();
    DataSet()->SetSort('[' + key + (order == TColumnSortOrder::csoDesc ? QStringLiteral("] DESC") : QStringLiteral("] ASC")));
}

// ---- export

void TDBGridEx::ExportDialog()
{
    QFileDialog dialog(this, Language.SectionText("TDBGridEx", "sExcelExport"), QString(), QStringLiteral("*.xls"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    // Saves only when the dialog is accepted with a file. A name typed without extension gets
    // ".xls".
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveToXLS(dialog.selectedFiles().first());
}

void TDBGridEx::SaveToXLS(const QString& fileName)
{
    const zdb::TDataSet* dataSet = DataSet();
    // An absent or closed data set gives no file.
    if (!dataSet || !dataSet->Active())
        return;
    QList<int> fields;
    // Exports the visible columns that have fields, as field indices in the grid's column order.
    for (int i = 0; i < ColumnCount(); ++i)
        if (const zdb::TField* field = FieldOfColumn(i); field && fColumns[i].Visible())
            fields << field->Index();
    zgrid::ExportToXLS(*dataSet, fields, fileName);
}
