/*
 * Tests the form layer in two parts. The first covers the functions of FormDesign: splitting a
 * script, field geometry, tab order, pages, reading a design and locking user fields. The second
 * runs TFormData on a CUSTOMERS table whose NAME is referred to by ORDERS and NOTES. The fixture
 * sets design columns before OpenData creates the tables, and Open reads the design, ties the
 * delete confirmation to fConfirm and script events to fEvents, then opens the data.
 */
#include "Errors.h"
#include "FormData.h"
#include "FormDesign.h"
#include "FormFixture.h"
#include "UApplication.h"
#include "UParamKeys.h"

#include <gtest/gtest.h>

namespace {

// EAbort is caught before std::exception and reads "abort"; an empty result means the action
// raised nothing.
QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EAbort&) {
        return "abort";
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    }
    return QString();
}

} // namespace

TEST(FormDesign, SplitScriptEndsTheDeclarationsAtTheFirstActionLine)
{
    const struct {
        QString Script;
        QStringList Declarations, Body;
    } cases[] = {
        { "var a;\r\nvar b;\r\naction.x();\r\nf();", { "var a;", "var b;" }, { "action.x();", "f();" } },
        { "var a;\n$(\"x\").y();", { "var a;" }, { "$(\"x\").y();" } },
        { "var a;\n  $(\"x\").y();\n action.z();", {}, { "var a;", "  $(\"x\").y();", " action.z();" } },
        { "action.a();\nvar b;", {}, { "action.a();", "var b;" } },
        { "", {}, { "" } },
    };
    // The declarations are the leading lines before the first line that starts with "action." or
    // "$(" at the first column, and CRLF endings are split away. With no such line, as when they
    // are indented, everything is body, and an empty script gives one empty body line.
    for (const auto& c : cases) {
        const TSplitScript split = SplitScript(c.Script);
        EXPECT_EQ(split.Declarations, c.Declarations) << c.Script.toStdString();
        EXPECT_EQ(split.Body, c.Body) << c.Script.toStdString();
    }
}

TEST(FormDesign, GeometryGivesBoundLabelsTheirRoomAndRatingsTheirSize)
{
    const struct {
        TDesignFieldType Type;
        QRect Stored, Control, Label;
    } cases[] = {
        { TDesignFieldType::Text, { 10, 20, 100, 39 }, { 10, 38, 100, 21 }, { 10, 20, 100, 18 } },
        { TDesignFieldType::Memo, { 0, 0, 200, 80 }, { 0, 18, 200, 62 }, { 0, 0, 200, 18 } },
        { TDesignFieldType::Date, { 5, 5, 90, 39 }, { 5, 23, 90, 21 }, { 5, 5, 90, 18 } },
        { TDesignFieldType::Rate, { 7, 8, 300, 60 }, { 7, 8, 100, 19 }, {} },
        { TDesignFieldType::Checkbox, { 1, 2, 100, 21 }, { 1, 2, 100, 21 }, {} },
        { TDesignFieldType::Image, { 1, 2, 100, 75 }, { 1, 2, 100, 75 }, {} },
        { TDesignFieldType::Label, { 1, 2, 100, 18 }, { 1, 2, 100, 18 }, {} },
    };
    // Text, Memo and Date keep an 18-pixel label on top with the control below: {10,20,100,39}
    // gives label {10,20,100,18} and control {10,38,100,21}. A rating takes 100 by 19 at the
    // stored corner, and the other kinds keep the stored rectangle with no label.
    for (const auto& c : cases) {
        const TFieldGeometry g = FieldGeometry(c.Type, c.Stored);
        EXPECT_EQ(g.Control, c.Control) << int(c.Type);
        EXPECT_EQ(g.Label, c.Label) << int(c.Type);
    }
}

TEST(FormDesign, TabOrderSortsSixPlaceKeysAndLeavesOutUnfocusedKinds)
{
    QList<TFormField> fields;
    const std::pair<TDesignFieldType, int> rows[] = { { TDesignFieldType::Text, 10 },
        { TDesignFieldType::Label, 0 }, { TDesignFieldType::Numeric, 9 }, { TDesignFieldType::Rate, 1 },
        { TDesignFieldType::Shape, 2 }, { TDesignFieldType::FixedImage, 3 },
        { TDesignFieldType::Button, 100 }, { TDesignFieldType::Checkbox, 2 } };
    for (const auto& [type, order] : rows) {
        TFormField f;
        f.Type = type;
        f.TabOrder = order;
        fields << f;
    }
    // Indexes in tab order: the checkbox (2), numeric (9), text (10) and button (100), so 9 comes
    // before 10 as a number would; the label, rating, shape and fixed image are left out.
    EXPECT_EQ(TabOrderOf(fields), QList<int>({ 7, 2, 0, 6 }));
    // A first argument from 0 up to below the second is kept; 2 with 2 and -1 with 3 both give 0.
    EXPECT_EQ(PageOfField(1, 2), 1);
    EXPECT_EQ(PageOfField(2, 2), 0);
    EXPECT_EQ(PageOfField(-1, 3), 0);
}

TEST(FormDesign, ReadsPagesAndLocksTheUserFieldsForUsersOnly)
{
    TFormFixture app({ { "USERS", { { "LOGIN", 1 }, { "PROFILE", 5 }, { "NOTE", 1 } } } });
    // An empty TABS gives one empty tab, and an AWIDTH that is no number gives a width of 500.
    app.SetForm("USERS", { { "TABS", "" }, { "AWIDTH", "x" } });
    TFormDesign form = ReadFormDesign(app.Design, app.FormId("USERS"));
    EXPECT_EQ(form.Tabs, QStringList({ "" }));
    EXPECT_EQ(form.Width, 500);
    // A trailing CRLF adds no empty last tab.
    app.SetForm("USERS", { { "TABS", "Main\r\nMore\r\n" } });
    form = ReadFormDesign(app.Design, app.FormId("USERS"));
    EXPECT_EQ(form.Tabs, QStringList({ "Main", "More" }));
    ASSERT_EQ(form.Fields.size(), 3);

    TdmApplication application(app.Design);
    application.SetParam(
        TParamGroup::Security, ParamKey::USER_FIELD, QString::number(app.FieldId("USERS", "LOGIN")));
    application.SetParam(
        TParamGroup::Security, ParamKey::PROFIL_FIELD, QString::number(app.FieldId("USERS", "PROFILE")));
    TFormDesign admin = form;
    // With true every field stays enabled; with false the fields named by the USER_FIELD and
    // PROFIL_FIELD parameters, here LOGIN and PROFILE, are disabled.
    LockUserFields(admin, application, true);
    LockUserFields(form, application, false);
    QList<bool> enabled, adminEnabled;
    for (int i = 0; i < 3; ++i) {
        enabled << form.Fields[i].Enabled;
        adminEnabled << admin.Fields[i].Enabled;
    }
    EXPECT_EQ(enabled, QList<bool>({ false, false, true }));
    EXPECT_EQ(adminEnabled, QList<bool>({ true, true, true }));
    // An unknown form id raises an error.
    EXPECT_NE(ErrorOf([&] { ReadFormDesign(app.Design, 999); }), "");
}

// Customers whose NAME is referred to by two order forms: ORDERS with integrity, NOTES without.
class FormData : public ::testing::Test {
protected:
    FormData()
        : fApp({ { "CUSTOMERS", { { "NAME", 1 }, { "CITY", 1 }, { "CODE", 1, true }, { "VIP", 9 } } },
            { "ORDERS", { { "CUSTOMER", 5 }, { "QTY", 2 } } }, { "NOTES", { { "CUSTOMER", 5 } } } })
    {
        const int name = fApp.FieldId("CUSTOMERS", "NAME");
        // ORDERS.CUSTOMER becomes a list of CUSTOMERS.NAME with integrity set and the caption
        // "Customer"; NOTES.CUSTOMER is the same list with integrity off.
        fApp.SetField("ORDERS", "CUSTOMER",
            { { "LIST_TYPE", 2 }, { "FK_FORM_FIELD", name }, { "USE_INTEGRITY", -1 },
                { "CAPTION", "Customer" } });
        fApp.SetField(
            "NOTES", "CUSTOMER", { { "LIST_TYPE", 2 }, { "FK_FORM_FIELD", name }, { "USE_INTEGRITY", 0 } });
        fApp.SetField("CUSTOMERS", "CITY", { { "DEFAULT_VALUE", "Paris" }, { "READ_ONLY", -1 } });
        fApp.SetField("CUSTOMERS", "NAME", { { "REQUIRED", -1 }, { "CAPTION", "Name" } });
        fApp.SetField("CUSTOMERS", "VIP", { { "REQUIRED", -1 } });
        // Every design change comes before OpenData, so the data file is made from the final
        // design.
        fApp.OpenData();
    }

    std::unique_ptr<TFormData> Open(const TFormRights& rights = { true })
    {
        fForm = ReadFormDesign(fApp.Design, fApp.FormId("CUSTOMERS"));
        auto data = std::make_unique<TFormData>(fApp.Design, fApp.Data, fForm, rights);
        // The delete confirmation answers whatever fConfirm holds, and every script event run is
        // recorded in fEvents.
        data->ConfirmDelete = [this] { return fConfirm; };
        data->RunDataScript = [this](const QString& event) { fEvents << event; };
        data->Open();
        return data;
    }

    QStringList Column(const QString& sql)
    {
        QStringList values;
        zdb::TStatement query = fApp.Data.Prepare(sql);
        while (query.Next())
            values << query.Value(0).toString();
        return values;
    }

    void AddCustomers(const QStringList& names)
    {
        for (int i = 0; i < names.size(); ++i)
            fApp.Data.Execute("INSERT INTO CUSTOMERS (NAME, CODE) VALUES (:N, :C)",
                { { "N", names[i] }, { "C", names[i] + QString::number(i) } });
    }

    TFormFixture fApp;
    TFormDesign fForm;
    bool fConfirm = true;
    QStringList fEvents;
};

TEST_F(FormData, RightsDecideEditInsertDeleteAndTheProbe)
{
    const struct {
        TFormRights Rights;
        bool Edit, Insert, Delete;
    } cases[] = {
        { { true }, true, true, true },
        { { false, true, false, false }, true, false, false },
        { { false, false, true, false }, false, true, false },
        { { false, false, false, true }, false, false, true },
        { { false }, false, false, false },
    };
    for (const auto& c : cases) {
        fApp.Data.Execute("DELETE FROM CUSTOMERS");
        AddCustomers({ "Ann", "Bob" });
        // By the cases, { true } grants everything, while the second, third and fourth flags each
        // grant one of edit, insert and delete.
        auto data = Open(c.Rights);
        EXPECT_EQ(data->MayEdit(), c.Edit);
        const QString refused = "not allowed";
        EXPECT_EQ(ErrorOf([&] { data->Table.Edit(); }), c.Edit ? "" : refused);
        data->Table.Cancel();
        EXPECT_EQ(ErrorOf([&] { data->Table.Insert(); }), c.Insert ? "" : refused);
        data->Table.Cancel();
        data->Table.First();
        int asked = 0;
        // Counts the confirmations to show that a refused delete asks nothing.
        data->ConfirmDelete = [&] { return ++asked > 0; };
        EXPECT_EQ(ErrorOf([&] { data->Table.Delete(); }), c.Delete ? "" : refused);
        EXPECT_EQ(asked, c.Delete ? 1 : 0) << "a refused delete asks nothing";
        // an empty table: the probe inserts, whose refusal is silent
        fApp.Data.Execute("DELETE FROM CUSTOMERS");
        data->Table.Close();
        data->Open();
        EXPECT_EQ(data->MayEdit(), c.Insert) << "an edit of an empty table inserts";
        fEvents.clear();
        EXPECT_EQ(ErrorOf([&] { data->ProbeEdit(); }), "");
        EXPECT_EQ(data->Table.State(), zdb::TDataSetState::Browse);
        // The probe raises nothing and ends in Browse; it runs ON_INSERT only when MayUpdate and
        // the insert right both hold.
        EXPECT_EQ(fEvents, c.Rights.MayUpdate() && c.Insert ? QStringList({ "ON_INSERT" }) : QStringList());
    }
}

// The engine's words go to the details; a value no other record holds is left to them.
TEST_F(FormData, AValueAnotherRecordHoldsInAUniqueFieldNamesTheField)
{
    fApp.SetField("CUSTOMERS", "CODE", { { "CAPTION", "Login" } });
    AddCustomers({ "Ann", "Bob" }); // codes Ann0 and Bob1
    auto data = Open();
    auto refusal = [&](const std::function<void()>& change) {
        change();
        try {
            data->Table.Post();
        } catch (const std::exception& e) {
            // RecordError is called before Cancel, so it can still see the refused values and name
            // the field they belong to.
            const EZidoError shown = data->RecordError(e); // the refused values still in the record
            data->Table.Cancel();
            return shown;
        }
        return EZidoError("posted");
    };
    const EZidoError edited = refusal([&] {
        data->Table.Last();
        data->Table.Edit();
        // "ANN0" differs from Ann0 only in case, yet it is still refused as taken.
        data->Table.FieldByName("CODE").SetAsString("ANN0");
    });
    EXPECT_EQ(edited.Message(), "Login is taken");
    EXPECT_TRUE(edited.Details().contains("risque de doublon")) << edited.Details().toStdString();
    const EZidoError inserted = refusal([&] {
        data->Table.Append();
        data->Table.FieldByName("NAME").SetAsString("Cy");
        data->Table.FieldByName("CODE").SetAsString("Bob1");
    });
    EXPECT_EQ(inserted.Message(), "Login is taken");
    // An error that is not about a taken value passes through with its own message.
    EXPECT_EQ(data->RecordError(EZidoError("other")).Message(), "other");
}

TEST_F(FormData, DefaultsFillNewRecordsOnlyAndRequiredTextRefusesThePost)
{
    AddCustomers({ "Ann" });
    fApp.Data.Execute("UPDATE CUSTOMERS SET CITY='Lyon'");
    auto data = Open();
    // Editing an existing record keeps its stored city; the default is applied only to new
    // records.
    data->Table.Edit();
    EXPECT_EQ(data->Table.FieldByName("CITY").AsString(), "Lyon");
    data->Table.Cancel();

    data->Table.Append();
    EXPECT_EQ(data->Table.FieldByName("CITY").AsString(), "Paris"); // read-only for the user only
    // CITY is read-only for the user, so setting it raises an error.
    EXPECT_NE(ErrorOf([&] { data->Table.FieldByName("CITY").SetAsString("Rome"); }), "");
    EXPECT_EQ(ErrorOf([&] { data->Table.Post(); }), "Name is required");
    EXPECT_EQ(data->Table.State(), zdb::TDataSetState::Insert);
    data->Table.FieldByName("NAME").SetAsString("Zoe"); // the required check box stays unchecked
    EXPECT_EQ(ErrorOf([&] { data->Table.Post(); }), "");
    EXPECT_EQ(Column("SELECT CITY FROM CUSTOMERS ORDER BY ID"), QStringList({ "Lyon", "Paris" }));
    // ON_EDIT comes from the edit, ON_INSERT from the append, and ON_POST only from the post that
    // succeeded.
    EXPECT_EQ(fEvents, QStringList({ "ON_EDIT", "ON_INSERT", "ON_POST" }));
}

TEST_F(FormData, TheCascadeRewritesReferencesWithIntegrityWhenNoOtherCustomerHoldsTheName)
{
    AddCustomers({ "Ann", "Bob", "Bob" });
    fApp.Data.Execute("INSERT INTO ORDERS (CUSTOMER) VALUES ('Ann'), ('Bob'), ('Ann')");
    fApp.Data.Execute("INSERT INTO NOTES (CUSTOMER) VALUES ('Ann')");
    auto data = Open();
    auto rename = [&](int recNo, const QString& name) {
        data->Table.SetRecNo(recNo);
        data->Table.Edit();
        data->Table.FieldByName("NAME").SetAsString(name);
        return ErrorOf([&] { data->Table.Post(); });
    };
    // Renaming Ann rewrites the orders that keep integrity, while the note still names Ann.
    EXPECT_EQ(rename(1, "Anna"), "");
    EXPECT_EQ(Column("SELECT CUSTOMER FROM ORDERS ORDER BY ID"), QStringList({ "Anna", "Bob", "Anna" }));
    EXPECT_EQ(Column("SELECT CUSTOMER FROM NOTES"), QStringList({ "Ann" }));
    // another Bob still holds the name: the orders keep it
    EXPECT_EQ(rename(2, "Robert"), "");
    EXPECT_EQ(Column("SELECT CUSTOMER FROM ORDERS ORDER BY ID"), QStringList({ "Anna", "Bob", "Anna" }));

    // the row write fails (duplicate CODE): the cascade goes back with it
    data->Table.SetRecNo(1);
    data->Table.Edit();
    data->Table.FieldByName("NAME").SetAsString("Annie");
    data->Table.FieldByName("CODE").SetAsString("Bob1");
    // The new code Bob1 is held by the second customer, so the post fails and the record stays in
    // Edit.
    EXPECT_NE(ErrorOf([&] { data->Table.Post(); }), "");
    EXPECT_EQ(data->Table.State(), zdb::TDataSetState::Edit);
    // No transaction is left open, and neither the cascade to ORDERS nor the rename of customers
    // survives.
    EXPECT_FALSE(fApp.Data.InTransaction());
    EXPECT_EQ(Column("SELECT CUSTOMER FROM ORDERS ORDER BY ID"), QStringList({ "Anna", "Bob", "Anna" }));
    EXPECT_EQ(Column("SELECT NAME FROM CUSTOMERS ORDER BY ID"), QStringList({ "Anna", "Robert", "Bob" }));
}

TEST_F(FormData, ADeleteIsConfirmedAndRefusedWhileAnOrderRefersToTheCustomer)
{
    AddCustomers({ "Ann", "Bob", "Bob", "Cy" });
    fApp.Data.Execute("INSERT INTO ORDERS (CUSTOMER) VALUES ('Ann'), ('Bob')");
    fApp.Data.Execute("INSERT INTO NOTES (CUSTOMER) VALUES ('Cy')");
    auto data = Open();
    auto remove = [&](int recNo) {
        data->Table.SetRecNo(recNo);
        return ErrorOf([&] { data->Table.Delete(); });
    };
    fConfirm = false;
    // A declined confirmation aborts, and the customer stays.
    EXPECT_EQ(remove(1), "abort");
    fConfirm = true;
    EXPECT_EQ(remove(1), "still used in Customer of ORDERS form"); // by the captions the user knows
    EXPECT_EQ(remove(2), ""); // the other Bob remains
    EXPECT_EQ(remove(2), "still used in Customer of ORDERS form");
    EXPECT_EQ(remove(3), ""); // notes keep no integrity
    EXPECT_EQ(Column("SELECT NAME FROM CUSTOMERS ORDER BY ID"), QStringList({ "Ann", "Bob" }));
    // ON_DELETE is run only for the two deletes that went through.
    EXPECT_EQ(fEvents, QStringList({ "ON_DELETE", "ON_DELETE" }));
}

TEST_F(FormData, RefreshReadsAgainAtTheRecordNumberAndKeepsAPendingEdit)
{
    AddCustomers({ "Ann", "Bob", "Cy" });
    auto data = Open();
    data->Table.SetRecNo(2);
    fApp.Data.Execute("UPDATE CUSTOMERS SET NAME='Bea' WHERE NAME='Bob'");
    // Refresh answers true, reads again at record number 2 and runs ON_EDIT once.
    EXPECT_TRUE(data->Refresh());
    EXPECT_EQ(data->Table.RecNo(), 2);
    EXPECT_EQ(data->Table.FieldByName("NAME").AsString(), "Bea");
    EXPECT_EQ(fEvents, QStringList({ "ON_EDIT" }));

    data->Table.Edit();
    data->Table.FieldByName("NAME").SetAsString("Bee");
    // With an edit pending, Refresh answers false and leaves both the state and the typed value in
    // place.
    EXPECT_FALSE(data->Refresh());
    EXPECT_EQ(data->Table.State(), zdb::TDataSetState::Edit);
    EXPECT_EQ(data->Table.FieldByName("NAME").AsString(), "Bee");
}
