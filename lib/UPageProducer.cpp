/*
 * Expands "<#...>" tags in a page text by calling a handler for each one. ProducePage scans for
 * each "<#" and the next ">", and copies the text between tags unchanged. ParseTag splits the
 * inside of each tag into an upper-case name and its parameters.
 */
#include "UPageProducer.h"

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The tag's name and parameters from the text between "<#" and ">".
void ParseTag(QStringView inner, QString& name, TTagParams& params)
{
    qsizetype i = 0;
    const auto word = [&] {
        const qsizetype start = i;
        // A word ends at a blank or "=", so "FR=fr.js" splits into the key FR and the value fr.js.
        while (i < inner.size() && !IsBlank(inner[i]) && inner[i] != u'=')
            ++i;
        return inner.mid(start, i - start).toString();
    };
    const auto skipBlanks = [&] {
        while (i < inner.size() && IsBlank(inner[i]))
            ++i;
    };
    name = word().toUpper();
    while (true) {
        skipBlanks();
        if (i >= inner.size())
            return;
        const QString key = word().toUpper();
        QString value;
        if (i < inner.size() && inner[i] == u'=') {
            ++i;
            if (i < inner.size() && inner[i] == u'"') {
                // An unclosed quote takes the rest of the tag as its value.
                const qsizetype end = inner.indexOf(u'"', i + 1);
                const qsizetype stop = end < 0 ? inner.size() : end;
                value = inner.mid(i + 1, stop - i - 1).toString();
                i = end < 0 ? inner.size() : end + 1;
            } else {
                const qsizetype start = i;
                while (i < inner.size() && !IsBlank(inner[i]))
                    ++i;
                value = inner.mid(start, i - start).toString();
            }
        } else if (key.isEmpty()) {
            ++i; // a lone "="
            continue;
        }
        // A key without "=" is stored with an empty value. A repeated key keeps its last value,
        // since insert replaces.
        params.insert(key, value);
    }
}

} // namespace

QString ProducePage(const QString& text, const TTagHandler& handler)
{
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1String("<#"), at);
        // The ">" is the first one after the "<#", even inside quotes: <#A X="a>b"> ends at "a>",
        // and b"> stays in the output as text.
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open + 2);
        if (close < 0) {
            out += QStringView(text).mid(at);
            return out;
        }
        out += QStringView(text).mid(at, open - at);
        QString name;
        TTagParams params;
        ParseTag(QStringView(text).mid(open + 2, close - open - 2), name, params);
        // Without a handler each tag is simply removed.
        if (handler)
            out += handler(name, params);
        at = close + 1;
    }
}
