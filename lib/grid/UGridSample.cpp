/*
 * Builds the demonstration data through a connection: CreateSampleTable creates and fills SAMPLE,
 * SampleQuery returns the view text that reads it, and CreateStylesTable creates and fills STYLES
 * on its own. Every insert binds its values as named parameters, so the names with quotes and
 * brackets need no quoting here.
 */
#include "UGridSample.h"

#include "Connection.h"

#include <QDateTime>

namespace zgrid {

void CreateSampleTable(zdb::TConnection& connection)
{
    connection.Execute(QStringLiteral(
        "CREATE TABLE SAMPLE (ID COUNTER PRIMARY KEY, NAME VARCHAR(50), QTY INTEGER, ACTIVE BIT)"));
    struct TRow {
        const char* Name;
        int Qty;
        bool Active;
    };
    // The names include a quote, a percent sign, a closing bracket, an empty string and nullptr,
    // which binds as a null QVariant.
    const TRow rows[] = {{"Alpha", 5, false}, {"alpha beta", 3, true}, {"O'Brien", 0, true}, {"50% off", 2, false},
        {"a]b", 1, false}, {"Gamma", 0, false}, {"Delta", 7, true}, {"", 4, false}, {nullptr, 6, false},
        {"Omega", 0, true}};
    for (const TRow& row : rows)
        connection.Execute(QStringLiteral("INSERT INTO SAMPLE (NAME, QTY, ACTIVE) VALUES (:name, :qty, :active)"),
            {{QStringLiteral("name"), row.Name ? QVariant(QString::fromUtf8(row.Name)) : QVariant()},
                {QStringLiteral("qty"), row.Qty}, {QStringLiteral("active"), row.Active ? -1 : 0}});
}

QString SampleQuery()
{
    // The WHERE keeps nine of the ten rows: only Gamma has QTY 0 with ACTIVE false.
    return QStringLiteral("SELECT\r\n  SAMPLE.ID, SAMPLE.NAME, SAMPLE.QTY, SAMPLE.ACTIVE\r\nFROM\r\n  SAMPLE\r\nWHERE\r\n"
                          "  ( SAMPLE.QTY > 0 ) OR ( SAMPLE.ACTIVE = true )\r\nORDER BY\r\n  SAMPLE.QTY DESC");
}

void CreateStylesTable(zdb::TConnection& connection, const QList<QByteArray>& pictures)
{
    connection.Execute(QStringLiteral("CREATE TABLE STYLES (ID COUNTER PRIMARY KEY, DONE BIT, DUE DATETIME, "
                                      "PROGRESS INTEGER, COLOUR INTEGER, PICTURE LongBinary, NOTES MEMO)"));
    const int colours[] = {0x0000FF, 0x00C000, 0xFF0000};
    // Row i gets DONE -1, 0, -1, PROGRESS 20, 55, 90 and a due day one later per row; a missing
    // picture binds an empty QByteArray.
    for (int i = 0; i < 3; ++i) {
        connection.Execute(QStringLiteral("INSERT INTO STYLES (DONE, DUE, PROGRESS, COLOUR, PICTURE, NOTES) "
                                          "VALUES (:done, :due, :progress, :colour, :picture, :notes)"),
            {{QStringLiteral("done"), i % 2 == 0 ? -1 : 0},
                {QStringLiteral("due"), QDateTime(QDate(2026, 1, 10 + i), QTime(0, 0))},
                {QStringLiteral("progress"), 20 + 35 * i}, {QStringLiteral("colour"), colours[i]},
                {QStringLiteral("picture"), pictures.value(i)},
                {QStringLiteral("notes"), QStringLiteral("Line one of note %1\nline two\nline three").arg(i + 1)}});
    }
}

} // namespace zgrid
