#include "TKeySetCursor.h"

#include "DataSetMessages.h"
#include "TSqlText.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace zdb {

namespace {

constexpr int KeyChunk = 8192;

} // namespace

void BindUsedParams(TStatement& statement, const QString& sql, const QVariantMap& params)
{
    if (params.isEmpty())
        return;
    for (const QString& name : SqlParameterNames(sql)) {
        for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                statement.Bind(name, it.value());
                break;
            }
        }
    }
}

TKeySetCursor::TKeySetCursor(TConnection& connection, TKeySetSpec spec)
    : fConnection(connection)
    , fSpec(std::move(spec))
    , fKeyOrder(fSpec.OrderBy.trimmed().isEmpty())
    , fLastKey(std::numeric_limits<qint64>::min())
    , fCache(int(fSpec.Columns.size()), PageSize, MaxPages)
{
    QStringList names;
    for (const TColumnDef& c : fSpec.Columns)
        names << QuoteName(c.Name);
    fColumnList = names.join(QStringLiteral(", "));
    QuoteName(fSpec.Table);
}

QString TKeySetCursor::WhereAnd() const
{
    return fSpec.Where.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + fSpec.Where + ')';
}

void TKeySetCursor::FillRow(TStatement& statement, int firstColumn, QVariant* values) const
{
    const int n = int(fSpec.Columns.size());
    for (int c = 0; c < n; ++c)
        values[c] = statement.Value(firstColumn + c);
}

bool TKeySetCursor::Exists(int pos)
{
    if (pos < 0)
        return false;
    while (size_t(pos) >= fKeys.size() && !fComplete) {
        if (!fKeyOrder)
            FetchAllKeys();
        else if (size_t(pos) < fKeys.size() + PageSize)
            FetchRows();
        else
            FetchKeys(pos + 1 - int(fKeys.size()));
    }
    return size_t(pos) < fKeys.size();
}

// Keys and rows of the next chunk, in key order.
void TKeySetCursor::FetchRows()
{
    const QString sql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > :zdbLast%3 ORDER BY rowid LIMIT %4")
                            .arg(fColumnList, QuoteName(fSpec.Table), WhereAnd())
                            .arg(PageSize);
    if (!fRowChunk)
        fRowChunk.emplace(fConnection.Prepare(sql));
    TStatement& st = *fRowChunk;
    st.Reset();
    st.Bind(QStringLiteral("zdbLast"), fLastKey);
    BindUsedParams(st, fSpec.Where, fSpec.Params);
    int fetched = 0;
    try {
        while (st.Next()) {
            const qint64 key = st.Value(0).toLongLong();
            const int pos = int(fKeys.size());
            fKeys.push_back(key);
            FillRow(st, 1, fCache.Emplace(pos));
            fLastKey = key;
            ++fetched;
        }
    } catch (...) {
        st.Reset();
        throw;
    }
    st.Reset();
    if (fRemain)
        *fRemain = std::max(0, *fRemain - fetched);
    if (fetched < PageSize)
        fComplete = true;
}

// Keys only, in key order, to reach far positions without reading the rows in between.
void TKeySetCursor::FetchKeys(int atLeast)
{
    const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE rowid > :zdbLast%2 ORDER BY rowid LIMIT :zdbCount")
                            .arg(QuoteName(fSpec.Table), WhereAnd());
    if (!fKeyChunk)
        fKeyChunk.emplace(fConnection.Prepare(sql));
    TStatement& st = *fKeyChunk;
    const int wanted = std::max(atLeast, KeyChunk);
    st.Reset();
    st.Bind(QStringLiteral("zdbLast"), fLastKey);
    st.Bind(QStringLiteral("zdbCount"), wanted);
    BindUsedParams(st, fSpec.Where, fSpec.Params);
    int fetched = 0;
    try {
        while (st.Next()) {
            fLastKey = st.Value(0).toLongLong();
            fKeys.push_back(fLastKey);
            ++fetched;
        }
    } catch (...) {
        st.Reset();
        throw;
    }
    st.Reset();
    if (fRemain)
        *fRemain = std::max(0, *fRemain - fetched);
    if (fetched < wanted)
        fComplete = true;
}

void TKeySetCursor::FetchAllKeys()
{
    if (fComplete)
        return;
    if (fKeyOrder) {
        while (!fComplete)
            FetchKeys(std::numeric_limits<int>::max() / 2);
        return;
    }
    const QString where = fSpec.Where.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE (") + fSpec.Where + ')';
    const QString sql = QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3, rowid")
                            .arg(QuoteName(fSpec.Table), where, fSpec.OrderBy);
    TStatement st = fConnection.Prepare(sql);
    BindUsedParams(st, fSpec.Where + ' ' + fSpec.OrderBy, fSpec.Params);
    while (st.Next())
        fKeys.push_back(st.Value(0).toLongLong());
    fComplete = true;
}

int TKeySetCursor::Count()
{
    if (fComplete)
        return int(fKeys.size());
    if (!fKeyOrder) {
        FetchAllKeys();
        return int(fKeys.size());
    }
    if (!fRemain) {
        const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE rowid > :zdbLast%2")
                                .arg(QuoteName(fSpec.Table), WhereAnd());
        TStatement st = fConnection.Prepare(sql);
        st.Bind(QStringLiteral("zdbLast"), fLastKey);
        BindUsedParams(st, fSpec.Where, fSpec.Params);
        fRemain = st.Next() ? st.Value(0).toInt() : 0;
    }
    return int(fKeys.size()) + *fRemain;
}

const QVariant* TKeySetCursor::Row(int pos)
{
    if (!Exists(pos))
        return nullptr;
    if (const QVariant* row = fCache.Find(pos))
        return row;
    LoadPage(fCache.PageOf(pos));
    return fCache.Find(pos);
}

void TKeySetCursor::LoadPage(int page)
{
    const int first = page * PageSize;
    const int last = std::min(int(fKeys.size()), first + PageSize);
    std::unordered_map<qint64, int> wanted;
    QStringList keys;
    for (int pos = first; pos < last; ++pos) {
        if (fCache.Contains(pos))
            continue;
        wanted.emplace(fKeys[pos], pos);
        keys << QString::number(fKeys[pos]);
    }
    if (keys.isEmpty())
        return;
    TStatement st = fConnection.Prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
                                            .arg(fColumnList, QuoteName(fSpec.Table), keys.join(',')));
    while (st.Next()) {
        const auto it = wanted.find(st.Value(0).toLongLong());
        if (it == wanted.end())
            continue;
        FillRow(st, 1, fCache.Emplace(it->second));
        wanted.erase(it);
    }
    for (const auto& [key, pos] : wanted)
        fCache.Emplace(pos); // removed meanwhile: shown empty until the next refresh
}

qint64 TKeySetCursor::Key(int pos)
{
    return Exists(pos) ? fKeys[pos] : -1;
}

int TKeySetCursor::PositionOf(qint64 key)
{
    auto found = std::find(fKeys.begin(), fKeys.end(), key);
    if (found == fKeys.end() && !fComplete && fKeyOrder) {
        const size_t from = fKeys.size();
        while (!fComplete && fLastKey < key)
            FetchKeys(KeyChunk);
        found = std::find(fKeys.begin() + from, fKeys.end(), key);
    } else if (found == fKeys.end() && !fComplete) {
        FetchAllKeys();
        found = std::find(fKeys.begin(), fKeys.end(), key);
    }
    return found == fKeys.end() ? -1 : int(found - fKeys.begin());
}

void TKeySetCursor::ReloadRow(int pos)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = :zdbKey").arg(fColumnList, QuoteName(fSpec.Table));
    if (!fReload)
        fReload.emplace(fConnection.Prepare(sql));
    TStatement& st = *fReload;
    st.Reset();
    st.Bind(QStringLiteral("zdbKey"), fKeys[pos]);
    QVariant* values = fCache.Emplace(pos);
    if (st.Next())
        FillRow(st, 0, values);
    st.Reset();
}

void TKeySetCursor::Update(int pos, const std::vector<int>& columns, const std::vector<QVariant>& values)
{
    if (!Exists(pos))
        throw EZidoError(DataSetMessages::RecordNotFound());
    if (columns.empty())
        return;
    QStringList sets;
    for (size_t i = 0; i < columns.size(); ++i)
        sets << QStringLiteral("%1 = :zdbV%2").arg(QuoteName(fSpec.Columns[columns[i]].Name)).arg(i);
    TStatement st = fConnection.Prepare(
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = :zdbKey").arg(QuoteName(fSpec.Table), sets.join(", ")));
    for (size_t i = 0; i < columns.size(); ++i)
        st.Bind(QStringLiteral("zdbV%1").arg(i), values[columns[i]]);
    st.Bind(QStringLiteral("zdbKey"), fKeys[pos]);
    if (st.Execute() == 0)
        throw EZidoError(DataSetMessages::RecordNotFound());
    ReloadRow(pos);
}

void TKeySetCursor::Insert(int pos, const std::vector<int>& columns, const std::vector<QVariant>& values)
{
    FetchAllKeys(); // a new key must not be fetched a second time
    pos = std::clamp(pos, 0, int(fKeys.size()));
    QString sql;
    if (columns.empty())
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteName(fSpec.Table));
    else {
        QStringList names, params;
        for (size_t i = 0; i < columns.size(); ++i) {
            names << QuoteName(fSpec.Columns[columns[i]].Name);
            params << QStringLiteral(":zdbV%1").arg(i);
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(QuoteName(fSpec.Table), names.join(", "), params.join(", "));
    }
    TStatement st = fConnection.Prepare(sql);
    for (size_t i = 0; i < columns.size(); ++i)
        st.Bind(QStringLiteral("zdbV%1").arg(i), values[columns[i]]);
    st.Execute();
    fKeys.insert(fKeys.begin() + pos, fConnection.LastInsertId());
    fCache.InvalidateFrom(pos);
    ReloadRow(pos);
}

void TKeySetCursor::Delete(int pos)
{
    if (!Exists(pos))
        throw EZidoError(DataSetMessages::RecordNotFound());
    TStatement st = fConnection.Prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = :zdbKey").arg(QuoteName(fSpec.Table)));
    st.Bind(QStringLiteral("zdbKey"), fKeys[pos]);
    st.Execute();
    fKeys.erase(fKeys.begin() + pos);
    fCache.InvalidateFrom(pos);
}

} // namespace zdb
