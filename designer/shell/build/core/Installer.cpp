/*
 * Builds the Windows installer around the program a Windows build has just produced. It reads the
 * builder's ExeFileName, AppBaseName and OutputFolder, so it must run only once those name the
 * built program and its folder. The setup folder's script template and licence text get their tags
 * filled and are written as temporary Windows-1252 files, and the setup compiler is run on the
 * script. On success the program, its ".res" database and the built skins are deleted and
 * ExeFileName points at the installer; on failure the compiler output goes to the build log and
 * the run raises.
 */
#include "Installer.h"

#include "ApplicationBuilder.h"
#include "Cp1252.h"
#include "DTools.h"
#include "ProgramFolders.h"
#include "ULang.h"
#include "UParamKeys.h"
#include "WindowsTarget.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// Thirty minutes, in milliseconds, that the build waits for the setup compiler.
constexpr int kCompilerTimeoutMs = 30 * 60 * 1000;

// Reads the whole file as Windows-1252 text; a file that cannot be opened raises with its name and
// Qt's error text.
QString ReadText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EZidoError(file.fileName() + QStringLiteral(": ") + file.errorString());
    return Cp1252ToString(file.readAll());
}

// Writes the bytes over any earlier content; a failed open and a short write both raise.
void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw EZidoError(file.fileName() + QStringLiteral(": ") + file.errorString());
}

// Removes the files it names when it goes.
struct TTempFiles {
    QStringList Names;
    // Runs on a normal return and on a throw alike, so the script and licence files never outlast
    // BuildSetup.
    ~TTempFiles()
    {
        for (const QString& name : std::as_const(Names))
            QFile::remove(name);
    }
};

} // namespace

// Each pair replaces every "<#TAG>" in turn, e.g. {"TITLE","Shop"} turns "Welcome to <#TITLE>"
// into "Welcome to Shop"; a value that itself holds a later tag is replaced again by that later
// pair.
QString ReplaceSetupTags(QString text, const QList<std::pair<QString, QString>>& tags)
{
    for (const auto& [tag, value] : tags)
        text.replace("<#" + tag + '>', value, Qt::CaseSensitive);
    return text;
}

void BuildSetup(TApplicationBuilder& builder)
{
    builder.LogInfo(Language.SectionText("frmApplicationBuild", "msgBuildSetup"));
    const TdmApplication& application = builder.Application();
    const QFileInfo program(builder.ExeFileName);
    const QString database = builder.AppBaseName + ".res";
    // The installer is the program's file name with "Setup" in front, in the same folder:
    // "Shop.exe" gives "SetupShop.exe".
    const QString installer = builder.OutputFolder + "Setup" + program.fileName();
    // An older installer is removed first, so the existence check after compiling can only pass
    // for a file this run produced.
    if (QFile::exists(installer) && !QFile::remove(installer))
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgExeNotDeleting"));

    const QString setupFolder = FindCaseBlind(builder.Options().ProgramFolder, "Targets/Windows/Setup");
    const QString compiler = FindCaseBlind(setupFolder, "compiler/" + ProgramFileName("iscc"));
    // A missing compiler is not a failure: the two warnings are logged and ExeFileName still names
    // the plain program.
    if (!QFileInfo(compiler).isExecutable()) {
        builder.LogWarning(Language.SectionText("frmApplicationBuild", "msgApplicationSetupAborted"));
        builder.LogWarning(
            Language.SectionText("frmApplicationBuild", "msgSetupCompilerMissing").arg(compiler));
        return;
    }

    const QString temp = GetTempDirectory();
    const QString log = temp + "iscc.log";
    QFile::remove(log);
    // Two fresh temporary names, the script and the licence, removed when `work` goes.
    TTempFiles work { { MakeTempFileName(temp, ".iss"), MakeTempFileName(temp, ".lic") } };
    const QString &script = work.Names[0], &license = work.Names[1];
    const QString title = application.GetParam(TParamGroup::Common, ParamKey::Title, QString());
    const QString author = application.GetParam(TParamGroup::Common, ParamKey::Author, QString());
    const QString languageName = QFileInfo(Language.GetFileName()).completeBaseName();

    // A non-zero DefLicense takes the licence shipped for the designer's language
    // ("<language>.lic"); zero takes the licence text typed into the Windows parameters.
    const QString agreement
        = application.GetParamInt(TParamGroup::Windows, ParamKey::DefLicense, ParamKey::DefLicenseDefault)
            != 0
        ? ReadText(FindCaseBlind(setupFolder, languageName + ".lic"))
        : application.GetParam(TParamGroup::Windows, ParamKey::License, QString());
    WriteBytes(
        license, StringToCp1252(ReplaceSetupTags(agreement, { { "TITLE", title }, { "AUTHOR", author } })));

    // The script's author becomes "." when none is set, while the licence keeps it empty; LICFILE
    // is the full path of the temporary licence.
    QString text = ReplaceSetupTags(ReadText(FindCaseBlind(setupFolder, "script.iss")),
        { { "APPNAME", program.completeBaseName() }, { "AUTHOR", author.isEmpty() ? "." : author },
            { "VERSION", application.GetParam(TParamGroup::Common, ParamKey::Version, QString()) },
            { "APPPATH", builder.OutputFolder }, { "EXEFILE", program.fileName() },
            { "RESFILE", QFileInfo(database).fileName() }, { "LICFILE", license },
            { "FLANG", languageName } });
    // With selectable skins, every ";Source:" of the template loses its leading ";", which brings
    // those lines into the script.
    if (application.GetParamInt(TParamGroup::Windows, ParamKey::SkinSelectable, 0) == 1)
        text.replace(";Source:", "Source:");
    WriteBytes(script, StringToCp1252(text));

    // The compiler gets the script as its one argument: no command interpreter in between.
    QProcess process;
    process.setWorkingDirectory(temp);
    // Standard output and errors are merged, so one read captures everything the compiler printed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(compiler, { script });
    process.waitForFinished(kCompilerTimeoutMs);
    QByteArray output = process.readAll();
    // UnknownError means no process error; a failed start or a timeout adds Qt's description to
    // the captured text.
    if (process.error() != QProcess::UnknownError)
        output += process.errorString().toLocal8Bit();
    WriteBytes(log, output);

    // A crash, a non-zero exit or a missing installer all count as failure; a partial installer is
    // removed, and iscc.log stays in the temporary folder for inspection.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0
        || !QFileInfo(installer).isFile()) {
        QFile::remove(installer);
        builder.LogInfo(QString::fromLocal8Bit(output).trimmed());
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgApplicationSetupAborted"));
    }
    // Only now, with the installer in place, are the files it carries deleted.
    QFile::remove(database);
    QFile::remove(builder.ExeFileName);
    DeleteBuiltSkinsFolder(builder.OutputFolder);
    builder.ExeFileName = installer;
    QFile::remove(log);
}
