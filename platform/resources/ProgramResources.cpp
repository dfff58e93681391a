/*
 * Reads and rewrites a resource table appended after a program's own bytes. LocateTable parses the
 * fixed-size trailer at the file's end to split the file into program bytes and table.
 * ReadResources then walks the table entry by entry with bounds checks. WriteResources copies only
 * the source's program bytes, appends a freshly encoded table and trailer, and commits through
 * QSaveFile. The little-endian helpers Take and Put serve both directions, so reading and writing
 * share one byte layout; I/O failures go through RaiseFileError and malformed tables through
 * Damaged.
 */
#include "ProgramResources.h"

#include "Errors.h"
#include "FileError.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace zres {

namespace {

    // Trailer: table size (u64), entry count (u32), format version (u32), magic (8 bytes).
    // Entry: name size (u32), name in UTF-8, data size (u64), data. Integers little-endian.
    constexpr char kMagic[8] = { 'Z', 'I', 'D', 'O', 'R', 'S', 'C', '\x1a' };
    constexpr quint32 kVersion = 1;
    // 8 + 4 + 4 + 8 = 24 bytes, the fixed size LocateTable reads from the end of the file.
    constexpr qint64 kTrailerSize = 8 + 4 + 4 + sizeof(kMagic);
    // Copies 1 MiB at a time, so a large program is never held whole in memory.
    constexpr qint64 kCopyChunk = 1 << 20;

    [[noreturn]] void Fail(const QFileDevice& file)
    {
        // The second argument is true when the file was opened for writing, so the raised error
        // names the right direction.
        RaiseFileError(file, file.openMode() & QIODevice::WriteOnly);
    }

    [[noreturn]] void Damaged(const QString& fileName)
    {
        throw EZidoError(fileName + QStringLiteral(": damaged resource table"));
    }

    void Open(QFile& file)
    {
        if (!file.open(QIODevice::ReadOnly))
            Fail(file);
    }

    QByteArray ReadAt(QFile& file, qint64 offset, qint64 size)
    {
        if (!file.seek(offset))
            Fail(file);
        // A short read, for example past the end of the file, counts as failure just like a failed
        // seek.
        QByteArray bytes = file.read(size);
        if (bytes.size() != size)
            Fail(file);
        return bytes;
    }

    template <typename T> T Take(const QByteArray& bytes, qint64& pos)
    {
        // Reads sizeof(T) bytes at pos and advances pos; callers make sure those bytes are there,
        // through the fixed trailer size or through need in ReadResources.
        const T value = qFromLittleEndian<T>(bytes.constData() + pos);
        pos += sizeof(T);
        return value;
    }

    template <typename T> void Put(QByteArray& bytes, T value)
    {
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        bytes.append(raw, sizeof(T));
    }

    struct TTable {
        qint64 programSize = 0; // bytes before the table
        qint64 tableSize = 0;
        quint32 count = 0;
    };

    // Where the program's own bytes end; a file without a trailer is all program.
    TTable LocateTable(QFile& file)
    {
        TTable table;
        const qint64 size = file.size();
        table.programSize = size;
        if (size < kTrailerSize)
            return table;
        const QByteArray trailer = ReadAt(file, size - kTrailerSize, kTrailerSize);
        // Without the magic the file has no table: programSize stays the whole size, and tableSize
        // and count stay 0.
        if (!trailer.endsWith(QByteArray(kMagic, sizeof(kMagic))))
            return table;
        qint64 pos = 0;
        const quint64 tableSize = Take<quint64>(trailer, pos);
        table.count = Take<quint32>(trailer, pos);
        const quint32 version = Take<quint32>(trailer, pos);
        // The table must fit before the trailer; in a 1000-byte file it may be at most 976 bytes,
        // and a 100-byte table leaves programSize 876.
        if (version != kVersion || tableSize > quint64(size - kTrailerSize))
            Damaged(file.fileName());
        table.tableSize = qint64(tableSize);
        table.programSize = size - kTrailerSize - table.tableSize;
        return table;
    }

    QByteArray EncodeTable(const TResources& resources)
    {
        QByteArray table;
        // QMap iterates in key order, so entries are written sorted by name.
        for (auto it = resources.cbegin(); it != resources.cend(); ++it) {
            const QByteArray name = it.key().toUtf8();
            Put<quint32>(table, quint32(name.size()));
            table.append(name);
            Put<quint64>(table, quint64(it.value().size()));
            table.append(it.value());
        }
        return table;
    }

} // namespace

TResources ReadResources(const QString& programFile)
{
    QFile file(programFile);
    Open(file);
    const TTable table = LocateTable(file);
    TResources resources;
    // This covers both a file without a trailer and a trailer that records an empty table.
    if (table.tableSize == 0 && table.count == 0)
        return resources;
    const QByteArray bytes = ReadAt(file, table.programSize, table.tableSize);
    qint64 pos = 0;
    // Compares against bytes.size() - pos rather than pos + n, so a huge n cannot overflow the
    // sum.
    const auto need = [&](qint64 n) {
        if (n < 0 || n > bytes.size() - pos)
            Damaged(programFile);
    };
    for (quint32 i = 0; i < table.count; ++i) {
        need(4);
        const qint64 nameSize = Take<quint32>(bytes, pos);
        need(nameSize);
        const QString name = QString::fromUtf8(bytes.constData() + pos, nameSize);
        pos += nameSize;
        need(8);
        const quint64 dataSize = Take<quint64>(bytes, pos);
        // Compared as unsigned, because a u64 size above the qint64 range would turn negative if
        // cast first.
        if (dataSize > quint64(bytes.size() - pos))
            Damaged(programFile);
        // If two entries share a name, QMap::insert keeps the later one.
        resources.insert(name, bytes.mid(pos, qint64(dataSize)));
        pos += qint64(dataSize);
    }
    // Bytes left over after count entries also mean the table is damaged.
    if (pos != bytes.size())
        Damaged(programFile);
    return resources;
}

TResources OwnResources()
{
    return ReadResources(QCoreApplication::applicationFilePath());
}

void WriteResources(const QString& sourceProgram, const QString& targetProgram, const TResources& resources)
{
    QFile source(sourceProgram);
    Open(source);
    // The source's old table is located only to learn programSize, so copying stops before it and
    // the old table is dropped.
    const TTable old = LocateTable(source);
    const QByteArray table = EncodeTable(resources);

    QSaveFile target(targetProgram);
    if (!target.open(QIODevice::WriteOnly))
        RaiseFileError(target, true);
    if (!source.seek(0))
        Fail(source);
    for (qint64 left = old.programSize; left > 0;) {
        const QByteArray chunk = source.read(qMin(left, kCopyChunk));
        // An empty read before programSize bytes are copied means the source ended early.
        if (chunk.isEmpty())
            Fail(source);
        if (target.write(chunk) != chunk.size())
            Fail(target);
        left -= chunk.size();
    }
    QByteArray trailer;
    Put<quint64>(trailer, quint64(table.size()));
    Put<quint32>(trailer, quint32(resources.size()));
    Put<quint32>(trailer, kVersion);
    trailer.append(kMagic, sizeof(kMagic));
    // Table first, then trailer, so LocateTable on the result finds the trailer in the last 24
    // bytes.
    if (target.write(table) != table.size() || target.write(trailer) != trailer.size())
        Fail(target);
    // Permissions are read before the source is closed and applied to the target only after
    // commit, when the final file is in place.
    const QFileDevice::Permissions permissions = source.permissions();
    source.close();
    if (!target.commit())
        RaiseFileError(target, true);
    QFile written(targetProgram);
    if (!written.setPermissions(permissions))
        RaiseFileError(written, true);
}

} // namespace zres
