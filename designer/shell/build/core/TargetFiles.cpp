#include "TargetFiles.h"

#include "Errors.h"

#include <QFile>
#include <QSaveFile>

QByteArray ReadWholeFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EZidoError(file.fileName() + QStringLiteral(": ") + file.errorString());
    return file.readAll();
}

void WriteWholeFile(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EZidoError(fileName + QStringLiteral(": ") + file.errorString());
}
