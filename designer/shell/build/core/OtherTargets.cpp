/*
 * Builds the PHP, Jsc, Android, Linux and Mac targets. Each first calls BuildCommonTarget, which
 * updates the views' SQL, copies the theme files and writes the table dumps into a TTargetStage
 * folder, and each ends with the stage's PutInPlace delivering into the output folder. Linux and
 * Mac also write the runtime language file and "Build.bat", then carry out that script's steps
 * directly: the converter loads the dumps into "<app>.res" and the runtime is renamed to the
 * program. Jsc gathers everything in the work folder and delivers only its descriptor, and PHP
 * checks the design and its database settings before building.
 */
#include "OtherTargets.h"

#include "ApplicationBuilder.h"
#include "Connection.h"
#include "Cp1252.h"
#include "DTools.h"
#include "JscDescriptor.h"
#include "ReplaceFile.h"
#include "RuntimeLanguage.h"
#include "TableDump.h"
#include "TargetFiles.h"
#include "TargetStage.h"
#include "ThemeFiles.h"
#include "ULang.h"
#include "UParamKeys.h"
#include "WindowsTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

QString Text(const char* key)
{
    return Language.SectionText("frmApplicationBuild", key);
}

// True when the query returns at least one row; only the first row is fetched.
bool HasRow(zdb::TConnection& design, const QString& sql, const QVariantMap& params = {})
{
    auto statement = design.Prepare(sql);
    statement.BindAll(params);
    return statement.Next();
}

// The last part of AppBaseName, e.g. ".../out/Shop" gives "Shop".
QString ApplicationFileName(const TApplicationBuilder& builder)
{
    return QFileInfo(builder.AppBaseName).fileName();
}

// The design tables a Linux or Mac application database holds, one per dump.
const char* const kDumpedTables[] = { "T_APPLICATION", "T_FORM", "T_FORM_FIELDS", "T_REPORT",
    "T_REPORT_FIELDS", "T_VIEW", "T_QSTAT", "T_QSTAT_FIELDS", "T_SECURITY_PROFIL", "T_SECURITY_FORM",
    "T_SECURITY_VIEW", "T_SECURITY_REPORT", "T_SECURITY_QSTAT" };

// Whether the file is a SQLite database holding every dumped table.
bool IsApplicationDatabase(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    // Opened read-only so the check never changes the database it inspects.
    sqlite3* db = nullptr;
    const bool opened
        = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK;
    int found = 0;
    sqlite3_stmt* statement = nullptr;
    if (opened
        && sqlite3_prepare_v2(
               db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement, nullptr)
            == SQLITE_OK) {
        QStringList tables;
        while (sqlite3_step(statement) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // Table names are matched regardless of case; the result is true only when all thirteen
        // are found.
        for (const char* table : kDumpedTables)
            found += tables.contains(QLatin1String(table), Qt::CaseInsensitive) ? 1 : 0;
    }
    // Both calls accept a null handle, so cleanup runs the same whether the open or the prepare
    // failed.
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return found == int(std::size(kDumpedTables));
}

// The steps of "Build.bat", done here in the stage: the dumps loaded by the converter into
// "<app>.res" (with the mode of the one it replaces), the theme's runtime named after the
// application, then everything delivered, the program last. The converter stays behind.
void RunBuildScript(TApplicationBuilder& builder, TTargetStage& stage)
{
    const QString files = stage.Files();
    const QString name = ApplicationFileName(builder);
    // The dumps leave the delivered files for the work folder's "data/", so they are never
    // delivered themselves.
    const QString dumps = stage.Work() + "data/";
    if (!QDir().mkpath(dumps))
        throw EZidoError(Text("msgCreateDirFailed").arg(dumps));
    for (const QFileInfo& dump : QDir(files).entryInfoList({ "*.dbtext" }, QDir::Files))
        if (!QFile::rename(dump.filePath(), dumps + dump.fileName()))
            throw EZidoError(Text("msgCreateDirFailed").arg(dumps));

    // A missing runtime only warns; the program is then not replaced and the rest still runs.
    const QString runtime = files + ProgramFileName("Wrenrun");
    if (!QFileInfo(runtime).isFile())
        builder.LogWarning(
            Text("msgTargetRuntimeMissing").arg(builder.OutputFolder + ProgramFileName("Wrenrun")));
    const QString converter = files + ProgramFileName("Zuvurazi");
    QStringList output;
    int exitCode = -1;
    // The converter runs in the files folder with the dumps folder, "<app>.res" and "/F", and is
    // deleted afterwards whether it ran or not, so it is never delivered.
    const bool ran = QFileInfo(converter).isFile()
        && RunCaptured(files, converter, { dumps, name + ".res", "/F" }, &output, {}, &exitCode);
    QFile::remove(converter);
    // Not running, a non-zero exit, or a database lacking any dumped table all fail the target;
    // empty output lines are dropped from the message.
    if (!ran || exitCode != 0 || !IsApplicationDatabase(files + name + ".res")) {
        output.removeAll(QString());
        throw EZidoError(Text("msgConverterFailed")
                             .arg(builder.OutputFolder + ProgramFileName("Zuvurazi"),
                                 QString::number(exitCode), output.join(u'\n')));
    }
    // The new database takes the permission bits of the one already delivered, if any.
    if (const QString delivered = builder.AppBaseName + ".res"; QFileInfo::exists(delivered))
        QFile::setPermissions(files + name + ".res", QFile::permissions(delivered));

    const QString program = QFileInfo(ProgramFileName(builder.AppBaseName)).fileName();
    // The runtime is moved onto the program's name in the files folder before delivery.
    if (QFileInfo(runtime).isFile() && !ReplaceFile(runtime, files + program))
        throw EZidoError(Text("msgExeNotDeleting"));
    stage.PutInPlace(program);
}

// The theme's include list may write into the output folder itself; the language file is delivered
// while "Build.bat" stays in the work folder.
void BuildScriptTarget(TApplicationBuilder& builder, TParamGroup group)
{
    TTargetStage stage(builder.OutputFolder, ApplicationFileName(builder));
    BuildCommonTarget(builder, group, stage.Files(), builder.OutputFolder);
    WriteWholeFile(stage.Files() + ApplicationFileName(builder) + ".lng", RuntimeLanguageFile(Language));
    WriteWholeFile(
        stage.Work() + "Build.bat", BuildScriptText(builder.OutputFolder, ApplicationFileName(builder)));
    RunBuildScript(builder, stage);
}

// PHP and Android: the theme files and the dumps, delivered together.
void BuildDeliveredFiles(TApplicationBuilder& builder, TParamGroup group)
{
    TTargetStage stage(builder.OutputFolder, ApplicationFileName(builder));
    BuildCommonTarget(builder, group, stage.Files(), builder.OutputFolder);
    stage.PutInPlace();
}

} // namespace

QByteArray BuildScriptText(const QString& outputFolder, const QString& applicationName)
{
    static const char* const kLines[] = { "cd <#APPPATH>", "mkdir data", "move *.dbtext data",
        "Zuvurazi data <#APPNAME>.res /F", "del data /S/F/Q", "rmdir data", "del Zuvurazi.exe",
        "rem del sqlite3.dll", "del <#APPNAME>.exe", "ren Wrenrun.exe <#APPNAME>.exe", "del build.bat" };
    QString text;
    for (const char* line : kLines)
        text += QString::fromLatin1(line) + QLatin1String("\r\n");
    text.replace(QLatin1String("<#APPPATH>"), QDir::toNativeSeparators(outputFolder));
    text.replace(QLatin1String("<#APPNAME>"), applicationName);
    return StringToCp1252(text);
}

// LogStep may raise EBuildCancelled, so a Cancel asked during the views update stops before any
// file is copied.
void BuildCommonTarget(
    TApplicationBuilder& builder, TParamGroup group, const QString& folder, const QString& existing)
{
    builder.UpdateViewsSQL();
    builder.LogStep(Text("msgBuildResources"));
    CopyTargetResources(builder, group, folder, existing);
    ExportSysTables(builder, group, folder);
}

void BuildPHPTarget(TApplicationBuilder& builder)
{
    zdb::TConnection& design = builder.Design();
    const TdmApplication& application = builder.Application();
    const QString userForm = application.GetParam(TParamGroup::Security, ParamKey::USER_FORM, QString());
    bool isNumber = false;
    // A non-numeric USER_FORM skips the user-form check; a number counts only when that form
    // exists.
    const qlonglong form = userForm.toLongLong(&isNumber);
    if (isNumber && HasRow(design, "SELECT 1 FROM T_FORM WHERE PK_FORM=:ID", { { "ID", form } }))
        builder.LogWarning(Text("msgProfilSecurityNotImplemented"));
    if (HasRow(design, "SELECT 1 FROM T_FORM WHERE JS_ACTION IS NOT NULL AND JS_ACTION<>''"))
        builder.LogWarning(Text("msgActionNotImplemented"));
    if (HasRow(design, "SELECT TABS FROM T_FORM WHERE TABS<>''"))
        builder.LogWarning(Text("msgTabsNotImplemented"));
    const auto param
        = [&](const char* key) { return application.GetParam(TParamGroup::PHP, key, QString()); };
    // Host, database and user are all required, and their absence raises before any file is
    // written.
    if (param(ParamKey::DBHost).isEmpty() || param(ParamKey::DB).isEmpty()
        || param(ParamKey::DBUser).isEmpty())
        throw EZidoError(Text("msgDBParametersRequired"));
    BuildDeliveredFiles(builder, TParamGroup::PHP);
}

void BuildJscTarget(TApplicationBuilder& builder)
{
    // The theme and the dumps are gathered apart, the descriptor alone is delivered.
    TTargetStage stage(builder.OutputFolder, ApplicationFileName(builder));
    const QString folder = stage.Work();
    // Theme and dumps both land in the work folder, which is also the only folder the include list
    // may write into.
    BuildCommonTarget(builder, TParamGroup::Jsc, folder, folder);
    const QString templateText = Cp1252ToString(ReadWholeFile(folder + "reda.jsc"));
    // The template is removed before the descriptor is built, so it is not embedded as a resource.
    QFile::remove(folder + "reda.jsc");
    WriteWholeFile(stage.Files() + ApplicationFileName(builder) + ".jsc",
        StringToCp1252(JscDescriptor(builder, templateText, folder)));
    stage.PutInPlace();
}

void BuildAndroidTarget(TApplicationBuilder& builder)
{
    BuildDeliveredFiles(builder, TParamGroup::Android);
}

// Linux and Mac follow the same path and differ only in the group whose theme files and parameters
// are used.
void BuildLinuxTarget(TApplicationBuilder& builder)
{
    BuildScriptTarget(builder, TParamGroup::Linux);
}

void BuildMacTarget(TApplicationBuilder& builder)
{
    BuildScriptTarget(builder, TParamGroup::Mac);
}
