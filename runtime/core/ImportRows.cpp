/*
 * Buffers import rows and inserts each full run with one prepared multi-row INSERT, falling back
 * to a one-row statement to find which line failed. WritePending writes a partial run with that
 * one-row statement. Both statements are prepared once, bound by position, and read the value
 * buffer that Next exposes.
 */
#include "ImportRows.h"

#include "Errors.h"
#include "TSqlText.h"
#include "UDbErrors.h"
#include "ULang.h"

#include <algorithm>

namespace {

constexpr int kRowsPerRun = 64;
constexpr int kMaxBoundValues = 999; // SQLite's least limit of parameters in one statement

int RunOf(qsizetype width)
{
    // Rows per run are as many as fit under the parameter limit, between 1 and 64; e.g. 10 fields
    // give 999/10 = 99, clamped to 64, and 40 fields give 24.
    return int(std::clamp<qsizetype>(kMaxBoundValues / std::max<qsizetype>(width, 1), 1, kRowsPerRun));
}

QString InsertSql(const QString& table, const QStringList& fields, int rows)
{
    QStringList names, tuples;
    for (const QString& field : fields)
        names << zdb::BracketName(field);
    // mark keeps counting across rows, so 2 fields and 2 rows give (:p0, :p1), (:p2, :p3),
    // matching the positional binding in Insert.
    for (int row = 0, mark = 0; row < rows; ++row) {
        QStringList marks;
        for (qsizetype i = 0; i < fields.size(); ++i)
            marks << QStringLiteral(":p%1").arg(mark++);
        tuples << u'(' + marks.join(QStringLiteral(", ")) + u')';
    }
    return QStringLiteral("INSERT INTO ") + zdb::BracketName(table) + QStringLiteral(" (")
        + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ") + tuples.join(QStringLiteral(", "));
}

} // namespace

TImportRows::TImportRows(zdb::TConnection& data, const QString& table, const QStringList& fields)
    : fData(data)
    , fWidth(fields.size())
    , fRun(RunOf(fields.size()))
    , fOne(data.Prepare(InsertSql(table, fields, 1)))
    , fRunOfRows(data.Prepare(InsertSql(table, fields, fRun)))
    , fValues(fRun * fWidth)
    , fLines(fRun)
{
}

void TImportRows::Add(int line)
{
    fLines[fPending++] = line;
    if (fPending < fRun)
        return;
    try {
        Insert(fRunOfRows, 0, fRun);
    } catch (const zdb::EDatabaseError& error) {
        // the failed statement is undone: the rows again one by one find the line
        if (!fData.InTransaction())
            Raise(error, fLines[0]);
        // Each pending row is retried alone so the failing one-row insert raises with its own
        // line; if every retry succeeds, the run's error is still reported at the run's first
        // line.
        WritePending();
        Raise(error, fLines[0]);
    }
    Done(fRun);
}

void TImportRows::WritePending()
{
    for (int row = 0; row < fPending; ++row) {
        try {
            Insert(fOne, row, 1);
        } catch (const zdb::EDatabaseError& error) {
            Raise(error, fLines[row]);
        }
    }
    Done(fPending);
}

void TImportRows::Insert(zdb::TStatement& statement, int firstRow, int rows)
{
    const QVariant* values = fValues.constData() + firstRow * fWidth;
    for (int i = 0; i < rows * fWidth; ++i)
        statement.BindAt(i, values[i]); // :p0, :p1... in order
    statement.Execute();
}

void TImportRows::Done(int rows)
{
    // Resets the used values to null so the next row starts empty, without values left from an
    // earlier run.
    std::fill_n(fValues.begin(), rows * fWidth, QVariant());
    fPending = 0;
}

void TImportRows::Raise(const zdb::EDatabaseError& error, int line) const
{
    const EZidoError user = UserError(error, fData.DataSource());
    throw EZidoError(Language.SectionText("frmImport", "msgAtLine").arg(line) + u' ' + user.Message(), user.Details());
}
