/*
 * Registers the ".rivo" design type for the current user in two ways: registry class keys pointing
 * to the program, and a freedesktop MIME package plus a desktop entry under the user's data
 * folder. The description carries the program version, so a new version rewrites the MIME package
 * and runs the MIME database update again.
 */
#include "FileType.h"

#include "Registry.h"
#include "Version.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kClass = QStringLiteral("DodovudFile");
const QString kMimeType = QStringLiteral("application/x-zidoruvi-design");

QString Description()
{
    return QStringLiteral("File for Dodovud ") + QLatin1String(kProgramVersion);
}

void WriteDefault(const QString& key, const QString& value)
{
    TRegistry reg;
    if (reg.OpenKey(key, true))
        reg.WriteString(QString(), value);
}

void RegisterClassKeys(const QString& programPath)
{
    // The class key is deleted first so that subkeys of an earlier registration do not remain.
    TRegistry().DeleteKey("Software\\Classes\\" + kClass);
    WriteDefault("Software\\Classes\\.rivo", kClass);
    WriteDefault("Software\\Classes\\" + kClass, Description());
    TRegistry reg;
    if (reg.OpenKey("Software\\Classes\\" + kClass, true))
        reg.WriteBinaryData("EditFlags", QByteArray(4, '\0'));
    WriteDefault("Software\\Classes\\" + kClass + "\\DefaultIcon", programPath + ",0");
    // The open command quotes the program path and passes the opened file as "%1".
    WriteDefault("Software\\Classes\\" + kClass + "\\Shell\\open\\command", '"' + programPath + "\" \"%1\"");
}

// Writes the file when its bytes differ; true when it was written.
bool WriteChanged(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A missing or unreadable file counts as different and is written.
    if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
        return false;
    file.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void RegisterDesktopFiles(const QString& programPath, const QString& dataFolder)
{
    // A line break in the path would end the desktop entry's Exec line early, so nothing is
    // written in that case.
    if (dataFolder.isEmpty() || programPath.contains(QLatin1Char('\n')) || programPath.contains(QLatin1Char('\r')))
        return;
    const QString mimeFolder = QDir(dataFolder).filePath("mime");
    const QByteArray package = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                               "  <mime-type type=\""
        + kMimeType.toUtf8() + "\">\n    <comment>" + Description().toUtf8()
        + "</comment>\n    <glob pattern=\"*.rivo\"/>\n  </mime-type>\n</mime-info>\n";
    if (WriteChanged(QDir(mimeFolder).filePath("packages/zidoruvi-design.xml"), package)) {
        const QString update = QStandardPaths::findExecutable("update-mime-database");
        // The tool is started detached and not awaited; without the tool the package is still
        // written.
        if (!update.isEmpty())
            QProcess::startDetached(update, { mimeFolder });
    }
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Zidoruvi\nExec=" + DesktopExecLine(programPath).toUtf8()
        + "\nMimeType=" + kMimeType.toUtf8() + ";\nTerminal=false\nCategories=Development;\n";
    WriteChanged(QDir(dataFolder).filePath("applications/zidoruvi.desktop"), entry);
}

} // namespace

QString DesktopExecLine(const QString& program)
{
    QString quoted;
    for (QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // A percent sign starts a field code in Exec, so a literal one is doubled; backslashes are
    // doubled after the escaping above, so the added ones are doubled too.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The value itself is a string of the entry, in which a backslash is written twice.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // Example: /opt/a$b becomes /opt/a\\$b and is returned as "/opt/a\\$b" %f, where %f stands for
    // one file.
    return '"' + quoted + "\" %f";
}

void RegisterFileType(const QString& programPath, const QString& dataFolder)
{
    RegisterClassKeys(programPath);
    RegisterDesktopFiles(programPath, dataFolder);
}
