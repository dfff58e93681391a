/*
 * Tests the object store against a real design file. SetUp loads the English language file and
 * writes a new design at the current level. It then adds two forms in two categories, a view, a
 * report on that view, and statistics on the Clients form, keeping each key. The tests check
 * listing order, rename rules, moves across tables with equal orders, rollback of a failed move,
 * and which object is selected after a delete.
 */
#include "Connection.h"
#include "DesignFiles.h"
#include "ObjectStore.h"
#include "TestSupport.h"
#include "ULang.h"

#include <gtest/gtest.h>

namespace {

// A design with objects of the four kinds in two categories.
class ObjectStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One rename error is compared with this file's text, so it must be loaded before any
        // store call.
        Language.SetFileName(StagePath("Langs/English.lng"));
        WriteNewDesign(dir.Path("d.rivo"));
        OpenForTest(c, dir.Path("d.rivo"));
        clients = AddTestForm(c, "Clients", "Sales", 1);
        stock = AddTestForm(c, "Stock", "Depot", 1);
        c.Execute("INSERT INTO T_VIEW (CAPTION, CATEGORY, NORDER) VALUES ('All clients', 'Sales', 1)");
        // Each key is read as the largest one in its table, which is the new row because this
        // fixture is the only writer to a new design.
        view = c.Scalar("SELECT MAX(PK_VIEW) FROM T_VIEW").toInt();
        c.Execute("INSERT INTO T_REPORT (CAPTION, CATEGORY, NORDER, FK_VIEW) VALUES ('Client list', 'Sales', 1, :V)",
                  {{"V", view}});
        report = c.Scalar("SELECT MAX(PK_REPORT) FROM T_REPORT").toInt();
        // The lower-case category still joins the Sales group, since categories group without
        // regard to case.
        c.Execute("INSERT INTO T_QSTAT (CAPTION, CATEGORY, NORDER, FK_FORM) VALUES ('Per town', 'sales', 2, :F)",
                  {{"F", clients}});
        qstat = c.Scalar("SELECT MAX(PK_QSTAT) FROM T_QSTAT").toInt();
    }

    int Order(const QString& table, const QString& key, int id)
    {
        // Table and key column are pasted into the SQL text; only the id is bound.
        return c.Scalar(QString("SELECT NORDER FROM %1 WHERE %2=:ID").arg(table, key), {{"ID", id}}).toInt();
    }

    QStringList Listed()
    {
        // Each entry reads "category/caption" in the order Load returns them.
        QStringList names;
        for (const TDesignObject& o : TObjectStore(c).Load())
            names << QString("%1/%2").arg(o.Category, o.Caption);
        return names;
    }

    TTestDir dir;
    TDesignConnection c;
    int clients, stock, view, report, qstat;
};

} // namespace

TEST_F(ObjectStore, ListsTheFourKindsByCategoryThenOrder)
{
    const QList<TDesignObject> objects = TObjectStore(c).Load();
    // Equal orders keep kind order; category case does not split a group.
    EXPECT_EQ(Listed(), QStringList({"Depot/Stock", "Sales/Clients", "Sales/All clients", "Sales/Client list",
                                     "sales/Per town"}));
    EXPECT_EQ(objects[4].Kind, otQStat);
    // The statistics take the table name of their form, which AddTestForm set to CLIENTS.
    EXPECT_EQ(objects[4].ObjectName, "CLIENTS"); // the statistics' form table
    EXPECT_EQ(objects[1].ObjectName, "CLIENTS");
    EXPECT_EQ(objects[2].ObjectName, "");
    const TGroupedListModel list = BuildObjectList(objects);
    EXPECT_EQ(list.GroupCount(), 2);
    EXPECT_TRUE(list.ShowGroupHeaders());
}

TEST_F(ObjectStore, RenameToAnExistingCaptionChangesNothing)
{
    TObjectStore store(c);
    try {
        // The clash is found without regard to case, since "clients" differs from the existing
        // "Clients" only in case.
        store.Rename(otForm, stock, "clients");
        FAIL() << "no error";
    } catch (const EZidoError& e) {
        EXPECT_EQ(e.Message(), "A form named \"clients\" already exists.");
    }
    try {
        // A one-letter caption is refused with the caption-length message.
        store.Rename(otView, view, "X");
        FAIL() << "no error";
    } catch (const EZidoError& e) {
        EXPECT_EQ(e.Message(), Language.SectionText("frmMain", "msgCaptionLengthError"));
    }
    EXPECT_EQ(c.Scalar("SELECT CAPTION FROM T_FORM WHERE PK_FORM=:ID", {{"ID", stock}}).toString(), "Stock");
    EXPECT_EQ(c.Scalar("SELECT CAPTION FROM T_VIEW WHERE PK_VIEW=:ID", {{"ID", view}}).toString(), "All clients");

    // Another kind may hold the caption.
    store.Rename(otView, view, "Clients");
    EXPECT_EQ(c.Scalar("SELECT CAPTION FROM T_VIEW WHERE PK_VIEW=:ID", {{"ID", view}}).toString(), "Clients");
}

TEST_F(ObjectStore, MovesWithinTheCategoryAcrossTablesWithEqualOrders)
{
    // Sales: Clients (form 1), All clients (view 1), Client list (report 1), Per town (statistics 2).
    TObjectStore store(c);
    QList<TDesignObject> sales = CategoryObjects(store.Load(), "Sales");
    // The Sales orders 1,1,1,2 are first renumbered to 1,2,3,4, and then the report and the view
    // trade 2 and 3. The statistics end at 4 and the form stays at 1.
    store.Move(sales, 2, -1); // the report up past the view
    EXPECT_EQ(Listed(), QStringList({"Depot/Stock", "Sales/Clients", "Sales/Client list", "Sales/All clients",
                                     "sales/Per town"}));
    EXPECT_EQ(Order("T_FORM", "PK_FORM", clients), 1);
    EXPECT_EQ(Order("T_REPORT", "PK_REPORT", report), 2);
    EXPECT_EQ(Order("T_VIEW", "PK_VIEW", view), 3);
    EXPECT_EQ(Order("T_QSTAT", "PK_QSTAT", qstat), 4);
    // Depot's form also has order 1 but lies outside the moved category, so it is untouched.
    EXPECT_EQ(Order("T_FORM", "PK_FORM", stock), 1); // another category

    // Now distinct: moving the view up past the report changes those two rows only.
    sales = CategoryObjects(store.Load(), "Sales");
    store.Move(sales, 2, -1);
    EXPECT_EQ(Order("T_VIEW", "PK_VIEW", view), 2);
    EXPECT_EQ(Order("T_REPORT", "PK_REPORT", report), 3);
    EXPECT_EQ(Order("T_FORM", "PK_FORM", clients), 1);
    EXPECT_EQ(Order("T_QSTAT", "PK_QSTAT", qstat), 4);
}

TEST_F(ObjectStore, AFailedMoveRollsBack)
{
    TObjectStore store(c);
    const QList<TDesignObject> sales = CategoryObjects(store.Load(), "Sales");
    // The tables that refer to T_QSTAT are dropped before it.
    c.Execute("DROP TABLE T_SECURITY_QSTAT");
    c.Execute("DROP TABLE T_QSTAT_FIELDS");
    c.Execute("DROP TABLE T_QSTAT"); // the last update of the move fails
    // Moving the statistics up renumbers the view and report first. The failing statistics update
    // must undo those earlier writes and leave no transaction open.
    EXPECT_THROW(store.Move(sales, 3, -1), zdb::EDatabaseError);
    EXPECT_FALSE(c.InTransaction());
    EXPECT_EQ(Order("T_REPORT", "PK_REPORT", report), 1);
    EXPECT_EQ(Order("T_VIEW", "PK_VIEW", view), 1);
}

TEST_F(ObjectStore, DeleteSelectsThePredecessor)
{
    TObjectStore store(c);
    TGroupedListModel list = BuildObjectList(store.Load());
    // Deleting the report selects the view before it; deleting the first object selects the new first.
    EXPECT_EQ(SelectionAfterDelete(list, list.Find(otReport, report)), (TObjectKey{otView, view}));
    EXPECT_EQ(SelectionAfterDelete(list, list.Find(otForm, clients)), (TObjectKey{otForm, stock}));
    EXPECT_EQ(SelectionAfterDelete(list, list.Find(otForm, stock)), (TObjectKey{otForm, -1}));

    store.Delete(otReport, report);
    list = BuildObjectList(store.Load());
    EXPECT_FALSE(list.Find(otReport, report).IsValid());
    // Five objects were loaded, so one delete leaves four.
    EXPECT_EQ(list.EntryCount(), 4);
}
