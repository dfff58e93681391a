/*
 * Stores each output column as six strings, with grid column n held in fColumns[n-1]. Cell and
 * SetCell ignore positions outside the grid. AddColumn fills the empty first column before
 * appending others, and RemoveColumn empties the last one instead of deleting it. Validate checks
 * the marks and functions, then runs the owning model's GenerateSQL and turns its error into
 * ErrorText.
 */
#include "TSQLGrid.h"

#include "Errors.h"
#include "TQueryModel.h"
#include "ULang.h"

TSQLGrid::TSQLGrid(TQueryModel& query)
    : fQuery(query)
    , fColumns(1)
{
}

QString TSQLGrid::Mark()
{
    const QString mark = Language.SectionTextDef("TSQLGrid", "resGridVisible", QStringLiteral("X"));
    // An empty language text falls back to "X", since an empty cell means unmarked.
    return mark.isEmpty() ? QStringLiteral("X") : mark;
}

int TSQLGrid::ColCount() const { return int(fColumns.size()) + 1; }

QString TSQLGrid::Cell(int col, int row) const
{
    if (col < 1 || col >= ColCount() || row < 0 || row >= RowCount)
        return QString();
    return fColumns[col - 1][row];
}

void TSQLGrid::SetCell(int col, int row, const QString& text)
{
    if (col >= 1 && col < ColCount() && row >= 0 && row < RowCount)
        fColumns[col - 1][row] = text;
}

bool TSQLGrid::IsEmpty() const { return fColumns[0][rowTable].isEmpty(); }

void TSQLGrid::AddColumn(const QString& alias, const QString& fieldText, const QString& caption)
{
    // While the grid is empty, the new field goes into column 1 instead of a new column.
    if (!IsEmpty())
        fColumns.append(TColumn());
    TColumn& column = fColumns.last();
    // Resetting clears stale function or group cells left in a reused column 1.
    column = TColumn();
    column[rowTable] = alias;
    column[rowField] = fieldText;
    column[rowCaption] = caption;
    column[rowShow] = Mark();
}

int TSQLGrid::FindColumn(const QString& alias, const QString& fieldText) const
{
    for (int col = 1; col < ColCount(); ++col)
        if (Cell(col, rowField) == fieldText && Cell(col, rowTable) == alias)
            return col;
    return -1;
}

void TSQLGrid::RemoveColumn(int col)
{
    if (col < 1 || col >= ColCount())
        return;
    if (fColumns.size() > 1)
        fColumns.removeAt(col - 1);
    else
        fColumns[0] = TColumn();
}

void TSQLGrid::MoveColumn(int from, int to)
{
    if (from >= 1 && from < ColCount() && to >= 1 && to < ColCount() && !IsEmpty())
        fColumns.move(from - 1, to - 1);
}

void TSQLGrid::Clear() { fColumns = QList<TColumn>(1); }

bool TSQLGrid::Validate()
{
    ErrorText.clear();
    const auto fail = [this](const char* key) {
        ErrorText = Language.SectionText("TSQLGrid", key);
        return false;
    };
    int shown = 0, aggregated = 0, grouped = 0;
    for (int col = 1; col < ColCount(); ++col) {
        if (!IsShown(col))
            continue;
        ++shown;
        const bool function = !Cell(col, rowFunction).isEmpty();
        if (function && IsGrouped(col))
            return fail("msgFuncError");
        aggregated += function ? 1 : 0;
        grouped += !function && IsGrouped(col) ? 1 : 0;
    }
    if (shown == 0)
        return fail("msgOneFieldTableIsRequired");
    // Once any shown column is aggregated or grouped, all of them must be. With three shown
    // columns, one SUM, one grouped and one plain, the total of 2 is not 3, so validation fails.
    if (aggregated + grouped > 0 && aggregated + grouped != shown)
        return fail("msgFuncError");
    for (int col = 1; col < ColCount(); ++col) {
        const QString function = Cell(col, rowFunction);
        const QString field = Cell(col, rowField);
        // COUNT accepts any field. Other functions need the item text's type to be "(Numeric)" or
        // "(Currency)", and this check covers hidden columns too.
        if (!function.isEmpty() && function != QLatin1String("COUNT") && !field.contains(QLatin1String("(Numeric)"))
            && !field.contains(QLatin1String("(Currency)")))
            return fail("msgFuncTypeError");
    }
    try {
        // The SQL text is discarded; only whether it raises matters.
        fQuery.GenerateSQL();
    } catch (const EZidoError& e) {
        ErrorText = e.Message();
        return false;
    }
    return true;
}
