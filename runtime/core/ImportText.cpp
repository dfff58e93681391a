/*
 * Turns import files into records in two layers. TImportFileText chooses the encoding from a
 * byte-order mark, else from a scan of the whole file for valid UTF-8, then decodes the file one
 * piece at a time. TImportReader holds a window of decoded text, finds where each record ends
 * across pieces, and splits the record into parts at tabs or at CSV semicolons. DecodeImportText
 * makes the same encoding choice for bytes already in memory. Lines are counted as records and
 * quoted line breaks are passed, so errors can name the line where a record began.
 */
#include "ImportText.h"

#include "Cp1252.h"
#include "Errors.h"
#include "ULang.h"

#include <QLocale>
#include <cstring>
#include <utility>

namespace {

// Pieces of 1 MiB: the file is read and decoded this much at a time.
constexpr qint64 kPieceSize = 1 << 20;

// A scan of bytes for UTF-8: a fault, multi-byte sequences, and how many bytes at the end
// begin a sequence that goes on further.
struct TUtf8Scan {
    bool Valid = true;
    bool MultiByte = false;
    // Open above zero means the bytes ended inside a sequence, whose bytes a caller must carry
    // into the next piece.
    int Open = 0;
};

TUtf8Scan ScanUtf8(QByteArrayView bytes)
{
    TUtf8Scan scan;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        // The cases below narrow this range to refuse overlong forms (after E0 and F0), surrogates
        // (after ED) and values past U+10FFFF (after F4).
        unsigned char min = 0x80, max = 0xBF; // the second byte's range
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            min = b == 0xE0 ? 0xA0 : 0x80;
            max = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            min = b == 0xF0 ? 0x90 : 0x80;
            max = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            // Continuation bytes 80 to BF, C0, C1, and F5 and above cannot start a sequence.
            scan.Valid = false;
            return scan;
        }
        for (int k = 1; k < length; ++k) {
            // A sequence cut by the end of the bytes is not a fault: its length so far goes to
            // Open, so bytes ending in E2 82 give Open 2.
            if (i + k >= size) {
                scan.Open = int(size - i);
                return scan;
            }
            const unsigned char c = p[i + k];
            // Only the second byte has a range that depends on the lead byte; every later byte
            // only has to be a continuation byte, 80 to BF.
            if (c < (k == 1 ? min : 0x80) || c > (k == 1 ? max : 0xBF)) {
                scan.Valid = false;
                return scan;
            }
        }
        scan.MultiByte = true;
        i += length;
    }
    return scan;
}

enum class TEncoding { Cp1252, Utf8, Utf8Bom, Utf16LE, Utf16BE };

TEncoding EncodingOf(QByteArrayView start)
{
    if (start.startsWith("\xEF\xBB\xBF"))
        return TEncoding::Utf8Bom;
    if (start.startsWith("\xFF\xFE"))
        return TEncoding::Utf16LE;
    if (start.startsWith("\xFE\xFF"))
        return TEncoding::Utf16BE;
    // Without a mark the answer is Windows-1252; the callers upgrade it to UTF-8 after scanning
    // the bytes.
    return TEncoding::Cp1252;
}

int MarkSize(TEncoding encoding)
{
    // Bytes of the mark to skip: 3 for UTF-8, 2 for either UTF-16 order, none otherwise.
    return encoding == TEncoding::Utf8Bom ? 3 : encoding == TEncoding::Utf16LE || encoding == TEncoding::Utf16BE ? 2 : 0;
}

std::unique_ptr<QStringDecoder> DecoderOf(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Cp1252: return nullptr;
    case TEncoding::Utf16LE: return std::make_unique<QStringDecoder>(QStringConverter::Utf16LE);
    case TEncoding::Utf16BE: return std::make_unique<QStringDecoder>(QStringConverter::Utf16BE);
    // UTF-8 with and without a mark share one decoder; the mark is skipped by slicing or seeking,
    // not by the decoder.
    default: return std::make_unique<QStringDecoder>(QStringConverter::Utf8);
    }
}

void AppendDecoded(QString& text, QStringDecoder* decoder, QByteArrayView bytes)
{
    const qsizetype at = text.size();
    if (!decoder) {
        // Windows-1252 gives exactly one character per byte, so the final size is known before
        // converting.
        text.resize(at + bytes.size());
        Cp1252ToBuffer(bytes, text.data() + at);
        return;
    }
    // requiredSpace is an upper bound, so the text is shrunk afterwards to what appendToBuffer
    // wrote; the decoder keeps an unfinished sequence for the next call.
    text.resize(at + decoder->requiredSpace(bytes.size()));
    QChar* end = decoder->appendToBuffer(text.data() + at, bytes);
    text.resize(end - text.constData());
}

} // namespace

QString DecodeImportText(const QByteArray& bytes)
{
    TEncoding encoding = EncodingOf(bytes);
    if (encoding == TEncoding::Cp1252) {
        const TUtf8Scan scan = ScanUtf8(bytes);
        // The whole text is at hand, so a trailing unfinished sequence rules out UTF-8; plain
        // ASCII stays Windows-1252, which decodes it to the same characters.
        if (scan.Valid && scan.MultiByte && scan.Open == 0)
            encoding = TEncoding::Utf8;
    }
    const std::unique_ptr<QStringDecoder> decoder = DecoderOf(encoding);
    QString text;
    AppendDecoded(text, decoder.get(), QByteArrayView(bytes).sliced(MarkSize(encoding)));
    return text;
}

TImportFileText::TImportFileText(const QString& fileName) : fFile(fileName)
{
    if (!fFile.open(QIODevice::ReadOnly))
        Fail();
    // fPiece is sized once here and reused for every later read.
    fPiece.resize(kPieceSize);
    qint64 read = fFile.read(fPiece.data(), kPieceSize);
    if (read < 0)
        Fail();
    TEncoding encoding = EncodingOf(QByteArrayView(fPiece.constData(), read));
    if (encoding == TEncoding::Cp1252) {
        // UTF-8 only when the whole file is, with a multi-byte sequence somewhere
        bool multiByte = false;
        qint64 filled = read;
        for (;;) {
            // Each pass scans the bytes carried over from the last piece together with the new
            // read, so a sequence split between two pieces is checked whole.
            const TUtf8Scan scan = ScanUtf8(QByteArrayView(fPiece.constData(), filled));
            multiByte = multiByte || scan.MultiByte;
            // Scanning stops at the first fault, without reading the rest of the file.
            if (!scan.Valid)
                break;
            if (fFile.atEnd()) {
                if (scan.Open == 0 && multiByte)
                    encoding = TEncoding::Utf8;
                break;
            }
            // Moves the unfinished sequence to the front before refilling behind it; with Open 2,
            // the piece's last two bytes become bytes 0 and 1.
            std::memmove(fPiece.data(), fPiece.constData() + filled - scan.Open, size_t(scan.Open));
            read = fFile.read(fPiece.data() + scan.Open, kPieceSize - scan.Open);
            if (read < 0)
                Fail();
            filled = scan.Open + read;
        }
    }
    fDecoder = DecoderOf(encoding);
    // The scan may have read to the end of the file, so reading restarts just after any byte-order
    // mark; ReadMore decodes from there.
    if (!fFile.seek(MarkSize(encoding)))
        Fail();
}

void TImportFileText::Fail() const
{
    throw EZidoError(Language.SectionText("frmImport", "msgCannotRead").arg(fFile.fileName(), fFile.errorString()));
}

void TImportFileText::ReadMore(QString& text)
{
    const qint64 read = fFile.read(fPiece.data(), kPieceSize);
    if (read < 0)
        Fail();
    AppendDecoded(text, fDecoder.get(), QByteArrayView(fPiece.constData(), read));
}

// For text in memory fFile stays null, so More() is false and FindRecordEnd sees the whole text in
// one pass.
TImportReader::TImportReader(const QString& text, TImportFormat format) : fText(text), fFormat(format) {}

TImportReader::TImportReader(TImportFileText& file, TImportFormat format, qsizetype maxRecordLength)
    : fFormat(format)
    , fFile(&file)
    , fMaxRecordLength(maxRecordLength)
{
    // The window grows by one piece per read while a record is sought and sheds what was read once
    // per record, so three pieces of room are reserved up front.
    fText.reserve(3 * kPieceSize);
}

qint64 TImportReader::Position() const
{
    // For a file this counts bytes read from disk, which may run ahead of the records returned by
    // the text still buffered.
    return fFile ? fFile->Position() : fAt;
}

qint64 TImportReader::Size() const
{
    return fFile ? fFile->Size() : fText.size();
}

bool TImportReader::Next(QStringList& parts)
{
    // fCount restarts at zero so NewPart reuses the caller's strings from the previous record; the
    // resize below drops any strings left over.
    fCount = 0;
    if (!FindRecordEnd()) {
        parts.clear();
        return false;
    }
    fRecordLine = fLine;
    if (fFormat == TImportFormat::Csv)
        ReadCsvRecord(parts);
    else
        ReadTextLine(parts);
    SkipLineEnd();
    parts.resize(fCount);
    return true;
}

// The end of the record that starts at fAt: its line end outside quotes, or the end of the
// text. Each character is looked at once, however many pieces of the file the record spans.
bool TImportReader::FindRecordEnd()
{
    // Quoted: inside quotes, where a semicolon or a line break ends nothing. QuoteSeen: just after
    // a quote inside quotes, which either closes the part or is doubled into a literal quote.
    enum class TScan { PartStart, Unquoted, Quoted, QuoteSeen } scan = TScan::PartStart;
    const bool csv = fFormat == TImportFormat::Csv;
    // at resumes where the previous pass stopped, and scan keeps its state across passes, so after
    // a piece is appended only the new characters are looked at.
    qsizetype at = fAt;
    for (;;) {
        // Taken afresh on each pass because ReadMore and remove may move the string's storage.
        const QChar* text = fText.constData();
        const qsizetype size = fText.size();
        for (; at < size; ++at) {
            const char16_t c = text[at].unicode();
            const bool lineEnd = c == u'\n' || c == u'\r';
            if (!csv) {
                if (lineEnd)
                    break;
                continue;
            }
            if (scan == TScan::Quoted) {
                if (c == u'"')
                    scan = TScan::QuoteSeen;
                continue;
            }
            if (lineEnd)
                break;
            // A quote opens quoting only at the start of a part or right after a quote inside
            // quotes; in x"y;z the quote is plain text and the semicolon still ends the part.
            if (c == u';')
                scan = TScan::PartStart;
            else if (c == u'"' && (scan == TScan::PartStart || scan == TScan::QuoteSeen))
                scan = TScan::Quoted; // opens a part, or doubles the quote before it
            else if (scan != TScan::Unquoted)
                scan = TScan::Unquoted; // after a closing quote, taken as it stands
        }
        // A CR that is the last character while more of the file remains may be the first half of
        // CR LF, so it does not end the record until the next piece shows what follows.
        const bool ended = at < size && !(text[at] == u'\r' && at + 1 >= size && More()); // CR LF seen whole
        // With nothing more to read, the record runs to the end of the text; it exists only if a
        // character remains, so an empty tail gives false.
        if (ended || !More()) {
            fEnd = at;
            if (fEnd - fAt > fMaxRecordLength)
                RaiseTooLong();
            return ended || fAt < size;
        }
        // The limit is also checked before each read, so a runaway record is refused before
        // another piece joins the window.
        if (at - fAt > fMaxRecordLength)
            RaiseTooLong();
        if (fAt > 0) { // what was read goes, once per record
            fText.remove(0, fAt);
            at -= fAt;
            fAt = 0;
        }
        fFile->ReadMore(fText);
    }
}

void TImportReader::RaiseTooLong() const
{
    throw EZidoError(Language.SectionText("frmImport", "msgRecordTooLong")
                         .arg(fLine)
                         .arg(QLocale().toString(fMaxRecordLength)));
}

QString& TImportReader::NewPart(QStringList& parts)
{
    if (fCount == parts.size())
        parts.emplace_back();
    QString& part = parts[fCount++];
    part.truncate(0); // keeps its room
    return part;
}

void TImportReader::SkipLineEnd()
{
    if (fAt >= fText.size())
        return;
    // CR LF is stepped over as one line end; a lone CR or LF also moves on one line.
    if (fText.at(fAt) == u'\r' && fAt + 1 < fText.size() && fText.at(fAt + 1) == u'\n')
        ++fAt;
    ++fAt;
    ++fLine;
}

void TImportReader::CountLines(qsizetype from, qsizetype to)
{
    // A CR followed by LF is not counted, so a CR LF inside quotes adds one line, not two.
    for (qsizetype i = from; i < to; ++i)
        if (fText.at(i) == u'\n' || (fText.at(i) == u'\r' && !(i + 1 < fText.size() && fText.at(i + 1) == u'\n')))
            ++fLine;
}

// Parts at tabs, as TToken splits: an empty part between two tabs counts, a tab at the end
// adds none; each character of the line looked at and copied once.
void TImportReader::ReadTextLine(QStringList& parts)
{
    while (fAt < fEnd) {
        // The search is limited to the record, so a tab on a later line is never taken.
        const qsizetype found = QStringView(fText).sliced(fAt, fEnd - fAt).indexOf(u'\t');
        const qsizetype tab = found < 0 ? fEnd : fAt + found;
        NewPart(parts) += QStringView(fText).sliced(fAt, tab - fAt);
        // min holds fAt at fEnd when no tab remains, and a tab at the very end also leaves fAt at
        // fEnd, adding no empty part; a, tab, tab, b gives a, empty, b.
        fAt = std::min(tab + 1, fEnd);
    }
}

void TImportReader::ReadCsvRecord(QStringList& parts)
{
    const qsizetype end = fEnd;
    while (fAt < end) {
        QString& part = NewPart(parts);
        if (fText.at(fAt) == u'"') {
            ++fAt;
            for (;;) {
                const qsizetype found = QStringView(fText).sliced(fAt, end - fAt).indexOf(u'"');
                const qsizetype quote = found < 0 ? end : fAt + found; // an unclosed quote runs to the end
                // Line breaks inside the quotes are counted here, so the line of the next record
                // stays right.
                CountLines(fAt, quote);
                part += QStringView(fText).sliced(fAt, quote - fAt);
                // A doubled quote adds one quote and the part stays quoted; "a""b" gives a"b.
                if (quote + 1 < end && fText.at(quote + 1) == u'"') {
                    part += u'"';
                    fAt = quote + 2;
                    continue;
                }
                fAt = std::min(quote + 1, end);
                break;
            }
        }
        // what follows a closing quote, or an unquoted part, is taken as it stands
        const qsizetype start = fAt;
        while (fAt < end && fText.at(fAt) != u';')
            ++fAt;
        part += QStringView(fText).sliced(start, fAt - start);
        if (fAt >= end)
            break;
        // A semicolon at the very end brings fAt to end, so the loop stops without an empty part,
        // while a;;b still gives a, empty, b.
        ++fAt; // the separator
    }
}

QStringList ReadImportHeader(TImportReader& reader)
{
    QStringList header, second;
    // The second record is read only to show that it exists and is not returned; the reader is
    // left after it.
    if (!reader.Next(header) || !reader.Next(second))
        return {};
    return header;
}
