#pragma once

#include <QList>
#include <QString>

// One column of a view: the table (or alias) and field of a column reference, the column's
// text without brackets and its caption.
struct TFieldInfo {
    QString TableName;
    QString FieldName;
    QString ColumnText;
    QString Caption;
};

// The stored view SQL made ready to run: the captions (" as [...]") are cut out of it and
// described in `infos` (emptied first, one item per caption in column order), and the column
// references of the column list (line 2) are written bracketed: `[T].[F]`. A leading
// DISTINCT and expression columns stay as they were written. Lines end with CR LF.
QString PrepareSQL(const QString& sql, QList<TFieldInfo>* infos = nullptr);

// The parts of the prepared text after FROM, up to its WHERE, GROUP BY or ORDER BY line.
QString FromText(const QString& sql);

// The table a name of the FROM text stands for: the table of an alias, else the name itself.
QString TableOfAlias(const QString& fromText, const QString& name);

// The titles of a view's columns, one per item: its caption, followed by its table (as the
// query names it) in brackets where another column has the same caption, "ID (SUPPLIERS)".
QStringList ColumnCaptions(const QList<TFieldInfo>& infos);

// The table of the view's "ID" column (through its alias), empty when it has none.
QString FindIdTable(const QList<TFieldInfo>& infos, const QString& sql);

// The prepared text restricted to the rows whose result column `linkField` equals the bound
// parameter LinkValueParam.
QString LinkedSQL(const QString& sql, const QString& linkField);
inline constexpr char LinkValueParam[] = "zidoLinkValue";
