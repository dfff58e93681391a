// The query document: the builder's state as lines of text, and its reader.
#include "TQueryModel.h"

#include "Errors.h"
#include "ULang.h"
#include "VQBEngine.h"

#include <QRegularExpression>
#include <climits>

namespace {

// Found case-insensitively as a whole line anywhere in the text; lines before it are ignored.
const QString Marker = QStringLiteral("[#VisualQueryBuilder#]");
// Written before each section header; the reader never looks for it, since Seek matches headers
// only.
const QString Separator = QStringLiteral("--------------");
// Written only when there are links; its field names let links follow fields whose positions
// changed.
const QString LinkFieldsHeader = QStringLiteral("[LINK FIELDS]");

// A cell is one line of the document: line breaks become blanks.
QString OneLine(const QString& text)
{
    // CR LF is replaced first so the pair becomes one blank, not two; a break left in a cell would
    // shift every later line of the document.
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    return line;
}

bool IsFunctionName(const QString& text)
{
    // A cell equal to '-' is refused even when AggregateNames lists it.
    for (const char* name : AggregateNames)
        if (text == QLatin1String(name) && text != QLatin1String("-"))
            return true;
    return false;
}

class TDocumentReader {
public:
    TDocumentReader(const QString& text)
    {
        // Splits on CR LF, CR or LF alike; only one trailing empty line is dropped.
        fLines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        if (!fLines.isEmpty() && fLines.last().isEmpty())
            fLines.removeLast(); // the break that ends the last line
    }

    // The marker line; false when the text has none.
    bool SeekMarker()
    {
        // QStringList::indexOf with an expression needs an exact match of the whole line; when
        // absent, at is -1 and fPos becomes 0.
        const int at = int(fLines.indexOf(QRegularExpression(QRegularExpression::escape(Marker),
            QRegularExpression::CaseInsensitiveOption)));
        fPos = at + 1;
        return at >= 0;
    }

    // The header after the section before it; false (nothing read) when it is absent.
    bool Seek(const QString& header)
    {
        // The search runs forward from the current position only, so sections must come in the
        // order Load asks for them; one placed earlier is treated as absent. fSection changes only
        // on success and names the section in later errors.
        for (int i = fPos; i < fLines.size(); ++i)
            if (fLines[i].compare(header, Qt::CaseInsensitive) == 0) {
                fSection = header;
                fPos = i + 1;
                return true;
            }
        return false;
    }

    int Pos() const { return fPos; }
    int Remaining() const { return int(fLines.size()) - fPos; }

    [[noreturn]] void Fail(int line) const
    {
        // Callers pass the 0-based index of the offending line; the message shows it 1-based with
        // the current section.
        throw EZidoError(Language.SectionText("SQLForm", "msgDocumentError").arg(fSection).arg(line + 1));
    }

    QString Line()
    {
        if (fPos >= fLines.size())
            Fail(fPos);
        return fLines[fPos++];
    }

    int Number(int low = INT_MIN, int high = INT_MAX)
    {
        bool ok = false;
        const int value = Line().trimmed().toInt(&ok);
        // Fail points at fPos - 1, the line Line() just consumed.
        if (!ok || value < low || value > high)
            Fail(fPos - 1);
        return value;
    }

    // A count of entries of linesEach lines that the document holds.
    int Count(int linesEach, int offset = 0)
    {
        const int count = Number(0);
        // Checks the document is long enough before any entry is read: with linesEach 6, three
        // entries need 18 remaining lines. offset discounts entries that take no lines, and the
        // qint64 product keeps a huge count from overflowing.
        if (qint64(count - offset) * linesEach > Remaining())
            Fail(fPos - 1);
        return count;
    }

    bool Boolean()
    {
        const QString text = Line().trimmed();
        bool ok = false;
        // Any integer reads as nonzero-is-true, so the -1 SaveToText writes is true; otherwise
        // only the words true and false, in any case.
        const int value = text.toInt(&ok);
        if (ok)
            return value != 0;
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        Fail(fPos - 1);
    }

    QString Warning(int line) const
    {
        // Same numbering as Fail, but collected by the caller instead of thrown.
        return Language.SectionText("SQLForm", "msgDocumentDropped").arg(fSection).arg(line + 1);
    }

private:
    QStringList fLines;
    int fPos = 0;
    QString fSection;
};

struct TStoredLink {
    TQueryLink Link;
    // Index of the link's first line, for the warning when it is dropped.
    int Line = 0;
    QString FieldName1, FieldName2; // when the document names them
};

class TDocumentLoader {
public:
    TDocumentLoader(TQueryModel& into, TDocumentReader& reader, QStringList& warnings)
        : q(into)
        , r(reader)
        , fWarnings(warnings)
    {
    }

    // The order matters: Seek only moves forward, ReadGrids and ReadSorting need the tables read
    // by ReadForms, and links are only stored until ReadLinkFields has supplied their names and
    // ResolveLinks checks them.
    void Load()
    {
        if (r.Seek(QStringLiteral("[FORMS]")))
            ReadForms();
        if (r.Seek(QStringLiteral("[LINKS]")))
            ReadLinks();
        if (r.Seek(QStringLiteral("[GRIDS]")))
            ReadGrids();
        if (r.Seek(QStringLiteral("[EXPRESSIONS]")))
            ReadExpressions();
        if (r.Seek(QStringLiteral("[SORTING]")))
            ReadSorting();
        if (r.Seek(QStringLiteral("[OPTIONS]"))) {
            q.RemoveDuplicates = r.Boolean();
            q.CriteriaType = r.Number(0, int(CriteriaConnectors.size()) - 1);
        }
        if (r.Seek(QStringLiteral("[SQL]")))
            SkipSQL();
        if (r.Seek(LinkFieldsHeader))
            ReadLinkFields();
        ResolveLinks();
    }

private:
    void CheckName(const QString& name, int line) const
    {
        // An empty name, or one QuoteName rejects, fails at the line it came from.
        if (name.isEmpty())
            r.Fail(line);
        try {
            q.DBEngine->QuoteName(name);
        } catch (const EZidoError&) {
            r.Fail(line);
        }
    }

    void ReadForms()
    {
        const int count = r.Count(6);
        for (int i = 0; i < count; ++i) {
            TQueryTable table;
            table.TableName = r.Line();
            CheckName(table.TableName, r.Pos() - 1);
            table.Alias = r.Line();
            CheckName(table.Alias, r.Pos() - 1);
            // A repeated alias fails, since every later lookup goes by alias.
            if (q.FindTable(table.Alias) >= 0)
                r.Fail(r.Pos() - 1);
            const int left = r.Number(-1000000, 1000000), top = r.Number(-1000000, 1000000);
            const int width = r.Number(0, 1000000), height = r.Number(0, 1000000);
            table.Bounds = QRect(left, top, width, height);
            // The field lists come from the database, not the document; every field starts
            // unchecked until ReadGrids marks its columns.
            q.DBEngine->ReadFieldList(table.TableName);
            table.FieldNames = q.DBEngine->FieldsList;
            table.FieldTypes = q.DBEngine->FieldsTypeList;
            table.FieldAliases = q.DBEngine->FieldsAliasList;
            table.Checked = QList<bool>(table.FieldNames.size(), false);
            q.Tables.append(table);
        }
    }

    void ReadLinks()
    {
        const int count = r.Count(6);
        for (int i = 0; i < count; ++i) {
            TStoredLink stored;
            stored.Line = r.Pos();
            TQueryLink& link = stored.Link;
            // Stored raw: indices, aliases and operators are checked only in ResolveLinks.
            link.FieldIndex1 = r.Number();
            link.FieldIndex2 = r.Number();
            link.Alias1 = r.Line();
            link.Alias2 = r.Line();
            link.JoinOperator = r.Number();
            link.JoinType = r.Number();
            fLinks.append(stored);
        }
    }

    void ReadGrids()
    {
        // The count includes the grid's column 0, which is never written, hence offset 1 and the
        // loop from column 1.
        const int count = r.Count(6, 1);
        q.ColumnsGrid.Clear();
        for (int col = 1; col < count; ++col) {
            const int line = r.Pos();
            QStringList cells;
            for (int row = 0; row < TSQLGrid::RowCount; ++row)
                cells << r.Line();
            if (!IsFunctionName(cells[TSQLGrid::rowFunction]))
                r.Fail(line + TSQLGrid::rowFunction);
            const QString alias = cells[TSQLGrid::rowTable];
            // An empty alias skips the column without a warning; an unknown alias adds one.
            if (alias.isEmpty())
                continue;
            const int t = q.FindTable(alias);
            if (t < 0) {
                fWarnings << r.Warning(line);
                continue;
            }
            const int item = q.Tables[t].FindItem(cells[TSQLGrid::rowField]);
            if (item < 0)
                continue; // a field renamed or removed since: its column goes
            q.Tables[t].Checked[item] = true;
            q.ColumnsGrid.AddColumn(alias, cells[TSQLGrid::rowField], cells[TSQLGrid::rowCaption]);
            const int added = q.ColumnsGrid.ColCount() - 1;
            for (int row = TSQLGrid::rowShow; row < TSQLGrid::RowCount; ++row) {
                // a mark written in another language reads as this one's
                const bool mark = row == TSQLGrid::rowShow || row == TSQLGrid::rowGroup;
                q.ColumnsGrid.SetCell(added, row, mark && !cells[row].isEmpty() ? TSQLGrid::Mark() : cells[row]);
            }
        }
    }

    void ReadExpressions()
    {
        // The count is the number of criteria plus one, as SaveToText writes it; no criteria
        // leaves one empty criterion.
        const int count = r.Count(1, 1);
        QStringList criteria;
        for (int row = 1; row < count; ++row)
            criteria << r.Line();
        q.Criteria = criteria.isEmpty() ? QStringList(1) : criteria;
    }

    bool Names(const QString& entry) const
    {
        // Splits at the first dot; true only when both the alias and the field are known.
        const int dot = int(entry.indexOf(u'.'));
        if (dot < 0)
            return false;
        const int t = q.FindTable(entry.left(dot));
        return t >= 0 && q.Tables[t].FindItem(entry.mid(dot + 1)) >= 0;
    }

    void ReadSorting()
    {
        const int sources = r.Count(1);
        for (int i = 0; i < sources; ++i)
            if (const QString entry = r.Line(); Names(entry) && !q.SortSrc.contains(entry))
                q.SortSrc << entry;
        const int entries = r.Count(2);
        for (int i = 0; i < entries; ++i) {
            const QString caption = r.Line();
            const QString order = r.Line().trimmed().toUpper();
            // The order is compared after trimming and upper-casing, so ' desc' reads as DESC;
            // anything else fails.
            if (order != QLatin1String("ASC") && order != QLatin1String("DESC"))
                r.Fail(r.Pos() - 1);
            if (Names(caption))
                q.SortDest.append({ caption, order });
        }
    }

    // Older readers stop at the SQL; the section after it is found past the SQL's lines.
    void SkipSQL()
    {
        bool ok = false;
        // A count that is not a number consumes only that line; at least one line is skipped
        // because SaveToText writes one empty line for an empty SQL.
        const int lines = r.Remaining() > 0 ? r.Line().trimmed().toInt(&ok) : 0;
        if (!ok)
            return;
        for (int i = 0; i < std::max(lines, 1) && r.Remaining() > 0; ++i)
            r.Line();
    }

    void ReadLinkFields()
    {
        const int count = r.Count(2);
        // The count must equal the number of links read, two names each.
        if (count != fLinks.size())
            r.Fail(r.Pos() - 1);
        for (TStoredLink& stored : fLinks) {
            stored.FieldName1 = r.Line();
            stored.FieldName2 = r.Line();
            // Set inside the loop, so a document without links keeps resolving by index.
            fByName = true;
        }
    }

    // Links follow their fields by name when the document names them.
    void ResolveLinks()
    {
        for (TStoredLink& stored : fLinks) {
            TQueryLink link = stored.Link;
            const int t1 = q.FindTable(link.Alias1), t2 = q.FindTable(link.Alias2);
            if (fByName && t1 >= 0 && t2 >= 0) {
                // Indices are rebuilt from the names in the field lists just read; a name no
                // longer present gives -1 and the link is dropped below.
                link.FieldIndex1 = int(q.Tables[t1].FieldNames.indexOf(stored.FieldName1));
                link.FieldIndex2 = int(q.Tables[t2].FieldNames.indexOf(stored.FieldName2));
            }
            // A link is kept only with both aliases known and distinct, indices within the tables'
            // items, operator and join type within their lists, and no equal link appended before
            // it, so of two repeats the first survives.
            const bool valid = t1 >= 0 && t2 >= 0 && link.Alias1 != link.Alias2 && link.FieldIndex1 >= 0
                && link.FieldIndex1 < q.Tables[t1].ItemCount() && link.FieldIndex2 >= 0
                && link.FieldIndex2 < q.Tables[t2].ItemCount() && link.JoinOperator >= 0
                && link.JoinOperator < int(JoinOperators.size()) && link.JoinType >= 0
                && link.JoinType < int(JoinTypes.size())
                && !q.LinkExists(link.Alias1, link.FieldIndex1, link.Alias2, link.FieldIndex2);
            if (valid)
                q.Links.append(link);
            else
                fWarnings << Language.SectionText("SQLForm", "msgDocumentDropped")
                                 .arg(QStringLiteral("[LINKS]"))
                                 .arg(stored.Line + 1);
        }
    }

    TQueryModel& q;
    TDocumentReader& r;
    QStringList& fWarnings;
    QList<TStoredLink> fLinks;
    bool fByName = false;
};

} // namespace

void TQueryModel::Assign(const TQueryModel& other)
{
    // Copies every part of the query except DBEngine, which stays as it is.
    Tables = other.Tables;
    Links = other.Links;
    ColumnsGrid.CopyFrom(other.ColumnsGrid);
    Criteria = other.Criteria;
    CriteriaType = other.CriteriaType;
    RemoveDuplicates = other.RemoveDuplicates;
    SortSrc = other.SortSrc;
    SortDest = other.SortDest;
}

QString TQueryModel::SaveToText() const
{
    // Each section is separator, header, count, then its lines; the reader relies on the counts,
    // not the separators.
    QStringList lines { Marker, Separator, QStringLiteral("[Revision]"), QStringLiteral("1") };
    const auto section = [&lines](const char* header, qsizetype count) {
        lines << Separator << QLatin1String(header) << QString::number(count);
    };
    section("[FORMS]", Tables.size());
    for (const TQueryTable& t : Tables)
        lines << OneLine(t.TableName) << OneLine(t.Alias) << QString::number(t.Bounds.left())
              << QString::number(t.Bounds.top()) << QString::number(t.Bounds.width())
              << QString::number(t.Bounds.height());
    section("[LINKS]", Links.size());
    for (const TQueryLink& l : Links)
        lines << QString::number(l.FieldIndex1) << QString::number(l.FieldIndex2) << OneLine(l.Alias1)
              << OneLine(l.Alias2) << QString::number(l.JoinOperator) << QString::number(l.JoinType);
    // The count includes column 0, which is not written, matching the offset 1 in ReadGrids.
    section("[GRIDS]", ColumnsGrid.ColCount());
    for (int col = 1; col < ColumnsGrid.ColCount(); ++col)
        for (int row = 0; row < TSQLGrid::RowCount; ++row)
            lines << OneLine(ColumnsGrid.Cell(col, row));
    // Count plus one, as ReadExpressions expects.
    section("[EXPRESSIONS]", Criteria.size() + 1);
    for (const QString& criterion : Criteria)
        lines << OneLine(criterion);
    section("[SORTING]", SortSrc.size());
    for (const QString& entry : SortSrc)
        lines << OneLine(entry);
    // The sort entries follow the sources directly, with their own count and no header.
    lines << QString::number(SortDest.size());
    for (const TSortEntry& entry : SortDest)
        lines << OneLine(entry.Caption) << entry.Order;
    lines << Separator << QStringLiteral("[OPTIONS]") << (RemoveDuplicates ? QStringLiteral("-1") : QStringLiteral("0"))
          << QString::number(CriteriaType);
    QString sql;
    if (DBEngine) {
        try {
            sql = GenerateSQL();
        } catch (const EZidoError&) {
            // A query that cannot be written yet is kept without its SQL.
        }
    }
    const QStringList sqlLines = sql.isEmpty() ? QStringList() : sql.split(QStringLiteral("\r\n"));
    section("[SQL]", sqlLines.size());
    // An empty SQL still takes one empty line, which SkipSQL skips.
    lines << (sqlLines.isEmpty() ? QStringList(QString()) : sqlLines);
    if (!Links.isEmpty()) {
        section(LinkFieldsHeader.toLatin1().constData(), Links.size());
        for (const TQueryLink& l : Links) {
            const int t1 = FindTable(l.Alias1), t2 = FindTable(l.Alias2);
            // FieldNames.value gives an empty name for an index out of range.
            lines << (t1 >= 0 ? OneLine(Tables[t1].FieldNames.value(l.FieldIndex1)) : QString())
                  << (t2 >= 0 ? OneLine(Tables[t2].FieldNames.value(l.FieldIndex2)) : QString());
        }
    }
    lines << Separator << QStringLiteral("[END OF FILE]");
    // The final CR LF is the break the reader drops.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QStringList TQueryModel::LoadFromText(const QString& text)
{
    TDocumentReader reader(text);
    if (!reader.SeekMarker())
        throw EZidoError(Language.SectionText("SQLForm", "msgMainUnknownFile"));
    TQueryModel loaded;
    loaded.DBEngine = DBEngine;
    QStringList warnings;
    // Loading into a separate model means a document that throws leaves this one unchanged; Assign
    // runs only after Load succeeds.
    TDocumentLoader(loaded, reader, warnings).Load();
    Assign(loaded);
    if (DBEngine)
        DBEngine->ClearQuerySQL();
    return warnings;
}
