/*
 * Tests of form creation against real design files, driven through CreateForm and TObjectCreation.
 * CreateForm derives the data table name from the caption and refuses reserved, empty, too-short
 * or duplicate names before any insert; it can also copy a model form, taken from a separate
 * catalogue or from the design itself. The fixture writes and opens two fresh files, a design and
 * a catalogue. AddModel builds a two-page model whose fields link to each other and to another
 * form, and Fields renders each field of a form as one comparable line. RefusalOf turns an
 * EZidoError into its message, so each refusal is compared with the language-file text that SetUp
 * loads.
 */
#include "Connection.h"
#include "DesignFiles.h"
#include "DesignObjects.h"
#include "TestSupport.h"
#include "UFormCreation.h"
#include "ULang.h"
#include "UObjectCreate.h"

#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print a QString in failure messages as quoted text rather than as raw bytes.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The message of the refusal `f` raises; empty when it raises none.
template <typename F> QString RefusalOf(F&& f)
{
    // Only EZidoError counts as a refusal; any other exception passes through and fails the test.
    try {
        f();
    } catch (const EZidoError& e) {
        return e.Message();
    }
    // A null QString, which never equals a non-empty refusal text.
    return {};
}

QString Text(const char* key)
{
    // Reads the frmFormCreate section of the language file, so SetUp must already have set that
    // file.
    return Language.SectionText("frmFormCreate", key);
}

// A field row of a form; returns its key.
int AddField(zdb::TConnection& c, int form, const QString& name, int type, const QVariantMap& more = {})
{
    // Defaults for every field: a fixed position and size, page 0 and no link (FK_FORM_FIELD 0).
    QVariantMap values { { "FK_FORM", form }, { "FIELD_NAME", name }, { "CAPTION", name },
        { "FIELD_TYPE", type }, { "ATOP", 20 }, { "ALEFT", 10 }, { "AWIDTH", 100 }, { "AHEIGHT", 39 },
        { "PARENT_TAB", 0 }, { "FK_FORM_FIELD", 0 } };
    // QMap::insert of a whole map replaces values whose keys already exist, so `more` overrides
    // these defaults.
    values.insert(more);
    return int(InsertRow(c, "T_FORM_FIELDS", values));
}

// A design and a catalogue, both real design files at the current level.
class FormCreation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set first, because the expected refusal texts are looked up in this file.
        Language.SetFileName(SourcePath("data/Langs/English.lng"));
        // Each file is written fresh in the test directory and then opened on its own connection,
        // so design and catalogue never share rows.
        WriteNewDesign(dir.Path("d.rivo"));
        OpenForTest(design, dir.Path("d.rivo"));
        WriteNewDesign(dir.Path("Templates.rivo"));
        OpenForTest(catalogue, dir.Path("Templates.rivo"));
    }

    int Count(zdb::TConnection& c, const QString& tableAndWhere)
    {
        // The argument is pasted into the SQL, so it may carry a WHERE clause as well as a table
        // name.
        return c.Scalar("SELECT COUNT(*) FROM " + tableAndWhere).toInt();
    }

    // A model form of two pages: a relation list to another form, a View linked to the
    // model's own NUMBER field and showing two views, a fixed picture.
    int AddModel(zdb::TConnection& c)
    {
        // The foreign form whose TOWN field the model's relation list points at.
        const int other = AddTestForm(c, "Towns", "Places", 1);
        const int town = AddField(c, other, "TOWN", 1);
        // Raw SQL sets the layout and action columns that are copied later; TABS names two pages
        // separated by CRLF.
        c.Execute(
            "INSERT INTO T_FORM (CAPTION, CATEGORY, NORDER, TABLE_NAME, AWIDTH, AHEIGHT, TABS, TABS_POS, "
            "XML_ACTION, JS_ACTION) VALUES ('Orders', 'Sales', 2, 'ORDERS', 640, 480, :TABS, 1, '<xml/>', "
            "'go();')",
            { { "TABS", "Order\r\nLines" } });
        // Assumes the row just inserted has the highest key.
        const int model = c.Scalar("SELECT MAX(PK_FORM) FROM T_FORM").toInt();
        // NUMBER's key becomes the link target of LINES below, a link inside the model itself.
        const int number = AddField(c, model, "NUMBER", 2, { { "REQUIRED", true } });
        AddField(c, model, "TOWN", 5,
            { { "LIST_TYPE", 2 }, { "FK_FORM_FIELD", town }, { "USE_INTEGRITY", true } });
        // Placed on page 1 (PARENT_TAB 1), the model's second page.
        AddField(c, model, "LINES", 17,
            { { "FK_FORM_FIELD", number }, { "VALUES", " 3 12 " }, { "PARENT_TAB", 1 } });
        // The explicit length 6 keeps the bytes after the embedded zero, which a plain C string
        // would cut off.
        AddField(
            c, model, "LOGO", 8, { { "PICTURE", QByteArray("\x89PNG\0\1", 6) }, { "PICTURE_TYPE", ".png" } });
        // Kept so a test can check that a copy inside the design links to the same field.
        townField = town;
        return model;
    }

    // The new form's fields by name: "type/link field name or key/values/page".
    QStringList Fields(int form)
    {
        QStringList lines;
        // LEFT JOIN keeps fields without a link; L is the field that FK_FORM_FIELD points at.
        zdb::TStatement q = design.Prepare(
            "SELECT F.FIELD_NAME, F.FIELD_TYPE, F.FK_FORM_FIELD, L.FIELD_NAME, L.FK_FORM, F.[VALUES], "
            "F.PARENT_TAB "
            "FROM T_FORM_FIELDS F LEFT JOIN T_FORM_FIELDS L ON L.PK_FORM_FIELD=F.FK_FORM_FIELD "
            "WHERE F.FK_FORM=:F ORDER BY F.PK_FORM_FIELD");
        q.Bind("F", form);
        while (q.Next()) {
            // No linked row gives the raw key, e.g. "0". A link to a field of the same form gives
            // that field's name, and a link to another form gives "other:" plus its name. A copy
            // whose LINES still pointed at the model's NUMBER would therefore show "other:NUMBER".
            const QString link = q.Value(3).isNull() ? q.Value(2).toString()
                : q.Value(4).toInt() == form         ? q.Value(3).toString()
                                                     : "other:" + q.Value(3).toString();
            lines << QString("%1 %2 %3 [%4] p%5")
                         .arg(q.Value(0).toString(), q.Value(1).toString(), link, q.Value(5).toString(),
                             q.Value(6).toString());
        }
        return lines;
    }

    TTestDir dir;
    TDesignConnection design, catalogue;
    // Key of the Towns TOWN field set by the last AddModel; 0 until it runs.
    int townField = 0;
};

} // namespace

TEST_F(FormCreation, TheCaptionNamesTheTableAndReservedNamesAreRefusedBeforeAnyInsert)
{
    // The table name is the caption upper-cased: "Clients" gives CLIENTS.
    const int id = CreateForm(design, "Clients", "Sales", {});
    EXPECT_EQ(design.Scalar("SELECT TABLE_NAME FROM T_FORM WHERE PK_FORM=:P", { { "P", id } }).toString(),
        "CLIENTS");

    struct TCase {
        const char* caption;
        const char* category;
        QString refusal;
    };
    const TCase cases[] = {
        { "T_Test", "Sales", Text("msgReservedNameError").arg("T_TEST") },
        { "user", "Sales", Text("msgReservedNameError").arg("USER") },
        { "Local", "Sales", Text("msgReservedNameError").arg("LOCAL") },
        { "Order", "Sales", Text("msgReservedNameError").arg("ORDER") },
        { "select", "Sales", Text("msgReservedNameError").arg("SELECT") },
        { "True", "Sales", Text("msgReservedNameError").arg("TRUE") },
        { "??", "Sales", Text("msgEmptyTableName") },
        { "- -", "Sales", Text("msgEmptyTableName") },
        { "C", "Sales", Text("msgCaptionLengthError") },
        { "Suppliers", "S", Text("msgCategoryLengthError") },
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(RefusalOf([&] { CreateForm(design, c.caption, c.category, {}); }), c.refusal) << c.caption;
        // A refusal must not leave a transaction open.
        EXPECT_FALSE(design.InTransaction()) << c.caption;
    }
    // Only the Clients row from the start exists, so no refused case inserted anything.
    EXPECT_EQ(Count(design, "T_FORM"), 1);
    // Keywords that are names in the dialect stay allowed.
    EXPECT_FALSE(IsReservedTableName("LIMIT"));
    EXPECT_FALSE(IsReservedTableName("USERS"));
}

TEST_F(FormCreation, TwoFormsNeverShareADataTable)
{
    // Stored in lower case to show that the clash is found regardless of case.
    design.Execute(
        "INSERT INTO T_FORM (CAPTION, CATEGORY, NORDER, TABLE_NAME) VALUES ('Old', 'Sales', 4, 'clients')");
    const QString refusal = Text("msgFormAlreadyExist").arg("CLIENTS");
    // "Clients!" yields CLIENTS, which collides with the lower-case 'clients' of Old.
    EXPECT_EQ(RefusalOf([&] { CreateForm(design, "Clients!", "Sales", {}); }), refusal);
    // The caption "Old" repeats an existing caption; the expected refusal still names the derived
    // table OLD.
    EXPECT_EQ(
        RefusalOf([&] { CreateForm(design, "Old", "Sales", {}); }), Text("msgFormAlreadyExist").arg("OLD"))
        << "the engine's duplicate caption";
    EXPECT_EQ(Count(design, "T_FORM"), 1);
}

TEST_F(FormCreation, TheNewRowTakesTheNextOrderAndIsVisible)
{
    const int first = CreateForm(design, "Clients", "Sales", {});
    // In an empty design the first form takes order 1.
    EXPECT_EQ(design.Scalar("SELECT NORDER FROM T_FORM WHERE PK_FORM=:P", { { "P", first } }).toInt(), 1);
    design.Execute("UPDATE T_FORM SET NORDER=7");
    // The next order is the highest existing one plus one: 7 + 1 = 8.
    const int second = CreateForm(design, "Suppliers", "Sales", {});
    zdb::TStatement q
        = design.Prepare("SELECT NORDER, FVISIBLE, CREATED, CATEGORY FROM T_FORM WHERE PK_FORM=:P");
    q.Bind("P", second);
    ASSERT_TRUE(q.Next());
    EXPECT_EQ(q.Value(0).toInt(), 8);
    // StoredValue shows the raw column value; -1 is what the test expects for a visible form.
    EXPECT_EQ(q.StoredValue(1).toInt(), -1);
    EXPECT_TRUE(q.Value(2).toDateTime().isValid());
    EXPECT_EQ(q.Value(3).toString(), "Sales");
    // The returned key is the newest row's.
    EXPECT_EQ(second, design.Scalar("SELECT MAX(PK_FORM) FROM T_FORM").toInt());
}

TEST_F(FormCreation, AModelOfTheCatalogueIsCopiedWithItsOwnLinksAndWithoutForeignKeys)
{
    const int model = AddModel(catalogue);
    // A design form with the caption Towns must not capture the model's relation to the
    // catalogue's Towns.
    AddTestForm(design, "Towns", "Places", 1); // a design form of the same caption changes nothing
    const int id = CreateForm(design, "Orders 2024", "Sales", { &catalogue, model });

    // Across files, TOWN's link drops to 0 and the VALUES of LINES are emptied, while LINES keeps
    // its link to the copy's own NUMBER.
    EXPECT_EQ(Fields(id),
        QStringList({ "NUMBER 2 0 [] p0", "TOWN 5 0 [] p0", "LINES 17 NUMBER [] p1", "LOGO 8 0 [] p0" }));
    zdb::TStatement f
        = design.Prepare("SELECT REQUIRED, LIST_TYPE, USE_INTEGRITY, PICTURE, PICTURE_TYPE FROM "
                         "T_FORM_FIELDS WHERE FK_FORM=:F ORDER BY PK_FORM_FIELD");
    f.Bind("F", id);
    ASSERT_TRUE(f.Next());
    // REQUIRED arrives as stored -1.
    EXPECT_EQ(f.StoredValue(0).toInt(), -1);
    ASSERT_TRUE(f.Next());
    // TOWN keeps its list type and USE_INTEGRITY even though its link was dropped.
    EXPECT_EQ(f.Value(1).toInt(), 2);
    EXPECT_EQ(f.StoredValue(2).toInt(), -1);
    // Skips LINES to reach LOGO.
    ASSERT_TRUE(f.Next() && f.Next());
    EXPECT_EQ(f.Value(3).toByteArray(), QByteArray("\x89PNG\0\1", 6));
    EXPECT_EQ(f.Value(4).toString(), ".png");

    zdb::TStatement q = design.Prepare("SELECT AWIDTH, AHEIGHT, TABS, TABS_POS, XML_ACTION, JS_ACTION, "
                                       "TABLE_NAME FROM T_FORM WHERE PK_FORM=:P");
    q.Bind("P", id);
    ASSERT_TRUE(q.Next());
    // Size, pages, page position and both actions are copied; the caption "Orders 2024" gives the
    // table name ORDERS_2024.
    EXPECT_EQ(
        QStringList({ q.Value(0).toString(), q.Value(1).toString(), q.Value(2).toString(),
            q.Value(3).toString(), q.Value(4).toString(), q.Value(5).toString(), q.Value(6).toString() }),
        QStringList({ "640", "480", "Order\r\nLines", "1", "<xml/>", "go();", "ORDERS_2024" }));
    // Five rows: the Towns TOWN field and the model's four, all unchanged.
    EXPECT_EQ(Count(catalogue, "T_FORM_FIELDS"), 5) << "the catalogue is only read";
}

TEST_F(FormCreation, AModelOfTheDesignKeepsItsRelationAndViews)
{
    const int model = AddModel(design);
    const int id = CreateForm(design, "Orders copy", "Sales", { &design, model });
    // Within one file the relation keeps its foreign target and LINES keeps its values.
    EXPECT_EQ(Fields(id),
        QStringList({ "NUMBER 2 0 [] p0", "TOWN 5 other:TOWN [] p0", "LINES 17 NUMBER [ 3 12 ] p1",
            "LOGO 8 0 [] p0" }));
    // The copy points at the very same Towns field as the model.
    EXPECT_EQ(design
                  .Scalar("SELECT FK_FORM_FIELD FROM T_FORM_FIELDS WHERE FK_FORM=:F AND FIELD_NAME='TOWN'",
                      { { "F", id } })
                  .toInt(),
        townField);
    EXPECT_EQ(Fields(model),
        QStringList({ "NUMBER 2 0 [] p0", "TOWN 5 other:TOWN [] p0", "LINES 17 NUMBER [ 3 12 ] p1",
            "LOGO 8 0 [] p0" }))
        << "the model stays as it was";
}

TEST_F(FormCreation, ACopyThatFailsHalfWayLeavesNoNewForm)
{
    const int model = AddModel(catalogue);
    // The design refuses a second LINES field: the copy stops at the model's third field.
    const int existing = AddTestForm(design, "Invoices", "Sales", 1);
    // Invoices already owns a field named LINES.
    AddField(design, existing, "LINES", 1);
    // A unique index on FIELD_NAME over all forms makes the copy's insert of LINES fail partway.
    design.Execute("CREATE UNIQUE INDEX ONE_NAME ON T_FORM_FIELDS (FIELD_NAME)");
    const int forms = Count(design, "T_FORM");

    // The database error reaches the caller as zdb::EDatabaseError, not as a refusal.
    EXPECT_THROW(CreateForm(design, "Orders", "Sales", { &catalogue, model }), zdb::EDatabaseError);
    EXPECT_FALSE(design.InTransaction());
    // The form row inserted before the failure was rolled back together with the fields.
    EXPECT_EQ(Count(design, "T_FORM"), forms);
    // Only Invoices' LINES is left.
    EXPECT_EQ(Count(design, "T_FORM_FIELDS"), 1);

    // A model that vanished before the copy: no form either.
    catalogue.Execute("DELETE FROM T_FORM_FIELDS WHERE FK_FORM=:P", { { "P", model } });
    catalogue.Execute("DELETE FROM T_FORM WHERE PK_FORM=:P", { { "P", model } });
    // A missing model is refused with its own text instead of a database error.
    EXPECT_EQ(RefusalOf([&] {
        CreateForm(design, "Orders", "Sales", { &catalogue, model });
    }),
        Text("msgModelNotFound"));
    EXPECT_EQ(Count(design, "T_FORM"), forms);
}

TEST_F(FormCreation, CategoriesOfTheFourKindsWithTheDefaultInOrder)
{
    const int form = AddTestForm(design, "Clients", "Sales", 1);
    // An empty category is not listed.
    AddTestForm(design, "Notes", "", 2);
    // Categories come from all four kinds: forms, views, reports and statistics.
    design.Execute("INSERT INTO T_VIEW (CAPTION, CATEGORY, NORDER) VALUES ('All', 'Archive', 1)");
    design.Execute("INSERT INTO T_REPORT (CAPTION, CATEGORY, NORDER) VALUES ('List', 'Sales', 1)");
    design.Execute(
        "INSERT INTO T_QSTAT (CAPTION, CATEGORY, NORDER, FK_FORM) VALUES ('Per town', 'Zones', 1, :F)",
        { { "F", form } });
    const TObjectCreation creation(design, otForm);
    // The default "Forms" is added in sorted position.
    EXPECT_EQ(creation.Categories("Forms"), QStringList({ "Archive", "Forms", "Sales", "Zones" }));
    // "SALES" matches the existing Sales without regard to case, so it is not added a second time.
    EXPECT_EQ(creation.Categories("SALES"), QStringList({ "Archive", "Sales", "Zones" }));
    // An empty default adds nothing.
    EXPECT_EQ(creation.Categories(""), QStringList({ "Archive", "Sales", "Zones" }));
    // The next order is per kind: the one view has order 1, so the next is 2.
    EXPECT_EQ(TObjectCreation(design, otView).NextOrder(), 2);
    EXPECT_EQ(TObjectCreation(design, otReport).NextOrder(), 2);
}
