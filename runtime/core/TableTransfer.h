#pragma once

#include "Connection.h"
#include "TFieldValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

// What the export and the import of form tables share: the columns of a table with their
// kinds, the files that must never be written, and progress by percent.

struct TTransferColumn {
    zdb::TColumnInfo Info;
    zdb::TFieldType Type;
};

// A form whose table is exported or imported.
struct TTransferForm {
    int Id;
    QString Caption;
    QString Table;
};
// The forms of the design, in the order of their keys.
QList<TTransferForm> TransferForms(zdb::TConnection& design);

// The columns of a table in table order.
QList<TTransferColumn> TransferColumns(const zdb::TConnection& data, const QString& table);

// Refuses ("msgTargetIsOpenFile") a target that is one of `openFiles` (the data and the
// design file), by identity: a link to one of them is refused too.
void RefuseOpenFile(const QString& target, const QStringList& openFiles);

// What an export is doing, for its progress bar: counting the records, writing them (with the
// percent done), making the file whole.
enum class TExportPhase { Counting, Records, Saving };

// How an export tells its progress and hears a cancel; either may be empty.
struct TExportEvents {
    std::function<void(TExportPhase phase, int percent)> OnProgress;
    std::function<bool()> Stopped; // asked between records and before a file replaces its target
};

// Raised by an export that Stopped ended; the file it was writing is dropped.
struct EExportStopped : std::exception {
    const char* what() const noexcept override { return "export stopped"; }
};
// Raises EExportStopped when `events` says so.
void StopWhenAsked(const TExportEvents& events);

// Calls `report` with the percent done, once per change.
class TPercentProgress {
public:
    TPercentProgress(std::function<void(int percent)> report, qint64 total);
    void Step(qint64 done);

private:
    std::function<void(int)> fReport;
    qint64 fTotal;
    int fLast = -1;
};
