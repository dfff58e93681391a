#include "ImportText.h"

#include "Cp1252.h"
#include "Errors.h"
#include "ULang.h"

#include <cstring>
#include <utility>

namespace {

constexpr qint64 kPieceSize = 1 << 20;

// A scan of bytes for UTF-8: a fault, multi-byte sequences, and how many bytes at the end
// begin a sequence that goes on further.
struct TUtf8Scan {
    bool Valid = true;
    bool MultiByte = false;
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
            scan.Valid = false;
            return scan;
        }
        for (int k = 1; k < length; ++k) {
            if (i + k >= size) {
                scan.Open = int(size - i);
                return scan;
            }
            const unsigned char c = p[i + k];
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
    return TEncoding::Cp1252;
}

int MarkSize(TEncoding encoding)
{
    return encoding == TEncoding::Utf8Bom ? 3 : encoding == TEncoding::Utf16LE || encoding == TEncoding::Utf16BE ? 2 : 0;
}

std::unique_ptr<QStringDecoder> DecoderOf(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Cp1252: return nullptr;
    case TEncoding::Utf16LE: return std::make_unique<QStringDecoder>(QStringConverter::Utf16LE);
    case TEncoding::Utf16BE: return std::make_unique<QStringDecoder>(QStringConverter::Utf16BE);
    default: return std::make_unique<QStringDecoder>(QStringConverter::Utf8);
    }
}

void AppendDecoded(QString& text, QStringDecoder* decoder, QByteArrayView bytes)
{
    const qsizetype at = text.size();
    if (!decoder) {
        text.resize(at + bytes.size());
        Cp1252ToBuffer(bytes, text.data() + at);
        return;
    }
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
            const TUtf8Scan scan = ScanUtf8(QByteArrayView(fPiece.constData(), filled));
            multiByte = multiByte || scan.MultiByte;
            if (!scan.Valid)
                break;
            if (fFile.atEnd()) {
                if (scan.Open == 0 && multiByte)
                    encoding = TEncoding::Utf8;
                break;
            }
            std::memmove(fPiece.data(), fPiece.constData() + filled - scan.Open, size_t(scan.Open));
            read = fFile.read(fPiece.data() + scan.Open, kPieceSize - scan.Open);
            if (read < 0)
                Fail();
            filled = scan.Open + read;
        }
    }
    fDecoder = DecoderOf(encoding);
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

TImportReader::TImportReader(const QString& text, TImportFormat format) : fText(text), fFormat(format)
{
    fToken.SetSeparators(CharSet(QStringLiteral("\t")));
}

TImportReader::TImportReader(TImportFileText& file, TImportFormat format) : fFormat(format), fFile(&file)
{
    fToken.SetSeparators(CharSet(QStringLiteral("\t")));
    fText.reserve(3 * kPieceSize);
}

qint64 TImportReader::Position() const
{
    return fFile ? fFile->Position() : fAt;
}

qint64 TImportReader::Size() const
{
    return fFile ? fFile->Size() : fText.size();
}

bool TImportReader::Next(QStringList& parts)
{
    for (;;) {
        fCount = 0;
        if (fAt < fText.size() || !More()) {
            if (fAt >= fText.size()) {
                parts.clear();
                return false;
            }
            const qsizetype at = fAt;
            const int line = fLine;
            if (ReadRecord(parts)) {
                parts.resize(fCount);
                return true;
            }
            fAt = at; // the record goes on in the next piece
            fLine = line;
        }
        fText.remove(0, fAt);
        fAt = 0;
        fFile->ReadMore(fText);
    }
}

QString& TImportReader::NewPart(QStringList& parts)
{
    if (fCount == parts.size())
        parts.emplace_back();
    QString& part = parts[fCount++];
    part.truncate(0); // keeps its room
    return part;
}

bool TImportReader::ReadRecord(QStringList& parts)
{
    fRecordLine = fLine;
    const bool whole = fFormat == TImportFormat::Csv ? ReadCsvRecord(parts) : ReadTextLine(parts);
    return whole && SkipLineEnd();
}

bool TImportReader::AtLineEnd() const
{
    return fAt >= fText.size() || fText.at(fAt) == u'\n' || fText.at(fAt) == u'\r';
}

bool TImportReader::SkipLineEnd()
{
    if (fAt >= fText.size())
        return true;
    if (fText.at(fAt) == u'\r') {
        if (fAt + 1 >= fText.size() && More())
            return false;
        if (fAt + 1 < fText.size() && fText.at(fAt + 1) == u'\n')
            ++fAt;
    }
    ++fAt;
    ++fLine;
    return true;
}

bool TImportReader::ReadTextLine(QStringList& parts)
{
    const qsizetype start = fAt;
    while (!AtLineEnd())
        ++fAt;
    if (fAt >= fText.size() && More())
        return false;
    fToken.SetText(fText.mid(start, fAt - start));
    for (int i = 0; i < fToken.GetCount(); ++i)
        NewPart(parts) = fToken.GetItem(i);
    return true;
}

bool TImportReader::ReadCsvRecord(QStringList& parts)
{
    const qsizetype size = fText.size();
    for (;;) {
        if (fAt >= size) {
            if (More())
                return false;
            break; // a separator at the end adds no part
        }
        if (AtLineEnd())
            break;
        QString& part = NewPart(parts);
        if (fText.at(fAt) == u'"') {
            ++fAt;
            for (;;) {
                qsizetype quote = std::as_const(fText).indexOf(u'"', fAt);
                if (quote < 0) {
                    if (More())
                        return false;
                    quote = size; // an unclosed quote runs to the end
                }
                for (qsizetype i = fAt; i < quote; ++i)
                    if (fText.at(i) == u'\n' || (fText.at(i) == u'\r' && !(i + 1 < size && fText.at(i + 1) == u'\n')))
                        ++fLine;
                part += QStringView(fText).mid(fAt, quote - fAt);
                if (quote + 1 >= size && quote < size && More())
                    return false; // a doubled quote may follow
                if (quote + 1 < size && fText.at(quote + 1) == u'"') {
                    part += u'"';
                    fAt = quote + 2;
                    continue;
                }
                fAt = std::min(quote + 1, size);
                break;
            }
        }
        // what follows a closing quote, or an unquoted part, is taken as it stands
        const qsizetype start = fAt;
        while (!AtLineEnd() && fText.at(fAt) != u';')
            ++fAt;
        if (fAt >= size && More())
            return false;
        part += QStringView(fText).mid(start, fAt - start);
        if (AtLineEnd())
            break;
        ++fAt; // the separator
    }
    return true;
}

QStringList ReadImportHeader(TImportReader& reader)
{
    QStringList header, second;
    if (!reader.Next(header) || !reader.Next(second))
        return {};
    return header;
}
