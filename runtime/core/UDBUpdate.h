#pragma once

#include "Connection.h"
#include "Errors.h"
#include "TFieldValue.h"
#include "UFieldTypes.h"
#include "WorkProgress.h"

#include <QString>
#include <QStringList>
#include <functional>

// Column type of a design field type in Jet SQL; empty for the types that own no column.
QString FieldTypeToSQL(TDesignFieldType type);
// Design field type of a column, from the kind of field the engine gives it; None for the
// kinds no field type makes.
TDesignFieldType DataTypeToFieldType(zdb::TFieldKind kind);

// Keeps the data database in step with the forms of the application database: one table per
// form (key ID, one column per data field, in field order), a unique index TABLE_FIELD per
// field marked unique, no other table. Only what differs is changed, so a data file already in
// step gets no statement at all. Before a table or a column that holds a value is dropped, the
// data file is backed up beside itself.
class TdmDBUpdate {
public:
    TdmDBUpdate(zdb::TConnection& design, zdb::TConnection& data);

    // A failure that does not stop the start (a unique index the stored values break, a type
    // change they cannot take): the language's text naming the table and the field, the
    // engine's words in the details.
    std::function<void(const EZidoError& error)> OnError;
    // The backup stays in Jet form (the developer's conveniences are in force).
    bool KeepJetForm = false;
    // Runs the compaction that gives back the room a synchronisation freed (a window shows its
    // progress; a stop leaves the room in the file).
    TRunWork RunWork = RunHere;

    // Removes what a start killed during its backup, a restore or a compaction killed midway
    // left beside the data file (the connection's Data Source), unless a running process holds
    // it; creates the file when missing, then SyncTables; then, when the changes freed a good
    // part of the file (a column dropped rebuilds its table), compacts it.
    void UpdateDatabase();
    // Raises "msgDataFileNotValid" naming the file, with nothing written and the connection
    // closed, when the file is not this application's data: no database of the engine, a design
    // or an application database, or rows in tables of which none is one of the forms'.
    void SyncTables();

    // The statements the last run sent to the data database.
    const QStringList& Statements() const { return fStatements; }
    // The backup the last run made before dropping values ("<data> <date> <time>.bck" beside
    // the data file); empty when nothing that was dropped held a value.
    const QString& BackupFile() const { return fBackupFile; }

private:
    struct TField {
        QString Name;
        TDesignFieldType Type;
        bool Unique;
    };
    struct TForm {
        QString Table;
        QList<TField> Fields;
        bool Exists = false; // the data table, with its columns before the synchronisation
        QList<zdb::TColumnInfo> Columns;
    };
    void CheckDataFile(const QList<TForm>& forms, const QStringList& tables);
    void GiveBackRoom();
    [[noreturn]] void RefuseDataFile(const QString& details);
    QList<TForm> Forms() const;
    QList<TField> DataFields(const QString& table) const;
    QStringList DroppedColumns(const TForm& form) const;
    bool DropsValues(const QList<TForm>& forms, const QStringList& droppedTables) const;
    void BackUp();
    void CreateTable(const QString& table, const QList<TField>& fields);
    void SyncColumns(const TForm& form);
    void ChangeColumn(const QString& table, const TField& field);
    void DropColumn(const QString& table, const QString& column);
    void SyncIndexes(const QString& table, const QList<TField>& fields);
    void DropIndexesOn(const QString& table, const QString& column);
    void Run(const QString& sql);
    void Report(
        const QString& text, const EZidoError& error, const QString& table, const QString& field) const;

    zdb::TConnection& fDesign;
    zdb::TConnection& fData;
    QStringList fStatements;
    QString fBackupFile;
};
