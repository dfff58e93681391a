/*
 * Moves a database file between the Jet header form and the hidden simple-database form by editing
 * a few header bytes in place. ReadDatabaseSignature reads the 15 bytes at offset 4, and both
 * forms are recognised by comparing them with a fixed signature. HideJetDatabase and
 * RestoreJetDatabase first check the current form. RewriteHeader then reads bytes 0 to 66, lets a
 * lambda move the saved byte between offsets 20 and 66 and swap the signature, and writes the
 * block back in one write. The byte helpers raise EZidoError on failure, while the signature
 * helpers return an empty or short string, or do nothing.
 */
#include "USimpleBase.h"

#include "Errors.h"

#include <QFile>

namespace {

const char JetSignature[] = "Standard Jet DB";
const char SimpleSignature[] = "CJUVPW_LNPXMLJT";
// Both signature strings are 15 characters long, so replacing the signature at offset 4 leaves the
// header the same size.
constexpr qint64 SignatureOffset = 4;
constexpr int SignatureLength = 15;
constexpr int VersionOffset = 20;
// Byte 66 is the furthest byte either rewrite touches, so RewriteHeader reads 67 bytes.
constexpr int SavedByteOffset = 66;

[[noreturn]] void RaiseFileError(const QFile& file)
{
    throw EZidoError(file.fileName() + QStringLiteral(": ") + file.errorString());
}

// Reads the first bytes up to offset 66, changes them, writes them back at once.
template <typename F>
void RewriteHeader(const QString& fileName, F&& change)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        RaiseFileError(file);
    QByteArray head = file.read(SavedByteOffset + 1);
    // A file shorter than 67 bytes raises here, before the lambda indexes into the block.
    if (head.size() != SavedByteOffset + 1)
        throw EZidoError(fileName + QStringLiteral(": ") + QFile::tr("Read past end of file"));
    change(head);
    // Seeking back to 0 makes the changed block overwrite the bytes it came from, and flushing
    // makes a failed write raise here.
    if (!file.seek(0) || file.write(head) != head.size() || !file.flush())
        RaiseFileError(file);
}

} // namespace

QString ReadDatabaseSignature(const QString& fileName)
{
    QFile file(fileName);
    // An open or seek failure gives an empty string, which matches neither signature, so Hide and
    // Restore leave such a file alone.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) || !file.seek(SignatureOffset))
        return QString();
    return QString::fromLatin1(file.read(SignatureLength));
}

void WriteDatabaseSignature(const QString& fileName, const QString& signature)
{
    QFile file(fileName);
    // Open, seek and write failures are all ignored here.
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) && file.seek(SignatureOffset))
        file.write(signature.toLatin1());
}

unsigned char ReadDatabaseByte(const QString& fileName, qint64 offset)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        RaiseFileError(file);
    char byte = 0;
    // getChar fails when the offset is at or past the end of the file.
    if (!file.getChar(&byte))
        throw EZidoError(fileName + QStringLiteral(": ") + QFile::tr("Read past end of file"));
    return static_cast<unsigned char>(byte);
}

void WriteDatabaseByte(const QString& fileName, qint64 offset, unsigned char value)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) || !file.seek(offset)
        || !file.putChar(static_cast<char>(value)) || !file.flush())
        RaiseFileError(file);
}

bool IsSimpleDatabase(const QString& fileName)
{
    return ReadDatabaseSignature(fileName) == QLatin1String(SimpleSignature);
}

void HideJetDatabase(const QString& fileName)
{
    // Only a file now in Jet form is changed, which makes a repeated call do nothing.
    if (ReadDatabaseSignature(fileName) != QLatin1String(JetSignature))
        return;
    RewriteHeader(fileName, [](QByteArray& head) {
        // The value at 66 is kept at 20 and 66 is cleared: 5 at offset 66 gives 5 at offset 20 and
        // 0 at offset 66. Restore moves it back and sets offset 20 to 1.
        head[VersionOffset] = head[SavedByteOffset];
        head[SavedByteOffset] = 0;
        head.replace(SignatureOffset, SignatureLength, SimpleSignature);
    });
}

void RestoreJetDatabase(const QString& fileName)
{
    if (!IsSimpleDatabase(fileName))
        return;
    RewriteHeader(fileName, [](QByteArray& head) {
        head[SavedByteOffset] = head[VersionOffset];
        head[VersionOffset] = 1;
        head.replace(SignatureOffset, SignatureLength, JetSignature);
    });
}
