/*
 * Tests TFormStore directly against a new design. Save writes a form and its field rows and
 * returns each row's key in input order, and the Load and lookup methods read them back. Save
 * always gets the full row list: a row carrying its key is updated in place, a row without one is
 * inserted, and any stored row left out is removed. A failing save leaves the stored rows
 * unchanged. The fixture opens the design, adds the Clients form, and builds rows with Field.
 */
#include "Connection.h"
#include "DesignFiles.h"
#include "FormStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class FormStoreTest : public ::testing::Test {
protected:
    FormStoreTest()
    {
        WriteNewDesign(dir.Path("d.rivo"));
        OpenForTest(connection, dir.Path("d.rivo"));
        formId = AddTestForm(connection, "Clients", "Sales", 1);
    }

    // Builds a row of the given type and position, 100 by 39, whose caption is the lower-cased
    // name.
    static TFieldRow Field(const QString& name, int type, int left, int top)
    {
        TFieldRow row;
        row.FieldName = name;
        row.Caption = name.toLower();
        row.FieldType = type;
        row.Left = left;
        row.Top = top;
        row.Width = 100;
        row.Height = 39;
        return row;
    }

    // Counts the rows of T_FORM_FIELDS that match the WHERE text, and "1=1" counts them all.
    int Count(const QString& where)
    {
        return connection.Scalar("SELECT COUNT(*) FROM T_FORM_FIELDS WHERE " + where).toInt();
    }

    TTestDir dir;
    TDesignConnection connection;
    int formId = 0;
    // store is declared after connection, so it is built with the connection already constructed.
    TFormStore store { connection };
    TFormProps form;
};

} // namespace

TEST_F(FormStoreTest, SavedRowsReadBackWithTheirKeys)
{
    TFieldRow picture = Field("LOGO", 8, 5, 6);
    picture.PictureType = ".png";
    picture.Picture = QByteArray("\x89PNG bytes", 10);
    picture.PictureAttrs = 5;
    TFieldRow list = Field("TOWN", 5, 50, 60);
    list.Values = "Paris\r\nLyon\r\n";
    list.Visible = false;
    list.Locked = true;
    list.UseSysCurrency = false;
    list.ParentTab = 1;
    list.FkFormField = 77;
    form.Tabs = QStringList { "One", "Two" };
    form.Category = "Sales";
    // Keys come back in the order the rows were passed in, and LoadFields reads the rows back in
    // that same order.
    const QList<int> keys = store.Save(formId, form, { picture, list }, QDateTime::currentDateTime());

    const QList<TFieldRow> rows = store.LoadFields(formId);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].PkFormField, keys[0]);
    EXPECT_EQ(rows[1].PkFormField, keys[1]);
    EXPECT_EQ(rows[0].Picture, picture.Picture);
    EXPECT_EQ(rows[0].PictureAttrs, 5);
    EXPECT_EQ(rows[1].Values, list.Values);
    EXPECT_FALSE(rows[1].Visible);
    EXPECT_TRUE(rows[1].Locked);
    EXPECT_FALSE(rows[1].UseSysCurrency);
    EXPECT_EQ(rows[1].ParentTab, 1);
    EXPECT_EQ(rows[1].FkFormField, 77);
    const TFormProps read = store.LoadForm(formId, "Main");
    EXPECT_EQ(read.Tabs, form.Tabs);
    // Tabs are stored in T_FORM as lines ending in CRLF.
    EXPECT_EQ(connection.Scalar("SELECT TABS FROM T_FORM").toString(), "One\r\nTwo\r\n");
}

TEST_F(FormStoreTest, ASecondSaveUpdatesTheRowsThatReferToThem)
{
    QList<TFieldRow> fields { Field("AMOUNT", 2, 10, 10) };
    // The key from the first save is put back into the row, so that the second save updates that
    // row rather than adding one.
    fields[0].PkFormField = store.Save(formId, form, fields, QDateTime::currentDateTime())[0];
    connection.Execute("INSERT INTO T_QSTAT (CAPTION, FK_FORM) VALUES ('By amount', :F)", { { "F", formId } });
    connection.Execute("INSERT INTO T_QSTAT_FIELDS (FK_QSTAT, FK_FORM_FIELD) VALUES ((SELECT MAX(PK_QSTAT) FROM "
                       "T_QSTAT), :K)",
        { { "K", fields[0].PkFormField } });

    fields[0].Left = 200;
    EXPECT_EQ(store.Save(formId, form, fields, QDateTime::currentDateTime()), QList<int> { fields[0].PkFormField });
    EXPECT_EQ(Count("ALEFT=200"), 1);
    // The T_QSTAT_FIELDS row that points at the field still exists, since the field row kept its
    // key.
    EXPECT_EQ(connection.Scalar("SELECT COUNT(*) FROM T_QSTAT_FIELDS").toInt(), 1);
}

TEST_F(FormStoreTest, RowsLeftOutAreDeleted)
{
    QList<TFieldRow> fields { Field("A1", 1, 0, 0), Field("B1", 1, 0, 50) };
    const QList<int> keys = store.Save(formId, form, fields, QDateTime::currentDateTime());
    fields.removeFirst();
    // B1 keeps its key and A1 is left out, so this save removes A1. The save with an empty list
    // then removes every row.
    fields[0].PkFormField = keys[1];
    store.Save(formId, form, fields, QDateTime::currentDateTime());
    EXPECT_EQ(Count("1=1"), 1);
    EXPECT_EQ(Count("FIELD_NAME='B1'"), 1);
    store.Save(formId, form, {}, QDateTime::currentDateTime());
    EXPECT_EQ(Count("1=1"), 0);
}

TEST_F(FormStoreTest, AFailedSaveChangesNothing)
{
    QList<TFieldRow> fields { Field("A1", 1, 0, 0) };
    fields[0].PkFormField = store.Save(formId, form, fields, QDateTime::currentDateTime())[0];
    // The temporary trigger aborts any update of T_FORM, which makes Save throw.
    connection.PrepareNative("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON T_FORM BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .Execute();
    QList<TFieldRow> changed { Field("B1", 1, 0, 0) };
    EXPECT_THROW(store.Save(formId, form, changed, QDateTime::currentDateTime()), zdb::EDatabaseError);
    // The failure leaves no transaction open, and A1 stays stored without being flagged for
    // deletion.
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_EQ(Count("FIELD_NAME='A1' AND FOR_DELETE=0"), 1);
    EXPECT_EQ(Count("1=1"), 1);

    connection.PrepareNative("DROP TRIGGER refuse").Execute();
    // With the trigger dropped, the same save replaces A1 by B1.
    store.Save(formId, form, changed, QDateTime::currentDateTime());
    EXPECT_EQ(Count("FIELD_NAME='B1'"), 1);
    EXPECT_EQ(Count("1=1"), 1);
}

TEST_F(FormStoreTest, SizeAndTabsDefaults)
{
    // A new form reads as 500 by 400, with the given default tab name as its only tab.
    TFormProps read = store.LoadForm(formId, "Main");
    EXPECT_EQ(read.Width, 500);
    EXPECT_EQ(read.Height, 400);
    EXPECT_EQ(read.Tabs, QStringList { "Main" });
    connection.Execute("UPDATE T_FORM SET AWIDTH=640, AHEIGHT=NULL");
    read = store.LoadForm(formId, "Main");
    EXPECT_EQ(read.Width, 640);
    // A NULL height alone falls back to 400, while the stored width is kept.
    EXPECT_EQ(read.Height, 400);
    // A form key with no row throws rather than returning defaults.
    EXPECT_THROW(store.LoadForm(formId + 1, "Main"), EZidoError);
}

TEST_F(FormStoreTest, CategoriesOfEveryKindOnce)
{
    AddTestForm(connection, "Orders", "sales", 2);
    AddTestForm(connection, "Notes", "", 3);
    connection.Execute("INSERT INTO T_VIEW (CAPTION, CATEGORY) VALUES ('All', 'Archive')");
    // Categories of forms and views are merged. The lower-case "sales" counts as Sales, and the
    // empty category is left out.
    EXPECT_EQ(store.LoadCategories(), (QStringList { "Archive", "Sales" }));
}

TEST_F(FormStoreTest, ALinkToARowOfTheSameSaveTakesItsNewKey)
{
    TFieldRow view = Field("View1", 17, 0, 0);
    // FkRow gives the index of another row in the same list, here CLIENT at index 1, whose key is
    // known only after Save inserts it.
    view.FkRow = 1;
    const QList<int> keys = store.Save(formId, form, { view, Field("CLIENT", 1, 0, 100) }, QDateTime::currentDateTime());
    EXPECT_EQ(connection.Scalar("SELECT FK_FORM_FIELD FROM T_FORM_FIELDS WHERE FIELD_NAME='View1'").toInt(), keys[1]);
}

TEST_F(FormStoreTest, RelationsOfferTheDataFieldsOfOtherForms)
{
    const int other = AddTestForm(connection, "Towns", "Sales", 2);
    const QList<int> keys = store.Save(other, form,
        { Field("TOWN", 1, 0, 0), Field("Label1", 14, 0, 50), Field("View1", 17, 0, 90), Field("ZIP", 2, 0, 200) },
        QDateTime::currentDateTime());
    EXPECT_EQ(store.OtherForms(formId), (QList<TKeyCaption> { TKeyCaption { other, "Towns" } }));
    // OtherForms leaves out the form it is given. DataFields skips Label1 and View1, so only TOWN
    // and ZIP are offered, with their captions.
    EXPECT_EQ(store.DataFields(other), (QList<TKeyCaption> { { keys[0], "town" }, { keys[3], "zip" } }));
    EXPECT_EQ(store.FormOfField(keys[3]), other);
    // A field key that does not exist gives form 0.
    EXPECT_EQ(store.FormOfField(keys[3] + 100), 0);
}
