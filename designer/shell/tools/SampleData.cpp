/*
 * Helpers that open a sample design or its data file with default file handlers, run a caller's
 * fill callback inside one transaction, commit and close. UpdateSampleDesign works on the design
 * alone. WriteSampleData first replaces the data file and has the design-to-data update create its
 * tables. It then passes both connections to the callback, but the transaction covers only the
 * data connection. InsertRows prepares one parameterised INSERT and reuses it for every row.
 */
#include "SampleData.h"

#include "Connection.h"
#include "DesignFile.h"
#include "UDBUpdate.h"
#include "UJetConnection.h"

#include <QFile>
#include <stdexcept>

namespace {

// Default developer settings, given to every connection opened here.
const TDeveloperSettings kNoDeveloper;

} // namespace

void UpdateSampleDesign(const QString& design, const std::function<void(zdb::TConnection&)>& fill)
{
    zdb::TConnection connection;
    InstallJetFileHandlers(connection, kNoDeveloper);
    OpenDesign(connection, design);
    zdb::TTransactionGuard transaction(connection);
    fill(connection);
    transaction.Commit();
    connection.Close();
}

void WriteSampleData(const QString& design, const QString& data,
    const std::function<void(zdb::TConnection& design, zdb::TConnection& data)>& fill)
{
    // The old data file is removed before any connection opens; a failed removal throws, and
    // nothing is written.
    if (QFile::exists(data) && !QFile::remove(data))
        throw std::runtime_error("cannot replace " + data.toStdString());
    zdb::TConnection designConnection, dataConnection;
    InstallJetFileHandlers(designConnection, kNoDeveloper);
    InstallJetFileHandlers(dataConnection, kNoDeveloper);
    OpenDesign(designConnection, design);
    dataConnection.SetDataSource(data);
    TdmDBUpdate(designConnection, dataConnection).UpdateDatabase();
    // The update may already leave the data connection open, so it is opened only when it is not.
    if (!dataConnection.Connected())
        dataConnection.Open();
    zdb::TTransactionGuard transaction(dataConnection);
    fill(designConnection, dataConnection);
    transaction.Commit();
    dataConnection.Close();
    designConnection.Close();
}

void InsertRows(
    zdb::TConnection& data, const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    QStringList names, params;
    // Parameters are named P0, P1, … by column position, and the same names are bound per row.
    for (int i = 0; i < columns.size(); ++i) {
        names << '[' + columns[i] + ']';
        params << QStringLiteral(":P%1").arg(i);
    }
    zdb::TStatement insert = data.Prepare(
        QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, names.join(", "), params.join(", ")));
    for (const QVariantList& row : rows) {
        for (int i = 0; i < columns.size(); ++i)
            insert.Bind(QStringLiteral("P%1").arg(i), row.value(i));
        insert.Execute();
        insert.Reset();
    }
}
