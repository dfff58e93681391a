#include "ImportText.h"

#include "Cp1252.h"

#include <QStringDecoder>

namespace {

bool HasMultiByteUtf8(const QByteArray& bytes)
{
    for (const char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80)
            return true;
    return false;
}

} // namespace

QString DecodeImportText(const QByteArray& bytes)
{
    const auto decode = [&bytes](QStringConverter::Encoding encoding, qsizetype skip) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        return QString(decoder(QByteArrayView(bytes).sliced(skip)));
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decode(QStringConverter::Utf8, 3);
    if (bytes.startsWith("\xFF\xFE"))
        return decode(QStringConverter::Utf16LE, 2);
    if (bytes.startsWith("\xFE\xFF"))
        return decode(QStringConverter::Utf16BE, 2);
    if (HasMultiByteUtf8(bytes)) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8(bytes);
        if (!utf8.hasError())
            return text;
    }
    return Cp1252ToString(bytes);
}

TImportReader::TImportReader(const QString& text, TImportFormat format) : fText(text), fFormat(format)
{
    fToken.SetSeparators(CharSet(QStringLiteral("\t")));
}

bool TImportReader::AtLineEnd() const
{
    return fAt >= fText.size() || fText[fAt] == u'\n' || fText[fAt] == u'\r';
}

void TImportReader::SkipLineEnd()
{
    if (fAt >= fText.size())
        return;
    if (fText[fAt] == u'\r' && fAt + 1 < fText.size() && fText[fAt + 1] == u'\n')
        ++fAt;
    ++fAt;
    ++fLine;
}

bool TImportReader::Next(QStringList& parts)
{
    parts.clear();
    if (fAt >= fText.size())
        return false;
    fRecordLine = fLine;
    if (fFormat == TImportFormat::Csv)
        ReadCsvRecord(parts);
    else
        ReadTextLine(parts);
    SkipLineEnd();
    return true;
}

void TImportReader::ReadTextLine(QStringList& parts)
{
    const qsizetype start = fAt;
    while (!AtLineEnd())
        ++fAt;
    fToken.SetText(fText.mid(start, fAt - start));
    for (int i = 0; i < fToken.GetCount(); ++i)
        parts << fToken.GetItem(i);
}

void TImportReader::ReadCsvRecord(QStringList& parts)
{
    while (!AtLineEnd()) {
        QString part;
        if (fText[fAt] == u'"') {
            ++fAt;
            for (;;) {
                if (fAt >= fText.size())
                    break;
                const QChar c = fText[fAt];
                if (c == u'"') {
                    if (fAt + 1 < fText.size() && fText[fAt + 1] == u'"') {
                        part += u'"';
                        fAt += 2;
                        continue;
                    }
                    ++fAt;
                    break;
                }
                if (c == u'\n' || (c == u'\r' && !(fAt + 1 < fText.size() && fText[fAt + 1] == u'\n')))
                    ++fLine;
                part += c;
                ++fAt;
            }
        }
        // what follows a closing quote, or an unquoted part, is taken as it stands
        const qsizetype start = fAt;
        while (!AtLineEnd() && fText[fAt] != u';')
            ++fAt;
        part += QStringView(fText).mid(start, fAt - start);
        parts << part;
        if (AtLineEnd())
            break;
        ++fAt; // the separator; one at the end of the line adds no part
    }
}

QStringList ReadImportHeader(const QString& text, TImportFormat format)
{
    TImportReader reader(text, format);
    QStringList header, second;
    if (!reader.Next(header) || !reader.Next(second))
        return {};
    return header;
}
