#pragma once

// What the query builder knows of a database: its tables and fields, how names are written
// in SQL, and how a query would run. The builder never reads a catalogue itself.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace zdb {
class TDataSet;
}

struct TQueryTable;

class TDBEngine {
public:
    virtual ~TDBEngine() = default;

    QStringList TablesList;      // as the engine delivers them
    QStringList FieldsList;      // of the table last read by ReadFieldList
    QStringList FieldsAliasList; // one caption per field
    QStringList FieldsTypeList;  // one type name per field
    QStringList FunctionsList;   // "NAME @syntax@description", for the expression builder

    virtual void ReadTableList() = 0;
    virtual void SetQuerySQL(const QString& sql) = 0;
    virtual void ReadFieldList(const QString& tableName) = 0;
    virtual zdb::TDataSet* ResultDataSet() = 0;
    virtual void OpenResultQuery() = 0;
    virtual void ClearQuerySQL() = 0;
    virtual void CloseResultQuery() = 0;
    virtual QString QuoteName(const QString& name) const = 0;
    virtual QString QuoteField(const QString& name) const = 0;
    // The FROM-clause reference of a table window; it ends with a blank.
    virtual QString TableReference(const TQueryTable& table) const = 0;
};

// The engine whose tables and fields come from two handlers.
class TDBEngineGeneric : public TDBEngine {
public:
    QString Name;
    int Tag = 0;

    std::function<void(TDBEngineGeneric& sender, QStringList& tables)> OnGetTables;
    std::function<void(TDBEngineGeneric& sender, const QString& tableName, QStringList& fields,
        QStringList& types, QStringList& aliases)>
        OnGetFields;

    void ReadTableList() override;
    void SetQuerySQL(const QString&) override { }
    void ReadFieldList(const QString& tableName) override;
    zdb::TDataSet* ResultDataSet() override { return nullptr; }
    void OpenResultQuery() override { }
    void ClearQuerySQL() override { }
    void CloseResultQuery() override { }
    QString QuoteName(const QString& name) const override;
    QString QuoteField(const QString& name) const override;
    QString TableReference(const TQueryTable& table) const override;
};

// A table or field name as the generic engine writes it: in brackets when it is a reserved
// word or holds a character other than $, 0-9, A-Z, a-z and _. A name holding "]" or a line
// break cannot be written and raises.
QString QuoteGenericName(const QString& name);

// " ACTION ACTIVE ... YEARDAY ": the words that the generic engine brackets.
extern const char* const ReservedWords;

inline constexpr std::array<const char*, 7> AggregateNames = { "", "-", "AVG", "COUNT", "MAX", "MIN", "SUM" };
inline constexpr std::array<const char*, 6> JoinOperators = { "=", ">", "<", ">=", "<=", "<>" };
inline constexpr std::array<const char*, 4> JoinTypes
    = { "INNER JOIN", "LEFT OUTER JOIN", "RIGHT OUTER JOIN", "FULL OUTER JOIN" };
// By criteria type: 0 all hold, 1 any holds, 2 none holds, 3 not all hold.
inline constexpr std::array<const char*, 4> CriteriaConnectors = { " AND ", " OR ", " OR ", " AND " };
