/*
 * Converts between the statistics editor's sort commands and stored SORT_MODE values, and builds
 * the grouping query with its order clause.
 */
#include "UQStatSort.h"

#include "TSqlText.h"

#include <algorithm>

int StatSortCommandOf(int stored)
{
    const auto at = std::find(StatSortCommands.begin(), StatSortCommands.end(), TStatSortMode(stored));
    // The command is the position in StatSortCommands: stored 3 (ValueDesc) gives command 3 and
    // stored 4 gives 2. Zero and unknown values give 0.
    return at == StatSortCommands.end() ? 0 : int(at - StatSortCommands.begin());
}

int StatSortStored(int command)
{
    // at throws std::out_of_range for a command outside 0 to 3.
    return int(StatSortCommands.at(std::size_t(command)));
}

QString StatOrderLine(int sortMode)
{
    switch (TStatSortMode(sortMode)) {
    // Columns are given by position: 1 is the grouped field and 2 the count.
    case TStatSortMode::CountDesc: return QStringLiteral("ORDER BY 2 DESC");
    case TStatSortMode::CountAsc: return QStringLiteral("ORDER BY 2 ASC");
    case TStatSortMode::ValueDesc: return QStringLiteral("ORDER BY 1 DESC");
    case TStatSortMode::ValueAsc: return QStringLiteral("ORDER BY 1 ASC");
    default: return QString();
    }
}

QString StatisticsSQL(const QString& table, const QString& field, int sortMode)
{
    const QString column = zdb::BracketName(field);
    QString sql = QStringLiteral("SELECT %1,count(*) AS %2\nFROM %3\nGROUP BY %1")
                      .arg(column, QLatin1String(StatCountColumn), zdb::BracketName(table));
    if (const QString order = StatOrderLine(sortMode); !order.isEmpty())
        sql += QLatin1Char('\n') + order;
    return sql;
}
