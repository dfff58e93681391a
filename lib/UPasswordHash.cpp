/*
 * Makes and checks password hashes in the stored form the header gives, and still accepts older
 * stored forms. HashPassword draws a salt from the system generator and derives the key.
 * CheckPassword and CheckUserPassword parse a stored value with ParseHash, derive again with its
 * salt and iteration count, and compare the keys with SameBytes. HashStoredPassword turns an older
 * Base64 value into a hash.
 */
#include "UPasswordHash.h"

#include "Cp1252.h"
#include "UBase64.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString kPrefix = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltSize = 16;
constexpr int kKeySize = 32;

QByteArray Derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, kKeySize);
}

// Equal texts, in a time that depends only on their lengths.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    // Lengths are not treated as secret, so a size mismatch returns at once.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Strict standard Base64 with padding: the text must be exactly the encoding of its bytes.
bool DecodeExact(const QString& text, int size, QByteArray& bytes)
{
    const QByteArray ascii = text.toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    // Re-encoding and comparing rejects texts Qt would still decode, such as missing padding. The
    // 16 salt bytes must read as 24 characters ending in "==", and the 32 key bytes as 44
    // characters ending in "=".
    if (!decoded || decoded.decoded.size() != size || decoded.decoded.toBase64() != ascii)
        return false;
    bytes = decoded.decoded;
    return true;
}

struct THash {
    int Iterations = 0;
    QByteArray Salt, Key;
};

// The parts of a stored value in the form HashPassword writes; false for any other value.
bool ParseHash(const QString& stored, THash& hash)
{
    if (!stored.startsWith(kPrefix + '$'))
        return false;
    const QStringList parts = stored.split('$');
    if (parts.size() != 4)
        return false;
    bool ok = false;
    hash.Iterations = parts[1].toInt(&ok);
    // The count must read back as the same text, so "+200000" and "0200000" are refused. Values
    // too large for int fail toInt.
    return ok && hash.Iterations > 0 && parts[1] == QString::number(hash.Iterations)
        && DecodeExact(parts[2], kSaltSize, hash.Salt) && DecodeExact(parts[3], kKeySize, hash.Key);
}

} // namespace

QString HashPassword(const QString& password)
{
    QByteArray salt(kSaltSize, Qt::Uninitialized);
    // Fills the 16 bytes as four 32-bit words, so kSaltSize must stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltSize / 4);
    return QStringList { kPrefix, QString::number(kPasswordIterations), QString::fromLatin1(salt.toBase64()),
        QString::fromLatin1(Derive(password, salt, kPasswordIterations).toBase64()) }
        .join('$');
}

bool CheckPassword(const QString& password, const QString& stored)
{
    if (stored.isEmpty())
        return false;
    if (!stored.startsWith(kPrefix + '$'))
        return SameBytes(Base64EncodeString(StringToCp1252(password)), stored.toLatin1());
    THash hash;
    return ParseHash(stored, hash) && SameBytes(Derive(password, hash.Salt, hash.Iterations), hash.Key);
}

bool IsPasswordHash(const QString& stored)
{
    THash hash;
    return ParseHash(stored, hash);
}

bool CheckUserPassword(const QString& password, const QString& stored)
{
    THash hash;
    if (ParseHash(stored, hash))
        return SameBytes(Derive(password, hash.Salt, hash.Iterations), hash.Key);
    return SameBytes(password.toUtf8(), stored.toUtf8());
}

QString HashStoredPassword(const QString& stored)
{
    // Any value with the prefix is returned as it is, even a malformed one, so a hash is never
    // hashed twice.
    if (stored.isEmpty() || stored.startsWith(kPrefix + '$'))
        return stored;
    // The older value is decoded back to the clear password, then hashed like a new one.
    return HashPassword(Cp1252ToString(Base64DecodeString(stored.toLatin1())));
}
