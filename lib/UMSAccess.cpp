/*
 * Creates and compacts database files through zdb::TConnection, adding a backup, retries while the
 * file is held, and stop requests. CompactMSAccessDatabase gives CompactInPlace a fixed scratch
 * name, a callback that makes the backup, and a progress wrapper. It turns database errors into
 * EZidoError or EAbort. CompactionLeftovers reports the scratch files that the same fixed name
 * leads to.
 */
#include "UMSAccess.h"

#include "Connection.h"
#include "Delay.h"
#include "Errors.h"
#include "ReplaceFile.h"
#include "ULang.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {

QString BackupName(const QString& fileName)
{
    const QFileInfo info(fileName);
    // A name without an extension gets ".bak" appended: "data" and "data.mdb" both give
    // "data.bak", and "a.b.mdb" gives "a.b.bak".
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + QStringLiteral(".bak"));
}

[[noreturn]] void CreationError(const QString& fileName)
{
    throw EZidoError(QStringLiteral("Error creating the file : ") + fileName);
}

// Where a compaction builds its copy: a fixed name, so the next one replaces a killed one's.
QString TempName(const QString& fileName)
{
    const QFileInfo info(ReplacedFile(fileName));
    // The scratch name is the file name of ReplacedFile's result, with a leading dot and a
    // ".compact~" suffix, placed in that file's folder.
    return info.dir().filePath(u'.' + info.fileName() + QStringLiteral(".compact~"));
}

// The old content under the backup name: a second name of the same file, or a copy.
bool KeepOldContent(const QString& fileName, const QString& backup)
{
    std::error_code error;
    // A hard link needs no copying of the data. When the link fails, the content is copied
    // instead.
    std::filesystem::create_hard_link(QFile::encodeName(fileName).toStdString(), QFile::encodeName(backup).toStdString(), error);
    return !error || QFile::copy(fileName, backup);
}

} // namespace

QStringList CompactionLeftovers(const QString& fileName)
{
    const QString copy = TempName(fileName);
    QStringList left;
    for (const QString& file : { copy, copy + QStringLiteral("-journal") })
        if (QFileInfo::exists(file))
            left << file;
    return left;
}

void CreateMSAccessDatabase(const QString& fileName) { zdb::TConnection::CreateDatabase(fileName); }

void CompactMSAccessDatabase(const QString& fileName, const QString& password, bool keepBackup, int attempts,
    const TProgress& progress)
{
    if (!QFileInfo::exists(fileName))
        throw EZidoError(fileName + QStringLiteral(" not found"));
    if (!password.isEmpty())
        throw EZidoError(Language.SectionText("MSAccess", "msgPasswordNotSupported"));
    const QString backup = BackupName(fileName);
    const auto keepOld = [&](const QString&) {
        // Any older backup is removed first, even when no backup is kept, because create_hard_link
        // and QFile::copy both fail when the target already exists.
        QFile::remove(backup);
        if (keepBackup && !KeepOldContent(fileName, backup))
            CreationError(backup);
    };
    bool stopped = false;
    const TProgress ask = [&](qint64 done, qint64 total) {
        // Once the caller says stop, stopped stays true, and every later call answers stop without
        // asking the caller again.
        stopped = stopped || (progress && !progress(done, total));
        return !stopped;
    };
    // Loops until the compaction succeeds or an error is raised. With attempts 3 and the file
    // held, tries 1 and 2 wait and try 3 raises naming the backup.
    for (int attempt = 1;; ++attempt) {
        if (!ask(0, 0))
            throw EAbort();
        try {
            zdb::TConnection::CompactInPlace(fileName, TempName(fileName), keepOld, ask);
            return;
        } catch (const zdb::EDatabaseError& e) {
            // A stop during the compaction comes back as a database error, and it is reported as
            // EAbort instead.
            if (stopped)
                throw EAbort();
            if (e.Kind() != zdb::TDbErrorKind::FileInUse)
                CreationError(fileName);
            if (attempt >= attempts)
                CreationError(backup);
        }
        Delay(true, 100);
    }
}
