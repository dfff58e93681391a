#include "DataMaintenance.h"

#include "Connection.h"
#include "Errors.h"
#include "ReplaceFile.h"
#include "SameFile.h"
#include "ULang.h"
#include "UMSAccess.h"
#include "USimpleBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

QString Text(const char* key) { return Language.SectionText(QStringLiteral("frmMain"), QLatin1String(key)); }

[[noreturn]] void Refuse(const char* key, const QString& file = QString())
{
    throw EZidoError(file.isEmpty() ? Text(key) : Text(key).arg(file));
}

// A byte copy into `out`, a new file left open, told to `progress` (a stop raises EAbort). Not
// synced to the disk: a power cut just after a restore can spoil the new data file, but the
// backup it came from is still there to restore again.
bool CopyWhole(const QString& source, QFile& out, const TProgress& progress)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            return false;
        if (!progress(in.pos(), in.size()))
            throw EAbort();
    }
    return in.error() == QFileDevice::NoError && out.flush();
}

// Raises EAbort once `progress` has said stop.
void GoOn(const TProgress& progress)
{
    if (!progress(0, 0))
        throw EAbort();
}

QStringList FormTables(zdb::TConnection& design)
{
    QStringList tables;
    zdb::TStatement forms = design.Prepare(QStringLiteral("SELECT TABLE_NAME FROM T_FORM"));
    while (forms.Next())
        tables << forms.Text(0);
    return tables;
}

} // namespace

TDataMaintenance::TDataMaintenance(zdb::TConnection& design, zdb::TConnection& data, bool keepJetForm)
    : fDesign(design), fData(data), fKeepJetForm(keepJetForm)
{
}

QString TDataMaintenance::TempName(const QString& target)
{
    const QFileInfo info(ReplacedFile(target));
    return info.absoluteDir().filePath(u'.' + info.fileName() + QStringLiteral(".part~"));
}

QStringList TDataMaintenance::Leftovers(const QString& dataFile)
{
    QStringList left = CompactionLeftovers(dataFile);
    const QString copy = TempName(dataFile);
    for (const QString& file : { copy, copy + QStringLiteral("-journal") })
        if (QFileInfo::exists(file))
            left << file;
    return left;
}

QString TDataMaintenance::DataFile() const { return QFileInfo(fData.DataSource()).absoluteFilePath(); }

// The copy opens through the engine, SQLite finds it sound, and it holds the tables named: all
// of them, or at least one.
void TDataMaintenance::CheckCopy(const QString& copy, const QStringList& tables, bool all, const char* errorKey) const
{
    bool sound = false;
    try {
        zdb::TConnection check;
        check.SetDataSource(copy);
        check.Open();
        const QStringList present = check.GetTableNames();
        const auto has = [&](const QString& table) { return present.contains(table, Qt::CaseInsensitive); };
        sound = (all ? std::all_of(tables.begin(), tables.end(), has) : std::any_of(tables.begin(), tables.end(), has))
            && check.Scalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
    } catch (const EZidoError&) {
        sound = false;
    }
    if (!sound)
        Refuse(errorKey);
}

void TDataMaintenance::Backup(const QString& target, const TRunWork& run)
{
    const QString data = DataFile();
    if (IsSameFile(target, data))
        Refuse("msgBackupSameFile");
    if (QFileInfo::exists(target) && zdb::TConnection::IsFileInUse(target))
        Refuse("msgBackupFileBusy", target);
    const QStringList tables = fData.GetTableNames();
    const QString temp = TempName(target);
    QFile::remove(temp);
    try {
        run([&](const TProgress& progress) {
            bool stopped = false;
            try {
                zdb::TConnection::SnapshotDatabase(data, temp, [&](qint64 done, qint64 total) {
                    stopped = !progress(done, total);
                    return !stopped;
                });
            } catch (const EZidoError&) {
                if (stopped)
                    throw EAbort();
                Refuse("msgBackupError");
            }
            QFile held(temp); // open until renamed: another start sees it in use, not left over
            held.open(QIODevice::ReadOnly);
            GoOn(progress);
            CheckCopy(temp, tables, true, "msgBackupError");
            GoOn(progress);
            if (!fKeepJetForm)
                HideJetDatabase(temp);
            if (!ReplaceFile(temp, target))
                Refuse("msgBackupError");
        });
    } catch (const EZidoError&) {
        QFile::remove(temp);
        throw;
    }
}

void TDataMaintenance::Restore(const QString& source, const TRunWork& run)
{
    const QString data = DataFile();
    if (IsSameFile(source, data))
        Refuse("msgRestoreSameFile");
    const QStringList forms = FormTables(fDesign);
    const QString temp = TempName(data);
    QFile::remove(temp);
    QFile held(temp); // open until renamed: another start sees it in use, not left over
    try {
        run([&](const TProgress& progress) {
            if (!CopyWhole(source, held, progress))
                Refuse("msgRestoreError");
            GoOn(progress);
            CheckCopy(temp, forms, false, "msgRestoreNotValid");
            GoOn(progress);
            if (!fKeepJetForm)
                HideJetDatabase(temp);
        });
        fData.Close();
        if (zdb::TConnection::IsFileInUse(data)) {
            Reopen();
            Refuse("msgRestoreFileBusy", data);
        }
        // A journal that a crashed writer left belongs to the old file: played back now, never
        // into the restored one. A damaged old file is what a restore is for: it is replaced.
        try {
            zdb::TConnection settle;
            settle.SetDataSource(data);
            settle.Open();
        } catch (const EZidoError&) {
        }
        if (!ReplaceFile(temp, data)) {
            Reopen();
            Refuse("msgRestoreError");
        }
    } catch (const EZidoError&) {
        QFile::remove(temp);
        if (!fData.Connected())
            Reopen();
        throw;
    }
}

qint64 TDataMaintenance::Compact(const TRunWork& run, int attempts)
{
    const QString data = DataFile();
    fData.Close();
    const qint64 before = QFileInfo(data).size();
    try {
        run([&](const TProgress& progress) {
            CompactMSAccessDatabase(data, QString(), false, attempts, progress);
        });
    } catch (const EZidoError&) {
        Reopen();
        throw;
    }
    fData.Open();
    return before - QFileInfo(data).size();
}

// Opening again after a failure must not hide the failure's message.
void TDataMaintenance::Reopen()
{
    try {
        fData.Open();
    } catch (const EZidoError&) {
        // the next command or start reports it
    }
}
