/*
 * Tests that the form editor loads a form and writes it back unchanged. It also covers tab order,
 * page assignment, keys of added fields, failed saves, deletion at save time, the close question,
 * and pictures. Each test builds the form by SQL and AddRow, opens the editor, and compares Rows
 * snapshots or single values after SaveForm.
 */
#include "FormEditFixture.h"

#include "Connection.h"
#include "ULang.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

TEST_F(FormEditTest, LoadThenSaveKeepsEveryRow)
{
    // Two pages, a tab position, an icon and both actions, so each form column has a value to
    // keep.
    connection.Execute("UPDATE T_FORM SET AWIDTH=600, AHEIGHT=450, TABS=:T, TABS_POS=1, ICON_TYPE='.png', ICON=:I, "
                       "XML_ACTION='<xml/>', JS_ACTION='run();'",
        { { "T", "One\r\nTwo\r\n" }, { "I", TestPng(8, 6) } });
    AddRow({ "NAME", 1, 20, 10, 100, 39, 0, 0, 0 });
    // The last three values are page, NORDER and TAB_ORDER; this picture field sits on the first
    // page.
    const int picture = AddRow({ "FixedImage1", 8, 200, 10, 80, 60, 0, 1, 1 });
    connection.Execute("UPDATE T_FORM_FIELDS SET PICTURE_TYPE='.png', PICTURE=:P, PICTURE_ATTRS=5 WHERE PK_FORM_FIELD=:K",
        { { "P", TestPng(8, 6) }, { "K", picture } });
    const int town = AddRow({ "TOWN", 5, 20, 60, 150, 39, 0, 2, 2 });
    // Sets columns the editor must carry through although they are not the defaults AddRow writes.
    connection.Execute("UPDATE T_FORM_FIELDS SET [VALUES]=:V, VISIBLE=false, LOCKED=true, "
                       "USE_SYS_CURRENCY_STRING=false, REQUIRED=true, FK_FORM_FIELD=12 WHERE PK_FORM_FIELD=:K",
        { { "V", "Paris\r\nLyon\r\n" }, { "K", town } });
    const int notes = AddRow({ "NOTES", 15, 20, 20, 200, 80, 1, 0, 3 });
    connection.Execute("UPDATE T_FORM_FIELDS SET DEFAULT_VALUE='none', UPPERCASE=true, AUNIQUE=true, ENABLED=false, "
                       "READ_ONLY=true WHERE PK_FORM_FIELD=:K",
        { { "K", notes } });
    AddRow({ "Label1", 14, 20, 5, 100, 18, 1, 1, 0 });
    // Snapshot taken before Open, so it reflects only the SQL above.
    const std::string before = Rows();
    // Joins the form's columns into one value so that one comparison covers them all.
    const QVariant formBefore = Value("SELECT AWIDTH & '/' & AHEIGHT & '/' & TABS & '/' & TABS_POS & '/' & ICON_TYPE "
                                      "& '/' & XML_ACTION & '/' & JS_ACTION & '/' & CATEGORY FROM T_FORM");

    TfrmFormEdit& e = Open();
    ASSERT_EQ(e.Pages().size(), 2);
    EXPECT_EQ(e.pcForm->tabText(1), "Two");
    EXPECT_FALSE(e.Modified());
    e.SaveForm();
    // A save with no edits rewrites every field row as it was.
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Value("SELECT AWIDTH & '/' & AHEIGHT & '/' & TABS & '/' & TABS_POS & '/' & ICON_TYPE & '/' & "
                    "XML_ACTION & '/' & JS_ACTION & '/' & CATEGORY FROM T_FORM"),
        formBefore);
    EXPECT_EQ(Value("SELECT ICON FROM T_FORM").toByteArray(), TestPng(8, 6));
    // The save stamps UPDATED.
    EXPECT_FALSE(Value("SELECT UPDATED FROM T_FORM").isNull());
}

TEST_F(FormEditTest, TabOrderFollowsPositionsOverThePages)
{
    connection.Execute("UPDATE T_FORM SET TABS=:T", { { "T", "One\r\nTwo\r\n" } });
    AddRow({ "RIGHT1", 1, 300, 10, 100, 39, 0, 0 });
    AddRow({ "LEFT1", 1, 20, 10, 100, 39, 0, 1 });
    AddRow({ "TOP2", 1, 20, 0, 100, 39, 1, 0 });
    AddRow({ "LOW2", 1, 20, 50, 100, 39, 1, 1 });
    Open().SaveForm();
    EXPECT_EQ(Value("SELECT TAB_ORDER FROM T_FORM_FIELDS WHERE FIELD_NAME='RIGHT1'").toInt(), 1);
    // On the first page both fields share top 10, so LEFT1 at x 20 comes before RIGHT1 at x 300.
    EXPECT_EQ(Value("SELECT TAB_ORDER FROM T_FORM_FIELDS WHERE FIELD_NAME='LEFT1'").toInt(), 0);
    EXPECT_EQ(Value("SELECT TAB_ORDER FROM T_FORM_FIELDS WHERE FIELD_NAME='TOP2'").toInt(), 0);
    EXPECT_EQ(Value("SELECT TAB_ORDER FROM T_FORM_FIELDS WHERE FIELD_NAME='LOW2'").toInt(), 3);
}

TEST_F(FormEditTest, FieldsOfNoPageLoadOnTheFirst)
{
    connection.Execute("UPDATE T_FORM SET TABS=:T", { { "T", "One\r\nTwo\r\n" } });
    // Page -1, a null page and page 2 of a two-page form all fall outside the pages.
    AddRow({ "NEG", 1, 0, 0, 100, 39, -1 });
    AddRow({ "NUL", 1, 0, 50, 100, 39, QVariant() });
    AddRow({ "PAST", 1, 0, 100, 100, 39, 2 });
    AddRow({ "SECOND", 1, 0, 150, 100, 39, 1 });
    TfrmFormEdit& e = Open();
    EXPECT_EQ(e.Pages()[0]->DesignControls().size(), 3);
    e.SaveForm();
    // Those three are written back on page 0.
    EXPECT_EQ(CountRows("PARENT_TAB=0"), 3);
    EXPECT_EQ(CountRows("PARENT_TAB=1 AND FIELD_NAME='SECOND'"), 1);
}

TEST_F(FormEditTest, ANewFormOpensWithOnePageAndTheDefaultSize)
{
    TfrmFormEdit& e = Open();
    ASSERT_EQ(e.Pages().size(), 1);
    // A form without TABS gets one "Main" page at 500 by 400.
    EXPECT_EQ(e.pcForm->tabText(0), "Main");
    EXPECT_EQ(e.pcForm->size(), QSize(500, 400));
    e.SaveForm();
    // Each title is ended by CRLF, the last one included.
    EXPECT_EQ(Value("SELECT TABS FROM T_FORM").toString(), "Main\r\n");
    EXPECT_EQ(Value("SELECT AWIDTH FROM T_FORM").toInt(), 500);
}

TEST_F(FormEditTest, SavingAgainKeepsTheKeysOfAddedFields)
{
    TfrmFormEdit& e = Open();
    Type({ "Amount" });
    e.AddField(TDesignFieldType::Numeric);
    e.SaveForm();
    const int key = Value("SELECT PK_FORM_FIELD FROM T_FORM_FIELDS").toInt();
    // The first save gives the control the key of its new row.
    EXPECT_EQ(Control("_AMOUNT")->PkFormField(), key);
    connection.Execute("INSERT INTO T_QSTAT (CAPTION, FK_FORM) VALUES ('By amount', :F)", { { "F", formId } });
    connection.Execute(
        "INSERT INTO T_QSTAT_FIELDS (FK_QSTAT, FK_FORM_FIELD) VALUES ((SELECT MAX(PK_QSTAT) FROM T_QSTAT), :K)",
        { { "K", key } });

    // The second save updates that row in place, so the statistics row that refers to the key is
    // kept.
    Control("_AMOUNT")->SetLeft(120);
    e.SaveForm();
    EXPECT_EQ(Value("SELECT PK_FORM_FIELD FROM T_FORM_FIELDS WHERE ALEFT=120").toInt(), key);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T_QSTAT_FIELDS WHERE FK_FORM_FIELD=" + QString::number(key)).toInt(), 1);
}

TEST_F(FormEditTest, AFailedSaveKeepsTheRowsAndTheChanges)
{
    AddRow({ "NAME", 1, 20, 10 });
    const std::string before = Rows();
    TfrmFormEdit& e = Open();
    Type({ "Amount" });
    e.AddField(TDesignFieldType::Numeric);
    // A trigger that aborts any update of T_FORM makes the save fail.
    connection.PrepareNative("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON T_FORM BEGIN SELECT RAISE(ABORT, 'no'); END")
        .Execute();
    EXPECT_THROW(e.SaveForm(), zdb::EDatabaseError);
    EXPECT_TRUE(e.Modified());
    // The field table is unchanged, and the added control still has key 0.
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Control("_AMOUNT")->PkFormField(), 0);

    connection.PrepareNative("DROP TRIGGER refuse").Execute();
    e.SaveForm();
    EXPECT_FALSE(e.Modified());
    EXPECT_EQ(CountRows("FIELD_NAME='AMOUNT'"), 1);
    // Once the trigger is gone, the kept changes save: NAME and AMOUNT.
    EXPECT_EQ(CountRows("1=1"), 2);
}

TEST_F(FormEditTest, DeletedControlsLoseTheirRows)
{
    AddRow({ "NAME", 1, 20, 10 });
    TfrmFormEdit& e = Open();
    Frame(Control("_NAME"));
    TModalWatcher yes(QMessageBox::Yes);
    e.DeleteField();
    // Deleting removes the row only when the form is saved.
    EXPECT_EQ(CountRows("1=1"), 1); // until the save
    e.SaveForm();
    EXPECT_EQ(CountRows("1=1"), 0);
}

TEST_F(FormEditTest, CloseQueryAfterSelectingThenMovingAControl)
{
    AddRow({ "NAME", 1, 20, 10 });
    TfrmFormEdit& e = Open();
    EXPECT_TRUE(e.CloseQuery());
    Frame(Control("_NAME"));
    {
        TModalWatcher none;
        EXPECT_TRUE(e.CloseQuery()); // choosing a control changes nothing
        EXPECT_TRUE(none.Texts.isEmpty());
    }
    // Moving the control through its left box marks the form as modified.
    e.spLeft->setValue(60);
    {
        TModalWatcher cancel(QMessageBox::Cancel);
        // Cancel keeps the editor open.
        EXPECT_FALSE(e.CloseQuery());
        EXPECT_EQ(cancel.Texts, QStringList { Language.SectionText("frmFormEdit", "msgSaveConfirm") });
    }
    TModalWatcher yes(QMessageBox::Yes);
    // Yes saves and lets it close.
    EXPECT_TRUE(e.CloseQuery());
    EXPECT_FALSE(e.Modified());
}

TEST_F(FormEditTest, FormPropertiesAndPicturesAreSaved)
{
    TTestDir files;
    files.WriteFile("p.PNG", TestPng(8, 6));
    TfrmFormEdit& e = Open();
    e.AskPictureFileName = [&] { return files.Path("p.PNG"); };
    // The picture is read from the file given by AskPictureFileName.
    e.AddField(TDesignFieldType::FixedImage); // asks for its picture at once
    ASSERT_EQ(e.Controls().size(), 1);
    EXPECT_EQ(e.Controls()[0]->Picture().size(), QSize(8, 6));
    {
        TModalWatcher ok;
        e.btnSelectIcon->click();
        // The 8 by 6 picture raises the icon size warning, yet it is still saved.
        EXPECT_EQ(ok.Texts, QStringList { Language.SectionText("frmFormEdit", "msgIconSizeWarning") });
    }
    e.spFormWidth->setValue(640);
    e.cbxCategory->setCurrentText("Stock");
    e.SaveForm();
    EXPECT_EQ(Value("SELECT PICTURE FROM T_FORM_FIELDS").toByteArray(), TestPng(8, 6));
    // The type comes from the file's extension in lower case: "p.PNG" gives ".png".
    EXPECT_EQ(Value("SELECT PICTURE_TYPE FROM T_FORM_FIELDS").toString(), ".png");
    EXPECT_EQ(Value("SELECT ICON_TYPE & '/' & AWIDTH & '/' & CATEGORY FROM T_FORM").toString(), ".png/640/Stock");
    EXPECT_EQ(Value("SELECT ICON FROM T_FORM").toByteArray(), TestPng(8, 6));

    e.btnEraseIcon->click();
    EXPECT_TRUE(e.Modified());
    e.SaveForm();
    // Erasing the icon clears both ICON and ICON_TYPE.
    EXPECT_TRUE(Value("SELECT ICON FROM T_FORM").isNull());
    EXPECT_EQ(Value("SELECT ICON_TYPE FROM T_FORM").toString(), "");
}

TEST_F(FormEditTest, AFileThatHoldsNoPictureLeavesTheIcon)
{
    TTestDir files;
    files.WriteFile("icon.png", TestPng(32, 32));
    files.WriteFile("notes.png", "not a picture");
    TfrmFormEdit& e = Open();
    QString file = "icon.png";
    e.AskPictureFileName = [&] { return files.Path(file); };
    e.btnSelectIcon->click();
    e.SaveForm();
    file = "notes.png";
    e.btnSelectIcon->click();
    // A file that is no picture reports an error and changes nothing; the earlier 32 by 32 icon
    // stays and saves as before.
    EXPECT_EQ(Errors, QStringList { Language.SectionText("ControlField", "msgPictureError") });
    EXPECT_FALSE(e.Modified());
    EXPECT_EQ(e.imgIcon->pixmap().size(), QSize(32, 32));
    e.SaveForm();
    EXPECT_EQ(Value("SELECT ICON FROM T_FORM").toByteArray(), TestPng(32, 32));
    EXPECT_EQ(Value("SELECT ICON_TYPE FROM T_FORM").toString(), ".png");
}
