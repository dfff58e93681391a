/*
 * Implements a navigable, editable record set over a TRowSource, opened with a WHERE text built
 * from the filter and the master values and an ORDER BY built from the sort text; TTableDataSet
 * and TQueryDataSet supply the source. Open moves the state from Inactive to Browse, while Edit
 * and Insert fill fBuffer, which Post writes to the source and Cancel drops; navigation first
 * calls CheckBrowseMode, so a pending record is posted or cancelled. Every change reaches attached
 * data sources through Notify and user handlers through Fire. A detail data set follows its master
 * through TMasterLink and reopens when the linked values change, either at once or later through
 * an aside sort and AsideReady. Grid methods map grid rows to source rows, with the record being
 * inserted holding a row of its own at fInsertPos.
 */
#include "TDataSet.h"

#include "DataSetMessages.h"
#include "Errors.h"
#include "FieldError.h"
#include "TKeySetCursor.h"
#include "TQueryCursor.h"
#include "TSortedRows.h"
#include "TSqlText.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace zdb {

namespace {

// No value, as a required field sees it: none, or a text of blanks only.
bool IsBlank(const TField& field, const QVariant& stored)
{
    // Only Text and Memo treat blanks as empty: "  " fails a required text field, while 0 or false
    // passes a required number or Boolean.
    const bool text = field.Kind() == TFieldKind::Text || field.Kind() == TFieldKind::Memo;
    return stored.isNull() || (text && stored.toString().trimmed().isEmpty());
}

// "[NAME] ASC, OTHER DESC" as an ORDER BY text with every name bracketed.
QString SortToOrderBy(const QString& sort)
{
    // Each comma-separated part must be one name, either bracketed without brackets inside or a
    // plain identifier, with an optional ASC or DESC; "Name desc, City" gives Name DESC then City
    // ASC, while "Name," or "a b" throws BadSort.
    static const QRegularExpression item(
        QStringLiteral("^\\s*(?:\\[([^\\[\\]]+)\\]|([A-Za-z_][\\w]*))\\s*(ASC|DESC)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // A blank sort gives no ORDER BY text.
    if (sort.trimmed().isEmpty())
        return QString();
    QStringList parts;
    for (const QString& part : sort.split(',')) {
        const auto m = item.match(part);
        if (!m.hasMatch())
            throw EZidoError(DataSetMessages::BadSort(sort));
        const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        const bool descending = m.captured(3).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        parts << BracketName(name) + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    return parts.join(QStringLiteral(", "));
}

bool SameStorage(const QVariant& a, const QVariant& b, const TFieldType& type, TLocateOptions options)
{
    // A null matches only a null, so a null search value finds rows whose field is null.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (type.Kind == TFieldKind::Text || type.Kind == TFieldKind::Memo) {
        const QString sa = a.toString(), sb = b.toString();
        const Qt::CaseSensitivity cs = options.CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // With PartialKey the row's text need only begin with the searched text: "Smithson"
        // matches "Smi".
        return options.PartialKey ? sa.startsWith(sb, cs) : sa.compare(sb, cs) == 0;
    }
    if (IsNumericKind(type.Kind) || type.Kind == TFieldKind::Boolean)
        return a.toDouble() == b.toDouble();
    if (type.Kind == TFieldKind::DateTime)
        return StorageToDateTime(a) == StorageToDateTime(b);
    return a == b;
}

} // namespace

// Follows the master data set of a detail data set.
class TDataSet::TMasterLink : public TDataLink {
public:
    explicit TMasterLink(TDataSet& detail) : fDetail(detail) {}

protected:
    bool IsControl() const override { return false; }
    // Every master event leads to MasterChanged, which reopens only when the linked master values
    // differ.
    void ActiveChanged() override { fDetail.MasterChanged(); }
    void DataSetChanged() override { fDetail.MasterChanged(); }
    void CurrentChanged() override { fDetail.MasterChanged(); }
    void RecordChanged(const TField*) override { fDetail.MasterChanged(); }

private:
    TDataSet& fDetail;
};

TDataSet::TDataSet(TConnection& connection) : fConnection(connection) {}

TDataSet::~TDataSet()
{
    // The master link goes first, so no master event reaches a data set being destroyed.
    fMasterLink.reset();
    // Sources are told from a copy while fSources is already empty, and each sees the data set
    // inactive with no fields.
    const std::vector<TDataSource*> sources = fSources;
    fSources.clear();
    fState = TDataSetState::Inactive;
    fFields.clear();
    for (TDataSource* source : sources) {
        source->fDataSet = nullptr;
        source->Notify(TDataSource::TEvent::ActiveChanged, nullptr, false);
    }
}

void TDataSet::AddSource(TDataSource* source)
{
    fSources.push_back(source);
}

void TDataSet::RemoveSource(TDataSource* source)
{
    fSources.erase(std::remove(fSources.begin(), fSources.end(), source), fSources.end());
}

void TDataSet::Notify(TDataSource::TEvent event, const TField* field)
{
    // While controls are disabled, every event but UpdateRecord sets fSuppressed so that
    // EnableControls later sends a full refresh; sources still hear each event with the disabled
    // flag.
    const bool disabled = ControlsDisabled();
    if (disabled && event != TDataSource::TEvent::UpdateRecord)
        fSuppressed = true;
    // A source removed by an earlier source's handler is skipped, since each one is checked
    // against the current list.
    const std::vector<TDataSource*> sources = fSources;
    for (TDataSource* source : sources)
        if (std::find(fSources.begin(), fSources.end(), source) != fSources.end())
            source->Notify(event, field, disabled);
}

void TDataSet::Fire(const TEvent& event)
{
    if (event)
        event(*this);
}

void TDataSet::CheckActive() const
{
    if (!Active())
        throw EZidoError(DataSetMessages::DataSetClosed());
}

void TDataSet::CheckEditing() const
{
    if (fState != TDataSetState::Edit && fState != TDataSetState::Insert)
        throw EZidoError(DataSetMessages::NotEditing());
}

bool TDataSet::CanModify() const
{
    return Active() && !fReadOnly && fSource->CanModify();
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        throw EZidoError(DataSetMessages::DataSetReadOnly());
}

// ---- opening and closing

QString TDataSet::WhereText(QVariantMap& params) const
{
    QStringList parts;
    if (fFiltered && !fFilter.trimmed().isEmpty()) {
        // The filter is put in parentheses so that an OR inside it cannot join with the master
        // conditions; its parameters go into params alongside those of the master.
        parts << '(' + fFilter + ')';
        for (auto it = fFilterParams.constBegin(); it != fFilterParams.constEnd(); ++it)
            params.insert(it.key(), it.value());
    }
    for (int i = 0; fMasterLink && i < fDetailFields.size(); ++i) {
        // One parameter per detail field, zdbMaster0, zdbMaster1 and so on, bound to the master
        // value of the same index, or to null when fewer master values exist.
        const QString name = QStringLiteral("zdbMaster%1").arg(i);
        parts << BracketName(fDetailFields[i]) + QStringLiteral(" = :") + name;
        params.insert(name, i < fMasterValues.size() ? fMasterValues[i] : QVariant());
    }
    return parts.join(QStringLiteral(" AND "));
}

QString TDataSet::OrderText() const
{
    return SortToOrderBy(fSort);
}

void TDataSet::OpenCursor()
{
    QVariantMap params;
    const QString where = WhereText(params);
    fSource = OpenSource(where, params, OrderText());
}

void TDataSet::CreateFields()
{
    // Data fields take indexes 0 to n-1, the source's column positions and the slots of the edit
    // buffer; lookup and calculated fields follow from n, each pointing at its definition in
    // fDerived.
    fFields.clear();
    const QList<TSourceColumn>& columns = fSource->Columns();
    for (int i = 0; i < columns.size(); ++i) {
        auto field = std::make_unique<TField>(*this, i, columns[i].Name, TFieldClass::Data, columns[i].Type);
        field->SetReadOnly(columns[i].ReadOnly);
        field->SetRequired(columns[i].Required);
        field->SetDisplayLabel(columns[i].Caption);
        fFields.push_back(std::move(field));
    }
    for (const TDerivedDef& def : fDerived) {
        TFieldType type;
        type.Kind = def.Kind;
        auto field = std::make_unique<TField>(*this, int(fFields.size()), def.Name, def.Class, type);
        if (def.Class == TFieldClass::Lookup)
            field->fLookup = &def.Lookup;
        else
            field->fCalc = &def.Calc;
        fFields.push_back(std::move(field));
    }
}

void TDataSet::Open()
{
    if (Active())
        return;
    Fire(BeforeOpen);
    fMasterValues.clear();
    // Master values are read before the cursor opens, since WhereText builds the detail condition
    // from them.
    if (fMasterLink) {
        const TDataSet* master = fMasterLink->DataSet();
        const TRecord record = master && master->Active() ? master->CurrentRecord() : TRecord(nullptr, nullptr);
        for (const QString& name : fMasterFields)
            fMasterValues << (record.IsValid() ? master->FieldByName(name).StorageOf(record) : QVariant());
    }
    try {
        OpenCursor();
        fSourceSort = fSort;
        CreateFields();
        fState = TDataSetState::Browse;
        Reposition(fSource->Exists(0) ? 0 : -1);
    } catch (...) {
        fState = TDataSetState::Inactive;
        fCurrent = nullptr;
        fFields.clear();
        fSource.reset();
        throw;
    }
    // A newly opened data set is at its start, and at its end too when it has no rows.
    fBof = true;
    fEof = fPos < 0;
    try {
        Fire(AfterOpen); // first: what it sets on the fields (labels, amounts...) shows at once
    } catch (...) {
        Notify(TDataSource::TEvent::ActiveChanged);
        throw;
    }
    Notify(TDataSource::TEvent::ActiveChanged);
    Fire(AfterScroll);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    Fire(BeforeClose);
    fState = TDataSetState::Inactive;
    // A sort still being made aside is dropped before the rows it would replace.
    fAside.reset();
    ClearBuffer();
    fCurrent = nullptr;
    fFields.clear();
    fSource.reset();
    fPos = -1;
    fBof = fEof = true;
    Notify(TDataSource::TEvent::ActiveChanged);
    Fire(AfterClose);
}

// ---- the current record

void TDataSet::Reposition(int pos)
{
    // A position with no row gives -1 and a null current row.
    const QVariant* row = pos >= 0 ? fSource->Current(pos) : nullptr;
    fPos = row ? pos : -1;
    fCurrent = row;
}

const QVariant* TDataSet::CurrentStorage() const
{
    // While editing or inserting, fields read the edit buffer, so values not yet posted show.
    if (fState == TDataSetState::Edit || fState == TDataSetState::Insert)
        return fBuffer.data();
    return fCurrent;
}

TRecord TDataSet::CurrentRecord() const
{
    return TRecord(this, CurrentStorage());
}

void TDataSet::ClearBuffer()
{
    fBuffer.clear();
    fOld.clear();
    fAssigned.clear();
    fModified = false;
    fInsertPos = -1;
}

void TDataSet::SetStorage(TField& field, const QVariant& stored)
{
    CheckEditing();
    fBuffer[field.Index()] = stored;
    // fAssigned marks the columns Post writes, and fModified decides whether CheckBrowseMode posts
    // or cancels.
    fAssigned[field.Index()] = true;
    fModified = true;
    Notify(TDataSource::TEvent::RecordChanged, &field);
}

// ---- navigation

bool TDataSet::IsEmpty() const
{
    // A record being inserted counts as content even when the source has no rows.
    return !Active() || (fState != TDataSetState::Insert && !fSource->Exists(0));
}

void TDataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    Reposition(fSource->Exists(0) ? 0 : -1);
    fBof = true;
    fEof = fPos < 0;
    Notify(TDataSource::TEvent::CurrentChanged);
    Fire(AfterScroll);
}

void TDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    // On an empty source this is -1, which leaves no current row and both flags set.
    Reposition(fSource->Count() - 1);
    fBof = fPos < 0;
    fEof = true;
    Notify(TDataSource::TEvent::CurrentChanged);
    Fire(AfterScroll);
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

int TDataSet::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    // A move toward an edge already reached does nothing and returns 0.
    if (distance == 0 || (distance > 0 && fEof) || (distance < 0 && fBof))
        return 0;
    bool bof = false, eof = false;
    int target = fPos + distance;
    // Example: with 10 rows at position 8, MoveBy(5) finds no row 13, goes to 9, sets fEof and
    // returns 1; MoveBy(-20) from 3 goes to 0, sets fBof and returns -3. With no current row
    // nothing moves.
    if (fPos < 0) {
        target = -1;
        bof = eof = true;
    } else if (distance > 0 && !fSource->Exists(target)) {
        target = fSource->Count() - 1;
        eof = true;
    } else if (target < 0) {
        target = 0;
        bof = true;
    }
    const int moved = target - fPos;
    Reposition(target);
    fBof = bof;
    fEof = eof;
    // Sources hear CurrentChanged only when the position changed; AfterScroll fires in either
    // case.
    if (moved != 0)
        Notify(TDataSource::TEvent::CurrentChanged);
    Fire(AfterScroll);
    return moved;
}

int TDataSet::RecNo() const
{
    if (!Active())
        return 0;
    // RecNo counts from 1; while inserting, it gives the place of the new record.
    if (fState == TDataSetState::Insert)
        return fInsertPos + 1;
    return fPos + 1;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckActive();
    // This is a relative move, so a number past either end stops at the first or last record.
    if (recNo != RecNo())
        MoveBy(recNo - RecNo());
}

int TDataSet::RecordCount() const
{
    return Active() ? fSource->Count() : 0;
}

TBookmark TDataSet::Bookmark() const
{
    if (!Active() || fPos < 0)
        return std::nullopt;
    // A bookmark is the source's key of the current row, so Adopt can find the row again after a
    // reopen moves it.
    return fSource->Key(fPos);
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const
{
    return Active() && bookmark && fSource->PositionOf(*bookmark) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    CheckActive();
    CheckBrowseMode();
    const int pos = bookmark ? fSource->PositionOf(*bookmark) : -1;
    // An unknown or stale bookmark throws before any scroll event.
    if (pos < 0)
        throw EZidoError(DataSetMessages::RecordNotFound());
    Fire(BeforeScroll);
    Reposition(pos);
    fBof = fEof = false;
    Notify(TDataSource::TEvent::CurrentChanged);
    Fire(AfterScroll);
}

bool TDataSet::Matches(const TRecord& record, const std::vector<TField*>& fields, const std::vector<QVariant>& values,
    TLocateOptions options) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        const TField& field = *fields[i];
        // Data fields compare their stored values by the field's type, while lookup and calculated
        // fields compare their text.
        if (field.FieldClass() == TFieldClass::Data) {
            if (!SameStorage(field.StorageOf(record), values[i], field.Type(), options))
                return false;
        } else if (!SameStorage(field.TextOf(record), values[i], TFieldType(), options))
            return false;
    }
    return true;
}

int TDataSet::Find(const QStringList& fields, const QVariantList& values, TLocateOptions options) const
{
    CheckActive();
    std::vector<TField*> found;
    std::vector<QVariant> stored;
    for (int i = 0; i < fields.size(); ++i) {
        TField& field = FieldByName(fields[i]);
        const QVariant value = i < values.size() ? values[i] : QVariant();
        found.push_back(&field);
        // Derived fields are searched by text, as Matches compares them, so the value is turned
        // into a string.
        if (field.FieldClass() != TFieldClass::Data)
            stored.push_back(value.isNull() ? QVariant() : QVariant(value.toString()));
        else if (options.PartialKey && value.typeId() == QMetaType::QString
            && (field.Kind() == TFieldKind::Text || field.Kind() == TFieldKind::Memo))
            stored.push_back(value); // a beginning may be shorter than any limit
        else {
            try {
                stored.push_back(field.ToStorage(value));
            } catch (const EZidoError&) {
                return -1; // no row can hold a value the field does not accept
            }
        }
    }
    // A linear scan from the first row, which may fetch every row of the source.
    for (int pos = 0; fSource->Exists(pos); ++pos)
        if (Matches(TRecord(this, fSource->Row(pos)), found, stored, options))
            return pos;
    return -1;
}

bool TDataSet::Locate(const QStringList& fields, const QVariantList& values, TLocateOptions options)
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    const int pos = Find(fields, values, options);
    // When nothing matches, the current record stays where it was.
    if (pos < 0)
        return false;
    Reposition(pos);
    fBof = fEof = false;
    Notify(TDataSource::TEvent::CurrentChanged);
    Fire(AfterScroll);
    return true;
}

QVariant TDataSet::Lookup(const QStringList& keyFields, const QVariantList& keyValues, const QString& resultField) const
{
    if (!Active())
        return QVariant();
    const int pos = Find(keyFields, keyValues, {});
    if (pos < 0)
        return QVariant();
    // The result is the field's value as ValueOf gives it, not its stored form.
    return FieldByName(resultField).ValueOf(TRecord(this, fSource->Row(pos)));
}

// ---- editing

void TDataSet::Edit()
{
    CheckActive();
    if (fState == TDataSetState::Edit || fState == TDataSetState::Insert)
        return;
    // Editing an empty data set starts an insert instead.
    if (IsEmpty()) {
        Insert();
        return;
    }
    CheckCanModify();
    Fire(BeforeEdit);
    // The buffer copies the data columns of the current row, fOld keeps them as they were, and no
    // column counts as assigned yet.
    fBuffer.assign(fCurrent, fCurrent + fSource->Columns().size());
    fOld = fBuffer;
    fAssigned.assign(fBuffer.size(), false);
    fModified = false;
    fState = TDataSetState::Edit;
    Notify(TDataSource::TEvent::StateChanged);
    Notify(TDataSource::TEvent::RecordChanged);
    Fire(AfterEdit);
}

void TDataSet::Insert()
{
    BeginInsert(false);
}

void TDataSet::Append()
{
    BeginInsert(true);
}

void TDataSet::BeginInsert(bool append)
{
    CheckActive();
    CheckBrowseMode();
    CheckCanModify();
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    const size_t columns = fSource->Columns().size();
    // Append places the new record after the last row; Insert places it at the current row, or at
    // 0 when there is none.
    const int insertPos = append ? fSource->Count() : std::max(fPos, 0);
    fBuffer.assign(columns, QVariant());
    fOld = fBuffer;
    fAssigned.assign(columns, false);
    fInsertPos = insertPos;
    fState = TDataSetState::Insert;
    Notify(TDataSource::TEvent::StateChanged);
    Notify(TDataSource::TEvent::DataSetChanged);
    try {
        // Detail fields take the master values and count as assigned, so a posted detail record
        // stays linked to its master.
        for (int i = 0; fMasterLink && i < fDetailFields.size(); ++i) {
            const int index = FieldByName(fDetailFields[i]).Index();
            fBuffer[index] = i < fMasterValues.size() ? fMasterValues[i] : QVariant();
            fAssigned[index] = true;
        }
        Fire(OnNewRecord);
    } catch (...) {
        fState = TDataSetState::Browse;
        ClearBuffer();
        Notify(TDataSource::TEvent::StateChanged);
        Notify(TDataSource::TEvent::DataSetChanged);
        throw;
    }
    // Cleared after OnNewRecord, so defaults set there alone do not count as an edit, and
    // CheckBrowseMode cancels such a record.
    fModified = false;
    Fire(AfterInsert);
    Fire(AfterScroll);
}

void TDataSet::Post()
{
    CheckActive();
    CheckEditing();
    // Controls write their pending text into the buffer before the checks.
    Notify(TDataSource::TEvent::UpdateRecord);
    Fire(BeforePost);
    CheckEditing(); // a handler may have cancelled
    // Only data fields are checked; the first required one found blank throws, and the data set
    // stays in its edit state.
    for (const auto& field : fFields)
        if (field->FieldClass() == TFieldClass::Data && field->Required()
            && IsBlank(*field, fBuffer[field->Index()]))
            throw EFieldError(TFieldErrorKind::Required, field->DisplayLabel());
    std::vector<int> columns;
    const bool inserting = fState == TDataSetState::Insert;
    for (size_t i = 0; i < fBuffer.size(); ++i)
        if (fAssigned[i] && (inserting ? !fBuffer[i].isNull() : true))
            columns.push_back(int(i));
    int pos = fPos;
    if (inserting) {
        fSource->Insert(fInsertPos, columns, fBuffer);
        // Clamped to the last row: appending to 5 rows gives fInsertPos 5, and with 6 rows after
        // the insert the new record sits at 5.
        pos = std::min(fInsertPos, fSource->Count() - 1);
    } else
        fSource->Update(fPos, columns, fBuffer);
    fState = TDataSetState::Browse;
    ClearBuffer();
    Reposition(pos);
    fBof = fEof = false;
    Notify(TDataSource::TEvent::StateChanged);
    if (inserting)
        Notify(TDataSource::TEvent::DataSetChanged);
    else
        Notify(TDataSource::TEvent::RecordChanged);
    Fire(AfterPost);
}

void TDataSet::Cancel()
{
    CheckActive();
    if (fState != TDataSetState::Edit && fState != TDataSetState::Insert)
        return;
    Fire(BeforeCancel);
    // Dropping an inserted record takes a row from the grid, so sources hear DataSetChanged; a
    // cancelled edit changes only the current record.
    const bool inserting = fState == TDataSetState::Insert;
    fState = TDataSetState::Browse;
    ClearBuffer();
    Notify(TDataSource::TEvent::StateChanged);
    if (inserting)
        Notify(TDataSource::TEvent::DataSetChanged);
    else
        Notify(TDataSource::TEvent::RecordChanged);
    Fire(AfterCancel);
}

void TDataSet::Delete()
{
    CheckActive();
    // Deleting a record being inserted only cancels it.
    if (fState == TDataSetState::Insert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        throw EZidoError(DataSetMessages::EmptyDataSet());
    CheckCanModify();
    Fire(BeforeDelete);
    Fire(BeforeScroll);
    std::optional<TTransactionGuard> transaction; // a caller's transaction holds both already
    if (OnDeleteRecord && !fConnection.InTransaction())
        transaction.emplace(fConnection);
    Fire(OnDeleteRecord);
    fSource->Delete(fPos);
    if (transaction)
        transaction->Commit();
    const bool wasEditing = fState == TDataSetState::Edit;
    fState = TDataSetState::Browse;
    ClearBuffer();
    // The following row takes the deleted one's position, or the row before when the last was
    // deleted: deleting position 2 of 3 rows goes to 1.
    Reposition(fSource->Exists(fPos) ? fPos : fPos - 1);
    fBof = fPos < 0;
    fEof = fPos < 0;
    // An edit in progress is dropped with its row, so sources hear of the state change.
    if (wasEditing)
        Notify(TDataSource::TEvent::StateChanged);
    Notify(TDataSource::TEvent::DataSetChanged);
    Fire(AfterDelete);
    Fire(AfterScroll);
}

void TDataSet::UpdateRecord()
{
    if (Active())
        Notify(TDataSource::TEvent::UpdateRecord);
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    UpdateRecord();
    if (fState != TDataSetState::Edit && fState != TDataSetState::Insert)
        return;
    // A pending record is posted only when something was set on it; otherwise it is cancelled.
    if (fModified)
        Post();
    else
        Cancel();
}

void TDataSet::Reopen(bool keepRecord)
{
    QVariantMap params;
    const QString where = WhereText(params);
    const QString order = OrderText();
    // OpenAside may return a TSortedRows, whose rows arrive later through AsideReady; sources hear
    // StateChanged when such a sort starts or one in progress was dropped.
    const bool wasSorting = Sorting();
    fAside.reset(); // a sort still being made is dropped
    try {
        fAside = OpenAside(where, params, order,
            [this, keepRecord](std::exception_ptr error) { AsideReady(keepRecord, error); });
    } catch (...) {
        if (wasSorting)
            Notify(TDataSource::TEvent::StateChanged);
        throw;
    }
    if (fAside || wasSorting)
        Notify(TDataSource::TEvent::StateChanged);
    // With no aside sort, the rows are opened and adopted at once, and fSourceSort records the
    // order they are in.
    if (!fAside) {
        Adopt(OpenSource(where, params, order), keepRecord);
        fSourceSort = fSort;
    }
}

// The rows of a reopen take the place of those held; the current record stays (keepRecord) by
// its key, else at its position, or goes to the first.
void TDataSet::Adopt(std::unique_ptr<TRowSource> source, bool keepRecord)
{
    const TBookmark key = Bookmark();
    const int oldPos = fPos;
    // Fields are rebuilt only when the columns differ in number, name or kind, so fields held
    // elsewhere stay valid across a refresh of the same shape.
    bool sameColumns = source->Columns().size() == fSource->Columns().size();
    for (int i = 0; sameColumns && i < source->Columns().size(); ++i)
        sameColumns = source->Columns()[i].Name == fSource->Columns()[i].Name
            && source->Columns()[i].Type.Kind == fSource->Columns()[i].Type.Kind;
    fSource = std::move(source);
    if (!sameColumns)
        CreateFields();
    int pos = -1;
    // With keepRecord, the old key is tried first, then the old position, or the last row when
    // fewer rows remain; without it the first row becomes current.
    if (keepRecord) {
        if (key)
            pos = fSource->PositionOf(*key);
        if (pos < 0 && oldPos >= 0)
            pos = fSource->Exists(oldPos) ? oldPos : fSource->Count() - 1;
    } else if (fSource->Exists(0))
        pos = 0;
    fPos = -1;
    fCurrent = nullptr;
    Reposition(pos);
    fBof = fEof = fPos < 0;
    // A reopen without keepRecord starts at the beginning.
    if (!keepRecord)
        fBof = true;
    Notify(TDataSource::TEvent::DataSetChanged);
}

std::unique_ptr<TSortedRows> TDataSet::OpenAside(
    const QString&, const QVariantMap&, const QString&, std::function<void(std::exception_ptr)>)
{
    // The base data set never sorts aside, so Reopen opens its rows at once.
    return nullptr;
}

// The rows made aside are there; on an error the rows held stay, in their order.
void TDataSet::AsideReady(bool keepRecord, std::exception_ptr error)
{
    // fAside is emptied before the sources hear StateChanged.
    std::unique_ptr<TSortedRows> rows = std::move(fAside);
    if (!error) {
        try {
            Fire(BeforeScroll);
            Adopt(std::move(rows), keepRecord);
            fSourceSort = fSort;
            Fire(AfterScroll);
        } catch (...) {
            error = std::current_exception();
        }
    }
    // On an error, the sort goes back to the one the held rows are in.
    if (error)
        fSort = fSourceSort;
    Notify(TDataSource::TEvent::StateChanged);
    if (!error)
        return;
    // The error goes to each source's HandleError rather than to a caller; an exception not
    // derived from std::exception propagates out of this method.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        const std::vector<TDataSource*> sources = fSources;
        for (TDataSource* source : sources)
            source->HandleError(e);
    }
}

void TDataSet::Refresh()
{
    CheckActive();
    CheckBrowseMode();
    Reopen(true);
}

// ---- fields

TField* TDataSet::FindField(const QString& name) const
{
    // Returns the first field whose name matches without regard to case, or null.
    for (const auto& field : fFields)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField& TDataSet::FieldByName(const QString& name) const
{
    TField* field = FindField(name);
    if (!field)
        throw EZidoError(DataSetMessages::FieldNotFound(name));
    return *field;
}

QStringList TDataSet::FieldNames() const
{
    QStringList names;
    for (const auto& field : fFields)
        names << field->FieldName();
    return names;
}

void TDataSet::AddLookupField(const QString& name, const QString& keyField, TDataSet& lookupDataSet,
    const QString& lookupKeyField, const QString& lookupResultField)
{
    // Takes effect at the next CreateFields, which runs on open or when a reopen changes the
    // columns.
    TDerivedDef def;
    def.Name = name;
    def.Class = TFieldClass::Lookup;
    def.Kind = TFieldKind::Text;
    def.Lookup = TLookupDef { keyField, &lookupDataSet, lookupKeyField, lookupResultField };
    fDerived.push_back(std::move(def));
}

void TDataSet::AddCalculatedField(const QString& name, TFieldKind kind, TCalcFunction calc)
{
    // Like a lookup field, the definition takes effect at the next CreateFields.
    TDerivedDef def;
    def.Name = name;
    def.Class = TFieldClass::Calculated;
    def.Kind = kind;
    def.Calc = std::move(calc);
    fDerived.push_back(std::move(def));
}

// ---- filter, sort, master

void TDataSet::SetFilter(const QString& condition, const QVariantMap& params)
{
    // A changed filter reopens only an active data set whose filter is applied; otherwise it waits
    // for SetFiltered or Open.
    if (Active() && fFiltered)
        CheckBrowseMode();
    fFilter = condition;
    fFilterParams = params;
    if (Active() && fFiltered) {
        Fire(BeforeScroll);
        Reopen(false);
        Fire(AfterScroll);
    }
}

void TDataSet::SetFiltered(bool filtered)
{
    if (filtered == fFiltered)
        return;
    if (Active())
        CheckBrowseMode();
    fFiltered = filtered;
    if (Active()) {
        Fire(BeforeScroll);
        Reopen(false);
        Fire(AfterScroll);
    }
}

void TDataSet::SetSort(const QString& sort)
{
    SortToOrderBy(sort); // a bad text is refused before anything changes
    if (Active())
        CheckBrowseMode();
    const QString old = fSort;
    fSort = sort;
    if (!Active())
        return;
    // If reopening throws, the old sort is restored; an aside sort that fails later is undone in
    // AsideReady.
    try {
        Reopen(true);
    } catch (...) {
        fSort = old;
        throw;
    }
}

void TDataSet::SetMasterSource(TDataSource* master, const QStringList& masterFields, const QStringList& detailFields)
{
    fMasterFields = masterFields;
    fDetailFields = detailFields;
    // The old link goes before the new one is made, so at most one master is followed.
    fMasterLink.reset();
    if (master) {
        fMasterLink = std::make_unique<TMasterLink>(*this);
        fMasterLink->SetDataSource(master);
    }
    fMasterValues = QVariantList { QVariant(QStringLiteral("\x01")) }; // never equal: read again
    // MasterChanged does nothing while the data set is inactive, and Open reads the master values
    // itself.
    MasterChanged();
}

void TDataSet::MasterChanged()
{
    if (!Active() || !fMasterLink)
        return;
    QVariantList values;
    const TDataSet* master = fMasterLink->DataSet();
    const TRecord record = master && master->Active() ? master->CurrentRecord() : TRecord(nullptr, nullptr);
    for (const QString& name : fMasterFields) {
        // A missing master field, or a master with no current record, gives a null value.
        const TField* field = record.IsValid() ? master->FindField(name) : nullptr;
        values << (field ? field->StorageOf(record) : QVariant());
    }
    // Master events that leave the linked values unchanged, such as edits to other fields, do not
    // reopen the detail.
    if (values == fMasterValues)
        return;
    // A pending detail record is posted or cancelled under the old master values.
    CheckBrowseMode();
    const QVariantList old = fMasterValues;
    fMasterValues = values;
    try {
        Fire(BeforeScroll);
        Reopen(false);
    } catch (...) {
        // Restoring the old values keeps later comparisons against the rows still held.
        fMasterValues = old;
        throw;
    }
    Fire(AfterScroll);
}

// ---- controls

void TDataSet::DisableControls()
{
    ++fDisableCount;
}

void TDataSet::EnableControls()
{
    // Calls nest: only the last EnableControls, and only when an event was held back, sends
    // DataSetChanged and StateChanged; an unmatched call at zero does nothing.
    if (fDisableCount == 0 || --fDisableCount > 0 || !fSuppressed)
        return;
    fSuppressed = false;
    Notify(TDataSource::TEvent::DataSetChanged);
    Notify(TDataSource::TEvent::StateChanged);
}

// ---- rows of a grid

int TDataSet::RowCount() const
{
    if (!Active())
        return 0;
    // The record being inserted has a grid row of its own.
    return fSource->Count() + (fState == TDataSetState::Insert ? 1 : 0);
}

int TDataSet::FetchedRowCount() const
{
    if (!Active())
        return 0;
    return fSource->FetchedCount() + (fState == TDataSetState::Insert ? 1 : 0);
}

bool TDataSet::AllRowsFetched() const
{
    return !Active() || fSource->AtEnd();
}

int TDataSet::FetchRows(int first, int count)
{
    if (!Active() || first < 0 || count <= 0)
        return 0;
    // the grid's row `last` is the record being inserted, or a row of the source
    const bool inserting = fState == TDataSetState::Insert;
    const int last = first + count - 1;
    // Example: inserting at 2 and asking for rows 0 to 4, grid row 4 is source row 3; if that row
    // is missing and the source has 3 rows, 3 + 1 - 0 gives 4 rows.
    if ((inserting && last == fInsertPos) || fSource->Row(inserting && last > fInsertPos ? last - 1 : last))
        return count;
    return std::clamp(fSource->Count() + (inserting ? 1 : 0) - first, 0, count);
}

int TDataSet::CountAllRows() const
{
    return Active() ? fSource->CountAll() : 0;
}

std::optional<TStatement> TDataSet::CountingSteps() const
{
    return Active() ? fSource->CountingSteps() : std::nullopt;
}

int TDataSet::CurrentRow() const
{
    if (!Active())
        return -1;
    return fState == TDataSetState::Insert ? fInsertPos : fPos;
}

TRecord TDataSet::RowRecord(int row) const
{
    if (!Active() || row < 0)
        return TRecord(this, nullptr);
    // Grid rows after the inserted record map to source rows one lower.
    if (fState == TDataSetState::Insert) {
        if (row == fInsertPos)
            return TRecord(this, fBuffer.data());
        if (row > fInsertPos)
            --row;
    }
    // The current row reads the edit buffer while editing, and otherwise the held current row.
    if (row == fPos && fState == TDataSetState::Edit)
        return TRecord(this, fBuffer.data());
    if (row == fPos && fCurrent)
        return TRecord(this, fCurrent);
    return TRecord(this, fSource->Row(row));
}

void TDataSet::GotoRow(int row)
{
    CheckActive();
    int pos = row;
    // Leaving the inserted record posts it when modified and otherwise cancels it; after a cancel,
    // grid rows past its place move up by one, so with the insert at 2, grid row 5 becomes source
    // row 4.
    if (fState == TDataSetState::Insert) {
        if (row == fInsertPos)
            return;
        const int insertPos = fInsertPos;
        Notify(TDataSource::TEvent::UpdateRecord);
        const bool post = fModified;
        post ? Post() : Cancel();
        pos = (post || row < insertPos) ? row : row - 1;
    } else if (row == fPos)
        return;
    // MoveBy goes through CheckBrowseMode and stops at either end.
    MoveBy(pos - fPos);
}

// ---- table and query

QList<TSourceColumn> TableColumns(TConnection& connection, const QString& table)
{
    const QList<TColumnInfo> infos = connection.GetColumns(table);
    if (infos.isEmpty())
        throw EZidoError(DataSetMessages::NoSuchTable(table));
    QList<TSourceColumn> columns;
    for (const TColumnInfo& info : infos) {
        TSourceColumn column;
        column.Name = info.Name;
        column.Type = FieldTypeOf(info.Type, info.Size, info.AutoIncrement);
        // Of these columns, only AutoInc ones start read only.
        column.ReadOnly = column.Type.Kind == TFieldKind::AutoInc;
        columns << column;
    }
    return columns;
}

void TTableDataSet::SetTableName(const QString& name)
{
    if (name == fTableName)
        return;
    // A new table name closes the data set, which stays closed until Open.
    Close();
    fTableName = name;
}

std::unique_ptr<TRowSource> TTableDataSet::OpenSource(const QString& where, const QVariantMap& params,
    const QString& orderBy)
{
    TKeySetSpec spec { fTableName, TableColumns(Connection(), fTableName), where, params, orderBy };
    return std::make_unique<TKeySetCursor>(Connection(), std::move(spec));
}

void TQueryDataSet::SetSQL(const QString& sql)
{
    if (sql == fSQL)
        return;
    Close();
    fSQL = sql;
}

QStringList TQueryDataSet::ParamNames() const
{
    return SqlParameterNames(fSQL);
}

void TQueryDataSet::SetParamValue(const QString& name, const QVariant& value)
{
    // A name matching without regard to case keeps its stored spelling and takes the new value.
    for (auto it = fParams.begin(); it != fParams.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            it.value() = value;
            return;
        }
    }
    fParams.insert(name, value);
}

QVariant TQueryDataSet::ParamValue(const QString& name) const
{
    for (auto it = fParams.constBegin(); it != fParams.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return QVariant();
}

TQueryDataSet::~TQueryDataSet() = default;

std::optional<TPlainSelect> TQueryDataSet::PlainTable() const
{
    auto plain = ParsePlainSelect(fSQL);
    // A plain SELECT counts only when its table exists; any other name goes through the query
    // cursor.
    if (plain && !Connection().GetTableNames().contains(plain->Table, Qt::CaseInsensitive))
        plain.reset();
    return plain;
}

// The filter and the sort apply to the query's result columns; the count needs no order.
TQueryText TQueryDataSet::QueryText(const QString& where, const QVariantMap& params, const QString& orderBy) const
{
    QVariantMap all = fParams;
    // Filter and master parameters replace query parameters of the same name.
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        all.insert(it.key(), it.value());
    QString sql = fSQL.trimmed();
    // Trailing semicolons are dropped so that the query can be wrapped as a subquery.
    while (sql.endsWith(';'))
        sql.chop(1);
    const QString unordered = WithoutOrderBy(sql);
    const QString filtered = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    TQueryText text { sql, sql, unordered, all };
    // Example: "SELECT * FROM T ORDER BY A;" sorted by B becomes SELECT * FROM over the
    // WithoutOrderBy text, then ORDER BY B; a filter alone wraps the query as written and adds
    // WHERE.
    if (!orderBy.isEmpty())
        text.Sql = QStringLiteral("SELECT * FROM (") + unordered + ')' + filtered
            + QStringLiteral(" ORDER BY ") + orderBy;
    else if (!where.isEmpty())
        text.Sql = QStringLiteral("SELECT * FROM (") + sql + ')' + filtered;
    if (!where.isEmpty())
        text.Unordered = QStringLiteral("SELECT * FROM (") + unordered + ')' + filtered;
    return text;
}

std::unique_ptr<TRowSource> TQueryDataSet::OpenSource(const QString& where, const QVariantMap& params,
    const QString& orderBy)
{
    if (const auto plain = PlainTable()) {
        QVariantMap all = fParams;
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            all.insert(it.key(), it.value());
        const QList<TSourceColumn> tableColumns = TableColumns(Connection(), plain->Table);
        QList<TSourceColumn> columns;
        // Each listed column must exist in the table, or FieldNotFound is thrown; an empty list
        // takes all of them.
        for (const QString& name : plain->Columns) {
            const auto it = std::find_if(tableColumns.begin(), tableColumns.end(),
                [&](const TSourceColumn& c) { return c.Name.compare(name, Qt::CaseInsensitive) == 0; });
            if (it == tableColumns.end())
                throw EZidoError(DataSetMessages::FieldNotFound(name));
            columns << *it;
        }
        QStringList conditions;
        if (!plain->Where.isEmpty())
            conditions << '(' + plain->Where + ')';
        if (!where.isEmpty())
            conditions << where;
        // The query's own condition and the data set's are joined by AND, and a sort on the data
        // set replaces the query's ORDER BY.
        TKeySetSpec spec { plain->Table, plain->Columns.isEmpty() ? tableColumns : columns,
            conditions.join(QStringLiteral(" AND ")), all, orderBy.isEmpty() ? plain->OrderBy : orderBy };
        return std::make_unique<TKeySetCursor>(Connection(), std::move(spec));
    }
    return std::make_unique<TQueryCursor>(Connection(), QueryText(where, params, orderBy));
}

std::unique_ptr<TSortedRows> TQueryDataSet::OpenAside(const QString& where, const QVariantMap& params,
    const QString& orderBy, std::function<void(std::exception_ptr error)> ready)
{
    // Sorting aside applies only when fSortAside is set, a sort is given and the query is not a
    // plain table select.
    if (!fSortAside || orderBy.isEmpty() || PlainTable())
        return nullptr;
    return TSortedRows::Start(Connection(), QueryText(where, params, orderBy), std::move(ready));
}

} // namespace zdb
