/*
 * Reads a dump file in pieces of 1 MiB, turns each piece's bytes into UTF-8 through a table built
 * once from Cp1252ToString, and hands out lines ended by a CR, an LF or a CR LF. Fill drops the
 * text already handed out, appends the next converted piece and reports its raw byte count to the
 * progress. Next scans on from where its last search stopped and calls Fill whenever no line end
 * is buffered; fSkipLF lets a CR at the end of one piece pair with an LF at the start of the next.
 */
#include "DumpLines.h"

#include "ConvertDatabase.h"
#include "Cp1252.h"
#include "LoadProgress.h"

#include <QFile>
#include <array>
#include <cstring>

namespace {

constexpr qint64 kPiece = 1 << 20;

// The UTF-8 bytes of each Windows-1252 byte from 0x80, with their count.
struct TUtf8 {
    char Bytes[3];
    int Size;
};

const std::array<TUtf8, 128>& HighBytes()
{
    static const std::array<TUtf8, 128> table = [] {
        std::array<TUtf8, 128> t {};
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QByteArray utf8 = Cp1252ToString(QByteArray(1, char(b))).toUtf8();
            TUtf8& entry = t[size_t(b - 0x80)];
            entry.Size = int(utf8.size());
            std::memcpy(entry.Bytes, utf8.constData(), size_t(utf8.size()));
        }
        return t;
    }();
    return table;
}

void AppendUtf8(QByteArray& text, const char* bytes, qsizetype size)
{
    const auto& high = HighBytes();
    const qsizetype at = text.size();
    // Makes room for three output bytes per input byte, the most a table entry holds; the surplus
    // is cut off at the end.
    text.resize(at + 3 * size);
    char* out = text.data() + at;
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            *out++ = char(b);
        } else {
            const TUtf8& entry = high[b - 0x80];
            std::memcpy(out, entry.Bytes, size_t(entry.Size));
            out += entry.Size;
        }
    }
    // Keeps only the bytes actually written.
    text.truncate(out - text.constData());
}

} // namespace

TDumpLines::TDumpLines(QFile& file, TLoadProgress& progress)
    : fFile(file)
    , fProgress(progress)
{
}

void TDumpLines::Fill()
{
    // Drops the lines already handed out, which makes their views invalid; fScanned moves back by
    // the same amount so it still points at the same text.
    fText.remove(0, fStart);
    fScanned -= fStart;
    fStart = 0;
    fRaw.resize(kPiece);
    const qint64 read = fFile.read(fRaw.data(), kPiece);
    if (read < 0)
        throw EConvertError(fFile.fileName(), 0, fFile.errorString());
    // Only a read of zero bytes marks the end, so the last piece with data is appended before fEnd
    // is seen.
    fEnd = read == 0;
    AppendUtf8(fText, fRaw.constData(), read);
    fProgress.Add(read);
}

bool TDumpLines::Next(QByteArrayView& line)
{
    for (;;) {
        const char* p = fText.constData();
        const qsizetype n = fText.size();
        // A CR ended the last line, so an LF at the head of the remaining text belongs to it; the
        // check waits until text is there, so a CR and an LF split across two pieces still pair.
        if (fSkipLF && fStart < n) {
            fSkipLF = false;
            if (p[fStart] == '\n')
                fScanned = ++fStart;
        }
        qsizetype i = fScanned;
        while (i < n && p[i] != '\n' && p[i] != '\r')
            ++i;
        // Example: "ab\r\ncd" at end of file gives "ab" at the CR, skips the LF, then gives "cd"
        // though no end follows it, then false.
        if (i < n || (fEnd && fStart < n)) {
            line = QByteArrayView(p + fStart, i - fStart);
            fSkipLF = i < n && p[i] == '\r';
            // qMin keeps the start inside the text when the last line has no end.
            fStart = fScanned = qMin(i + 1, n);
            ++fNumber;
            return true;
        }
        if (fEnd)
            return false;
        // The rescan after Fill starts where this search stopped, not at the line's beginning.
        fScanned = i;
        Fill();
    }
}
