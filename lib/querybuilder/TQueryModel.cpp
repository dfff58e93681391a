/*
 * Keeps the parts of a query in step as the builder's window edits them. Checking an item adds a
 * grid column and a sort source entry, and unchecking removes both. Closing a window also drops
 * its links, columns and sort entries, found by its alias. Sort entries are "alias.field (type)"
 * strings that move between SortSrc and SortDest, and AddSortSource keeps an entry out of SortSrc
 * while either list holds it. DropTable copies the engine's field lists and places the new window
 * with ClearPlace.
 */
#include "TQueryModel.h"

#include "VQBEngine.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// The place nearest to `wanted` where the window overlaps no window of `taken` and keeps a gap
// to each: tried on rings of candidates a step apart, the nearer ones first, none left of or
// above the diagram's origin. The wanted place itself when it is free.
QRect ClearPlace(const QRect& wanted, const QList<QRect>& taken)
{
    // Gap is the pixel margin kept around each taken window, and Step is the distance between
    // candidate places. Rings bounds the search to 500 steps, or 10000 pixels, in each direction.
    constexpr int Gap = 10, Step = 20, Rings = 500;
    const auto free = [&taken](const QRect& r) {
        // Padding each taken window by Gap makes a place closer than 10 pixels count as
        // overlapping it.
        return std::none_of(taken.begin(), taken.end(),
            [&r](const QRect& t) { return t.adjusted(-Gap, -Gap, Gap, Gap).intersects(r); });
    };
    if (free(wanted))
        return wanted;
    // Ring n holds the 8n offsets whose larger coordinate is n; for example, ring 1 is the eight
    // neighbours of the wanted place.
    for (int ring = 1; ring <= Rings; ++ring) {
        QList<QPoint> steps;
        for (int i = -ring; i <= ring; ++i)
            for (int j = -ring; j <= ring; ++j)
                if (std::max(std::abs(i), std::abs(j)) == ring)
                    steps << QPoint(i, j);
        // Nearer first; at one distance, right and down before left and up.
        std::stable_sort(steps.begin(), steps.end(), [](QPoint a, QPoint b) {
            const int da = a.x() * a.x() + a.y() * a.y(), db = b.x() * b.x() + b.y() * b.y();
            // For ring 1 the four offsets at distance 1 sort as (1,0), (0,1), (0,-1), (-1,0),
            // because the pairs (-x,-y) rise as (-1,0), (0,-1), (0,1), (1,0).
            return da != db ? da < db : std::pair(-a.x(), -a.y()) < std::pair(-b.x(), -b.y());
        });
        for (const QPoint& step : steps) {
            const QRect place = wanted.translated(step * Step);
            // Places with a negative left or top are skipped, even when they are free.
            if (place.left() >= 0 && place.top() >= 0 && free(place))
                return place;
        }
    }
    // When no ring yields a free place, the wanted rectangle is returned even though it overlaps.
    return wanted;
}

} // namespace

// The grid keeps a reference to this model so that Validate can call GenerateSQL. Criteria starts
// with one empty row.
TQueryModel::TQueryModel()
    : ColumnsGrid(*this)
    , Criteria(1)
{
}

QString SafeCaption(const QString& caption)
{
    QString safe = caption;
    safe.replace(u'[', u'(').replace(u']', u')');
    // Replacing "\r\n" first turns a CR LF pair into one blank rather than two.
    safe.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    return safe;
}

// Tables.

void TQueryModel::ReadTables() { DBEngine->ReadTableList(); }

int TQueryModel::FindTable(const QString& alias) const
{
    for (int i = 0; i < Tables.size(); ++i)
        if (Tables[i].Alias == alias)
            return i;
    return -1;
}

QString TQueryModel::UniqueAlias(const QString& tableName) const
{
    // The base is the text before the first ".", or the whole name when it has none.
    const QString base = tableName.section(u'.', 0, 0);
    bool sameTable = false;
    int largest = 0;
    // Only windows of the same table count. Each one's trailing digits give its number, and an
    // alias equal to the base, or one without digits, counts as 0.
    for (const TQueryTable& t : Tables) {
        if (t.TableName != tableName)
            continue;
        sameTable = true;
        if (t.Alias == base)
            continue;
        int digits = 0;
        while (digits < t.Alias.size() && t.Alias[t.Alias.size() - 1 - digits].isDigit())
            ++digits;
        largest = std::max(largest, digits ? t.Alias.right(digits).toInt() : 0);
    }
    // With windows aliased Orders and Orders_1, largest is 1, so the next alias is Orders_2. The
    // first window of a table gets number 0, which is the bare base.
    int number = sameTable ? largest + 1 : 0;
    const auto aliasOf = [&base](int n) { return n ? base + u'_' + QString::number(n) : base; };
    // A window of another table may hold it already: aliases must tell windows apart.
    while (FindTable(aliasOf(number)) >= 0)
        ++number;
    return aliasOf(number);
}

int TQueryModel::DropTable(const QString& tableName, QPoint at)
{
    TQueryTable table;
    table.TableName = tableName;
    table.Alias = UniqueAlias(tableName);
    QList<QRect> taken;
    for (const TQueryTable& t : Tables)
        taken << t.Bounds;
    // The window is centred on x, and its caption bar is centred on y. At (100, 50) the wanted
    // rectangle starts at (24, 40).
    table.Bounds = ClearPlace(QRect(at.x() - TableWindowWidth / 2, at.y() - TableFrameHeight / 2,
                                  TableWindowWidth, TableWindowHeight),
        taken);
    // Each ReadFieldList overwrites the engine's lists, so they are copied at once.
    DBEngine->ReadFieldList(tableName);
    table.FieldNames = DBEngine->FieldsList;
    table.FieldTypes = DBEngine->FieldsTypeList;
    table.FieldAliases = DBEngine->FieldsAliasList;
    // Every item starts unchecked, because ItemCheck acts only on a change.
    table.Checked = QList<bool>(table.FieldNames.size(), false);
    // The window must be in Tables before ItemCheck, which looks it up by index.
    Tables.append(table);
    const int index = int(Tables.size()) - 1;
    if (CheckAllFields)
        for (int i = 0; i < table.ItemCount(); ++i)
            ItemCheck(index, i, true);
    return index;
}

int TQueryModel::AddTable(const QString& tableName, bool checkAll)
{
    const QStringList& list = DBEngine->TablesList;
    const auto found = std::find_if(list.begin(), list.end(),
        [&](const QString& t) { return t.compare(tableName, Qt::CaseInsensitive) == 0; });
    if (found == list.end())
        return -1;
    // DropTable reads CheckAllFields, so the flag is set only around this one call.
    CheckAllFields = checkAll;
    const int index = DropTable(*found, QPoint(100, 50));
    CheckAllFields = false;
    return index;
}

void TQueryModel::MoveTable(int table, const QRect& bounds) { Tables[table].Bounds = bounds; }

bool TQueryModel::HasCheckedItems(int table) const { return Tables[table].Checked.contains(true); }

void TQueryModel::CloseTable(int table)
{
    const TQueryTable& t = Tables[table];
    // Walking backwards keeps removeAt from skipping the link that follows a removed one.
    for (int i = int(Links.size()) - 1; i >= 0; --i)
        if (Links[i].Alias1 == t.Alias || Links[i].Alias2 == t.Alias)
            Links.removeAt(i);
    // Every item's sort entry is removed, checked or not, whether it sits in SortSrc or SortDest.
    for (int i = 0; i < t.ItemCount(); ++i) {
        if (t.Checked[i])
            ColumnsGrid.RemoveColumn(ColumnsGrid.FindColumn(t.Alias, t.ItemText(i)));
        RemoveSortEntry(t.SortEntry(i));
    }
    // Later windows shift down by one index. Links and columns find windows by alias, so they are
    // not affected.
    Tables.removeAt(table);
}

// Links.

bool TQueryModel::LinkExists(const QString& alias1, int item1, const QString& alias2, int item2) const
{
    return std::any_of(Links.begin(), Links.end(), [&](const TQueryLink& l) {
        // The match ignores direction, so A.1 to B.2 also counts as B.2 to A.1.
        return (l.Alias1 == alias1 && l.FieldIndex1 == item1 && l.Alias2 == alias2 && l.FieldIndex2 == item2)
            || (l.Alias1 == alias2 && l.FieldIndex1 == item2 && l.Alias2 == alias1 && l.FieldIndex2 == item1);
    });
}

bool TQueryModel::CanLink(const QString& alias1, int item1, const QString& alias2, int item2) const
{
    const int t1 = FindTable(alias1), t2 = FindTable(alias2);
    // A link is refused when an alias is unknown, when both ends are the same window, when an item
    // is out of range, or when the pair is already linked in either direction.
    return t1 >= 0 && t2 >= 0 && alias1 != alias2 && item1 >= 0 && item1 < Tables[t1].ItemCount() && item2 >= 0
        && item2 < Tables[t2].ItemCount() && !LinkExists(alias1, item1, alias2, item2);
}

int TQueryModel::AddLink(const QString& alias1, int item1, const QString& alias2, int item2)
{
    if (!CanLink(alias1, item1, alias2, item2))
        return -1;
    // The order follows TQueryLink's fields; operator 0 is "=" and type 0 is INNER JOIN.
    TQueryLink link { item1, alias1, item2, alias2, 0, 0 };
    // A new link inherits the join type of an earlier link between the same windows in the same
    // direction; a reversed pair is not matched.
    for (const TQueryLink& l : Links)
        if (l.Alias1 == alias1 && l.Alias2 == alias2) {
            link.JoinType = l.JoinType;
            break;
        }
    Links.append(link);
    return int(Links.size()) - 1;
}

void TQueryModel::RemoveLink(int link) { Links.removeAt(link); }

void TQueryModel::SetLinkParams(int link, int joinOperator, int joinType)
{
    // Out-of-range indices leave the link unchanged.
    if (joinOperator < 0 || joinOperator >= int(JoinOperators.size()) || joinType < 0
        || joinType >= int(JoinTypes.size()))
        return;
    Links[link].JoinOperator = joinOperator;
    // The operator applies to this link alone, while the join type goes to every link between the
    // same two aliases in the same direction.
    for (TQueryLink& l : Links)
        if (l.Alias1 == Links[link].Alias1 && l.Alias2 == Links[link].Alias2)
            l.JoinType = joinType;
}

bool TQueryModel::ItemLinked(const QString& alias, int item) const
{
    return std::any_of(Links.begin(), Links.end(), [&](const TQueryLink& l) {
        return (l.Alias1 == alias && l.FieldIndex1 == item) || (l.Alias2 == alias && l.FieldIndex2 == item);
    });
}

QString TQueryModel::LinkHint(int link) const
{
    const TQueryLink& l = Links[link];
    const auto side = [this](const QString& alias, int item) {
        const int t = FindTable(alias);
        // An unknown alias gives "alias." with nothing after it.
        return alias + u'.' + (t >= 0 ? Tables[t].ItemText(item) : QString());
    };
    // For example, "O.ID (Integer) = C.OrderID (Integer)".
    return side(l.Alias1, l.FieldIndex1) + u' ' + QLatin1String(JoinOperators.at(l.JoinOperator)) + u' '
        + side(l.Alias2, l.FieldIndex2);
}

// Columns.

void TQueryModel::AddSortSource(const QString& entry)
{
    const bool sorted = std::any_of(SortDest.begin(), SortDest.end(), [&](const TSortEntry& e) { return e.Caption == entry; });
    if (!sorted && !SortSrc.contains(entry))
        SortSrc.append(entry);
}

void TQueryModel::RemoveSortEntry(const QString& entry)
{
    // SortSrc is searched first, then the first SortDest entry with the same caption is removed.
    if (SortSrc.removeOne(entry))
        return;
    const auto found = std::find_if(SortDest.begin(), SortDest.end(), [&](const TSortEntry& e) { return e.Caption == entry; });
    if (found != SortDest.end())
        SortDest.erase(found);
}

void TQueryModel::ItemCheck(int table, int item, bool checked)
{
    TQueryTable& t = Tables[table];
    // Nothing happens on an out-of-range item or an unchanged state, so repeated checks never add
    // a column twice.
    if (item < 0 || item >= t.ItemCount() || t.Checked[item] == checked)
        return;
    t.Checked[item] = checked;
    if (checked) {
        // The caption comes from the field's alias, or is empty when the alias list is shorter.
        ColumnsGrid.AddColumn(t.Alias, t.ItemText(item), SafeCaption(t.FieldAliases.value(item)));
        AddSortSource(t.SortEntry(item));
    } else {
        ColumnsGrid.RemoveColumn(ColumnsGrid.FindColumn(t.Alias, t.ItemText(item)));
        RemoveSortEntry(t.SortEntry(item));
    }
}

void TQueryModel::SetShown(int col, bool shown)
{
    if (ColumnsGrid.IsEmpty() || ColumnsGrid.IsShown(col) == shown)
        return;
    ColumnsGrid.SetCell(col, TSQLGrid::rowShow, shown ? TSQLGrid::Mark() : QString());
    // The entry is built from the column's cells in the same "alias.field (type)" form that
    // SortEntry gives.
    const QString entry = ColumnsGrid.Cell(col, TSQLGrid::rowTable) + u'.' + ColumnsGrid.Cell(col, TSQLGrid::rowField);
    if (shown)
        AddSortSource(entry);
    else
        RemoveSortEntry(entry);
}

void TQueryModel::SetFunction(int col, int tag)
{
    // Tag 1 ("-") is ignored, while tag 0 writes an empty function, which clears it.
    if (!ColumnsGrid.IsEmpty() && tag >= 0 && tag < int(AggregateNames.size()) && tag != 1)
        ColumnsGrid.SetCell(col, TSQLGrid::rowFunction, QLatin1String(AggregateNames.at(tag)));
}

void TQueryModel::SetGrouped(int col, bool grouped)
{
    if (!ColumnsGrid.IsEmpty())
        ColumnsGrid.SetCell(col, TSQLGrid::rowGroup, grouped ? TSQLGrid::Mark() : QString());
}

void TQueryModel::SetCaption(int col, const QString& caption)
{
    if (!ColumnsGrid.IsEmpty())
        ColumnsGrid.SetCell(col, TSQLGrid::rowCaption, SafeCaption(caption));
}

void TQueryModel::MoveColumn(int from, int to) { ColumnsGrid.MoveColumn(from, to); }

// Sort order.

void TQueryModel::SortAdd(QList<int> sourceRows)
{
    // Sorting and removing duplicates keeps new entries in SortSrc order, and removing in reverse
    // keeps the remaining indices valid. For rows {3, 1, 1}, the code appends SortSrc[1] and then
    // SortSrc[3], then removes row 3 and then row 1.
    std::sort(sourceRows.begin(), sourceRows.end());
    sourceRows.erase(std::unique(sourceRows.begin(), sourceRows.end()), sourceRows.end());
    for (int row : sourceRows)
        if (row >= 0 && row < SortSrc.size())
            SortDest.append({ SortSrc[row], QStringLiteral("ASC") });
    for (auto it = sourceRows.rbegin(); it != sourceRows.rend(); ++it)
        if (*it >= 0 && *it < SortSrc.size())
            SortSrc.removeAt(*it);
}

void TQueryModel::SortRemove(int entry)
{
    // The entry goes back to the end of SortSrc, and its order is lost.
    SortSrc.append(SortDest[entry].Caption);
    SortDest.removeAt(entry);
}

void TQueryModel::SetSortOrder(int entry, bool descending)
{
    SortDest[entry].Order = descending ? QStringLiteral("DESC") : QStringLiteral("ASC");
}

void TQueryModel::SortMove(int from, int to)
{
    if (from >= 0 && from < SortDest.size() && to >= 0 && to < SortDest.size())
        SortDest.move(from, to);
}

// Criteria.

void TQueryModel::AddCriterion() { Criteria.append(QString()); }

void TQueryModel::DeleteCriterion()
{
    // At least one criterion is kept; the single row is cleared rather than removed.
    if (Criteria.size() < 2)
        Criteria[0].clear();
    else
        Criteria.removeLast();
}

void TQueryModel::ClearCriterion(int row)
{
    // Row 0 is cleared rather than removed. A negative or out-of-range row is ignored.
    if (row > 0 && row < Criteria.size())
        Criteria.removeAt(row);
    else if (row == 0)
        Criteria[0].clear();
}

void TQueryModel::SetCriterion(int row, const QString& text)
{
    if (row >= 0 && row < Criteria.size())
        Criteria[row] = text;
}

void TQueryModel::MoveCriterion(int from, int to)
{
    if (from >= 0 && from < Criteria.size() && to >= 0 && to < Criteria.size())
        Criteria.move(from, to);
}

QString TQueryModel::ConnectorLabel(int row) const
{
    // Row 0 shows "NOT" for criteria types 2 and 3. Every other row shows the trimmed connector,
    // so type 1 gives "OR".
    if (row == 0)
        return CriteriaType >= 2 ? QStringLiteral("NOT") : QString();
    return QString::fromLatin1(CriteriaConnectors.at(CriteriaType)).trimmed();
}

void TQueryModel::New()
{
    Links.clear();
    Tables.clear();
    ColumnsGrid.Clear();
    Criteria = QStringList(1);
    SortSrc.clear();
    SortDest.clear();
    RemoveDuplicates = false;
    CriteriaType = 0;
    // The engine may not be set yet.
    if (DBEngine)
        DBEngine->ClearQuerySQL();
}
