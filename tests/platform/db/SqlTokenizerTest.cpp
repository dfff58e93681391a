// The tokens of Jet SQL as the engine splits them.
#include "SqlTokenizer.h"

#include <gtest/gtest.h>

using namespace zdb;

namespace {

// Each token as its kind's letter, its text in brackets and, after a blank, what led to it.
QStringList Described(const QString& sql)
{
    QStringList described;
    for (const TToken& t : Tokenize(sql)) {
        const char* kinds = "WNSUDPY"; // in the order of TTokenKind
        described << QString(QChar(kinds[int(t.Kind)])) + u'[' + t.Text + u']'
                + (t.Lead.isEmpty() ? QString() : u' ' + QString::number(t.Lead.size()));
    }
    return described;
}

} // namespace

// A character beyond ASCII is what Unicode says it is: a letter begins or goes on a word, a digit
// begins a number or goes on a word, a space of any width parts tokens, anything else is a symbol.
TEST(SqlTokenizer, CharactersBeyondAsciiAreWhatUnicodeSays)
{
    const struct {
        QString Sql;
        QStringList Tokens;
    } cases[] = {
        { u"SELECT Prénom FROM Élèves"_qs, { "W[SELECT]", "W[Prénom] 1", "W[FROM] 1", "W[Élèves] 1" } },
        { u"数据 + x١"_qs, { "W[数据]", "Y[+] 1", "W[x١] 1" } },
        { u"١٢ ٣.٤"_qs, { "U[١٢]", "U[٣.٤] 1" } },
        { u"a\u00a0b\u3000\u2003c"_qs, { "W[a]", "W[b] 1", "W[c] 2" } },
        { u"a≠b ≤ _c$d"_qs, { "W[a]", "Y[≠]", "W[b]", "Y[≤] 1", "W[_c$d] 1" } },
        { u":été = 'x'"_qs, { "P[été]", "Y[=] 1", "S[x] 1" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Described(c.Sql), c.Tokens) << qPrintable(c.Sql);
}
