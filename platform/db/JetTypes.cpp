/*
 * Maps Jet type names to the SQLite declared types this engine writes, and maps those declared
 * types back to how values are read. Families groups every accepted spelling, in upper case, under
 * one family. ResolveJetType looks a name up regardless of case and fills a TJetType with the
 * SQLite type, text and counter flags, and a length limit. ValueKindOf tests the exact strings
 * ResolveJetType produces for BIT, DATETIME and CURRENCY.
 */
#include "JetTypes.h"

#include <QHash>
#include <cstring>

namespace zdb {

namespace {

enum class TFamily { Counter, Integer, Small, Byte, Bit, VarText, LongText, Text, Date, Currency, Double, Single, Decimal, Binary };

const QHash<QString, TFamily>& Families()
{
    // Built once on first use. Keys are upper case because ResolveJetType upper-cases the name
    // before the lookup.
    static const QHash<QString, TFamily> families = {
        {"COUNTER", TFamily::Counter},       {"AUTOINCREMENT", TFamily::Counter}, {"IDENTITY", TFamily::Counter},
        {"INTEGER", TFamily::Integer},       {"INT", TFamily::Integer},           {"LONG", TFamily::Integer},
        {"INTEGER4", TFamily::Integer},      {"SMALLINT", TFamily::Small},        {"SHORT", TFamily::Small},
        {"INTEGER2", TFamily::Small},        {"BYTE", TFamily::Byte},             {"TINYINT", TFamily::Byte},
        {"INTEGER1", TFamily::Byte},         {"BIT", TFamily::Bit},               {"YESNO", TFamily::Bit},
        {"LOGICAL", TFamily::Bit},           {"LOGICAL1", TFamily::Bit},          {"BOOLEAN", TFamily::Bit},
        {"VARCHAR", TFamily::VarText},       {"CHAR", TFamily::VarText},          {"NVARCHAR", TFamily::VarText},
        {"NCHAR", TFamily::VarText},         {"CHARACTER", TFamily::VarText},     {"ALPHANUMERIC", TFamily::VarText},
        {"STRING", TFamily::VarText},        {"TEXT", TFamily::Text},             {"MEMO", TFamily::LongText},
        {"LONGTEXT", TFamily::LongText},     {"LONGCHAR", TFamily::LongText},     {"NOTE", TFamily::LongText},
        {"NTEXT", TFamily::LongText},        {"DATETIME", TFamily::Date},         {"DATE", TFamily::Date},
        {"TIME", TFamily::Date},             {"TIMESTAMP", TFamily::Date},        {"CURRENCY", TFamily::Currency},
        {"MONEY", TFamily::Currency},        {"DOUBLE", TFamily::Double},         {"FLOAT", TFamily::Double},
        {"FLOAT8", TFamily::Double},         {"NUMBER", TFamily::Double},         {"IEEEDOUBLE", TFamily::Double},
        {"SINGLE", TFamily::Single},         {"REAL", TFamily::Single},           {"FLOAT4", TFamily::Single},
        {"IEEESINGLE", TFamily::Single},     {"DECIMAL", TFamily::Decimal},       {"NUMERIC", TFamily::Decimal},
        {"DEC", TFamily::Decimal},           {"BINARY", TFamily::Binary},         {"VARBINARY", TFamily::Binary},
        {"LONGBINARY", TFamily::Binary},     {"IMAGE", TFamily::Binary},          {"OLEOBJECT", TFamily::Binary},
        {"GENERAL", TFamily::Binary},        {"BLOB", TFamily::Binary},
    };
    return families;
}

} // namespace

bool ResolveJetType(const QString& name, int size, TJetType& type)
{
    // An unknown name returns false and leaves type untouched. A known one resets type first, so
    // no flag from an earlier use survives.
    const auto it = Families().constFind(name.toUpper());
    if (it == Families().constEnd())
        return false;
    type = TJetType();
    switch (*it) {
    case TFamily::Counter:
        // Counters are stored as INTEGER, which lets CreateSql write them as the INTEGER PRIMARY
        // KEY that AUTOINCREMENT needs.
        type.SqlType = "INTEGER";
        type.Counter = true;
        break;
    case TFamily::Integer: type.SqlType = "INTEGER"; break;
    case TFamily::Small: type.SqlType = "SMALLINT"; break;
    case TFamily::Byte: type.SqlType = "TINYINT"; break;
    case TFamily::Bit: type.SqlType = "BIT"; break;
    case TFamily::Text:
        // TEXT with no size is long text; with any size, even 0, it falls through to VARCHAR.
        if (size < 0) {
            type.SqlType = "LONGTEXT";
            type.Text = true;
            break;
        }
        [[fallthrough]];
    case TFamily::VarText:
        // A size of 0 or none gives 255: VARCHAR becomes VARCHAR(255), while VARCHAR(50) becomes
        // VARCHAR(50) with Size 50.
        type.Size = size > 0 ? size : 255;
        type.SqlType = QStringLiteral("VARCHAR(%1)").arg(type.Size);
        type.Text = true;
        break;
    case TFamily::LongText:
        type.SqlType = "LONGTEXT";
        type.Text = true;
        break;
    case TFamily::Date: type.SqlType = "DATETIME"; break;
    case TFamily::Currency: type.SqlType = "CURRENCY"; break;
    case TFamily::Double: type.SqlType = "DOUBLE"; break;
    case TFamily::Single: type.SqlType = "REAL"; break;
    case TFamily::Decimal: type.SqlType = "NUMERIC"; break;
    case TFamily::Binary: type.SqlType = "BLOB"; break;
    }
    return true;
}

TValueKind ValueKindOf(const char* declType)
{
    // A null type, as sqlite3_column_decltype gives for an expression column, reads as Plain.
    if (!declType)
        return TValueKind::Plain;
    // Comparison is exact and case-sensitive, so only the strings ResolveJetType writes match;
    // INTEGER, REAL, VARCHAR(n) and the rest stay Plain.
    if (std::strcmp(declType, "BIT") == 0)
        return TValueKind::Bool;
    if (std::strcmp(declType, "DATETIME") == 0)
        return TValueKind::Date;
    if (std::strcmp(declType, "CURRENCY") == 0)
        return TValueKind::Currency;
    return TValueKind::Plain;
}

} // namespace zdb
