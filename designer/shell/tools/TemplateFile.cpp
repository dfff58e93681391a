/*
 * Builds a design file from nothing and swaps it in for the named file. WriteTemplateFile drives
 * the work. WriteDesign creates the database under a ".new" name and opens it exclusively. It then
 * creates the base tables, upgrades the schema, marks only the Windows target as selected and
 * finally runs the caller's fill. The finished file is hidden and moved over the target with
 * ReplaceFile.
 */
#include "TemplateFile.h"

#include "Connection.h"
#include "ReplaceFile.h"
#include "UApplication.h"
#include "UApplicationUpdate.h"
#include "UDesignSchema.h"
#include "UParamKeys.h"
#include "UMSAccess.h"
#include "USimpleBase.h"

#include <QFile>
#include <stdexcept>

namespace {

void WriteDesign(const QString& fileName, const std::function<void(zdb::TConnection&, TdmApplication&)>& fill)
{
    CreateMSAccessDatabase(fileName);
    zdb::TConnection connection;
    connection.SetDataSource(fileName);
    connection.SetExclusive(true);
    connection.Open();
    CreateBaseTables(connection);
    TdmApplication application(connection);
    // The upgrade runs before any parameter is written, so SetParamInt and fill both see the
    // schema at its current level.
    TdmApplicationUpdate(connection, application).UpgradeSchema();
    // The targets as the settings window saves them by default: the native program alone.
    for (int group = int(TParamGroup::Windows); group <= int(TParamGroup::Mac); ++group)
        application.SetParamInt(TParamGroup(group), ParamKey::Selected, group == int(TParamGroup::Windows) ? 1 : 0);
    if (fill)
        fill(connection, application);
}

} // namespace

void WriteTemplateFile(
    const QString& fileName, const std::function<void(zdb::TConnection&, TdmApplication&)>& fill)
{
    // Written beside under another name, so a failure never leaves a half template.
    const QString work = fileName + ".new";
    // A work file left by an earlier failed run is removed first.
    QFile::remove(work);
    try {
        WriteDesign(work, fill);
        HideJetDatabase(work);
    } catch (...) {
        QFile::remove(work);
        throw;
    }
    if (!ReplaceFile(work, fileName))
        throw std::runtime_error("cannot write " + fileName.toStdString());
}
