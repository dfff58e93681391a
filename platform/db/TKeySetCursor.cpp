/*
 * Implements a cursor over one table's rowids that fetches lazily. Keys collect in fKeys, and row
 * values sit in fCache by position. When no order is given (key order), FetchRows reads keys and
 * rows together after fLastKey, and FetchKeys reads bare keys to jump ahead. With an OrderBy,
 * FetchAllKeys reads every key in one query on first access. Row serves values from the cache, and
 * LoadPage fills a missing page by rowid. Update, Insert and Delete write by rowid, then adjust
 * fKeys and invalidate the cache from the changed position onward.
 */
#include "TKeySetCursor.h"

#include "DataSetMessages.h"
#include "TSqlText.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace zdb {

namespace {

// Least number of bare keys one FetchKeys call asks for.
constexpr int KeyChunk = 8192;
constexpr int RowChunk = 1024; // rows read in key order at a time

// Steps a chunk statement to its end and leaves it reset, also on an error; returns the rows.
template <typename OnRow>
int StepChunk(TStatement& st, OnRow onRow)
{
    int fetched = 0;
    try {
        while (st.Next()) {
            onRow();
            ++fetched;
        }
    } catch (...) {
        // Reset before rethrowing, so the kept statement can be bound and stepped again on the
        // next call.
        st.Reset();
        throw;
    }
    st.Reset();
    return fetched;
}

} // namespace

// Only parameters that the text names are bound, which leaves unused entries of `params` out. Each
// is bound under the spelling the text uses.
void BindUsedParams(TStatement& statement, const QString& sql, const QVariantMap& params)
{
    // Nothing to bind, so the text is not scanned for names.
    if (params.isEmpty())
        return;
    for (const QString& name : SqlParameterNames(sql)) {
        for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                statement.Bind(name, it.value());
                // When map keys differ only by case, the first one in the map's order wins.
                break;
            }
        }
    }
}

// The initializers rely on declaration order, since fJet reads fKeyOrder. Statements run natively
// only when both Where and OrderBy are blank. fLastKey starts at the smallest qint64, so the first
// "rowid > :zdbLast" admits every row.
TKeySetCursor::TKeySetCursor(TConnection& connection, TKeySetSpec spec)
    : fConnection(connection)
    , fSpec(std::move(spec))
    , fKeyOrder(fSpec.OrderBy.trimmed().isEmpty())
    , fJet(!fSpec.Where.trimmed().isEmpty() || !fKeyOrder)
    , fLastKey(std::numeric_limits<qint64>::min())
    , fCache(int(fSpec.Columns.size()), PageSize, MaxPages)
{
    QStringList names;
    for (const TSourceColumn& c : fSpec.Columns)
        names << BracketName(c.Name);
    fColumnList = names.join(QStringLiteral(", "));
    BracketName(fSpec.Table);
}

// Statements holding the Jet texts of the spec are translated; the others run as written.
TStatement TKeySetCursor::Prepare(const QString& sql)
{
    // Translated statements take TOP, native ones take LIMIT.
    return fJet ? fConnection.Prepare(sql) : fConnection.PrepareNative(sql);
}

// Exactly one of Top and Limit is non-empty. For 256 rows it is "TOP 256 " before the column list,
// or " LIMIT 256" at the end.
QString TKeySetCursor::Top(int rows) const
{
    return fJet ? QStringLiteral("TOP %1 ").arg(rows) : QString();
}

QString TKeySetCursor::Limit(int rows) const
{
    return fJet ? QString() : QStringLiteral(" LIMIT %1").arg(rows);
}

QString TKeySetCursor::WhereAnd() const
{
    // The parentheses keep an OR in Where from escaping "rowid > :zdbLast". For example, "a OR b"
    // becomes " AND (a OR b)".
    return fSpec.Where.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + fSpec.Where + ')';
}

void TKeySetCursor::FillRow(TStatement& statement, int firstColumn, QVariant* values) const
{
    // firstColumn is 1 when column 0 of the statement holds the rowid.
    statement.StoredValues(firstColumn, int(fSpec.Columns.size()), values);
}

void TKeySetCursor::ClearRow(QVariant* values) const
{
    for (int c = 0; c < fSpec.Columns.size(); ++c)
        values[c] = QVariant();
}

bool TKeySetCursor::Exists(int pos)
{
    if (pos < 0)
        return false;
    // Example in key order with 256 keys fetched and pos 1000: 1000 < 256 + 1024, so FetchRows
    // runs. With pos 5000, FetchKeys(4745) asks for 8192 keys instead.
    while (size_t(pos) >= fKeys.size() && !fComplete) {
        // In a given order, keys cannot be fetched after a last key, so all are read at once.
        if (!fKeyOrder)
            FetchAllKeys();
        else if (size_t(pos) < fKeys.size() + NextRowChunk())
            FetchRows();
        else
            FetchKeys(pos + 1 - int(fKeys.size()));
    }
    return size_t(pos) < fKeys.size();
}

int TKeySetCursor::NextRowChunk() const
{
    // Before anything is fetched, one page of 256 rows. After that, RowChunk rows at a time.
    return fKeys.empty() ? PageSize : RowChunk;
}

// Keys and rows of the next chunk, in key order.
void TKeySetCursor::FetchRows()
{
    // A first page opens the cursor at once; a walk goes on by bigger chunks.
    const int chunk = NextRowChunk();
    // The chunk size is written into the SQL text as TOP or LIMIT, so a new size needs a new
    // statement.
    if (fRowChunk && fRowChunkSize != chunk)
        fRowChunk.reset();
    if (!fRowChunk) {
        fRowChunk.emplace(Prepare(QStringLiteral("SELECT %1rowid, %2 FROM %3 WHERE rowid > :zdbLast%4 ORDER BY rowid%5")
                .arg(Top(chunk), fColumnList, BracketName(fSpec.Table), WhereAnd(), Limit(chunk))));
        fRowChunkSize = chunk;
    }
    TStatement& st = *fRowChunk;
    st.Reset();
    st.Bind(QStringLiteral("zdbLast"), fLastKey);
    BindUsedParams(st, fSpec.Where, fSpec.Params);
    const int fetched = StepChunk(st, [&] {
        const qint64 key = st.Int64(0);
        // The new key's index is also its position in the cache.
        const int pos = int(fKeys.size());
        fKeys.push_back(key);
        FillRow(st, 1, fCache.Emplace(pos));
        fLastKey = key;
    });
    // fRemain counted the rows after fLastKey, so it is reduced by the rows now fetched instead of
    // being counted again.
    if (fRemain)
        *fRemain = std::max(0, *fRemain - fetched);
    // A short chunk means no rows remain after fLastKey.
    if (fetched < chunk)
        fComplete = true;
}

// Keys only, in key order, to reach far positions without reading the rows in between.
void TKeySetCursor::FetchKeys(int atLeast)
{
    // Even a near position fetches at least KeyChunk keys.
    const int wanted = std::max(atLeast, KeyChunk);
    const QString sql = QStringLiteral("SELECT %1rowid FROM %2 WHERE rowid > :zdbLast%3 ORDER BY rowid%4")
                            .arg(Top(wanted), BracketName(fSpec.Table), WhereAnd(), Limit(wanted));
    // The size is part of the text, as in FetchRows.
    if (wanted != fKeyChunkSize)
        fKeyChunk.reset();
    if (!fKeyChunk) {
        fKeyChunk.emplace(Prepare(sql));
        fKeyChunkSize = wanted;
    }
    TStatement& st = *fKeyChunk;
    st.Reset();
    st.Bind(QStringLiteral("zdbLast"), fLastKey);
    BindUsedParams(st, fSpec.Where, fSpec.Params);
    const int fetched = StepChunk(st, [&] {
        fLastKey = st.Int64(0);
        fKeys.push_back(fLastKey);
    });
    if (fRemain)
        *fRemain = std::max(0, *fRemain - fetched);
    // A short chunk means the keys are exhausted.
    if (fetched < wanted)
        fComplete = true;
}

void TKeySetCursor::FetchAllKeys()
{
    if (fComplete)
        return;
    if (fKeyOrder) {
        // A huge chunk size, so one statement normally reads the rest of the keys.
        while (!fComplete)
            FetchKeys(std::numeric_limits<int>::max() / 2);
        return;
    }
    // WHERE instead of AND, since this query has no rowid condition.
    const QString where = fSpec.Where.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE (") + fSpec.Where + ')';
    // rowid breaks ties, so equal OrderBy values keep the same order on every run.
    const QString sql = QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3, rowid")
                            .arg(BracketName(fSpec.Table), where, fSpec.OrderBy);
    TStatement st = Prepare(sql);
    // OrderBy may use parameters too, so both texts are scanned.
    BindUsedParams(st, fSpec.Where + ' ' + fSpec.OrderBy, fSpec.Params);
    while (st.Next())
        fKeys.push_back(st.Int64(0));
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
    // In key order, the rows after fLastKey are counted once. FetchRows and FetchKeys then reduce
    // fRemain. Example: 256 fetched and 744 counted gives 1000.
    if (!fRemain) {
        const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE rowid > :zdbLast%2")
                                .arg(BracketName(fSpec.Table), WhereAnd());
        TStatement st = Prepare(sql);
        st.Bind(QStringLiteral("zdbLast"), fLastKey);
        BindUsedParams(st, fSpec.Where, fSpec.Params);
        fRemain = st.Next() ? st.StoredValue(0).toInt() : 0;
    }
    return int(fKeys.size()) + *fRemain;
}

int TKeySetCursor::CountAll()
{
    // In key order Count already gives the full count. In another order, count(*) avoids reading
    // every key.
    if (fComplete || fKeyOrder)
        return Count();
    const QString where = fSpec.Where.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE (") + fSpec.Where + ')';
    TStatement st = Prepare(QStringLiteral("SELECT count(*) FROM %1%2").arg(BracketName(fSpec.Table), where));
    BindUsedParams(st, fSpec.Where, fSpec.Params);
    return st.Next() ? int(st.Int64(0)) : 0;
}

const QVariant* TKeySetCursor::Row(int pos)
{
    if (!Exists(pos))
        return nullptr;
    if (const QVariant* row = fCache.Find(pos))
        return row;
    // Exists has put the key in fKeys, so LoadPage can find it.
    LoadPage(fCache.PageOf(pos));
    return fCache.Find(pos);
}

const QVariant* TKeySetCursor::Current(int pos)
{
    const QVariant* row = Row(pos);
    // Only a row that exists is pinned.
    if (row)
        fCache.Pin(pos);
    return row;
}

void TKeySetCursor::LoadPage(int page)
{
    // Example: page 2 spans positions 512 to 767, cut at fKeys.size().
    const int first = page * PageSize;
    const int last = std::min(int(fKeys.size()), first + PageSize);
    std::unordered_map<qint64, int> wanted;
    QStringList keys;
    for (int pos = first; pos < last; ++pos) {
        if (fCache.Contains(pos))
            continue;
        // Rows of IN come back in any order, so each key maps back to its position.
        wanted.emplace(fKeys[pos], pos);
        keys << QString::number(fKeys[pos]);
    }
    if (keys.isEmpty())
        return;
    // Native, because the text carries no Jet parts. The keys are integers written as numbers.
    TStatement st = fConnection.PrepareNative(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
                                            .arg(fColumnList, BracketName(fSpec.Table), keys.join(',')));
    while (st.Next()) {
        const auto it = wanted.find(st.Int64(0));
        if (it == wanted.end())
            continue;
        FillRow(st, 1, fCache.Emplace(it->second));
        wanted.erase(it);
    }
    for (const auto& [key, pos] : wanted)
        ClearRow(fCache.Emplace(pos)); // removed meanwhile: shown empty until the next refresh
}

qint64 TKeySetCursor::Key(int pos)
{
    // -1 for a position past the end or below zero.
    return Exists(pos) ? fKeys[pos] : -1;
}

int TKeySetCursor::PositionOf(qint64 key)
{
    auto found = std::find(fKeys.begin(), fKeys.end(), key);
    if (found == fKeys.end() && !fComplete && fKeyOrder) {
        const size_t from = fKeys.size();
        // Keys come in ascending order, so once fLastKey reaches `key` it cannot appear later.
        while (!fComplete && fLastKey < key)
            FetchKeys(KeyChunk);
        // The keys fetched earlier were already searched above.
        found = std::find(fKeys.begin() + from, fKeys.end(), key);
    } else if (found == fKeys.end() && !fComplete) {
        FetchAllKeys();
        found = std::find(fKeys.begin(), fKeys.end(), key);
    }
    return found == fKeys.end() ? -1 : int(found - fKeys.begin());
}

void TKeySetCursor::ReloadRow(int pos)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = :zdbKey").arg(fColumnList, BracketName(fSpec.Table));
    if (!fReload)
        fReload.emplace(fConnection.PrepareNative(sql));
    TStatement& st = *fReload;
    st.Reset();
    // The caller passes a position already in fKeys.
    st.Bind(QStringLiteral("zdbKey"), fKeys[pos]);
    QVariant* values = fCache.Emplace(pos);
    if (st.Next())
        FillRow(st, 0, values);
    else
        ClearRow(values);
    // Reset again after reading.
    st.Reset();
}

void TKeySetCursor::Update(int pos, const std::vector<int>& columns, const std::vector<QVariant>& values)
{
    if (!Exists(pos))
        throw EZidoError(DataSetMessages::RecordNotFound());
    if (columns.empty())
        return;
    QStringList sets;
    // Parameters are numbered by list index. `values` holds one entry per spec column, indexed by
    // column.
    for (size_t i = 0; i < columns.size(); ++i)
        sets << QStringLiteral("%1 = :zdbV%2").arg(BracketName(fSpec.Columns[columns[i]].Name)).arg(i);
    TStatement st = fConnection.PrepareNative(
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = :zdbKey").arg(BracketName(fSpec.Table), sets.join(", ")));
    for (size_t i = 0; i < columns.size(); ++i)
        st.Bind(QStringLiteral("zdbV%1").arg(i), values[columns[i]]);
    st.Bind(QStringLiteral("zdbKey"), fKeys[pos]);
    // No affected row means the row is gone.
    if (st.Execute() == 0)
        throw EZidoError(DataSetMessages::RecordNotFound());
    // The cache then holds the values as the table now stores them.
    ReloadRow(pos);
}

void TKeySetCursor::Insert(int pos, const std::vector<int>& columns, const std::vector<QVariant>& values)
{
    FetchAllKeys(); // a new key must not be fetched a second time
    // Example: -1 becomes 0, and a position past the end appends.
    pos = std::clamp(pos, 0, int(fKeys.size()));
    QString sql;
    // With no columns given, every column takes its default.
    if (columns.empty())
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(BracketName(fSpec.Table));
    else {
        QStringList names, params;
        for (size_t i = 0; i < columns.size(); ++i) {
            names << BracketName(fSpec.Columns[columns[i]].Name);
            params << QStringLiteral(":zdbV%1").arg(i);
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(BracketName(fSpec.Table), names.join(", "), params.join(", "));
    }
    TStatement st = fConnection.PrepareNative(sql);
    for (size_t i = 0; i < columns.size(); ++i)
        st.Bind(QStringLiteral("zdbV%1").arg(i), values[columns[i]]);
    st.Execute();
    // The new rowid takes position pos, and later rows shift by one.
    fKeys.insert(fKeys.begin() + pos, fConnection.LastInsertId());
    // Cached positions from pos onward no longer match their rows.
    fCache.InvalidateFrom(pos);
    ReloadRow(pos);
}

void TKeySetCursor::Delete(int pos)
{
    if (!Exists(pos))
        throw EZidoError(DataSetMessages::RecordNotFound());
    TStatement st = fConnection.PrepareNative(QStringLiteral("DELETE FROM %1 WHERE rowid = :zdbKey").arg(BracketName(fSpec.Table)));
    st.Bind(QStringLiteral("zdbKey"), fKeys[pos]);
    st.Execute();
    // Later rows move down one position, so the cache is invalidated from pos.
    fKeys.erase(fKeys.begin() + pos);
    fCache.InvalidateFrom(pos);
}

} // namespace zdb
