/*
 * Tests how data sets, data sources and links pass changes to each other. A detail data set
 * follows the key of its master source, and lookup and calculated fields are defined once and
 * survive a reopen. Disabled controls hear nothing until they are enabled, Guard routes
 * exceptions, and destroying either side of a link clears the other side's pointer. The Links
 * fixture fills the file and opens only clients, so each test defines master links or extra fields
 * on orders before opening it.
 */
#include "DataSetFixture.h"

#include "Errors.h"

#include <gtest/gtest.h>

using namespace zdb;

namespace {

// Counts what a control hears.
class TCountingLink : public TDataLink {
public:
    // Public counters, one per kind of notification; each override only increments its own, so a
    // test can sum all four to show that nothing was heard.
    int DataSetChanges = 0, Moves = 0, RecordChanges = 0, States = 0;

protected:
    void DataSetChanged() override { ++DataSetChanges; }
    void CurrentChanged() override { ++Moves; }
    void RecordChanged(const TField*) override { ++RecordChanges; }
    void StateChanged() override { ++States; }
};

// Table names must be set before Open; orders stays closed so a test can attach a master source or
// add fields first.
struct Links : ::testing::Test {
    TDataFile file;
    TTableDataSet clients { file.Connection() };
    TTableDataSet orders { file.Connection() };
    TDataSource clientsSource { &clients };

    void SetUp() override
    {
        file.CreateClients(5);
        file.CreateOrders(3, 4);
        clients.SetTableName("CLIENTS");
        orders.SetTableName("ORDERS");
        clients.Open();
    }
};

} // namespace

TEST_F(Links, DetailFollowsTheKeyOfItsMaster)
{
    // Only ORDERS rows whose FK_CLIENT equals the master's current ID are shown: clients 1 and 2
    // have four each, and the last client has none.
    orders.SetMasterSource(&clientsSource, { "ID" }, { "FK_CLIENT" });
    orders.Open();
    EXPECT_EQ(orders.RecordCount(), 4);
    EXPECT_EQ(orders.FieldByName("ITEM").AsString(), QString("item 1.1"));
    clients.Next();
    EXPECT_EQ(orders.RecordCount(), 4);
    EXPECT_EQ(orders.FieldByName("ITEM").AsString(), QString("item 2.1"));
    clients.Last();
    EXPECT_TRUE(orders.IsEmpty());

    orders.Append(); // a new detail row gets its master's key
    orders.FieldByName("ITEM").SetValue("late order");
    orders.Post();
    // Client 5 is current after Last, so the appended row stores 5 in FK_CLIENT without the test
    // setting it.
    EXPECT_EQ(file.Connection().Scalar("SELECT FK_CLIENT FROM ORDERS WHERE ITEM = 'late order'"),
        QVariant(qlonglong(5)));

    clients.Insert(); // a master without a key yet has no details
    EXPECT_TRUE(orders.IsEmpty());
    clients.Cancel();
    // Cancel returns the master to client 5, whose only detail is the order appended above.
    EXPECT_EQ(orders.RecordCount(), 1);
    clients.Close();
    EXPECT_TRUE(orders.IsEmpty());
}

TEST_F(Links, DetailPostsItsEditBeforeFollowing)
{
    orders.SetMasterSource(&clientsSource, { "ID" }, { "FK_CLIENT" });
    orders.Open();
    orders.Edit();
    orders.FieldByName("ITEM").SetValue("changed");
    // Moving the master posts the detail's pending edit before refiltering, so the change is
    // stored and orders is back in Browse.
    clients.Next();
    EXPECT_EQ(orders.State(), TDataSetState::Browse);
    EXPECT_EQ(file.Connection().Scalar("SELECT count(*) FROM ORDERS WHERE ITEM = 'changed'"), QVariant(qlonglong(1)));
}

TEST_F(Links, LookupAndCalculatedFields)
{
    orders.AddLookupField("CLIENT_NAME", "FK_CLIENT", clients, "ID", "NAME");
    orders.AddCalculatedField("READ", TFieldKind::Boolean, [](const TRecord&) { return true; });
    orders.AddCalculatedField("LABEL", TFieldKind::Text,
        [](const TRecord& r) { return r.Value("ITEM").toString() + " / " + r.Value("CLIENT_NAME").toString(); });
    orders.Open();
    // Record 5 is the first order of client 2, since client 1 has four orders.
    orders.SetRecNo(5);
    EXPECT_EQ(orders.FieldByName("CLIENT_NAME").AsString(), QString("C0002"));
    EXPECT_EQ(orders.FieldByName("LABEL").AsString(), QString("item 2.1 / C0002"));
    EXPECT_TRUE(orders.FieldByName("READ").AsBoolean());
    EXPECT_TRUE(orders.FieldByName("READ").ReadOnly());
    EXPECT_EQ(orders.FieldByName("CLIENT_NAME").LookupValues().size(), 5);

    orders.Edit(); // choosing a shown value stores its key
    orders.FieldByName("CLIENT_NAME").SetValue("C0004");
    EXPECT_EQ(orders.FieldByName("FK_CLIENT").AsInteger(), 4);
    // A shown value that matches no client throws instead of storing a key.
    EXPECT_THROW(orders.FieldByName("CLIENT_NAME").SetValue("nobody"), EZidoError);
    orders.Post();
    EXPECT_EQ(orders.FieldByName("CLIENT_NAME").AsString(), QString("C0004"));
    EXPECT_EQ(clients.RecNo(), 1); // the lookup data set did not move

    orders.Close(); // the definitions stay for the next open
    orders.Open();
    EXPECT_NE(orders.FindField("CLIENT_NAME"), nullptr);
    // Six fields: the three added here plus the three columns of ORDERS.
    EXPECT_EQ(orders.FieldCount(), 6);
}

TEST_F(Links, DisabledControlsHearNothingUntilEnabled)
{
    TCountingLink link;
    link.SetDataSource(&clientsSource);
    int dataChanges = 0;
    // OnDataChange is counted apart from the link, to check that the source itself is silent too.
    clientsSource.OnDataChange = [&](TDataSource&, const TField*) { ++dataChanges; };
    clients.DisableControls();
    for (clients.First(); !clients.Eof(); clients.Next()) {
        clients.Edit();
        clients.FieldByName("AGE").SetValue(50);
        clients.Post();
    }
    EXPECT_EQ(link.Moves + link.RecordChanges + link.DataSetChanges + link.States, 0);
    EXPECT_EQ(dataChanges, 0);
    clients.EnableControls();
    // All the edits made while disabled are reported as one data set change, not one per row.
    EXPECT_EQ(link.DataSetChanges, 1);
    clients.First();
    EXPECT_EQ(link.Moves, 1);
    // Two data changes: one from EnableControls and one from the move to the first record.
    EXPECT_EQ(dataChanges, 2);
    clients.Edit();
    clients.FieldByName("AGE").SetValue(51);
    EXPECT_EQ(link.States, 2); // after enabling, then edit
    EXPECT_EQ(link.RecordChanges, 2);
}

TEST_F(Links, GuardHandsErrorsToOneHandlerAndIgnoresSilentRefusals)
{
    QStringList errors;
    clientsSource.OnError = [&](const std::exception& e) { errors << ExceptionMessage(e); };
    clients.BeforeEdit = [](TDataSet&) { throw EAbort(); };
    // EAbort makes Guard return false without reaching OnError.
    EXPECT_FALSE(clientsSource.Guard([&] { clients.Edit(); }));
    EXPECT_TRUE(errors.isEmpty());
    clients.BeforeEdit = [](TDataSet&) { throw EZidoError("refusé"); };
    EXPECT_FALSE(clientsSource.Guard([&] { clients.Edit(); }));
    EXPECT_EQ(errors, QStringList({ "refusé" }));
    // Guard returns true when the action throws nothing.
    EXPECT_TRUE(clientsSource.Guard([&] { clients.Next(); }));
}

TEST_F(Links, DestroyingEitherSideUnlinks)
{
    auto source = std::make_unique<TDataSource>(&clients);
    TCountingLink link;
    link.SetDataSource(source.get());
    source.reset();
    EXPECT_EQ(link.DataSource(), nullptr);
    // Moving clients after its source is gone must not reach the destroyed source.
    clients.Next();
    {
        TTableDataSet temporary(file.Connection());
        temporary.SetTableName("ORDERS");
        temporary.Open();
        // The source now points at a data set that dies at the end of this block, and the check
        // below expects the pointer cleared.
        clientsSource.SetDataSet(&temporary);
    }
    EXPECT_EQ(clientsSource.DataSet(), nullptr);
}
