#include "WindowsTarget.h"

#include "ApplicationBuilder.h"
#include "Connection.h"
#include "DTools.h"
#include "FileError.h"
#include "Installer.h"
#include "ProgramFolders.h"
#include "ProgramResources.h"
#include "RuntimeLanguage.h"
#include "SkinFiles.h"
#include "TargetStage.h"
#include "UApplication.h"
#include "UJetConnection.h"
#include "ULang.h"
#include "UMSAccess.h"
#include "UParamKeys.h"
#include "UPasswordHash.h"
#include "USimpleBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// A marker that the build leaves in the skins folder it writes.
const QString kBuiltSkinsMarker = QStringLiteral(".built-skins");

// A name inside backquotes, which the engine reads with any character in it.
QString Quote(const QString& name)
{
    return u'`' + QString(name).replace(u'`', QStringLiteral("``")) + u'`';
}

[[noreturn]] void FileError(const QFile& file, bool writing = false)
{
    RaiseFileError(file, writing);
}

void CopyTableToApplicationDatabase(
    zdb::TConnection& design, zdb::TConnection& application, const QString& table)
{
    application.Open();
    try {
        application.Execute("DROP TABLE " + Quote(table));
    } catch (const zdb::EDatabaseError&) {
        // usually not there yet
    }
    const QString file = application.DataSource();
    application.Close();
    RestoreJetDatabase(file);
    try {
        design.Execute("SELECT * INTO " + Quote(file) + '.' + Quote(table) + " FROM " + Quote(table));
    } catch (...) {
        HideJetDatabase(file);
        throw;
    }
    HideJetDatabase(file);
}

// The skin of the application, from the designer's skins folder. No skin chosen gives an empty
// skin (the runtime keeps its own look); a chosen one that cannot be read stops the target.
QByteArray SkinBytes(TApplicationBuilder& builder)
{
    const QString skin = builder.Application().GetParam(TParamGroup::Windows, ParamKey::Skin, QString());
    if (skin.isEmpty())
        return {};
    const QString folder = FindCaseBlind(builder.Options().ProgramFolder, "Skins");
    const QString file = FindSkinFile(folder, skin);
    const QString named = file.isEmpty() ? QDir(folder).filePath(skin + QString::fromLatin1(kSkinFileSuffix)) : file;
    QFile read(named);
    if (file.isEmpty() || !read.open(QIODevice::ReadOnly))
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgSkinNotFound").arg(named));
    return read.readAll();
}

// The designer's skins into the staged folder, unless the output folder has a skins folder of
// the user's, which is left alone.
void CopySkinsFolder(TApplicationBuilder& builder, const QString& files)
{
    const QString delivered = builder.OutputFolder + "skins/";
    if (QFileInfo::exists(delivered) && !QFileInfo::exists(delivered + kBuiltSkinsMarker)) {
        builder.LogWarning(Language.SectionText("frmApplicationBuild", "msgSkinsFolderKept").arg(delivered));
        return;
    }
    const QString target = files + "skins/";
    if (!QDir().mkpath(target))
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgCreateDirFailed").arg(target));
    QFile marker(target + kBuiltSkinsMarker);
    if (!marker.open(QIODevice::WriteOnly))
        FileError(marker, true);
    const QDir source(FindCaseBlind(builder.Options().ProgramFolder, "Skins"));
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        CopyFileTo(entry.filePath(), target + entry.fileName());
}

// A built skins folder keeps only what this build delivered; one this build did not write goes.
void TidyBuiltSkinsFolder(const QString& outputFolder, const QStringList& delivered)
{
    if (!delivered.contains("skins/" + kBuiltSkinsMarker)) {
        DeleteBuiltSkinsFolder(outputFolder);
        return;
    }
    const QString folder = outputFolder + "skins/";
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (!delivered.contains("skins/" + entry.fileName()))
            QFile::remove(entry.filePath());
}

// The program: the runtime template with the application's resources.
void BuildWindowsResources(TApplicationBuilder& builder, const QString& program)
{
    builder.LogStep(Language.SectionText("frmApplicationBuild", "msgBuildResources"));
    const TdmApplication& application = builder.Application();
    const QString runtime
        = FindCaseBlind(builder.Options().ProgramFolder, "Targets/Windows/" + ProgramFileName("Veruvira"));
    zres::TResources resources = zres::ReadResources(runtime);

    const QString iconExt = application.GetParam(TParamGroup::Common, ParamKey::IconFileExt, QString());
    if (!iconExt.isEmpty()) {
        TPictureData icon;
        application.GetPictureParam(TParamGroup::Common, ParamKey::Icon, iconExt, icon);
        if (!icon.IsEmpty())
            resources["MAINICON"] = icon.Bytes;
    }
    resources["LANG"] = RuntimeLanguageFile(Language);
    const QString splashExt
        = application.GetParam(TParamGroup::Windows, ParamKey::WinSplashFileExt, QString());
    if (!splashExt.isEmpty()) {
        TPictureData splash;
        application.GetPictureParam(TParamGroup::Windows, ParamKey::WinSplash, splashExt, splash);
        if (!splash.IsEmpty())
            resources["SPLASH_" + (splashExt.startsWith(u'.') ? splashExt.mid(1) : splashExt).toUpper()]
                = splash.Bytes;
    }
    resources["SKIN"] = SkinBytes(builder);
    zres::WriteResources(runtime, program, resources);
}

[[noreturn]] void NotWhole(const QString& file)
{
    throw EZidoError(Language.SectionText("frmApplicationBuild", "msgBuiltFileUnsound").arg(file));
}

// The staged application database opens, holds every table of the design and is marked for
// the runtime.
void CheckApplicationDatabase(TApplicationBuilder& builder, const QString& file)
{
    bool whole = false;
    try {
        zdb::TConnection check;
        check.SetDataSource(file);
        InstallJetFileHandlers(check, builder.Options().Developer);
        check.Open();
        const QStringList tables = check.GetTableNames();
        const QStringList designed = builder.Design().GetTableNames();
        whole = std::all_of(designed.begin(), designed.end(), [&](const QString& table) {
            return tables.contains(table, Qt::CaseInsensitive);
        }) && TdmApplication(check).GetParamInt(TParamGroup::Windows, ParamKey::RUNTIME, 0) == 1;
    } catch (const EZidoError&) {
        whole = false;
    }
    if (!whole)
        NotWhole(file);
}

// The staged program carries the resources the runtime reads at start and can be run.
void CheckProgram(const QString& file)
{
    bool whole = false;
    try {
        const zres::TResources resources = zres::ReadResources(file);
        whole = resources.contains("LANG") && resources.contains("SKIN") && QFileInfo(file).isExecutable();
    } catch (const EZidoError&) {
        whole = false;
    }
    if (!whole)
        NotWhole(file);
}

// Every design table into the application database file (closed, hidden while closed),
// with its declared types, replacing a table of the same name.
void CopySysTables(zdb::TConnection& design, zdb::TConnection& application)
{
    for (const QString& table : design.GetTableNames())
        CopyTableToApplicationDatabase(design, application, table);
}

// Marks the application database for the runtime and drops what it does not read: the PHP
// database settings, and an administrator password in the older clear form (stored hashed).
void PrepareApplicationParams(zdb::TConnection& application)
{
    application.Open();
    TdmApplication params(application);
    params.SetParamInt(TParamGroup::Windows, ParamKey::RUNTIME, 1);
    application.Execute(
        "DELETE FROM T_APPLICATION WHERE PAPPLICATION=:G AND PNAME IN (:HOST, :DB, :USER, :PWD)",
        { { "G", int(TParamGroup::PHP) }, { "HOST", ParamKey::DBHost }, { "DB", ParamKey::DB },
            { "USER", ParamKey::DBUser }, { "PWD", ParamKey::DBPwd } });
    const QString password = params.GetParam(TParamGroup::Security, ParamKey::PWD_ADMIN, QString());
    const QString hashed = HashStoredPassword(password);
    if (hashed != password)
        params.SetParam(TParamGroup::Security, ParamKey::PWD_ADMIN, hashed);
}

} // namespace

QString ProgramFileName(const QString& baseName)
{
    return ExecutableName(baseName);
}

void DeleteBuiltSkinsFolder(const QString& outputFolder)
{
    const QString folder = outputFolder + "skins";
    if (QFileInfo::exists(folder + '/' + kBuiltSkinsMarker))
        DeleteDirectory(folder);
}

void BuildWindowsTarget(TApplicationBuilder& builder)
{
    zdb::TConnection& design = builder.Design();
    if (design.Scalar("SELECT 1 FROM T_SECURITY_PROFIL WHERE ANOMYMOUS=true").isValid())
        builder.LogWarning(Language.SectionText("frmApplicationBuild", "msgAnomymousNotSupported"));

    const QString name = QFileInfo(builder.AppBaseName).fileName();
    const QString database = builder.AppBaseName + ".res";
    const QString program = ProgramFileName(builder.AppBaseName);
    builder.ExeFileName = program;
    if (zdb::TConnection::IsFileInUse(database))
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgExeNotDeleting"));

    // Both files are made in the stage, the database from the one delivered before (its tables
    // that left the design stay), and delivered once checked, the program last.
    TTargetStage stage(builder.OutputFolder, name);
    const QString stagedDatabase = stage.Files() + name + ".res";
    const QString stagedProgram = stage.Files() + QFileInfo(program).fileName();
    if (QFile delivered(database); !delivered.exists())
        CreateMSAccessDatabase(stagedDatabase);
    else if (!delivered.copy(stagedDatabase))
        throw EFileError(FileFaultOf(stagedDatabase, true, delivered.error() == QFileDevice::ResourceError),
            stagedDatabase, delivered.errorString());

    zdb::TConnection application;
    application.SetDataSource(stagedDatabase);
    InstallJetFileHandlers(application, builder.Options().Developer);
    builder.UpdateViewsSQL();
    builder.LogStep(Language.SectionText("frmApplicationBuild", "msgCopySysTables"));
    CopySysTables(design, application);
    PrepareApplicationParams(application);
    application.Close();
    CheckApplicationDatabase(builder, stagedDatabase);
    BuildWindowsResources(builder, stagedProgram);
    CheckProgram(stagedProgram);
    if (builder.Application().GetParamInt(TParamGroup::Windows, ParamKey::SkinSelectable, 0) == 1)
        CopySkinsFolder(builder, stage.Files());
    TidyBuiltSkinsFolder(builder.OutputFolder, stage.PutInPlace(QFileInfo(program).fileName()));

    if (builder.Options().WithSetup
        && builder.Application().GetParamInt(TParamGroup::Windows, ParamKey::Setup, 0) != 0)
        BuildSetup(builder);
}
