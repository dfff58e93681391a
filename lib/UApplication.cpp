/*
 * Reads and writes the design's application parameters in T_APPLICATION, one row per group and
 * key, with a text column PVALUE and a binary column BVALUE. Every statement binds the group
 * number and the key through KeyParams. Writes go through Upsert, which sends SQLite's native
 * INSERT … ON CONFLICT, so one statement either creates a row or updates it. An update leaves the
 * other column of an existing row as it was. Readers treat a missing row as an empty or null
 * value.
 */
#include "UApplication.h"

#include "Connection.h"
#include "ULang.h"

#include <QSaveFile>

namespace {

QVariantMap KeyParams(TParamGroup group, const QString& key)
{
    // The enum's number is what is stored; Windows, for example, is stored as 2.
    return { { "PAPPLICATION", static_cast<int>(group) }, { "PNAME", key } };
}

// One statement on the unique (group, key) pair: SQLite's upsert, which Jet SQL lacks.
void Upsert(zdb::TConnection& connection, const QString& column, const QVariantMap& params)
{
    // The column name is spliced into the SQL text and also names the bound parameter; the callers
    // pass only PVALUE or BVALUE.
    zdb::TStatement statement = connection.PrepareNative(
        QString("INSERT INTO T_APPLICATION (PAPPLICATION, PNAME, %1) VALUES (:PAPPLICATION, :PNAME, :%1) "
                "ON CONFLICT (PAPPLICATION, PNAME) DO UPDATE SET %1=excluded.%1")
            .arg(column));
    statement.BindAll(params);
    statement.Execute();
}

} // namespace

TdmApplication::TdmApplication(zdb::TConnection& connection)
    : fConnection(connection)
{
}

QString TdmApplication::GetParam(TParamGroup group, const QString& key, const QString& def) const
{
    const QString value = fConnection
                              .Scalar("SELECT PVALUE FROM T_APPLICATION WHERE PAPPLICATION=:PAPPLICATION AND "
                                      "PNAME=:PNAME",
                                  KeyParams(group, key))
                              .toString();
    // A missing row gives a null QVariant, whose text is empty, so it also falls back to the
    // default.
    return value.isEmpty() ? def : value;
}

int TdmApplication::GetParamInt(TParamGroup group, const QString& key, int def) const
{
    bool ok = false;
    // Example: "12" gives 12, while "", "abc" and "1.5" give def.
    const int value = GetParam(group, key, QString()).toInt(&ok);
    return ok ? value : def;
}

void TdmApplication::GetBlobParamToFile(TParamGroup group, const QString& key, const QString& fileName) const
{
    const QVariant blob = fConnection.Scalar(
        "SELECT BVALUE FROM T_APPLICATION WHERE PAPPLICATION=:PAPPLICATION AND PNAME=:PNAME", KeyParams(group, key));
    // A null BVALUE leaves any existing file untouched.
    if (blob.isNull())
        return;
    const QByteArray bytes = blob.toByteArray();
    QSaveFile file(fileName);
    // QSaveFile keeps the old file whole when the write or the commit fails; the message names the
    // file and Qt's reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EZidoError(
            Language.SectionTextDef("dmApplication", "msgWriteFileError", "%1:\n%2").arg(fileName, file.errorString()));
}

void TdmApplication::GetPictureParam(
    TParamGroup group, const QString& key, const QString& ext, TPictureData& picture) const
{
    // The extension is checked first, so a rejected one never reads the blob.
    if (!IsSafeFileExt(ext))
        return;
    const QVariant blob = fConnection.Scalar(
        "SELECT BVALUE FROM T_APPLICATION WHERE PAPPLICATION=:PAPPLICATION AND PNAME=:PNAME", KeyParams(group, key));
    if (blob.isNull())
        return;
    picture.Bytes = blob.toByteArray();
    picture.Extension = ext;
}

void TdmApplication::SetParam(TParamGroup group, const QString& key, const QString& value)
{
    QVariantMap params = KeyParams(group, key);
    params.insert("PVALUE", value);
    Upsert(fConnection, "PVALUE", params);
}

void TdmApplication::SetParamInt(TParamGroup group, const QString& key, int value)
{
    SetParam(group, key, QString::number(value));
}

void TdmApplication::SetPictureParam(TParamGroup group, const QString& key, const TPictureData& picture)
{
    if (picture.IsEmpty())
        return;
    QVariantMap params = KeyParams(group, key);
    params.insert("BVALUE", picture.Bytes);
    Upsert(fConnection, "BVALUE", params);
}

void TdmApplication::ErasePictureParam(TParamGroup group, const QString& key)
{
    // A plain UPDATE, so when no row exists, nothing is created.
    fConnection.Execute(
        "UPDATE T_APPLICATION SET BVALUE=NULL WHERE PAPPLICATION=:PAPPLICATION AND PNAME=:PNAME", KeyParams(group, key));
}
