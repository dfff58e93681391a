/*
 * Reads and writes the text of a query document. Every failure to open, write or commit a file
 * raises one EZidoError, whose message names the file and whose details carry Qt's error text.
 */
#include "QueryDocumentFile.h"

#include "Cp1252.h"
#include "Errors.h"
#include "ULang.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

[[noreturn]] void FileError(const QString& fileName, const QString& details)
{
    throw EZidoError(Language.SectionText("SQLForm", "msgFileError").arg(fileName), details);
}

} // namespace

QString ReadQueryDocumentFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        FileError(fileName, file.errorString());
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // A single invalid UTF-8 sequence anywhere makes the whole file be read again as Windows-1252,
    // so the two encodings are never mixed in one result.
    return utf8.hasError() ? Cp1252ToString(bytes) : text;
}

void WriteQueryDocumentFile(const QString& fileName, const QString& text)
{
    QSaveFile file(fileName);
    // Short-circuit order means commit is reached only after a full write; an uncommitted
    // QSaveFile is discarded, so the old file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        FileError(fileName, file.errorString());
}
