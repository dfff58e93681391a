/*
 * Opens, copies and compacts design files, and works out what a new design takes from its
 * template. OpenDesign saves the file's first page before the connection opens it, so that any
 * later failure can close the connection and put the page back. CopyDesignFile writes to a
 * temporary file in the target's folder and swaps it in only once it is complete.
 * PlanSampleDataCopy relies on TargetFolders and ApplicationName to name where sample data go.
 */
#include "DesignFile.h"

#include "BuildFolders.h"
#include "Connection.h"
#include "DTools.h"
#include "Leftovers.h"
#include "ProgramFolders.h"
#include "ReplaceFile.h"
#include "TemplateGallery.h"
#include "UApplication.h"
#include "UApplicationUpdate.h"
#include "UDbErrors.h"
#include "ULang.h"
#include "UMSAccess.h"
#include "USimpleBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// The first page of a file as it lies on disk (the header that the connection rewrites).
QByteArray HeaderPage(const QString& fileName)
{
    QFile file(fileName);
    // Reads up to 4096 bytes; a file that cannot be opened gives an empty page, which
    // RestoreHeaderPage takes as nothing to restore.
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

// Puts the first page back when it is no longer what it was.
void RestoreHeaderPage(const QString& fileName, const QByteArray& page)
{
    if (page.isEmpty() || HeaderPage(fileName) == page)
        return;
    QFile file(fileName);
    // ReadWrite does not truncate, so only the first page is overwritten and the rest of the file
    // stays.
    if (file.open(QIODevice::ReadWrite))
        file.write(page);
}

} // namespace

void OpenDesign(zdb::TConnection& connection, const QString& fileName)
{
    connection.Close();
    if (!QFileInfo(fileName).isFile())
        throw EZidoError(Language.SectionText("frmMain", "msgFileNotFound").arg(QDir::toNativeSeparators(fileName)));
    connection.SetExclusive(true);
    connection.SetDataSource(fileName);
    // The page is read before Open, which rewrites the header, so the catch blocks can restore the
    // page as it was before this call.
    const QByteArray header = HeaderPage(fileName);
    try {
        connection.Open();
        // held alone now, so no compaction of it runs: what one left goes
        RemoveLeftovers(CompactionLeftovers(fileName));
        TdmApplication application(connection);
        // This is thrown inside the try, so the catch-all below still closes the connection and
        // restores the page.
        if (application.GetParamInt(TParamGroup::Windows, QStringLiteral("RUNTIME"), 0) != 0)
            throw EZidoError(Language.SectionText("frmMain", "msgInvalidDatabase"));
        TdmApplicationUpdate(connection, application).UpgradeSchema();
    } catch (const zdb::EDatabaseError& e) {
        connection.Close();
        RestoreHeaderPage(fileName, header);
        if (e.Kind() == zdb::TDbErrorKind::FileInUse) {
            const EZidoError translated = TranslatedDbError(e, fileName);
            throw EDesignInUse(translated.Message(), translated.Details());
        }
        // a file that is no design of ours is told as such, any other failure by its kind
        if (e.Kind() != zdb::TDbErrorKind::NotADatabase && e.Kind() != zdb::TDbErrorKind::Other)
            throw TranslatedDbError(e, fileName);
        throw EZidoError(Language.SectionText("frmMain", "msgInvalidDesign").arg(QDir::toNativeSeparators(fileName)),
                         DbErrorDetails(e));
    } catch (...) {
        connection.Close();
        RestoreHeaderPage(fileName, header);
        throw;
    }
}

bool CopyDesignFile(const QString& source, const QString& target)
{
    if (IsSameFile(source, target))
        return false;
    const auto refuse = [] { return EZidoError(Language.SectionText("frmMain", "msgCanSaveNewProject")); };
    // Another designer may hold the target: replacing it would take the file from under it.
    if (QFileInfo::exists(target) && zdb::TConnection::IsFileInUse(target))
        throw refuse();
    QFile in(source);
    // The XXXXXX part is replaced by a unique suffix; the file lies beside the target and is
    // removed on destruction, so no refusal below leaves it behind.
    QTemporaryFile out(QFileInfo(target).absolutePath() + QStringLiteral("/.~saveas-XXXXXX"));
    if (!in.open(QIODevice::ReadOnly) || !out.open())
        throw refuse();
    while (!in.atEnd()) {
        // The file is copied in 1 MiB blocks; an empty read before the end counts as a failure.
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty() || out.write(block) != block.size())
            throw refuse();
    }
    if (in.error() != QFileDevice::NoError || !out.flush())
        throw refuse();
    // A temporary file is created readable by its owner only, so the copy is widened to owner
    // read-write and read for group and others before it replaces the target.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                       | QFileDevice::ReadOther);
    if (!ReplaceFile(out.fileName(), QFileInfo(target).absoluteFilePath()))
        throw refuse();
    // The file now stands under the target name, so auto-removal is turned off.
    out.setAutoRemove(false);
    return true;
}

qint64 CompactDesign(const QString& fileName, const TRunWork& run)
{
    const qint64 before = QFileInfo(fileName).size();
    RestoreJetDatabase(fileName);
    run([&](const TProgress& progress) {
        CompactMSAccessDatabase(fileName, QString(), true, 100, progress);
    });
    // Example: 10000000 bytes before and 7000000 after give 3000000.
    return before - QFileInfo(fileName).size();
}

QString TemplateCatalogueSource(const QString& templatesFolder, const QString& language)
{
    return FindCaseBlind(TemplateBaseFolder(templatesFolder, language), QStringLiteral("Templates.rivo"));
}

void PrepareTemplateCatalogue(const QString& templatesFolder, const QString& language, const QString& copyName)
{
    const QString catalogue = TemplateCatalogueSource(templatesFolder, language);
    // QFile::copy does not overwrite, so the old copy is removed first; a failed copy is not
    // reported.
    QFile::remove(copyName);
    if (QFileInfo(catalogue).isFile())
        QFile::copy(catalogue, copyName);
}

TSampleDataCopy PlanSampleDataCopy(const QString& templateFile, const QString& designFile,
                                   const TdmApplication& application)
{
    const QFileInfo templateInfo(templateFile);
    // A template "C:/t/Shop.rivo" offers "C:/t/Shop.db"; only the last extension is dropped.
    const QString sample = templateInfo.path() + QLatin1Char('/') + templateInfo.completeBaseName() + QStringLiteral(".db");
    if (templateFile.isEmpty() || !QFileInfo(sample).isFile())
        return {};
    // Any Path in the Windows or Common group moves the output away from the default folder, so
    // nothing is offered.
    if (!application.GetParam(TParamGroup::Windows, QStringLiteral("Path"), QString()).isEmpty()
        || !application.GetParam(TParamGroup::Common, QStringLiteral("Path"), QString()).isEmpty())
        return {};
    const QString folder = TargetFolders(application, TParamGroup::Windows, designFile).Output;
    if (!QDir().mkpath(folder))
        return {};
    return {sample, folder + ApplicationName(designFile) + QStringLiteral(".db")};
}
