/*
 * Pulls readable text out of HTML and web text as code page 1252 bytes. HTMLToText drops script
 * blocks and tags, then hands the rest to DecodeWebText. DecodeWebText applies the rows of
 * Replacements, removes CDATA markers and trims the ends. TextAfter and TextBefore cut text around
 * a marker matched without regard to ASCII case, and URLEncode percent-encodes text. All matching
 * works on bytes through ReplaceAll and the two lower-case helpers.
 */
#include "UHTMLExtract.h"

#include <algorithm>

namespace {

unsigned char AsciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Lower case in code page 1252, for the rows matched without regard to case.
unsigned char Lower1252(unsigned char c)
{
    // Besides A-Z, bytes 0xC0 to 0xDE except 0xD7 move up by 32, and the four single bytes below
    // get their own offsets; all other bytes are kept.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return c + 16;
    if (c == 0x9F)
        return 0xFF;
    return c;
}

QByteArray AsciiLowered(const QByteArray& text)
{
    QByteArray lower = text;
    for (char& c : lower)
        c = char(AsciiLower(static_cast<unsigned char>(c)));
    return lower;
}

// Every occurrence, left to right, replaced once; the replacement is not read again.
QByteArray ReplaceAll(const QByteArray& text, const QByteArray& find, const QByteArray& by, bool anyCase)
{
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = find.size();
    qsizetype i = 0;
    // Matching restarts after the replaced text: "aaa" with "aa" replaced by "b" gives "ba".
    while (i < text.size()) {
        bool match = i + n <= text.size();
        for (qsizetype k = 0; match && k < n; ++k) {
            const auto a = static_cast<unsigned char>(text[i + k]), b = static_cast<unsigned char>(find[k]);
            match = anyCase ? Lower1252(a) == Lower1252(b) : a == b;
        }
        if (match) {
            out += by;
            i += n;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// One row of the table: Find replaced by By, compared through Lower1252 when AnyCase is set.
struct TReplacement {
    const char* Find;
    const char* By;
    bool AnyCase;
};

const TReplacement Replacements[] = {
    {"\\u00", "\\x", true},
    {"\\x3e", ">", true}, {"\\x3c", "<", true}, {"\\x92", "'", true},
    {"\\xc0", "\xE0", true}, {"\\xc9", "E", true},
    {"\\xe0", "\xE0", true}, {"\\xe2", "\xE2", true}, {"\\xe3", "\xE3", true}, {"\\xe4", "\xE4", true},
    {"\\xe7", "\xE7", true}, {"\\xe8", "\xE8", true}, {"\\xe9", "\xE9", true}, {"\\xea", "\xEA", true},
    {"\\xeb", "\xEB", true}, {"\\xee", "\xEE", true}, {"\\xef", "\xEF", true}, {"\\xf1", "\xF1", true},
    {"\\xf4", "\xF4", true}, {"\\xf6", "\xF6", true}, {"\\xf9", "\xF9", true}, {"\\xfb", "\xFB", true},
    {"\\xfc", "\xFC", true},
    {"\\x26", "&", true},
    {"&#0", "&#", true},
    {"&#132;", "\"", true}, {"&#39;", "'", true}, {"&#181;", "\xB5", true}, {"&#176;", "\xB0", true},
    {"&#160;", "\n", true}, {"&#8230;", "", true}, {"&nbsp;", " ", true},
    {"&amp;", "&", true}, {"&lt;", "<", true}, {"&gt;", ">", true},
    {"&eacute;", "\xE9", true}, {"&egrave;", "\xE8", true}, {"&agrave;", "\xE0", true}, {"&ecirc;", "\xEA", true},
    {"&ccedil;", "\xE7", true}, {"&acirc;", "\xE2", true}, {"&ocirc;", "\xF4", true}, {"&icirc;", "\xEE", true},
    {"&ucirc;", "\xFB", true}, {"&ugrave;", "\xF9", true},
    {"&quot;", "\"", true}, {"<BR>", "\n", true},
    {"_", " ", false},
    {"\xC3\x83\xC2\xAA", "\xEA", false}, {"\xC3\x87", "C", false}, {"\xC3\x80", "A", false},
    {"\xC3\xA7", "\xE7", false}, {"\xC3\xAA", "\xEA", false}, {"\xC3\xA2", "\xE2", false},
    {"\xC3\xA0", "\xE0", false}, {"\xC2\xAA", "\xEA", false}, {"\xC3\xB9", "\xF9", false},
    {"\xC3\x83\xC2\xA9", "\xE9", false}, {"\xC3\xA9", "\xE9", false}, {"\xC3\x83\xC2\xA8", "\xE8", false},
    {"\xC3\xA8", "\xE8", false}, {"\xC3\x83\xC2\xB4", "\xF4", false}, {"\xC2\xB4", "\xF4", false},
    {"\xC3\x83\xC2\xA0", "\xE0", false}, {"\xC2\xA0", "\xE0", false}, {"\xC3\x83\xC2\xAB", "\xEB", false},
    {"\xC3\x83\xC2\xA7", "\xE7", false}, {"\xC3\x83\xC2\x8C\xC3\x82\xC2\x80", "", false},
    {"\xC3\x82\xC2\xB0", "", false},
    {"%20", " ", false}, {"?", "", false}, {"  ", " ", false},
    {"\xC3\xAE", "\xEE", false}, {"\xC3\xAB", "\xEB", false},
    {"i\xC3\xB3", "i\xF3", true},
    {"\xC3\xB1", "\xF1", true}, {"\xC3\xA1", "\xE1", true}, {"\xC3\xAD", "\xED", true}, {"\xC2\xBF", "\xBF", true},
    {"\xC3\x9C", "\xDC", true}, {"\xC3\xBC", "\xFC", true}, {"\xC3\x96", "\xD6", true}, {"\xC3\xB6", "\xF6", true},
    {"\xC3\xA4", "\xE4", true},
    {"<b>", "", false}, {"</b>", "", false},
};

} // namespace

QByteArray URLEncode(const QByteArray& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Space, *, #, %, <, > and every byte from 128 become %XY in upper-case hex: a space gives
        // "%20", byte 0xE9 gives "%E9".
        if (c == ' ' || c == '*' || c == '#' || c == '%' || c == '<' || c == '>' || c >= 128) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

QByteArray TextAfter(const QByteArray& text, const QByteArray& marker)
{
    // Lowering keeps the length, so the position found in the lowered copy holds in the original;
    // an absent marker gives the empty text here, while TextBefore gives back the whole text.
    const qsizetype p = AsciiLowered(text).indexOf(AsciiLowered(marker));
    return p < 0 ? QByteArray() : text.mid(p + marker.size());
}

QByteArray TextBefore(const QByteArray& text, const QByteArray& marker)
{
    const qsizetype p = AsciiLowered(text).indexOf(AsciiLowered(marker));
    return p < 0 ? text : text.left(p);
}

QByteArray HTMLToText(const QByteArray& html)
{
    // One pass for what removing the first "<script" up to the "</script>" after it, again
    // and again, leaves. The kept text never holds a whole start tag, so the next one begins
    // in what follows or straddles the join (its first k bytes the end of the kept text).
    static const QByteArray start = "<script", end = "</script>";
    const QByteArray lower = AsciiLowered(html);
    const auto startsAt = [&](qsizetype at, qsizetype from) {
        return lower.size() - at >= start.size() - from
            && std::equal(start.begin() + from, start.end(), lower.begin() + at);
    };
    QByteArray kept;
    kept.reserve(html.size());
    qsizetype i = 0;
    for (;;) {
        qsizetype straddle = 0;
        // Removing a script can join kept text ending in part of "<script" to text that completes
        // it. For each k, from the longest possible down, the last k kept bytes are compared with
        // the tag's start and the input at i with its rest. With
        // "<scr<script>x</script>ipt>y</script>z", the inner script goes and kept ends in "<scr"
        // while the input continues "ipt>". So k = 4 is chopped and the result is "z".
        for (qsizetype k = std::min<qsizetype>(kept.size(), start.size() - 1); k > 0 && !straddle; --k) {
            bool tail = true;
            for (qsizetype j = 0; tail && j < k; ++j)
                tail = AsciiLower(static_cast<unsigned char>(kept[kept.size() - k + j])) == start[j];
            if (tail && startsAt(i, k))
                straddle = k;
        }
        // With a straddle the tag began in kept text now chopped, so the end tag is searched for
        // from i.
        qsizetype tag = i; // where the start tag's bytes in `html` begin
        if (straddle) {
            kept.chop(straddle);
        } else {
            tag = lower.indexOf(start, i);
            if (tag < 0) {
                kept.append(html.constData() + i, html.size() - i);
                break;
            }
            kept.append(html.constData() + i, tag - i);
        }
        // The end tag is found in the lowered copy, so any case matches.
        const qsizetype e = lower.indexOf(end, tag);
        if (e < 0)
            break; // a script without its end tag takes the rest
        i = e + end.size();
    }
    // Line breaks become spaces here, since the tag pass below would drop them entirely.
    QByteArray text = ReplaceAll(kept, "<br>", " ", true);
    QByteArray plain;
    plain.reserve(text.size());
    // Counts open angle brackets, so text is kept only outside every tag.
    int depth = 0;
    for (const char c : text) {
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0)
            plain += c;
    }
    return DecodeWebText(plain);
}

QByteArray DecodeWebText(const QByteArray& text)
{
    QByteArray out = text;
    // Three passes resolve replacements that make new matches: "&amp;amp;" gives "&amp;" after the
    // first pass and "&" after the second.
    for (int pass = 0; pass < 3; ++pass)
        for (const TReplacement& r : Replacements)
            out = ReplaceAll(out, r.Find, r.By, r.AnyCase);
    out = ReplaceAll(out, "<![CDATA[", "", false);
    out = ReplaceAll(out, "]]>", "", false);
    qsizetype start = 0, end = out.size();
    // Trims every byte up to space, control bytes included, from both ends.
    while (start < end && static_cast<unsigned char>(out[start]) <= ' ')
        ++start;
    while (end > start && static_cast<unsigned char>(out[end - 1]) <= ' ')
        --end;
    return out.mid(start, end - start);
}
