/*
 * Opens and validates an application database and works out where its data file lives.
 * OpenApplicationDatabase turns engine failures into translated EZidoError messages and closes the
 * connection when validation fails. DataFileName and PrepareSharedDataFolder choose the data
 * file's folder; the shared folder is used only when the application was built for setup.
 */
#include "ApplicationDatabase.h"

#include "Connection.h"
#include "DTools.h"
#include "UApplication.h"
#include "ULang.h"
#include "UParamKeys.h"

#include <QDir>
#include <QFileInfo>

void OpenApplicationDatabase(zdb::TConnection& connection, const QString& fileName)
{
    connection.Close();
    // The database is opened non-exclusively, so a file held by another program is reported as
    // FileInUse.
    connection.SetExclusive(false);
    connection.SetDataSource(fileName);
    try {
        connection.Open();
    } catch (const zdb::EDatabaseError& e) {
        if (e.Kind() == zdb::TDbErrorKind::FileInUse)
            throw EZidoError(Language.SectionText("frmMain", "msgApplicationInUse"));
        // Any other engine error is rethrown unchanged, keeping its own kind.
        throw; // told by its kind where it is shown
    }
    try {
        if (TdmApplication(connection).GetParamInt(TParamGroup::Windows, ParamKey::RUNTIME, 0) != 1)
            throw EZidoError(Language.SectionText("frmMain", "msgResDBNotValid"));
    } catch (const zdb::EDatabaseError&) {
        // An engine error while reading parameters means the file lacks the application's tables.
        connection.Close(); // not an application database at all
        throw EZidoError(Language.SectionText("frmMain", "msgResDBNotValid"));
    } catch (...) {
        // This also catches the EZidoError thrown just above, so the connection is closed before
        // that error propagates.
        connection.Close();
        throw;
    }
}

QString DataFileName(const QString& applicationDatabase, const QString& sharedFolder)
{
    const QFileInfo info(applicationDatabase);
    // For "C:/apps/Stock.zdb" the name is "Stock.db". For "Stock" it is also "Stock.db", and for
    // "a.b.c" it is "a.b.db".
    const QString name = (info.suffix().isEmpty() ? info.fileName() : info.completeBaseName()) + ".db";
    return QDir(sharedFolder.isEmpty() ? info.path() : sharedFolder).filePath(name);
}

QString PrepareSharedDataFolder(const TdmApplication& application, const QString& commonDocuments)
{
    if (application.GetParamInt(TParamGroup::Windows, ParamKey::Setup, 0) != 1)
        return QString();
    const QString folder
        = NormalizePath(commonDocuments + '/' + Language.SectionText("frmMain", "SharedDatabases") + '/');
    // mkpath also succeeds when the folder already exists, so only a real creation failure raises.
    if (!QDir().mkpath(folder))
        throw EZidoError(Language.SectionText("frmMain", "msgCannotCreateFolder").arg(folder));
    return folder;
}
