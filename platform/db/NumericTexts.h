#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>

// Quick readers and writers of the plain texts that values are typed and exported in: the
// locale's parser and formatter give the same results and stay the way for anything else.
namespace zdb::NumericTexts {

// A date format of day, month and year with texts between them, as the locales' short formats
// are ("dd/MM/yyyy", "M/d/yy", "d MMM yyyy", "d.MM.yy 'г'."), compiled once.
class TDateFormat {
public:
    TDateFormat() = default;
    // `monthNames`: what MMM stands for, January first.
    TDateFormat(QStringView format, const QStringList& monthNames);

    // Only d, dd, M, MM, MMM, yy, yyyy and quoted or other texts, with one day, month and year.
    bool IsValid() const { return fValid; }
    // A date in the format, then nothing, " H:mm" or " H:mm:ss". A day or a month number has one
    // or two digits, a month name any case, and a year two or four digits whatever the format: two
    // digits name the year of the hundred from 80 years before this one to 19 after. False when
    // the text does not follow the format exactly, or for an invalid date or time.
    bool Parse(QStringView text, QDate& date, QTime& time) const;
    // The date in the format with a four-digit year (years 1 to 9999).
    bool Format(QDate date, QString& out) const;

private:
    enum class TPart { Day, Month, MonthName, Year, Text };
    struct TItem {
        TPart Part;
        int Width = 0; // of d, dd, M, MM
        QString Text;
    };
    QList<TItem> fItems;
    QStringList fMonthNames;
    bool fValid = false;
};

// The year a two-digit year names in `thisYear`'s window (see TDateFormat::Parse).
int FullYear(int twoDigits, int thisYear);
// Appends " HH:mm:ss".
void AppendTime(QTime time, QString& out);

// The characters of a locale's plain numbers.
struct TNumberSymbols {
    QString DecimalPoint = QStringLiteral(".");
    QString Minus = QStringLiteral("-");
    char16_t Zero = u'0'; // 0: the locale's digits are not one code unit each
};

// An optional minus (the locale's or '-') and at most 18 digits (the locale's or ASCII).
bool ParseInteger(QStringView text, const TNumberSymbols& symbols, qint64& value);
// An optional minus, digits, and the decimal point followed by digits.
bool ParseNumber(QStringView text, const TNumberSymbols& symbols, double& value);
// A finite number as the locale's 'g' format with 15 digits writes it without group separators
// (minus zero as "0"); false when that form takes an exponent.
bool FormatNumber(double value, const TNumberSymbols& symbols, QString& out);

} // namespace zdb::NumericTexts
