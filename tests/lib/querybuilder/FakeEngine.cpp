/*
 * Serves tables and fields from memory through the generic engine's handlers. The helpers drive a
 * TQueryModel the way the user interface would: they drop windows, check fields, link them and add
 * sort entries. SampleEngine is one engine shared by every TSampleQuery, and its table list is
 * filled on first use. SampleDocuments writes three queries of growing size to text.
 */
#include "FakeEngine.h"

#include "TestSupport.h"
#include "ULang.h"

TFakeEngine::TFakeEngine()
{
    // Both handlers capture this, so they always read the Tables of the object that built them.
    Engine.OnGetTables = [this](TDBEngineGeneric&, QStringList& list) {
        for (const auto& t : Tables)
            list << t.first;
    };
    Engine.OnGetFields = [this](TDBEngineGeneric&, const QString& table, QStringList& fields, QStringList& types,
                             QStringList& aliases) {
        // An unknown table adds no fields.
        for (const auto& t : Tables)
            if (t.first == table)
                for (const QString& f : t.second) {
                    fields << f.section(u':', 0, 0);
                    types << f.section(u':', 1, 1);
                    // Everything after the second colon is the caption, so a caption may hold
                    // colons, brackets or a line break; for example, TOWN's caption is "Town
                    // [city]\r\nname".
                    aliases << f.section(u':', 2);
                }
    };
}

TFakeEngine& SampleEngine()
{
    // The engine is static, so the tables are filled once and any later change is seen by every
    // test that follows.
    static TFakeEngine engine;
    if (engine.Tables.isEmpty())
        engine.Tables = {
            { "T_CLIENT", { "ID:Numeric:ID", "NAME:Text:Name", "TOWN:Text:Town [city]\r\nname" } },
            { "T_ORDER", { "ID:Numeric:ID", "NUM:Numeric:Number", "CLIENT:Numeric:Client", "AMOUNT:Currency:Amount" } },
            { "ORDER", { "ID:Numeric:ID", "CLIENT:Numeric:Client", "DATE:Date:Day" } },
            { "T_PRODUCT", { "ID:Numeric:ID", "LABEL:Text:Label" } },
            { "T_STOCK", { "ID:Numeric:ID", "PRODUCT:Numeric:Product", "QTY:Numeric:Quantity" } },
        };
    return engine;
}

TSampleQuery::TSampleQuery()
{
    Language.SetFileName(SourcePath("data/Langs/English.lng"));
    Query.DBEngine = &SampleEngine().Engine;
    Query.ReadTables();
}

int TSampleQuery::Add(const QString& table, const QStringList& checked)
{
    // Each window is dropped 180 to the right of the one before; for example, the third lands at x
    // 460.
    const int index = Query.DropTable(table, QPoint(100 + 180 * int(Query.Tables.size()), 50));
    for (const QString& field : checked)
        Query.ItemCheck(index, Item(index, field), true);
    return index;
}

int TSampleQuery::Col(const QString& alias, const QString& field) const
{
    const int t = Query.FindTable(alias);
    // The column is found by the table's alias and the checked item's text.
    return Query.ColumnsGrid.FindColumn(alias, Query.Tables[t].ItemText(Item(t, field)));
}

int TSampleQuery::Item(int table, const QString& field) const
{
    // A field that is not in the table gives -1.
    return int(Query.Tables[table].FieldNames.indexOf(field));
}

int TSampleQuery::Link(int table1, const QString& field1, int table2, const QString& field2)
{
    return Query.AddLink(Query.Tables[table1].Alias, Item(table1, field1), Query.Tables[table2].Alias,
        Item(table2, field2));
}

void TSampleQuery::Sort(const QString& alias, const QString& field, bool descending)
{
    const int t = Query.FindTable(alias);
    // SortAdd appends to SortDest, so the entry just added is the last, and that is the row whose
    // order is set.
    const int row = int(Query.SortSrc.indexOf(Query.Tables[t].SortEntry(Item(t, field))));
    Query.SortAdd({ row });
    Query.SetSortOrder(int(Query.SortDest.size()) - 1, descending);
}

void MakeRichQuery(TSampleQuery& sample)
{
    TQueryModel& q = sample.Query;
    const int client = sample.Add("T_CLIENT", { "ID", "NAME" });
    const int order = sample.Add("T_ORDER", { "NUM", "AMOUNT" });
    q.SetLinkParams(sample.Link(order, "CLIENT", client, "ID"), 3, 1);
    q.SetCaption(sample.Col("T_ORDER", "AMOUNT"), "Total");
    q.SetCriterion(0, "T_ORDER.AMOUNT > 10");
    q.AddCriterion();
    q.SetCriterion(1, "T_CLIENT.NAME LIKE 'A%'");
    q.CriteriaType = 2;
    q.RemoveDuplicates = true;
    sample.Sort("T_CLIENT", "NAME", true);
    sample.Sort("T_ORDER", "NUM");
}

QStringList SampleDocuments()
{
    QStringList documents;
    // Each document comes from a new model, so nothing added for one carries into the next.
    TSampleQuery empty;
    documents << empty.Query.SaveToText();
    TSampleQuery one;
    one.Query.AddTable("T_CLIENT", true);
    documents << one.Query.SaveToText();
    TSampleQuery rich;
    MakeRichQuery(rich);
    documents << rich.Query.SaveToText();
    return documents;
}
