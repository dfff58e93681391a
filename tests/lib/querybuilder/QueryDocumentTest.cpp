// The query document: its lines byte for byte, the round trip, and what the reader refuses,
// drops or leaves as it was.
#include "Errors.h"
#include "FakeEngine.h"
#include "QueryDocumentFile.h"
#include "TestSupport.h"
#include "ULang.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Ends with a CRLF after the last line as well, as a saved document does: {"a","b"} gives
// "a\r\nb\r\n".
QString Lines(const QStringList& lines) { return lines.join("\r\n") + "\r\n"; }

const QString Sep = "--------------";

// Mixing in TSampleQuery gives each test the Query model and its helpers such as Add and Sort.
class QueryDocument : public ::testing::Test, public TSampleQuery {
protected:
    // Yields the EZidoError message, or an empty string when the text loads; other exception types
    // pass through to the test.
    QString Error(const QString& text)
    {
        try {
            Query.LoadFromText(text);
        } catch (const EZidoError& e) {
            return e.Message();
        }
        return QString();
    }
    // The refusal text from the language file, with the section and then the line number put in by
    // arg in that order.
    static QString DocumentError(const char* section, int line)
    {
        return Language.SectionText("SQLForm", "msgDocumentError").arg(section).arg(line);
    }
    static QString Dropped(const char* section, int line)
    {
        return Language.SectionText("SQLForm", "msgDocumentDropped").arg(section).arg(line);
    }
    // The builder on a T_CLIENT table of two fields, read through `engine`, with that table added.
    void AddClientTable(TFakeEngine& engine)
    {
        // Each field is written as name, type and caption; OneTableWithAllItsFieldsByteForByte
        // shows NAME saved with the caption Name.
        engine.Tables = { { "T_CLIENT", { "ID:Numeric:ID", "NAME:Text:Name" } } };
        Query.DBEngine = &engine.Engine;
        Query.ReadTables();
        Query.AddTable("T_CLIENT", true);
    }
    // A document of one T_CLIENT window holding the given sections after its forms.
    static QString Document(const QStringList& after)
    {
        return Lines(QStringList { "[#VisualQueryBuilder#]", Sep, "[FORMS]", "1", "T_CLIENT", "T_CLIENT", "24", "40",
                         "153", "160" }
            + after);
    }
};

} // namespace

TEST_F(QueryDocument, OneTableWithAllItsFieldsByteForByte)
{
    TFakeEngine engine;
    AddClientTable(engine);
    const QString mark = TSQLGrid::Mark();
    // The [GRIDS] count is one more than the columns written: 3 here over two columns of six lines
    // each.
    EXPECT_EQ(Query.SaveToText(),
        Lines({ "[#VisualQueryBuilder#]", Sep, "[Revision]", "1", Sep, "[FORMS]", "1", "T_CLIENT", "T_CLIENT", "24",
            "40", "153", "160", Sep, "[LINKS]", "0", Sep, "[GRIDS]", "3", "T_CLIENT", "ID (Numeric)", "ID", mark, "", "",
            "T_CLIENT", "NAME (Text)", "Name", mark, "", "", Sep, "[EXPRESSIONS]", "2", "", Sep, "[SORTING]", "2",
            "T_CLIENT.ID (Numeric)", "T_CLIENT.NAME (Text)", "0", Sep, "[OPTIONS]", "0", "0", Sep, "[SQL]", "4",
            "SELECT", "  T_CLIENT.ID as [ID], T_CLIENT.NAME as [Name]", "FROM", "  T_CLIENT", Sep, "[END OF FILE]" }));
}

TEST_F(QueryDocument, EmptyBuilder)
{
    // Every section is written even with no windows; the grid's empty column still takes its six
    // blank lines under a count of 2.
    EXPECT_EQ(Query.SaveToText(),
        Lines({ "[#VisualQueryBuilder#]", Sep, "[Revision]", "1", Sep, "[FORMS]", "0", Sep, "[LINKS]", "0", Sep,
            "[GRIDS]", "2", "", "", "", "", "", "", Sep, "[EXPRESSIONS]", "2", "", Sep, "[SORTING]", "0", "0", Sep,
            "[OPTIONS]", "0", "0", Sep, "[SQL]", "0", "", Sep, "[END OF FILE]" }));
}

TEST_F(QueryDocument, RichQueryRoundTripsByteForByte)
{
    MakeRichQuery(*this);
    const QString document = Query.SaveToText();
    const QString sql = Query.GenerateSQL();
    TSampleQuery loaded;
    // LoadFromText returns its warnings, so an empty list means nothing was dropped.
    EXPECT_TRUE(loaded.Query.LoadFromText(document).isEmpty());
    EXPECT_EQ(loaded.Query.SaveToText(), document);
    EXPECT_EQ(loaded.Query.GenerateSQL(), sql);
    EXPECT_TRUE(sql.contains("DISTINCT")) << sql.toStdString();
    EXPECT_TRUE(sql.contains("NOT ( ")) << sql.toStdString();
    ASSERT_EQ(loaded.Query.Links.size(), 1);
    EXPECT_EQ(loaded.Query.Links[0].JoinOperator, 3);
    EXPECT_EQ(loaded.Query.Links[0].JoinType, 1);
    EXPECT_EQ(loaded.Query.Tables[1].Bounds, Query.Tables[1].Bounds);
    EXPECT_EQ(loaded.Query.SortDest, Query.SortDest);
    EXPECT_EQ(loaded.Query.Tables[0].Checked, Query.Tables[0].Checked);
}

TEST_F(QueryDocument, MarkerInAnyCaseAndNoMarker)
{
    MakeRichQuery(*this);
    const QString before = Query.SaveToText();
    // The marker is matched whatever its case, and a document with no windows empties the query.
    EXPECT_EQ(Error("[#VISUALQUERYBUILDER#]\r\n[FORMS]\r\n0\r\n"), "");
    EXPECT_TRUE(Query.Tables.isEmpty());
    // Brings back the rich query, so the refused load below can be seen to change nothing.
    Query.LoadFromText(before);
    EXPECT_EQ(Error("[FORMS]\r\n0\r\n"), Language.SectionText("SQLForm", "msgMainUnknownFile"));
    EXPECT_EQ(Query.SaveToText(), before);
}

TEST_F(QueryDocument, FormsAndGridsOnly)
{
    // Both are set beforehand so the test can show that sections missing from the document reset
    // them to their defaults.
    Query.CriteriaType = 3;
    Query.RemoveDuplicates = true;
    Query.LoadFromText(Document({ Sep, "[GRIDS]", "2", "T_CLIENT", "NAME (Text)", "Name", "X", "", "" }));
    EXPECT_TRUE(Query.Links.isEmpty());
    EXPECT_EQ(Query.Criteria, QStringList(1));
    EXPECT_TRUE(Query.SortSrc.isEmpty());
    EXPECT_TRUE(Query.SortDest.isEmpty());
    EXPECT_FALSE(Query.RemoveDuplicates);
    EXPECT_EQ(Query.CriteriaType, 0);
    EXPECT_EQ(Query.ColumnsGrid.Cell(1, TSQLGrid::rowField), "NAME (Text)");
    // The checks follow the grid column: only NAME, item 1 of the window, is checked.
    EXPECT_EQ(Query.Tables[0].Checked, QList<bool>({ false, true, false }));
}

TEST_F(QueryDocument, RenamedFieldLosesItsColumnAndSortEntries)
{
    TFakeEngine before, after;
    before.Tables = { { "T", { "A:Text:A", "B:Text:B" } } };
    // The second engine renames B to C but keeps the caption, so only the field name can match on
    // load.
    after.Tables = { { "T", { "A:Text:A", "C:Text:B" } } };
    Query.DBEngine = &before.Engine;
    Query.ReadTables();
    Query.AddTable("T", true);
    // Moves B into the sort order, so the saved document holds B as a sort entry.
    Sort("T", "B");
    const QString document = Query.SaveToText();
    TQueryModel loaded;
    loaded.DBEngine = &after.Engine;
    loaded.LoadFromText(document);
    EXPECT_EQ(loaded.ColumnsGrid.ColCount(), 2);
    EXPECT_EQ(loaded.ColumnsGrid.Cell(1, TSQLGrid::rowField), "A (Text)");
    EXPECT_EQ(loaded.SortSrc, QStringList({ "T.A (Text)" }));
    EXPECT_TRUE(loaded.SortDest.isEmpty());
}

// Every cut of the rich document either loads or is refused, leaving the query as it was.
TEST_F(QueryDocument, EachCutLoadsOrChangesNothing)
{
    MakeRichQuery(*this);
    // Each prefix of these lines is loaded below; since the target holds a different query, a
    // partial load would show.
    const QStringList lines = Query.SaveToText().split("\r\n");
    TSampleQuery target;
    target.Add("T_PRODUCT", { "LABEL" });
    const QString before = target.Query.SaveToText();
    int refused = 0;
    for (int cut = 1; cut < lines.size(); ++cut) {
        try {
            // Cuts run from 1 to one short of the whole, and no prefix keeps the final CRLF.
            target.Query.LoadFromText(lines.mid(0, cut).join("\r\n"));
        } catch (const EZidoError& e) {
            ++refused;
            EXPECT_TRUE(e.Message().contains(", ")) << e.Message().toStdString();
            EXPECT_EQ(target.Query.SaveToText(), before) << cut;
            continue;
        }
        // Puts the target back after an accepted prefix, so the next cut starts from the same
        // query.
        target.Query.LoadFromText(before);
    }
    // More than ten refusals are needed, so a reader that accepted every prefix could not pass.
    EXPECT_GT(refused, 10);
}

TEST_F(QueryDocument, HeadersAreSoughtAfterTheSectionBefore)
{
    MakeRichQuery(*this);
    // A criterion whose text is a section header; the real [OPTIONS] section must still be found
    // after [EXPRESSIONS].
    Query.SetCriterion(1, "[OPTIONS]");
    TSampleQuery loaded;
    loaded.Query.LoadFromText(Query.SaveToText());
    EXPECT_TRUE(loaded.Query.RemoveDuplicates);
    EXPECT_EQ(loaded.Query.CriteriaType, 2);
    EXPECT_EQ(loaded.Query.Criteria[1], "[OPTIONS]");
}

TEST_F(QueryDocument, LineBreaksInCellsBecomeBlanks)
{
    const int t = Add("T_CLIENT", { "NAME" });
    Query.ColumnsGrid.SetCell(1, TSQLGrid::rowCaption, "two\r\nlines");
    // A bare LF is replaced too, as is the CRLF pair above, each by one blank.
    Query.SetCriterion(0, "a\nb");
    const QString document = Query.SaveToText();
    EXPECT_TRUE(document.contains("\r\ntwo lines\r\n"));
    EXPECT_TRUE(document.contains("\r\na b\r\n"));
    Query.LoadFromText(document);
    // The alias still being read shows the line breaks did not shift the lines that follow.
    EXPECT_EQ(Query.Tables[t].Alias, "T_CLIENT");
    EXPECT_EQ(Query.ColumnsGrid.Cell(1, TSQLGrid::rowCaption), "two lines");
}

// What a hand-edited document may hold: dropped with a warning, or refused.
TEST_F(QueryDocument, DroppedOrRefused)
{
    const QStringList grid { Sep, "[GRIDS]", "2", "T_CLIENT", "NAME (Text)", "Name", "X", "", "" };
    const auto links = [](const QStringList& link) { return QStringList { Sep, "[LINKS]", "1" } + link; };
    const struct {
        QString document;
        QString error;
        QStringList warnings;
    } cases[] = {
        // A link naming no window, past its fields, with an operator or join out of range.
        { Document(links({ "0", "0", "T_CLIENT", "NONE", "0", "0" })), "", { Dropped("[LINKS]", 14) } },
        { Document(links({ "0", "7", "T_CLIENT", "T_CLIENT", "0", "0" })), "", { Dropped("[LINKS]", 14) } },
        { Document(links({ "0", "0", "T_CLIENT", "T_CLIENT", "6", "0" })), "", { Dropped("[LINKS]", 14) } },
        { Document(links({ "0", "0", "T_CLIENT", "T_CLIENT", "0", "-1" })), "", { Dropped("[LINKS]", 14) } },
        // A column naming no window.
        { Document({ Sep, "[GRIDS]", "2", "NONE", "NAME (Text)", "Name", "X", "", "" }), "", { Dropped("[GRIDS]", 14) } },
        // Refused: criteria type, two windows under one alias, names SQL cannot hold, counts.
        { Document(grid + QStringList { Sep, "[OPTIONS]", "0", "4" }), DocumentError("[OPTIONS]", 23), {} },
        { Document(grid + QStringList { Sep, "[OPTIONS]", "yes", "0" }), DocumentError("[OPTIONS]", 22), {} },
        { Lines({ "[#VisualQueryBuilder#]", "[FORMS]", "2", "T_CLIENT", "A", "0", "0", "1", "1", "T_ORDER", "A", "0",
              "0", "1", "1" }),
            DocumentError("[FORMS]", 11), {} },
        { Lines({ "[#VisualQueryBuilder#]", "[FORMS]", "1", "T_CLIENT", "A]B", "0", "0", "1", "1" }),
            DocumentError("[FORMS]", 5), {} },
        { Lines({ "[#VisualQueryBuilder#]", "[FORMS]", "3", "T_CLIENT", "A", "0", "0", "1", "1" }),
            DocumentError("[FORMS]", 3), {} },
        { Document({ Sep, "[GRIDS]", "2", "T_CLIENT", "NAME (Text)", "Name", "X", "1;DROP", "" }),
            DocumentError("[GRIDS]", 18), {} },
        { Document(grid + QStringList { Sep, "[SORTING]", "0", "1", "T_CLIENT.NAME (Text)", "ASC, 1" }),
            DocumentError("[SORTING]", 25), {} },
    };
    for (const auto& c : cases) {
        // Each case starts from one T_PRODUCT window, so a refused document can be checked to
        // leave it untouched.
        Query.New();
        Add("T_PRODUCT", { "LABEL" });
        const QString before = Query.SaveToText();
        QStringList warnings;
        QString error;
        try {
            warnings = Query.LoadFromText(c.document);
        } catch (const EZidoError& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, c.error) << c.document.toStdString();
        EXPECT_EQ(warnings, c.warnings) << c.document.toStdString();
        // A refused load must leave the saved text as it was; in every accepted case here the
        // faulty link or column was dropped, so no link is left.
        if (!c.error.isEmpty())
            EXPECT_EQ(Query.SaveToText(), before);
        else
            EXPECT_TRUE(Query.Links.isEmpty());
    }
}

TEST_F(QueryDocument, LinksFollowTheirFieldsByName)
{
    TFakeEngine before, moved, gone;
    before.Tables = { { "A", { "X:Numeric:X", "K:Numeric:K" } }, { "B", { "K:Numeric:K" } } };
    moved.Tables = { { "A", { "K:Numeric:K", "X:Numeric:X" } }, { "B", { "K:Numeric:K" } } };
    gone.Tables = { { "A", { "X:Numeric:X", "Y:Numeric:Y" } }, { "B", { "K:Numeric:K" } } };
    Query.DBEngine = &before.Engine;
    Query.ReadTables();
    Query.AddTable("A", true);
    Query.AddTable("B", true);
    // Links item 1 of A, the field K, to item 0 of B.
    Query.AddLink("A", 1, "B", 0);
    const QString document = Query.SaveToText();

    TQueryModel loaded;
    loaded.DBEngine = &moved.Engine;
    EXPECT_TRUE(loaded.LoadFromText(document).isEmpty());
    ASSERT_EQ(loaded.Links.size(), 1);
    // K has moved to item 0, and the link follows it by name.
    EXPECT_EQ(loaded.Links[0].FieldIndex1, 0);

    loaded.DBEngine = &gone.Engine;
    // A has no K here, so the link is dropped with a warning at its line.
    EXPECT_EQ(loaded.LoadFromText(document), QStringList({ Dropped("[LINKS]", 23) }));
    EXPECT_TRUE(loaded.Links.isEmpty());

    // Without the names (an older document) the stored positions hold.
    QString older = document;
    // Cuts the document at the separator before [LINK FIELDS], taking that section and all after
    // it away.
    older.truncate(older.indexOf(Sep + "\r\n[LINK FIELDS]"));
    loaded.DBEngine = &moved.Engine;
    loaded.LoadFromText(older);
    ASSERT_EQ(loaded.Links.size(), 1);
    EXPECT_EQ(loaded.Links[0].FieldIndex1, 1);
}

TEST_F(QueryDocument, FilesAreUtf8OrElseWindows1252)
{
    TTestDir dir;
    // Writing is in UTF-8; the same text comes back.
    WriteQueryDocumentFile(dir.Path("q.VQB"), "[#VisualQueryBuilder#]\r\nCaf\u00e9\r\n");
    EXPECT_EQ(ReadQueryDocumentFile(dir.Path("q.VQB")), "[#VisualQueryBuilder#]\r\nCaf\u00e9\r\n");
    QFile old(dir.Path("old.VQB"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Bytes that are not valid UTF-8: read as Windows-1252, 0xE9 gives é and 0x92 a right single
    // quote.
    old.write("Caf\xe9 \x92");
    old.close();
    EXPECT_EQ(ReadQueryDocumentFile(dir.Path("old.VQB")), "Caf\u00e9 \u2019");
    // A missing file is refused, not read as empty.
    EXPECT_THROW(ReadQueryDocumentFile(dir.Path("none.VQB")), EZidoError);
}

TEST_F(QueryDocument, MarksWrittenInAnotherLanguageReadAsThisOnes)
{
    TFakeEngine engine;
    AddClientTable(engine);
    const QString mark = TSQLGrid::Mark();
    // Whatever language is loaded, this gives a mark that differs from its own.
    const QString foreign = mark == "Ja" ? "Oui" : "Ja";
    Query.ColumnsGrid.SetCell(2, TSQLGrid::rowShow, foreign);
    Query.ColumnsGrid.SetCell(2, TSQLGrid::rowGroup, foreign);
    Query.ColumnsGrid.SetCell(2, TSQLGrid::rowFunction, "MAX");
    const QString document = Query.SaveToText();
    ASSERT_TRUE(document.contains(foreign));

    TQueryModel loaded;
    loaded.DBEngine = &engine.Engine;
    loaded.ReadTables();
    EXPECT_TRUE(loaded.LoadFromText(document).isEmpty());
    EXPECT_EQ(loaded.ColumnsGrid.Cell(2, TSQLGrid::rowShow), mark);
    EXPECT_EQ(loaded.ColumnsGrid.Cell(2, TSQLGrid::rowGroup), mark);
    EXPECT_EQ(loaded.ColumnsGrid.Cell(2, TSQLGrid::rowFunction), "MAX") << "a function is no mark";
    // Column 1's group cell was never marked and stays empty.
    EXPECT_EQ(loaded.ColumnsGrid.Cell(1, TSQLGrid::rowGroup), "");
}
