#include "UMSAccess.h"

#include "Connection.h"
#include "Delay.h"
#include "Errors.h"
#include "ULang.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString BackupName(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + QStringLiteral(".bak"));
}

[[noreturn]] void CreationError(const QString& fileName)
{
    throw EZidoError(QStringLiteral("Error creating the file : ") + fileName);
}

// The compacted file opens and SQLite finds it sound.
bool IsSound(const QString& fileName)
{
    try {
        zdb::TConnection check;
        check.SetDataSource(fileName);
        check.Open();
        return check.Scalar("PRAGMA integrity_check").toString() == QLatin1String("ok");
    } catch (const EZidoError&) {
        return false;
    }
}

} // namespace

void CreateMSAccessDatabase(const QString& fileName) { zdb::TConnection::CreateDatabase(fileName); }

void CompactMSAccessDatabase(const QString& fileName, const QString& password, bool keepBackup, int attempts)
{
    if (!QFileInfo::exists(fileName))
        throw EZidoError(fileName + QStringLiteral(" not found"));
    if (!password.isEmpty())
        throw EZidoError(Language.SectionText("MSAccess", "msgPasswordNotSupported"));
    const QString backup = BackupName(fileName);
    QFile::remove(backup);
    for (int i = 0; i < attempts && !QFileInfo::exists(backup); ++i) {
        Delay(true, 100);
        if (!zdb::TConnection::IsFileInUse(fileName))
            QFile::rename(fileName, backup);
    }
    if (!QFileInfo::exists(backup))
        CreationError(backup);

    bool compacted = true;
    try {
        zdb::TConnection::CompactDatabase(backup, fileName);
    } catch (const EZidoError&) {
        compacted = false;
    }
    if (!compacted || !IsSound(fileName)) {
        QFile::remove(fileName);
        QFile::rename(backup, fileName);
        CreationError(fileName);
    }
    if (!keepBackup)
        QFile::remove(backup);
}
