/*
 * Tests the conversions between a field's declared type, the text a user types or sees, the values
 * Qt hands over and the form the database stores. Declared type names map to field kinds, sizes
 * and maxima. Text is read with the default QLocale, and the database stores numbers, -1 and 0 for
 * booleans, and date-times as text of the form yyyy-MM-dd HH:mm:ss. Stored values convert back to
 * text, display text and typed values. Several tests loop over every locale Qt knows or over every
 * quarter hour around daylight-saving changes, and each test that sets the default locale resets
 * it to C at its end.
 */
#include "NumericTexts.h"
#include "TFieldValue.h"
#include "CurrencyText.h"
#include "JetValues.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

using namespace zdb;

TEST(TFieldValue, KindsOfDeclaredTypes)
{
    // Size is the size passed in; ExpectedSize is the size the resulting type reports, taken from
    // the brackets of the type name when Size is 0.
    struct TCase {
        const char* Type;
        int Size;
        bool Auto;
        TFieldKind Kind;
        int ExpectedSize;
    };
    const TCase cases[] = {
        { "VARCHAR(50)", 50, false, TFieldKind::Text, 50 },
        { "TEXT(12)", 0, false, TFieldKind::Text, 12 },
        { "MEMO", 0, false, TFieldKind::Memo, 0 },
        { "LONGTEXT", 0, false, TFieldKind::Memo, 0 },
        { "INTEGER", 0, false, TFieldKind::Integer, 0 },
        { "SMALLINT", 0, false, TFieldKind::Integer, 0 },
        { "COUNTER", 0, false, TFieldKind::AutoInc, 0 },
        { "INTEGER", 0, true, TFieldKind::AutoInc, 0 },
        { "FLOAT", 0, false, TFieldKind::Float, 0 },
        { "Currency", 0, false, TFieldKind::Currency, 0 },
        { "DECIMAL(10,2)", 0, false, TFieldKind::Currency, 0 },
        { "DATETIME", 0, false, TFieldKind::DateTime, 0 },
        { "BIT", 0, false, TFieldKind::Boolean, 0 },
        { "YESNO", 0, false, TFieldKind::Boolean, 0 },
        { "LongBinary", 0, false, TFieldKind::Blob, 0 },
        { "BINARY", 0, false, TFieldKind::Blob, 0 },
    };
    for (const TCase& c : cases) {
        // The Auto flag turns a plain INTEGER into AutoInc, as the second INTEGER case shows.
        const TFieldType type = FieldTypeOf(c.Type, c.Size, c.Auto);
        EXPECT_EQ(type.Kind, c.Kind) << c.Type;
        EXPECT_EQ(type.Size, c.ExpectedSize) << c.Type;
    }
    // Integer kinds carry their maximum: 32767 for SMALLINT and 255 for BYTE, which makes the next
    // test refuse 256 for BYTE.
    EXPECT_EQ(FieldTypeOf("SMALLINT", 0, false).Max, 32767);
    EXPECT_EQ(FieldTypeOf("BYTE", 0, false).Max, 255);
}

TEST(TFieldValue, TextToStorageByKind)
{
    // French writes a comma as decimal separator and dates as day/month/year, which the cases
    // below depend on.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    struct TCase {
        TFieldType Type;
        const char* Text;
        TConversion Result;
        QVariant Stored;
    };
    // Text limited to five characters: abcde fits and abcdef is TooLong.
    const TFieldType text { TFieldKind::Text, 5 };
    const TFieldType integer = FieldTypeOf("INTEGER", 0, false);
    const TFieldType byte = FieldTypeOf("BYTE", 0, false);
    const TFieldType money { TFieldKind::Currency };
    const TFieldType real { TFieldKind::Float };
    const TFieldType date { TFieldKind::DateTime };
    const TFieldType flag { TFieldKind::Boolean };
    // An empty text stays an empty string for Text but becomes null for Integer. Integer trims
    // spaces, refuses 1,5, and finds 3000000000 out of its range. Float takes both separators.
    // Currency keeps four decimals, so 12,345678 becomes 12.3457. A date without a time stores
    // 00:00:00.
    const TCase cases[] = {
        { text, "abcde", TConversion::Ok, QString("abcde") },
        { text, "abcdef", TConversion::TooLong, {} },
        { text, "", TConversion::Ok, QString("") },
        { integer, " 42 ", TConversion::Ok, qlonglong(42) },
        { integer, "", TConversion::Ok, QVariant() },
        { integer, "abc", TConversion::Invalid, {} },
        { integer, "1,5", TConversion::Invalid, {} },
        { integer, "3000000000", TConversion::OutOfRange, {} },
        { byte, "256", TConversion::OutOfRange, {} },
        { real, "1,5", TConversion::Ok, 1.5 },
        { real, "2.25", TConversion::Ok, 2.25 },
        { money, "12,345678", TConversion::Ok, 12.3457 },
        { date, "31/01/2024", TConversion::Ok, QString("2024-01-31 00:00:00") },
        { date, "31/01/2024 10:05:00", TConversion::Ok, QString("2024-01-31 10:05:00") },
        { date, "2024-01-31T10:05:00", TConversion::Ok, QString("2024-01-31 10:05:00") },
        { date, "31/02/2024", TConversion::Invalid, {} },
        { flag, "True", TConversion::Ok, qlonglong(-1) },
        { flag, "faux", TConversion::Ok, qlonglong(0) },
        { flag, "peut-être", TConversion::Invalid, {} },
    };
    for (const TCase& c : cases) {
        QVariant stored;
        const TConversion result = TextToStorage(c.Type, QString::fromUtf8(c.Text), stored);
        EXPECT_EQ(result, c.Result) << c.Text;
        // The expected stored value is compared only when the conversion succeeds; failing cases
        // leave it empty.
        if (result == TConversion::Ok) {
            EXPECT_EQ(stored, c.Stored) << c.Text;
        }
    }
    QLocale::setDefault(QLocale::c());
}

TEST(TFieldValue, ValuesOfOtherTypesAndTextBack)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QVariant stored;
    EXPECT_EQ(ToStorage({ TFieldKind::Boolean }, true, stored), TConversion::Ok);
    EXPECT_EQ(stored, QVariant(qlonglong(-1))); // Jet's true
    EXPECT_EQ(ToStorage({ TFieldKind::DateTime }, QDate(2024, 2, 29), stored), TConversion::Ok);
    EXPECT_EQ(stored, QVariant(QString("2024-02-29 00:00:00")));
    // A double given for an integer field is rounded rather than refused, so 2.6 becomes 3.
    EXPECT_EQ(ToStorage(FieldTypeOf("INTEGER", 0, false), 2.6, stored), TConversion::Ok);
    EXPECT_EQ(stored, QVariant(qlonglong(3)));
    // 12345 is five characters once written as text, more than the size of 3.
    EXPECT_EQ(ToStorage({ TFieldKind::Text, 3 }, 12345, stored), TConversion::TooLong);
    // A date cannot become an integer.
    EXPECT_EQ(ToStorage({ TFieldKind::Integer }, QDate(2024, 1, 1), stored), TConversion::Invalid);

    EXPECT_EQ(StorageToText(TFieldKind::Float, 1234567.5), QString("1234567,5")); // no group separator
    EXPECT_EQ(StorageToText(TFieldKind::Boolean, qlonglong(-1)), QString("True"));
    // A stored midnight is shown as the date alone; any other time follows it after a space.
    EXPECT_EQ(StorageToText(TFieldKind::DateTime, QString("2024-01-31 00:00:00")), QString("31/01/2024"));
    EXPECT_EQ(StorageToText(TFieldKind::DateTime, QString("2024-01-31 10:05:00")), QString("31/01/2024 10:05:00"));
    const QString franc = QStringLiteral("CHF");
    // With a symbol the amount gets two decimals and the symbol; without one it is written as a
    // plain number.
    EXPECT_EQ(StorageToDisplay(TFieldKind::Currency, 12.5, &franc), QString("12,50 CHF"));
    EXPECT_EQ(StorageToDisplay(TFieldKind::Currency, 12.5), QString("12,5"));
    EXPECT_EQ(StorageToValue(TFieldKind::Boolean, qlonglong(-1)), QVariant(true));
    EXPECT_EQ(StorageToValue(TFieldKind::DateTime, QString("2024-01-31 10:05:00")),
        QVariant(QDateTime(QDate(2024, 1, 31), QTime(10, 5))));
    QLocale::setDefault(QLocale::c());
}

// One text for an amount everywhere: two decimals, rounded half away from zero, the locale's
// separator and no group separator, then the symbol.
TEST(TFieldValue, CurrencyTextsOfAmounts)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const struct {
        double Amount;
        const char* Symbol;
        const char* Text;
    } cases[] = {
        { 12.5, "€", "12,50 €" },
        { 42, "$", "42,00 $" },
        { 1234567.891, "CHF", "1234567,89 CHF" },
        { 12.345, "€", "12,35 €" },
        { -12.345, "€", "-12,35 €" },
        { -0.004, "€", "0,00 €" },
        { 0.5, "", "0,50" },
    };
    // -0.004 rounds to 0,00 with no minus sign, and an empty symbol leaves nothing after the
    // amount.
    for (const auto& c : cases)
        EXPECT_EQ(CurrencyText(c.Amount, QString::fromUtf8(c.Symbol)), QString::fromUtf8(c.Text)) << c.Amount;
    // With false the given symbol is returned as it is; with true the euro sign replaces it.
    EXPECT_EQ(FieldCurrencySymbol("CHF", false), "CHF");
    EXPECT_EQ(FieldCurrencySymbol("CHF", true), QString::fromUtf8("€"));
    QLocale::setDefault(QLocale::c());
}

// The quick number writer gives the locale's own text, and a change of the default locale is
// seen at once: digits, decimal point and minus of every locale, exponents, minus zero.
TEST(TFieldValue, NumbersAreWrittenAsTheDefaultLocaleWritesThem)
{
    // The values cover zero and minus zero, both sides of the switch to exponent form (0.0001 and
    // 0.00001), 15 significant digits, the smallest subnormal double and a very large number.
    const double values[] = { 0, -0.0, 1, -1.25, 0.1, 0.0001, 0.00001, 123456789012345.0, 1e15, 2.0 / 3, -1.5e-7,
        1234567.5, 5e-324, 1e300 };
    // Each locale becomes the default before its values are written, so a writer that kept an
    // earlier locale would fail here.
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        QLocale::setDefault(locale);
        QLocale expected = locale;
        // The expected text drops group separators and uses 15 significant digits in g form.
        expected.setNumberOptions(QLocale::OmitGroupSeparator);
        for (const double value : values)
            EXPECT_EQ(StorageToText(TFieldKind::Float, value), expected.toString(value, 'g', 15))
                << qPrintable(locale.name()) << " " << value;
        if (locale.zeroDigit() != u"0")
            continue; // the locale's parser does not read its own signed numbers back
        QVariant stored;
        // The locale's own text for -2.5 must read back to -2.5 under the same default locale.
        EXPECT_EQ(TextToStorage({ TFieldKind::Float }, expected.toString(-2.5, 'g', 15), stored), TConversion::Ok);
        EXPECT_EQ(stored, QVariant(-2.5)) << qPrintable(locale.name());
    }
    QLocale::setDefault(QLocale::c());
}

// A stored date reads back as the local-time constructor builds it, in a zone with daylight
// saving, every quarter of an hour around both changes of 2024 and on an ordinary day.
TEST(TFieldValue, StoredDatesAroundDaylightSavingChanges)
{
    // Both the value of TZ and whether it was set at all are saved, so the end of the test can
    // restore it or unset it exactly.
    const QByteArray savedZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Paris");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    for (const QDate first : { QDate(2024, 3, 29), QDate(2024, 10, 25), QDate(2024, 6, 14) }) {
        // Four days of 96 quarter hours each: quarter / 96 is the day offset, and quarter % 96 *
        // 900 is the seconds since midnight, plus 7 so the seconds are never zero. For example,
        // quarter 100 gives the second day at 01:00:07.
        for (int quarter = 0; quarter < 4 * 24 * 4; ++quarter) {
            const QDate date = first.addDays(quarter / 96);
            const QTime time = QTime(0, 0).addSecs(quarter % 96 * 900 + 7);
            // The expected value comes from Qt's own local-time constructor, whatever it makes of
            // times in the gap or in the repeated hour; the storage functions must agree with it.
            const QDateTime expected(date, time);
            const QDateTime read
                = StorageToDateTime(date.toString(Qt::ISODate) + ' ' + time.toString(Qt::ISODate));
            EXPECT_EQ(read, expected) << date.toString(Qt::ISODate).toStdString() << ' '
                                      << time.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
            EXPECT_EQ(read.offsetFromUtc(), expected.offsetFromUtc());
            EXPECT_EQ(read.isDaylightTime(), expected.isDaylightTime());
            EXPECT_EQ(read.toString(Qt::ISODate), expected.toString(Qt::ISODate));
            QVariant stored; // typed in: stored as the constructor's value; a time in the gap is refused
            const TConversion typed = TextToStorage(
                { TFieldKind::DateTime }, date.toString("dd/MM/yyyy ") + time.toString(Qt::ISODate), stored);
            EXPECT_EQ(typed, expected.isValid() ? TConversion::Ok : TConversion::Invalid);
            if (expected.isValid()) {
                EXPECT_EQ(stored, QVariant(DateTimeToStorage(expected))) << time.toString(Qt::ISODate).toStdString();
            }
        }
    }
    QLocale::setDefault(QLocale::c());
    if (hadZone)
        qputenv("TZ", savedZone);
    else
        qunsetenv("TZ");
}

TEST(TFieldValue, StoredDatesReadAsQDateReadsThem)
{
    QDate date;
    QTime time;
    // Stepping 997 days from year 1 to 9999 visits many years and months; each year visited is
    // also checked on 28 February and 31 December.
    for (QDate day(1, 1, 1); day.year() < 10000; day = day.addDays(997)) {
        for (const QDate d : { day, QDate(day.year(), 2, 28), QDate(day.year(), 12, 31) }) {
            // A date with no time part parses with the time set to midnight.
            ASSERT_TRUE(JetValues::ParseStoredDate(d.toString(Qt::ISODate), date, time)) << qPrintable(d.toString());
            EXPECT_EQ(date, d);
            EXPECT_EQ(time, QTime(0, 0));
        }
    }
    ASSERT_TRUE(JetValues::ParseStoredDate("2024-02-29 23:59:58", date, time));
    EXPECT_EQ(date, QDate(2024, 2, 29));
    EXPECT_EQ(time, QTime(23, 59, 58));
    // These are refused: 29 February of non-leap years including 1900, month 13 or 00, year 0000,
    // hour 24, minute 60, a T between date and time, a one-digit month and letters for the year.
    for (const char* wrong : { "2023-02-29", "1900-02-29", "2024-13-01", "2024-00-10", "0000-01-01",
             "2024-01-01 24:00:00", "2024-01-01 10:60:00", "2024-01-01T10:00:00", "2024-1-01", "abcd-01-01" })
        EXPECT_FALSE(JetValues::ParseStoredDate(wrong, date, time)) << wrong;
}

// Every locale's short date format is written with four-digit years as the locale writes it,
// and read back to the same stored date and time.
TEST(TFieldValue, DatesAreWrittenAndReadInEveryLocalesShortFormat)
{
    const QDate dates[] = { QDate(2024, 1, 5), QDate(1999, 12, 31), QDate(2026, 9, 16), QDate(1, 1, 1) };
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        QLocale::setDefault(locale);
        // Short formats with a two-digit year are widened to four digits, the form StorageToText
        // writes.
        QString format = locale.dateFormat(QLocale::ShortFormat);
        if (!format.contains("yyyy"))
            format.replace("yy", "yyyy");
        for (const QDate date : dates) {
            for (const QTime time : { QTime(0, 0), QTime(9, 5, 7) }) {
                // Each date and time goes from stored text to the locale's display text and back.
                const QString stored = DateTimeToStorage(QDateTime(date, time));
                const QString text = StorageToText(TFieldKind::DateTime, stored);
                // The text is compared only for locales that write ASCII digits; the round trip to
                // the stored value is checked for all locales.
                if (locale.zeroDigit() == u"0") {
                    // Midnight shows the date alone; other times add the time with two-digit
                    // fields.
                    EXPECT_EQ(text, locale.toString(date, format) + (time == QTime(0, 0) ? "" : " 09:05:07"))
                        << qPrintable(locale.name());
                }
                QVariant read;
                EXPECT_EQ(TextToStorage({ TFieldKind::DateTime }, text, read), TConversion::Ok)
                    << qPrintable(locale.name()) << " " << qPrintable(text);
                EXPECT_EQ(read, QVariant(stored)) << qPrintable(locale.name()) << " " << qPrintable(text);
            }
        }
    }
    QLocale::setDefault(QLocale::c());
}

// A date is read as typed in the short format, with a one- or two-digit day and month and a
// two- or four-digit year; anything else is no date.
TEST(TFieldValue, TypedDatesTakeTwoOrFourDigitYears)
{
    // yy is the last two digits of the current year, zero-padded, so the two-digit cases give this
    // year whenever the test runs.
    const int year = QDate::currentDate().year();
    const QString yy = QString::number(year % 100).rightJustified(2, '0');
    // Each locale reads its own order: month first in the US, day first in French, and in
    // Bulgarian with the year suffix, without which there is no date.
    const QLocale us(QLocale::English, QLocale::UnitedStates), french(QLocale::French, QLocale::France),
        bulgarian(QLocale::Bulgarian, QLocale::Bulgaria);
    const struct {
        QLocale Locale;
        QString Text;
        QDateTime Expected; // invalid: no date
    } cases[] = {
        { us, "12/20/" + yy, QDateTime(QDate(year, 12, 20), QTime(0, 0)) },
        { us, "12/18/2026", QDateTime(QDate(2026, 12, 18), QTime(0, 0)) },
        { us, "12/18/2026 9:30", QDateTime(QDate(2026, 12, 18), QTime(9, 30)) },
        { us, "02/03/2024", QDateTime(QDate(2024, 2, 3), QTime(0, 0)) },
        { us, "12/20/026", {} },
        { us, "20/12/2026", {} },
        { us, "12-20-2026", {} },
        { us, "12/20/2026 25:00", {} },
        { french, "20/12/" + yy, QDateTime(QDate(year, 12, 20), QTime(0, 0)) },
        { french, "5/1/2024", QDateTime(QDate(2024, 1, 5), QTime(0, 0)) },
        { french, "2024-01-05", QDateTime(QDate(2024, 1, 5), QTime(0, 0)) },
        { french, "2024-01-05T10:05:00", QDateTime(QDate(2024, 1, 5), QTime(10, 5)) },
        { french, "31/02/2024", {} },
        { french, "demain", {} },
        { QLocale::c(), "16 Dec 2026", QDateTime(QDate(2026, 12, 16), QTime(0, 0)) },
        { QLocale::c(), "16 dec " + yy, QDateTime(QDate(year, 12, 16), QTime(0, 0)) },
        { QLocale::c(), "16 Dez 2026", {} },
        { QLocale::c(), "16/12/2026", {} },
        { bulgarian, QString::fromUtf8("5.01.2024 г."), QDateTime(QDate(2024, 1, 5), QTime(0, 0)) },
        { bulgarian, "5.01.2024", {} },
    };
    // TextToDateTime takes the locale directly, while TextToStorage uses the default locale, which
    // is set just before it.
    for (const auto& c : cases) {
        EXPECT_EQ(TextToDateTime(c.Text, c.Locale), c.Expected) << qPrintable(c.Locale.name()) << " " << qPrintable(c.Text);
        QLocale::setDefault(c.Locale);
        QVariant stored;
        const TConversion result = TextToStorage({ TFieldKind::DateTime }, c.Text, stored);
        EXPECT_EQ(result, c.Expected.isValid() ? TConversion::Ok : TConversion::Invalid) << qPrintable(c.Text);
        if (c.Expected.isValid()) {
            EXPECT_EQ(stored, QVariant(DateTimeToStorage(c.Expected))) << qPrintable(c.Text);
        }
    }
    QLocale::setDefault(QLocale::c());
    // two digits name the year of the hundred from 80 years back to 19 ahead
    const std::pair<int, int> window[] = { { 26, 2026 }, { 45, 2045 }, { 46, 1946 }, { 99, 1999 }, { 0, 2000 } };
    // With 2026 as the current year, 45 is 19 years ahead and gives 2045, while 46 would be 20
    // ahead, so it gives 1946, 80 years back.
    for (const auto& [digits, expected] : window)
        EXPECT_EQ(NumericTexts::FullYear(digits, 2026), expected) << digits;
    // The window moves with the current year: from 2081, 00 is 19 years ahead and gives 2100.
    EXPECT_EQ(NumericTexts::FullYear(99, 2080), 2099);
    EXPECT_EQ(NumericTexts::FullYear(0, 2081), 2100);
}
