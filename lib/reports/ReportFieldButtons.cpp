/*
 * Reads a view's query text into a TQueryModel that has the engine's tables loaded, then turns
 * each column of its grid that has a table alias into a button, splitting the field name and type
 * out of a "FIELD (Type)" cell.
 */
#include "ReportFieldButtons.h"

#include "TQueryModel.h"

QList<TReportFieldButton> ReportFieldButtons(const QString& querySource, TDBEngine& engine)
{
    QList<TReportFieldButton> buttons;
    if (querySource.isEmpty())
        return buttons;
    TQueryModel query;
    query.DBEngine = &engine;
    query.ReadTables();
    query.LoadFromText(querySource);
    const TSQLGrid& grid = query.ColumnsGrid;
    // Grid columns start at 1; a column with an empty table alias gives no button.
    for (int col = 1; col < grid.ColCount(); ++col) {
        const QString alias = grid.Cell(col, TSQLGrid::rowTable);
        if (alias.isEmpty())
            continue;
        // "FIELD (Type)"
        const QString text = grid.Cell(col, TSQLGrid::rowField);
        // "NAME (String)" gives Field "NAME" and TypeName "String"; with no "(" the whole text is
        // the field and TypeName stays empty, and with no ")" the type runs to the end.
        const qsizetype open = text.indexOf(QLatin1Char('('));
        const qsizetype close = text.indexOf(QLatin1Char(')'), open + 1);
        TReportFieldButton button;
        button.Alias = alias;
        button.Field = (open < 0 ? text : text.left(open)).trimmed();
        if (open >= 0)
            button.TypeName = text.mid(open + 1, (close < 0 ? text.size() : close) - open - 1).trimmed();
        button.Caption = grid.Cell(col, TSQLGrid::rowCaption);
        buttons << button;
    }
    return buttons;
}
