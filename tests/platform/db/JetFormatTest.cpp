/*
 * These tests check the FORMAT function against Jet's output for date, number and text formats.
 * ExpectFormats sets the default QLocale, runs each call through a new TDbFixture as "SELECT
 * FORMAT(...)", and expects exactly one row. Under the C locale the output is French: decimal
 * comma, space as the thousands separator, French day and month names. The locale test shows that
 * names, separators and the named formats follow the interface language. The last test checks
 * format texts 200,000 characters long.
 */
#include "DbTestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace zdb;

namespace {

// Call is pasted after "SELECT ", and Expected is the single row it must give.
struct TFormatCase {
    const char* Call; // a FORMAT call
    const char* Expected; // "NULL" for Null
};

// Each call of the table through the engine, under `locale`.
void ExpectFormats(const QLocale& locale, std::initializer_list<TFormatCase> cases)
{
    // The locale is set before the fixture is built and the calls run. It is put back to C at the
    // end for the tests that follow. The EXPECT checks never return early, so the reset is always
    // reached.
    QLocale::setDefault(locale);
    TDbFixture f;
    for (const TFormatCase& c : cases)
        EXPECT_EQ(f.Rows(QStringLiteral("SELECT ") + QString::fromUtf8(c.Call)),
            QStringList { QString::fromUtf8(c.Expected) })
            << c.Call << " in " << locale.name().toStdString();
    QLocale::setDefault(QLocale::c());
}

} // namespace

// Without an interface language (the C locale) FORMAT writes as the engine's French.
TEST(JetFormat, DateTokensAnswerAsJet)
{
    // Take 2024-03-15 with 'q y w ww': quarter 1, day 75 of the year (31 + 29 + 15), weekday 6
    // counting Sunday as 1, and week 11. 2024-12-31 is day 366 of the leap year, in week 53. The
    // 'm' after an hour means minutes (09:05), while a lone "mm" is the month (02). 'c' leaves out
    // a midnight time or a zero date. A number is read as days with its fraction as the time, so
    // 45366.5 gives noon.
    ExpectFormats(QLocale::c(),
        {
            { "FORMAT(#2024-03-15 14:07:05#, 'h:nn AM/PM')", "2:07 PM" },
            { "FORMAT(#2024-03-15 14:07:05#, 'hh:nn am/pm')", "02:07 pm" },
            { "FORMAT(#2024-03-15 09:07:05#, 'h a/p, h A/P')", "9 a, 9 A" },
            { "FORMAT(#2024-03-15 14:07:05#, 'hh:nn AMPM')", "02:07 PM" },
            { "FORMAT(#2024-03-15 00:30:00#, 'h:nn AM/PM')", "12:30 AM" },
            { "FORMAT(#2024-03-15 12:30:00#, 'h:nn AM/PM')", "12:30 PM" },
            { "FORMAT(#2024-03-15 14:07:05#, 'q y w ww')", "1 75 6 11" },
            { "FORMAT(#2024-12-31#, 'y ww')", "366 53" },
            { "FORMAT(#2024-03-15 14:07:05#, 'd dd ddd dddd')", "15 15 ven. vendredi" },
            { "FORMAT(#2024-02-05 14:07:05#, 'm mm mmm mmmm')", "2 02 févr. février" },
            { "FORMAT(#2024-02-05 14:07:05#, 'ddddd|dddddd')", "05/02/2024|lundi 5 février 2024" },
            { "FORMAT(#2024-02-05 09:05:03#, 'yy yyyy h:n:s hh:nn:ss')", "24 2024 9:5:3 09:05:03" },
            { "FORMAT(#2024-02-05 09:05:03#, 'hh:mm, mm')", "09:05, 02" },
            { "FORMAT(#2024-02-05 09:05:03#, 'ttttt')", "09:05:03" },
            { "FORMAT(#2024-02-05 09:05:03#, 'c')", "05/02/2024 09:05:03" },
            { "FORMAT(#2024-02-05#, 'c')", "05/02/2024" },
            { "FORMAT(#09:05:03#, 'c')", "09:05:03" },
            { "FORMAT(#2024-02-05#, '\"le \"d \\de mmmm')", "le 5 de février" },
            { "FORMAT(#2024-02-05#, 'DD/MM/YYYY')", "05/02/2024" },
            { "FORMAT(#2024-03-15 14:07:05#, 'General Date')", "15/03/2024 14:07:05" },
            { "FORMAT(#2024-03-15 14:07:05#, 'Long Date')", "vendredi 15 mars 2024" },
            { "FORMAT(#2024-03-15 14:07:05#, 'medium date')", "15-mars-24" },
            { "FORMAT(#2024-03-15 14:07:05#, 'Short Date')", "15/03/2024" },
            { "FORMAT(#2024-03-15 14:07:05#, 'Long Time')", "14:07:05" },
            { "FORMAT(#2024-03-15 14:07:05#, 'Medium Time')", "02:07 PM" },
            { "FORMAT(#2024-03-15 14:07:05#, 'Short Time')", "14:07" },
            { "FORMAT(#2024-03-15 14:07:05#, '')", "15/03/2024 14:07:05" },
            { "FORMAT(45366.5, 'dd/mm/yyyy hh:nn')", "15/03/2024 12:00" },
            { "FORMAT(-1.25, 'dd/mm/yyyy hh:nn')", "29/12/1899 06:00" },
            { "FORMAT('pas une date', 'dd/mm/yyyy')", "pas une date" },
            { "FORMAT(NULL, 'dd/mm/yyyy')", "NULL" },
        });
}

TEST(JetFormat, NumberSectionsAnswerAsJet)
{
    ExpectFormats(QLocale::c(),
        {
            { "FORMAT(3, '0\" kg\"')", "3 kg" },
            { "FORMAT(3, '0\\ \\k\\g')", "3 kg" },
            { "FORMAT(-5, '0;(0)')", "(5)" },
            { "FORMAT(5, '0;(0)')", "5" },
            { "FORMAT(0, '0;(0);\"zéro\"')", "zéro" },
            { "FORMAT(NULL, '0;(0);\"zéro\";\"rien\"')", "rien" },
            { "FORMAT(NULL, '0;(0);\"zéro\"')", "NULL" },
            { "FORMAT(-5, '0;;\"zéro\"')", "-5" },
            { "FORMAT(1234567.891, '#,##0.00')", "1 234 567,89" },
            { "FORMAT(1234567, '#,##0,')", "1 235" },
            { "FORMAT(1234567, '0,,.0')", "1,2" },
            { "FORMAT(0.5, '#.##')", ",5" },
            { "FORMAT(5, '#.##')", "5," },
            { "FORMAT(1.5, '0.0#')", "1,5" },
            { "FORMAT(7, '000')", "007" },
            { "FORMAT(1234, '00')", "1234" },
            { "FORMAT(1234567890, '(000) 000-0000')", "(123) 456-7890" },
            { "FORMAT(2.5, '0')", "3" },
            { "FORMAT(-2.5, '0')", "-3" },
            { "FORMAT(1.005, '0.00')", "1,01" },
            { "FORMAT(-0.001, '0.00')", "-0,00" },
            { "FORMAT(0.256, '0.0%')", "25,6%" },
            { "FORMAT(1234.5, '0.00E+00')", "1,23E+03" },
            { "FORMAT(0.00012, '0.0E-00')", "1,2E-04" },
            { "FORMAT(1234.5, '0.0e-0')", "1,2e3" },
            { "FORMAT(999.99, '0.0E+00')", "1,0E+03" },
            { "FORMAT(#2024-03-15 12:00#, '0.0')", "45366,5" },
            { "FORMAT(#1899-12-29 06:00#, '0.00')", "-1,25" },
            { "FORMAT('texte', '0.00')", "texte" },
            { "FORMAT(1234.5, 'General Number')", "1234,5" },
            { "FORMAT(1E20, 'General Number')", "1E+20" },
            { "FORMAT(1234.5, 'Currency')", "1 234,50 €" },
            { "FORMAT(-1234.5, 'currency')", "-1 234,50 €" },
            { "FORMAT(1234.567, 'Fixed')", "1234,57" },
            { "FORMAT(1234.567, 'Standard')", "1 234,57" },
            { "FORMAT(0.256, 'Percent')", "25,60%" },
            { "FORMAT(1234.5, 'Scientific')", "1,23E+03" },
            { "FORMAT(0, 'Yes/No')", "Non" },
            { "FORMAT(-1, 'True/False')", "Vrai" },
            { "FORMAT(0, 'On/Off')", "Inactif" },
            { "FORMAT(1.5)", "1,5" },
            { "FORMAT(NULL, 'Fixed')", "NULL" },
        });
}

// '@' pads with spaces on the left, '!' moves the padding to the right, and '&' adds none.
// Characters beyond the placeholders are still written. The second section serves both an empty
// text and a Null.
TEST(JetFormat, TextSectionsAnswerAsJet)
{
    ExpectFormats(QLocale::c(),
        {
            { "FORMAT('abc', '>')", "ABC" },
            { "FORMAT('AbC', '<@@@')", "abc" },
            { "FORMAT('abc', '@@@@@')", "  abc" },
            { "FORMAT('abc', '!@@@@@')", "abc  " },
            { "FORMAT('abc', '&&&&&')", "abc" },
            { "FORMAT('abcdef', '@@@')", "abcdef" },
            { "FORMAT('1234567890', '@@@-@@@-@@@@')", "123-456-7890" },
            { "FORMAT('007', '@@@@')", " 007" },
            { "FORMAT(42, '\"n° \"@')", "n° 42" },
            { "FORMAT('', '@;\"vide\"')", "vide" },
            { "FORMAT(NULL, '@;\"vide\"')", "vide" },
            { "FORMAT(NULL, '@')", "NULL" },
        });
}

// Names, separators and the words of the named formats follow the interface language.
TEST(JetFormat, NamesAndSeparatorsFollowTheInterfaceLanguage)
{
    // '/' and ':' in a format become the locale's separators, so the same 'dd/mm/yyyy hh:nn' gives
    // slashes in English and dots in German. Day names, month names and the named formats also
    // change with the locale.
    ExpectFormats(QLocale(QLocale::English, QLocale::UnitedStates),
        {
            { "FORMAT(#2024-02-05 14:07:05#, 'dddd d mmmm, ddd mmm')", "Monday 5 February, Mon Feb" },
            { "FORMAT(#2024-02-05 14:07:05#, 'Long Date')", "Monday, February 5, 2024" },
            { "FORMAT(#2024-02-05 14:07:05#, 'Short Date')", "2/5/2024" },
            { "FORMAT(#2024-02-05 14:07:05#, 'Long Time')", "2:07:05 PM" },
            { "FORMAT(#2024-02-05 14:07:05#, 'dd/mm/yyyy hh:nn')", "05/02/2024 14:07" },
            { "FORMAT(1234.5, 'Standard')", "1,234.50" },
            { "FORMAT(1234.5, 'Currency')", "$1,234.50" },
            { "FORMAT(-1, 'Yes/No')", "Yes" },
        });
    ExpectFormats(QLocale(QLocale::German, QLocale::Germany),
        {
            { "FORMAT(#2024-02-05 14:07:05#, 'dd/mm/yyyy hh:nn')", "05.02.2024 14:07" },
            { "FORMAT(#2024-02-05 14:07:05#, 'dddd')", "Montag" },
            { "FORMAT(1234.5, '#,##0.00')", "1.234,50" },
        });
    ExpectFormats(QLocale(QLocale::French, QLocale::France),
        {
            { "FORMAT(1234.5, '#,##0.00')", "1 234,50" },
            { "FORMAT(-1, 'Yes/No')", "Oui" },
        });
}

// A format text of any length gives its answer: a run of one character, placeholders, sections,
// quoted texts, a case mark, each 200,000 long.
TEST(JetFormat, LongFormatsGiveTheirAnswer)
{
    // Each format is made 200,000 characters long. 1.5 under n zeros rounds to 2 and is padded to
    // n digits. 1234 followed by n commas is divided down to 0. -1.5 with "0;" repeated uses the
    // second section, "0", with no sign, giving "2".
    const int n = 200000;
    const struct {
        QString Value; // Jet SQL
        QString Format;
        QString Expected;
    } cases[] = {
        { "1.5", QString(n, u'0'), QString(n - 1, u'0') + u'2' },
        { "1.5", "0." + QString(n, u'#'), "1,5" },
        { "1.5", "0." + QString(n, u'0'), "1,5" + QString(n - 1, u'0') },
        { "1234", "0" + QString(n, u','), "0" },
        { "#2024-03-15#", QString(n, u'y'), QString("2024").repeated(n / 4) },
        { "#2024-03-15#", QString("d/").repeated(n / 2), QString("15/").repeated(n / 2) },
        { "'AbC'", QString(n, u'<') + u'@', "abc" },
        { "'abc'", QString(n, u'@'), QString(n - 3, u' ') + "abc" },
        { "'abc'", "!" + QString(n, u'&'), "abc" },
        { "1.5", QString("\\x").repeated(n / 2) + u'0', QString(n / 2, u'x') + u'2' },
        { "-1.5", QString("0;").repeated(n / 2), "2" },
    };
    TDbFixture f;
    for (const auto& c : cases) {
        // Only the first 12 characters label the trace, since the whole format would flood the
        // output.
        SCOPED_TRACE(c.Format.left(12).toStdString());
        const QStringList rows = f.Rows("SELECT FORMAT(" + c.Value + ", '" + c.Format + "')");
        // ASSERT stops this case here if rows[0] does not exist.
        ASSERT_EQ(rows.size(), 1);
        // Checking the lengths first gives a readable message when the texts differ.
        EXPECT_EQ(rows[0].size(), c.Expected.size());
        // EXPECT_TRUE on == is used instead of EXPECT_EQ so a failure does not print both
        // 200,000-character texts. Only the first 40 characters of the result are streamed.
        EXPECT_TRUE(rows[0] == c.Expected) << rows[0].left(40).toStdString();
    }
}
