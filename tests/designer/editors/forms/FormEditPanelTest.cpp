/*
 * Tests the form editor's settings panel against a form whose rows the fixture writes straight
 * into T_FORM_FIELDS before Open builds the editor. Each test frames a control and drives the
 * panel's widgets. It then checks where the change lands: on the framed control, in the panel
 * itself, or, after SaveForm, in the stored row. Controls are looked up by their field name with a
 * leading underscore. Tests that reopen the form call editor.reset() first, so that Open reads the
 * saved rows again.
 */
#include "FormEditFixture.h"

#include "ULang.h"
#include "UObjSizer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

using T = TDesignFieldType;

// The parts of the settings page shown for the listed control, in a fixed order.
QString ShownParts(TfrmFormEdit& e)
{
    // Each visible panel and check box is named by its object name without the two-letter prefix,
    // so "pnCaption" gives "Caption". The order of the two lists fixes the order of the words,
    // which lets the result be compared as one string.
    QStringList shown;
    for (QWidget* part : { e.pnCaption, e.pnList, e.pnValues, e.pnRelationList, e.pnCurrencyString, e.pnDefValue,
             e.pnFixedImage, e.pnViews })
        if (!part->isHidden())
            shown << part->objectName().mid(2);
    for (QCheckBox* box : { e.ckUpperCase, e.ckRequired, e.ckReadOnly, e.ckUnique })
        if (!box->isHidden())
            shown << box->objectName().mid(2);
    return shown.join(' ');
}

} // namespace

// One row is added per type and each one is framed in turn. The words from ShownParts must match
// the table exactly, so a part shown or hidden by mistake fails the case named after its type.
TEST_F(FormEditTest, TheSettingsShownFollowTheType)
{
    const struct {
        T Type;
        const char* Parts;
    } cases[] = {
        { T::Text, "Caption DefValue UpperCase Required ReadOnly Unique" },
        { T::Numeric, "Caption DefValue Required ReadOnly Unique" },
        { T::Currency, "Caption CurrencyString Required ReadOnly" },
        { T::Password, "Caption Required ReadOnly" },
        { T::List, "Caption List Values DefValue Required ReadOnly" },
        { T::Date, "Caption Required ReadOnly Unique" },
        { T::Image, "Caption" },
        { T::FixedImage, "FixedImage" },
        { T::Checkbox, "Caption" },
        { T::RadioButton, "Caption Values" },
        { T::Rate, "Caption" },
        { T::PageControl, "Caption" },
        { T::Shape, "" },
        { T::Label, "Caption" },
        { T::Memo, "Caption DefValue UpperCase Required ReadOnly" },
        { T::Button, "Caption" },
        { T::View, "Views" },
    };
    int top = 0;
    for (const auto& c : cases)
        AddRow({ QString("F%1").arg(int(c.Type)), int(c.Type), 10, top += 90, 100, c.Type == T::Memo ? 80 : 39 });
    TfrmFormEdit& e = Open();
    for (const auto& c : cases) {
        TControlField* control = Control(QString("_F%1").arg(int(c.Type)));
        ASSERT_NE(control, nullptr) << int(c.Type);
        Frame(control);
        EXPECT_EQ(ShownParts(e).toStdString(), c.Parts) << FieldTypeName(c.Type).toStdString();
        // The name edit is read-only exactly for the types that IsDataFieldType accepts.
        EXPECT_EQ(e.edtName->isReadOnly(), IsDataFieldType(c.Type)) << int(c.Type);
    }
    // _F5 is framed again to show that the list kind picked with the radio buttons, and not the
    // type alone, decides the parts. A relation list shows RelationList in place of Values and
    // drops UpperCase. An automatic list shows UpperCase and no Values.
    Frame(Control("_F5"));
    e.rbRelationList->click();
    EXPECT_EQ(ShownParts(e).toStdString(), "Caption List RelationList DefValue Required ReadOnly");
    e.rbAutoList->click();
    EXPECT_EQ(ShownParts(e).toStdString(), "Caption List DefValue UpperCase Required ReadOnly");
    // While a control is framed, the general tab shows and the form's own tab stays hidden.
    EXPECT_TRUE(e.pcProperties->isTabVisible(e.pcProperties->indexOf(e.tsGeneral)));
    EXPECT_FALSE(e.pcProperties->isTabVisible(e.pcProperties->indexOf(e.tsForm)));
}

TEST_F(FormEditTest, ViewsOfAViewAreKeptAsBlankSeparatedKeys)
{
    // Thirteen views are added in order, and the check below expects them to have keys 1 to 13,
    // matching their captions.
    for (int i = 1; i <= 13; ++i)
        connection.Execute("INSERT INTO T_VIEW (CAPTION, NORDER) VALUES (:C, :N)", { { "C", QString("V%1").arg(i) }, { "N", i } });
    const int view = AddRow({ "View1", 17, 10, 10, 100, 75 });
    // VALUES holds view keys as numbers with blanks between them and a blank at each end, so each
    // key has to match as a whole number.
    connection.Execute("UPDATE T_FORM_FIELDS SET [VALUES]=' 13 ' WHERE PK_FORM_FIELD=:K", { { "K", view } });
    TfrmFormEdit& e = Open();
    Frame(Control("_View1"));
    ASSERT_EQ(e.lvViews->count(), 13);
    QStringList checked;
    for (int i = 0; i < e.lvViews->count(); ++i)
        if (e.lvViews->item(i)->checkState() == Qt::Checked)
            checked << e.lvViews->item(i)->text();
    EXPECT_EQ(checked, QStringList { "V13" }); // not V1 nor V3
    // Items are zero-based. Unchecking item 12 drops V13, and checking items 2 and 11 adds V3 and
    // V12, which the control then holds as " 3 12 ".
    e.lvViews->item(12)->setCheckState(Qt::Unchecked);
    e.lvViews->item(2)->setCheckState(Qt::Checked);
    e.lvViews->item(11)->setCheckState(Qt::Checked);
    // QTRY_COMPARE processes events and polls until the values match or it times out, so the
    // control may pick up the change after setCheckState returns.
    QTRY_COMPARE(Control("_View1")->Values(), QStringList { " 3 12 " });
    e.SaveForm();
    EXPECT_EQ(Value("SELECT [VALUES] FROM T_FORM_FIELDS").toString(), " 3 12 ");
    e.lvViews->item(2)->setCheckState(Qt::Unchecked);
    e.lvViews->item(11)->setCheckState(Qt::Unchecked);
    // With nothing checked, the value is a single blank rather than an empty string.
    QTRY_COMPARE(Control("_View1")->Values(), QStringList { " " });
}

TEST_F(FormEditTest, AViewLinkedToANewFieldStoresItsKeyAtTheSave)
{
    // The new field has no key until it is saved, so the save itself must fill in the view's link
    // with the key the new row receives.
    AddRow({ "View1", 17, 10, 100, 100, 75 });
    TfrmFormEdit& e = Open();
    Type({ "Client" });
    e.AddField(T::Text);
    Frame(Control("_View1"));
    // The combo offers only the new CLIENT field, so index 0 picks it, and PropertiesChange passes
    // the choice on to the control.
    ASSERT_EQ(e.cbxViewsField->count(), 1);
    e.cbxViewsField->setCurrentIndex(0);
    e.PropertiesChange();
    e.SaveForm();
    const int client = Value("SELECT PK_FORM_FIELD FROM T_FORM_FIELDS WHERE FIELD_NAME='CLIENT'").toInt();
    EXPECT_NE(client, 0);
    EXPECT_EQ(Value("SELECT FK_FORM_FIELD FROM T_FORM_FIELDS WHERE FIELD_NAME='View1'").toInt(), client);
    EXPECT_EQ(Control("_View1")->FkFormField(), client);
    // A second save, when CLIENT already has its key, must leave the link unchanged.
    e.SaveForm();
    EXPECT_EQ(Value("SELECT FK_FORM_FIELD FROM T_FORM_FIELDS WHERE FIELD_NAME='View1'").toInt(), client);
}

TEST_F(FormEditTest, DeletingTheFieldAViewLinksToClearsTheLink)
{
    // The views link to CLIENT and TOWN by key. Deleting both fields must leave both views
    // unlinked once saved, and also after the form is reopened.
    const int client = AddRow({ "CLIENT", 1, 10, 10 });
    const int town = AddRow({ "TOWN", 1, 10, 60 });
    AddRow({ "NOTE", 1, 200, 10 });
    AddRow({ "View1", 17, 10, 120, 100, 75 });
    AddRow({ "View2", 17, 200, 120, 100, 75 });
    connection.Execute(
        "UPDATE T_FORM_FIELDS SET FK_FORM_FIELD=:K WHERE FIELD_NAME='View1'", { { "K", client } });
    connection.Execute(
        "UPDATE T_FORM_FIELDS SET FK_FORM_FIELD=:K WHERE FIELD_NAME='View2'", { { "K", town } });
    TfrmFormEdit& e = Open();
    // Choosing town again in the panel puts the link on the control, so the deletion has to clear
    // it there as well.
    Frame(Control("_View2")); // chosen again in the panel: held to the control
    e.cbxViewsField->setCurrentIndex(e.cbxViewsField->findText("town"));
    e.PropertiesChange();
    // The watcher answers Yes to the delete confirmation for both deletions in the loop.
    TModalWatcher yes(QMessageBox::Yes);
    for (const char* name : { "_CLIENT", "_TOWN" }) {
        e.lvFields->setCurrentItem(
            e.lvFields->findItems(QString(name).mid(1).toLower(), Qt::MatchExactly).value(0));
        e.DeleteField();
    }
    ASSERT_EQ(CountRows("FIELD_TYPE=1"), 3); // until the save
    e.SaveForm();
    // The save removes the two deleted rows and keeps NOTE, and both views then store 0 as their
    // link.
    EXPECT_EQ(CountRows("FIELD_TYPE=1"), 1);
    EXPECT_EQ(CountRows("FIELD_TYPE=17 AND FK_FORM_FIELD=0"), 2);
    editor.reset();
    TfrmFormEdit& again = Open();
    Frame(Control("_View1"));
    // The reopened editor offers only NOTE, and nothing is selected in the combo.
    EXPECT_EQ(again.cbxViewsField->count(), 1); // NOTE, not chosen
    EXPECT_EQ(again.cbxViewsField->currentIndex(), -1);
    EXPECT_EQ(Control("_View1")->FkFormField(), 0);
}

TEST_F(FormEditTest, ARelationBindsToDataFieldsOfTheChosenFormOnly)
{
    const int other = AddTestForm(connection, "Towns", "Sales", 2);
    // Inserts a row into the other form directly and returns its key, read through LastInsertId.
    const auto addField = [&](const QString& name, int type) {
        connection.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, CAPTION, FIELD_TYPE, NORDER) VALUES "
                           "(:F, :N, :N, :T, 0)",
            { { "F", other }, { "N", name }, { "T", type } });
        return int(connection.LastInsertId());
    };
    const int town = addField("TOWN", 1);
    addField("Label1", 14);
    addField("Shape1", 13);
    addField("View1", 17);
    AddRow({ "CITY", 5, 10, 10 });
    TfrmFormEdit& e = Open();
    Frame(Control("_CITY"));
    e.rbRelationList->click();
    // Towns is the only other form, so the combo has one entry. Of its four rows, only TOWN may be
    // offered afterwards.
    ASSERT_EQ(e.cbxForm->count(), 1);
    e.cbxForm->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand to run the panel's handler.
    emit e.cbxForm->activated(0);
    ASSERT_EQ(e.cbxFormField->count(), 1);
    e.cbxFormField->setCurrentIndex(0);
    emit e.cbxFormField->activated(0);
    EXPECT_EQ(Control("_CITY")->FkFormField(), town);
    e.SaveForm();
    // The saved CITY row carries LIST_TYPE 2 and TOWN's key as FK_FORM_FIELD.
    EXPECT_EQ(CountRows("FIELD_NAME='CITY' AND LIST_TYPE=2 AND FK_FORM_FIELD=" + QString::number(town)), 1);

    // Reopened, the relation shows its form and field; back to a fixed list it keeps no key.
    editor.reset();
    TfrmFormEdit& again = Open();
    Frame(Control("_CITY"));
    EXPECT_EQ(again.cbxForm->currentText(), "Towns");
    EXPECT_EQ(again.cbxFormField->currentText(), "TOWN");
    // Switching back to a fixed list stores LIST_TYPE 0 and resets the key to 0.
    again.rbFixedList->click();
    again.SaveForm();
    EXPECT_EQ(CountRows("FIELD_NAME='CITY' AND LIST_TYPE=0 AND FK_FORM_FIELD=0"), 1);
}

TEST_F(FormEditTest, TheSystemCurrencyReplacesTheSymbol)
{
    const int price = AddRow({ "PRICE", 3, 10, 10 });
    // The row stores the symbol XX and, at the same time, asks for the system currency.
    connection.Execute("UPDATE T_FORM_FIELDS SET CURRENCY_STRING='XX', USE_SYS_CURRENCY_STRING=true WHERE "
                       "PK_FORM_FIELD=:K",
        { { "K", price } });
    TfrmFormEdit& e = Open();
    Frame(Control("_PRICE"));
    EXPECT_EQ(e.edtCurrencyString->text(), "XX"); // the stored symbol stays
    EXPECT_FALSE(e.edtCurrencyString->isEnabled());
    // Unticking the system currency makes the symbol editable. Ticking it again puts the locale's
    // currency symbol in place of the text and locks the edit.
    e.ckUseSysCurrencyString->click();
    EXPECT_TRUE(e.edtCurrencyString->isEnabled());
    e.ckUseSysCurrencyString->click();
    EXPECT_EQ(e.edtCurrencyString->text(), QLocale().currencySymbol(QLocale::CurrencySymbol));
    EXPECT_FALSE(e.edtCurrencyString->isEnabled());
}

TEST_F(FormEditTest, ARenameMustBeAFreeIdentifier)
{
    AddRow({ "Label1", 14, 10, 10, 100, 18 });
    AddRow({ "Label2", 14, 10, 50, 100, 18 });
    TfrmFormEdit& e = Open();
    Frame(Control("_Label1"));
    const struct {
        const char* Typed;
        const char* Name;
        bool Refused;
    } cases[] = { { "label2", "_Label1", true }, { "Bad name", "_Label1", true }, { "Titre", "_Titre", false } };
    for (const auto& c : cases) {
        // A new watcher for each case counts only that case's messages.
        TModalWatcher ok;
        e.edtName->setText(c.Typed);
        QTest::keyClick(e.edtName, Qt::Key_Return);
        EXPECT_EQ(ok.Texts.size(), c.Refused ? 1 : 0) << c.Typed;
        EXPECT_EQ(e.FramedControl()->Name(), c.Name) << c.Typed;
        // The edit shows the control's name without its leading underscore.
        EXPECT_EQ(e.edtName->text(), QString(c.Name).mid(1)) << c.Typed;
    }
}

TEST_F(FormEditTest, EverySettingSurvivesSaveAndReopen)
{
    // Settings are changed on two controls, saved, and then checked on the controls that a new
    // editor rebuilds from the stored rows.
    AddRow({ "NAME", 1, 10, 10 });
    AddRow({ "TOWN", 5, 10, 60, 120 });
    TfrmFormEdit& e = Open();
    Frame(Control("_NAME"));
    e.spLeft->setValue(40);
    e.spWidth->setValue(180);
    e.edtCaption->setText("Full name");
    // setText does not emit textEdited, so the signal is emitted to reach the panel's handler as
    // typing would.
    emit e.edtCaption->textEdited("Full name");
    e.edtDefValue->setText("none");
    emit e.edtDefValue->textEdited("none");
    // Each of these boxes starts unticked, so one click turns it on. ckEnabled is clicked to turn
    // the field off.
    for (QCheckBox* box : { e.ckRequired, e.ckUpperCase, e.ckUnique, e.ckReadOnly, e.ckLocked })
        box->click();
    e.ckEnabled->click();
    Frame(Control("_TOWN"));
    e.edtValues->setPlainText("Paris\nLyon");
    e.ckVisible->click();
    // Unticking Visible hides the control in the editor right away, before any save.
    EXPECT_TRUE(Control("_TOWN")->isHidden());
    e.SaveForm();

    editor.reset();
    Open();
    TControlField* name = Control("_NAME");
    // Left and width come from the spin boxes, while the top of 10 comes from the row.
    EXPECT_EQ(name->geometry(), QRect(40, 10, 180, 39));
    EXPECT_EQ(name->GetCaption(), "Full name");
    EXPECT_EQ(name->DefaultValue(), "none");
    EXPECT_TRUE(name->Required() && name->Uppercase() && name->AUnique() && name->ReadOnly() && name->Locked());
    EXPECT_FALSE(name->FieldEnabled());
    TControlField* town = Control("_TOWN");
    EXPECT_EQ(town->Values(), (QStringList { "Paris", "Lyon" }));
    EXPECT_TRUE(town->isHidden());
    // The values are stored one per line, with CRLF after each line, the last one included.
    EXPECT_EQ(Value("SELECT [VALUES] FROM T_FORM_FIELDS WHERE FIELD_NAME='TOWN'").toString(), "Paris\r\nLyon\r\n");
}
