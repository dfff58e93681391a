#include "JetLike.h"

#include "JetFunctions.h"
#include "JetResults.h"
#include "JetValues.h"

#include <array>
#include <memory>
#include <sqlite3.h>

namespace zdb::JetLike {

namespace {

    // A pattern read once for a statement: case folded, its escape character apart.
    struct TPattern {
        QString Folded;
        char16_t Escape = 0; // 0: none
        QByteArray EscapeText; // as given, to tell when a statement's escape changes
    };

    TPattern Compile(const QString& pattern, const QString& escape)
    {
        const QString e = escape.toCaseFolded();
        return { pattern.toCaseFolded(), e.isEmpty() ? char16_t(0) : e[0].unicode(), QByteArray() };
    }

    // Where the list that opens at `i` closes; -1 when `[` stands for itself.
    qsizetype ListEnd(const QString& p, qsizetype i)
    {
        const qsizetype close = p.indexOf(u']', i + 1);
        return close > i + 1 ? close : -1;
    }

    // Whether the character c (case folded) is one of the list p[from..close).
    bool InList(const QString& p, qsizetype from, qsizetype close, char16_t c)
    {
        const bool negate = p[from] == u'!' || p[from] == u'^';
        bool found = false;
        for (qsizetype k = negate ? from + 1 : from; k < close; ++k) {
            if (k + 2 < close && p[k + 1] == u'-') {
                found = found || (c >= p[k].unicode() && c <= p[k + 2].unicode());
                k += 2;
            } else {
                found = found || c == p[k].unicode();
            }
        }
        return found != negate;
    }

    // The text's characters case folded, by index: plain ASCII read in place, any other text folded
    // once.
    struct TAsciiText {
        const unsigned char* Bytes;
        char16_t operator[](qsizetype i) const
        {
            const unsigned char c = Bytes[i];
            return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : char16_t(c);
        }
    };

    struct TFoldedText {
        const QChar* Chars;
        char16_t operator[](qsizetype i) const { return Chars[i].unicode(); }
    };

    // Each element but % takes one character, so a mismatch goes back to the last % and tries it
    // one character further: no recursion, at most length of text times length of pattern steps.
    template <class TText> bool Match(const TPattern& pattern, const TText& s, qsizetype n)
    {
        const QString& p = pattern.Folded;
        const qsizetype m = p.size();
        qsizetype pi = 0, si = 0, starP = -1, starS = 0;
        while (si < n) {
            if (pi < m) {
                const char16_t c = p[pi].unicode();
                qsizetype next = pi + 1;
                bool matched = false;
                if (pattern.Escape && c == pattern.Escape && pi + 1 < m) {
                    matched = s[si] == p[pi + 1].unicode();
                    next = pi + 2;
                } else if (c == u'%') {
                    while (pi < m && p[pi] == u'%')
                        ++pi;
                    if (pi == m)
                        return true;
                    starP = pi;
                    starS = si;
                    continue;
                } else if (c == u'_') {
                    matched = true;
                } else if (const qsizetype close = c == u'[' ? ListEnd(p, pi) : -1; close > 0) {
                    matched = InList(p, pi + 1, close, s[si]);
                    next = close + 1;
                } else {
                    matched = s[si] == c;
                }
                if (matched) {
                    pi = next;
                    ++si;
                    continue;
                }
            }
            if (starP < 0)
                return false;
            pi = starP;
            si = ++starS;
        }
        while (pi < m && p[pi] == u'%')
            ++pi;
        return pi == m;
    }

    bool IsAscii(const unsigned char* bytes, int n)
    {
        for (int i = 0; i < n; ++i)
            if (bytes[i] >= 0x80)
                return false;
        return true;
    }

    void Like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    {
        if (JetResults::AnyNull(argc, argv))
            return sqlite3_result_null(ctx);
        // a pattern that stays the same from row to row is compiled once
        const QByteArray escape = argc > 2
            ? QByteArray::fromRawData(
                reinterpret_cast<const char*>(sqlite3_value_text(argv[2])), sqlite3_value_bytes(argv[2]))
            : QByteArray();
        auto* pattern = static_cast<TPattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern || pattern->EscapeText != escape) {
            pattern = new TPattern(Compile(JetValues::Text(argv[0]), QString::fromUtf8(escape)));
            pattern->EscapeText = QByteArray(escape.constData(), escape.size());
            sqlite3_set_auxdata(ctx, 0, pattern, [](void* p) { delete static_cast<TPattern*>(p); });
            pattern = static_cast<TPattern*>(sqlite3_get_auxdata(ctx, 0));
            if (!pattern)
                return sqlite3_result_error_nomem(ctx);
        }
        const auto* bytes = sqlite3_value_text(argv[1]);
        const int n = sqlite3_value_bytes(argv[1]);
        if (IsAscii(bytes, n))
            return sqlite3_result_int(ctx, Match(*pattern, TAsciiText { bytes }, n) ? 1 : 0);
        const QString folded = JetValues::Text(argv[1]).toCaseFolded();
        sqlite3_result_int(ctx, Match(*pattern, TFoldedText { folded.constData() }, folded.size()) ? 1 : 0);
    }

    // For a case-folded character: the collation letter that every character folding to it sorts
    // as, or 0 when they sort as several (U+212B, the angstrom sign, folds to å but sorts as å,
    // while å sorts as a).
    struct TFoldLetters {
        std::array<char16_t, 0x10000> Letter {};
        std::array<bool, 0x10000> Mixed {};

        TFoldLetters()
        {
            std::array<bool, 0x10000> seen {};
            for (char32_t u = 0; u < 0x10000; ++u) {
                if (u >= 0xD800 && u <= 0xDFFF)
                    continue;
                const char16_t f = QChar(u).toCaseFolded().unicode();
                const char16_t letter = JetFunctions::CollationLetter(QChar(u)).unicode();
                if (!seen[f]) {
                    seen[f] = true;
                    Letter[f] = letter;
                } else if (Letter[f] != letter) {
                    Mixed[f] = true;
                }
            }
        }

        char16_t Of(QChar folded) const
        {
            const char16_t c = folded.unicode();
            return folded.isSurrogate() || Mixed[c] ? 0 : Letter[c];
        }
    };

    const TFoldLetters& FoldLetters()
    {
        static const TFoldLetters letters;
        return letters;
    }

    // The first character above `letter` that sorts as itself.
    char16_t LetterAbove(char16_t letter)
    {
        for (char32_t v = char32_t(letter) + 1; v < 0x10000; ++v) {
            if (v >= 0xD800 && v <= 0xDFFF)
                continue;
            if (JetFunctions::CollationLetter(QChar(v)).unicode() == v)
                return char16_t(v);
        }
        return 0;
    }

} // namespace

void Register(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "like", 2, flags, nullptr, Like, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, Like, nullptr, nullptr);
}

// A text the pattern matches begins with the pattern's plain characters, each one of their case
// variants: all sort as the same letters, so the text lies from those characters (the least
// text of those letters and that length, its characters already folded) up to the text whose
// last letter is the next one.
TRange PrefixRange(const QString& patternText, const QString& escape)
{
    const TPattern pattern = Compile(patternText, escape);
    const QString& p = pattern.Folded;
    QString prefix;
    QList<char16_t> letters;
    for (qsizetype i = 0; i < p.size(); ++i) {
        QChar c = p[i];
        if (pattern.Escape && c.unicode() == pattern.Escape && i + 1 < p.size())
            c = p[++i];
        else if (c == u'%' || c == u'_' || (c == u'[' && ListEnd(p, i) > 0))
            break;
        const char16_t letter = FoldLetters().Of(c);
        if (!letter)
            break;
        prefix += c;
        letters << letter;
    }
    TRange range;
    range.Low = prefix;
    for (qsizetype j = letters.size() - 1; j >= 0 && !range.HasHigh; --j) {
        if (const char16_t above = LetterAbove(letters[j])) {
            range.High = prefix.left(j) + QChar(above);
            range.HasHigh = true;
        }
    }
    return range;
}

QVariantList RangeValues(const QVariant& pattern, const QString& escape)
{
    const QVariant end = QByteArray("", 0); // an empty blob: after every text
    if (pattern.typeId() != QMetaType::QString)
        return { QString(""), end };
    const TRange range = PrefixRange(pattern.toString(), escape);
    return { range.Low.isEmpty() ? QString("") : range.Low, range.HasHigh ? QVariant(range.High) : end };
}

} // namespace zdb::JetLike
