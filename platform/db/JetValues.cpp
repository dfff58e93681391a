#include "JetValues.h"

#include <QRegularExpression>
#include <climits>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace zdb::JetValues {

namespace {
const QDate ZeroDate(1899, 12, 30);
}

QString DateText(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime ParseDate(const QString& text)
{
    const QString t = text.trimmed();
    static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                                          "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm",
                                          "yyyy-MM-dd"};
    for (const char* f : formats) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

QDateTime ParseDateLiteral(const QString& text)
{
    const QDateTime iso = ParseDate(text);
    if (iso.isValid())
        return iso;
    static const QRegularExpression re(
        QStringLiteral(R"(^(?:(\d{1,2})/(\d{1,2})/(\d{2,4}))?\s*(?:(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch() || text.trimmed().isEmpty())
        return {};
    QDate date = ZeroDate;
    if (!m.captured(1).isEmpty()) {
        int year = m.captured(3).toInt();
        if (m.captured(3).size() <= 2)
            year += year < 30 ? 2000 : 1900;
        date = QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
    }
    QTime time(0, 0);
    if (!m.captured(4).isEmpty()) {
        int hour = m.captured(4).toInt();
        const QString ampm = m.captured(7).toUpper();
        if (ampm == QLatin1String("PM") && hour < 12)
            hour += 12;
        if (ampm == QLatin1String("AM") && hour == 12)
            hour = 0;
        time = QTime(hour, m.captured(5).toInt(), m.captured(6).toInt());
    }
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

namespace {

// ASCII text without NUL is written over the buffer, which keeps its room: no allocation.
bool WriteAscii(const QString& value, QByteArray& out)
{
    out.resize(value.size());
    char* dst = out.data();
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == 0 || u > 0x7F)
            return false;
        *dst++ = char(u);
    }
    return true;
}

// Text without a NUL inside goes in with its terminator: SQLite's text functions (the VARCHAR
// length check) then need no copy of their own. Given `keep`, SQLite reads the text there.
int BindText(sqlite3_stmt* stmt, int index, const QString& value, QByteArray* keep)
{
    if (keep && value.size() < INT_MAX && WriteAscii(value, *keep))
        return sqlite3_bind_text(stmt, index, keep->constData(), -1, SQLITE_STATIC);
    QByteArray utf8 = value.toUtf8();
    const auto size = size_t(utf8.size());
    if (size < INT_MAX && std::strlen(utf8.constData()) == size) {
        if (!keep)
            return sqlite3_bind_text(stmt, index, utf8.constData(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_bind_text(stmt, index, utf8.constData(), -1, SQLITE_STATIC);
        if (rc == SQLITE_OK)
            keep->swap(utf8);
        return rc;
    }
    return sqlite3_bind_text64(stmt, index, utf8.constData(), size, SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace

int Bind(sqlite3_stmt* stmt, int index, const QVariant& value, QByteArray* text)
{
    if (value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, value.value<bool>() ? -1 : 0);
    case QMetaType::Int:
        return sqlite3_bind_int64(stmt, index, value.value<int>());
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, value.value<qlonglong>());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, index, sqlite3_int64(value.toULongLong()));
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, value.value<double>());
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime:
        return BindText(stmt, index, DateText(value.toDateTime()), text);
    case QMetaType::QDate:
        return BindText(stmt, index, DateText(QDateTime(value.toDate(), QTime(0, 0))), text);
    case QMetaType::QTime:
        return BindText(stmt, index, DateText(QDateTime(ZeroDate, value.toTime())), text);
    case QMetaType::QString:
        return BindText(stmt, index, *static_cast<const QString*>(value.constData()), text);
    default:
        return BindText(stmt, index, value.toString(), text);
    }
}

namespace {

QVariant Plain(int type, const void* blob, const unsigned char* text, int bytes, sqlite3_int64 integer, double real)
{
    switch (type) {
    case SQLITE_INTEGER: return QVariant(qlonglong(integer));
    case SQLITE_FLOAT: return QVariant(real);
    case SQLITE_TEXT: return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(text), bytes));
    case SQLITE_BLOB: return QVariant(QByteArray(static_cast<const char*>(blob), bytes));
    default: return QVariant();
    }
}

} // namespace

QVariant Read(sqlite3_stmt* stmt, int column, TValueKind kind)
{
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL)
        return QVariant();
    switch (kind) {
    case TValueKind::Bool:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return QVariant(sqlite3_column_double(stmt, column) != 0);
        break;
    case TValueKind::Currency:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return QVariant(std::round(sqlite3_column_double(stmt, column) * 10000.0) / 10000.0);
        break;
    case TValueKind::Date:
        if (type == SQLITE_TEXT) {
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                                   sqlite3_column_bytes(stmt, column));
            const QDateTime d = ParseDate(text);
            return d.isValid() ? QVariant(d) : QVariant(text);
        }
        break;
    case TValueKind::Plain:
        break;
    }
    switch (type) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        const auto* text = sqlite3_column_text(stmt, column);
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, column)));
    }
    default: {
        const void* blob = sqlite3_column_blob(stmt, column);
        return QVariant(QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(stmt, column)));
    }
    }
}

QVariant FromValue(sqlite3_value* value)
{
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
        const void* blob = type == SQLITE_BLOB ? sqlite3_value_blob(value) : nullptr;
        const unsigned char* text = type == SQLITE_TEXT ? sqlite3_value_text(value) : nullptr;
        return Plain(type, blob, text, sqlite3_value_bytes(value), 0, 0);
    }
    return Plain(type, nullptr, nullptr, 0, sqlite3_value_int64(value), sqlite3_value_double(value));
}

} // namespace zdb::JetValues
