/*
 * Tests the form editor's field commands: adding fields through the label prompt, and the checks
 * on those labels. Also covered are stacking order, deletion and its questions, hiding and
 * locking, keyboard handling, type changes, which commands are enabled, and where new fields are
 * placed. Each test writes rows with AddRow before Open, because Open loads the form once. It then
 * drives TfrmFormEdit through its methods and actions. Results are read from the controls, the
 * fields list, or T_FORM_FIELDS after SaveForm. Type queues the answers the label prompt receives,
 * and a TModalWatcher gathers the message texts shown while it exists.
 */
#include "FormEditFixture.h"

#include "DesignFile.h"

#include "ULang.h"
#include "UObjSizer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Reads a message from the editor's language section, so the expected texts follow the loaded
// language file.
QString Text(const char* key)
{
    return Language.SectionText("frmFormEdit", key);
}

} // namespace

TEST_F(FormEditTest, AddingFieldsChecksTheirLabels)
{
    using T = TDesignFieldType;
    // Each case gives a field type, the prompt answers, the messages expected, and the control
    // names left on the form.
    const struct {
        T Type;
        QStringList Labels; // typed in turn; the prompt is cancelled after the last
        QStringList Errors;
        QStringList Names; // of the controls afterwards
    } cases[] = {
        { T::Text, { "x" }, { Text("msgFieldLengthError") }, {} },
        { T::Text, { "!!" }, { Text("msgFieldLengthError") }, {} },
        { T::Text, { "Id" }, { Text("msgFieldReservedNameError") }, {} },
        { T::Label, { "id" }, { Text("msgFieldReservedNameError") }, {} },
        { T::Button, { "User" }, { Text("msgFieldReservedNameError") }, {} },
        { T::Text, { "x", "Amount" }, { Text("msgFieldLengthError") }, { "_AMOUNT" } },
        { T::Label, { "" }, {}, { "_Label1" } },
        { T::Shape, {}, {}, { "_Shape1" } },
        { T::View, {}, {}, { "_View1" } },
    };
    for (const auto& c : cases) {
        // Drops the previous case's editor, so the new one opens on a form with no controls left
        // over.
        editor.reset();
        TfrmFormEdit& e = Open();
        // Created before the command so that it catches the messages raised by rejected labels.
        TModalWatcher ok;
        Type(c.Labels);
        // For { "x", "Amount" }, "x" is refused with the length error and the prompt asks again;
        // "Amount" is then accepted and the field is named "_AMOUNT". With no answers queued the
        // prompt is cancelled, yet shapes and views are still added, named by type and count.
        e.AddField(c.Type);
        EXPECT_EQ(ok.Texts, c.Errors) << c.Labels.join('|').toStdString();
        QStringList names;
        for (TControlField* control : e.Controls())
            names << control->Name();
        EXPECT_EQ(names, c.Names) << c.Labels.join('|').toStdString();
        // A refused or cancelled label leaves the form unmodified; only an added control marks it.
        EXPECT_EQ(e.Modified(), !c.Names.isEmpty());
    }
}

TEST_F(FormEditTest, ALabelNamedLikeAnotherFieldIsAskedAgain)
{
    TfrmFormEdit& e = Open();
    Type({ "Amount" });
    e.AddField(TDesignFieldType::Numeric);
    TModalWatcher ok;
    // "amount!" gives the name AMOUNT, which the numeric field already holds, so it is refused and
    // "Total" is asked for next.
    Type({ "amount!", "Total" });
    e.AddField(TDesignFieldType::Text);
    EXPECT_EQ(ok.Texts, QStringList { Text("msgNameAlreadyInUse").arg("AMOUNT") });
    EXPECT_EQ(Asked, (QStringList { "", "amount!" })); // the last input is offered again
    ASSERT_EQ(e.Controls().size(), 2);
    EXPECT_EQ(e.Controls()[1]->Name(), "_TOTAL");
    // The field just added is the framed one.
    EXPECT_EQ(e.FramedControl(), e.Controls()[1]);
}

TEST_F(FormEditTest, AnEmptyLabelShowsItsName)
{
    TfrmFormEdit& e = Open();
    Type({ "" });
    e.AddField(TDesignFieldType::Label);
    Type({ "" });
    e.AddField(TDesignFieldType::Label);
    ASSERT_EQ(e.Controls().size(), 2);
    // An empty label takes the name without its leading underscore as the caption; the second
    // label counts on from the first.
    EXPECT_EQ(e.Controls()[0]->GetCaption(), "Label1");
    EXPECT_EQ(e.Controls()[1]->Name(), "_Label2");
    // The fields list shows that caption too.
    EXPECT_EQ(e.lvFields->item(1)->text(), "Label2");
}

TEST_F(FormEditTest, StackingOrderIsTheSavedOrder)
{
    // Three type 1 fields at left 20 on the first page, stacked by NOrder 0, 1 and 2, so C1 is on
    // top.
    AddRow({ "A1", 1, 20, 10, 100, 39, 0, 0 });
    AddRow({ "B1", 1, 20, 60, 100, 39, 0, 1 });
    AddRow({ "C1", 1, 20, 110, 100, 39, 0, 2 });
    TfrmFormEdit& e = Open();
    // The name of the bottom-most field, from the first row by NORDER.
    const auto order = [&] { return Value("SELECT FIELD_NAME FROM T_FORM_FIELDS ORDER BY NORDER").toString(); };
    Frame(Control("_C1"));
    e.actForward->trigger(); // already at the top
    e.SaveForm();
    EXPECT_EQ(CountRows("FIELD_NAME='C1' AND NORDER=2"), 1);
    // Stepping C1 back one swaps it with B1: C1 gets NORDER 1 and B1 gets 2.
    e.StepField(false);
    e.SaveForm();
    EXPECT_EQ(CountRows("FIELD_NAME='C1' AND NORDER=1"), 1);
    EXPECT_EQ(CountRows("FIELD_NAME='B1' AND NORDER=2"), 1);
    Frame(Control("_B1"));
    e.SendToBack();
    e.SaveForm();
    EXPECT_EQ(order(), "B1");
    // The fields list follows the stacking order and shows captions, which AddRow writes in lower
    // case.
    EXPECT_EQ(e.lvFields->item(0)->text(), "b1");
    Frame(Control("_A1"));
    e.BringToFront();
    e.SaveForm();
    EXPECT_EQ(CountRows("FIELD_NAME='A1' AND NORDER=2"), 1);
    // Bringing A1 to the front keeps the sizer on it.
    EXPECT_EQ(e.ObjectSizer->ChildControl(), Control("_A1"));
}

TEST_F(FormEditTest, DeletingAsksOnlyForDataFields)
{
    AddRow({ "NAME", 1, 20, 10 });
    // Type 13 is a non-data field; deleting it asks nothing.
    AddRow({ "Shape1", 13, 200, 10, 100, 75 });
    const int town = AddRow({ "TOWN", 1, 20, 60 });
    const int note = AddRow({ "NOTE", 1, 20, 110 });
    // Two statistics queries group on the town (one on it alone), a third on something else.
    for (const char* caption : { "By town", "Alone", "Other" }) {
        connection.Execute("INSERT INTO T_QSTAT (CAPTION, CATEGORY, NORDER, FK_FORM) VALUES (:C, 'S', 1, :F)",
            { { "C", caption }, { "F", formId } });
        const int stat = Value("SELECT MAX(PK_QSTAT) FROM T_QSTAT").toInt();
        const int field = QString(caption) == "Other" ? note : town;
        connection.Execute("INSERT INTO T_QSTAT_FIELDS (FK_QSTAT, FK_FORM_FIELD, SORT_MODE, NORDER) VALUES (:Q, :F, 0, 0)",
            { { "Q", stat }, { "F", field } });
    }
    // "By town" gets a second row on the same field; the message still names it once.
    connection.Execute("INSERT INTO T_QSTAT_FIELDS (FK_QSTAT, FK_FORM_FIELD, SORT_MODE, NORDER) "
                       "SELECT PK_QSTAT, :F, 0, 1 FROM T_QSTAT WHERE CAPTION='By town'",
        { { "F", town } });
    TfrmFormEdit& e = Open();
    {
        // Answering No keeps both fields. The plain field asks the general confirmation. The town
        // asks the statistics confirmation, whose query captions come sorted and quoted: "Alone"
        // before "By town".
        TModalWatcher no(QMessageBox::No);
        Frame(Control("_NAME"));
        e.DeleteField();
        Frame(Control("_TOWN"));
        e.DeleteField();
        EXPECT_EQ(no.Texts,
            (QStringList { Text("msgFieldDeleteConfirm"),
                Text("msgFieldDeleteQStatConfirm").arg("\"Alone\", \"By town\"") }));
        EXPECT_NE(Control("_NAME"), nullptr);
        EXPECT_NE(Control("_TOWN"), nullptr);
    }
    // Yes would confirm any question, but deleting the shape raises none.
    TModalWatcher yes(QMessageBox::Yes);
    Frame(Control("_Shape1"));
    e.DeleteField();
    EXPECT_TRUE(yes.Texts.isEmpty());
    EXPECT_EQ(Control("_Shape1"), nullptr);
    // The sizer leaves a deleted control, and the list drops to the three remaining fields.
    EXPECT_FALSE(e.ObjectSizer->Attached());
    EXPECT_EQ(e.lvFields->count(), 3);
    // The next control is framed and listed on its own.
    Frame(Control("_NAME"));
    EXPECT_EQ(e.lvFields->currentItem()->text(), "name");
}

TEST_F(FormEditTest, HiddenFieldsStayListedAndSaved)
{
    AddRow({ "NAME", 1, 20, 10 });
    TfrmFormEdit& e = Open();
    Frame(Control("_NAME"));
    // Hiding unchecks the field's list entry, detaches the sizer and clears the panel's visible
    // box.
    e.HideField();
    EXPECT_TRUE(Control("_NAME")->isHidden());
    EXPECT_EQ(e.lvFields->item(0)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(e.ObjectSizer->Attached());
    EXPECT_FALSE(e.ckVisible->isChecked()); // the panel follows
    e.UpdateActions();
    EXPECT_TRUE(e.actShowField->isEnabled());
    e.SaveForm();
    EXPECT_EQ(CountRows("VISIBLE=false"), 1);
    // Showing the field again frames it; locking then holds both the sizer and the panel's box.
    e.ToggleField();
    EXPECT_FALSE(Control("_NAME")->isHidden());
    EXPECT_EQ(e.FramedControl(), Control("_NAME"));
    e.ToggleLock();
    EXPECT_TRUE(e.ObjectSizer->Locked());
    EXPECT_TRUE(e.ckLocked->isChecked());
    e.SaveForm();
    EXPECT_EQ(CountRows("VISIBLE=true AND LOCKED=true"), 1);
}

TEST_F(FormEditTest, KeysActOnTheFramedFieldOnlyFromTheKeyboardTarget)
{
    AddRow({ "NAME", 1, 20, 10 });
    TfrmFormEdit& e = Open();
    // Focus only moves once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    e.cbxCategory->setFocus();
    e.cbxCategory->lineEdit()->setCursorPosition(0);
    Frame(Control("_NAME"));
    QApplication::processEvents();
    // Framing a control gives the keyboard target the focus.
    ASSERT_TRUE(e.ZAC->hasFocus());
    e.cbxCategory->setFocus();
    e.cbxCategory->lineEdit()->setCursorPosition(0);
    // With the combobox focused, Delete edits its text: "Sales" loses its first letter and the
    // field stays visible.
    QTest::keyClick(e.cbxCategory->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(e.cbxCategory->currentText(), "ales");
    EXPECT_FALSE(Control("_NAME")->isHidden());

    e.ZAC->setFocus();
    // Once the keyboard target has focus, Right moves the field from x 20 to 30 and Delete hides
    // it.
    QTest::keyClick(e.ZAC, Qt::Key_Right);
    EXPECT_EQ(Control("_NAME")->x(), 30);
    QTest::keyClick(e.ZAC, Qt::Key_Delete);
    EXPECT_TRUE(Control("_NAME")->isHidden());
}

TEST_F(FormEditTest, TypeChangesOfferTheOtherEditFields)
{
    // NOTES (type 15) can change type; DONE (type 9) cannot.
    AddRow({ "NOTES", 15, 20, 10, 150, 80 });
    AddRow({ "DONE", 9, 20, 120, 100, 21 });
    TfrmFormEdit& e = Open();
    Frame(Control("_NOTES"));
    e.btnChangeType->click();
    QStringList entries;
    for (QAction* action : e.ppChangeType->actions())
        entries << action->text();
    // The menu opened by the click is closed and the editor made active again before an entry is
    // triggered.
    e.ppChangeType->hide();
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    EXPECT_EQ(entries, (QStringList { "Number", "Password", "Date", "Currency", "List" }));
    // The last entry, List, changes the type but keeps the width of 150.
    e.ppChangeType->actions()[4]->trigger();
    EXPECT_EQ(Control("_NOTES")->FieldType(), TDesignFieldType::List);
    EXPECT_EQ(Control("_NOTES")->width(), 150);
    EXPECT_TRUE(e.Modified());

    TModalWatcher ok;
    Frame(Control("_DONE"));
    e.btnChangeType->click();
    // A type with no alternatives shows a message and leaves the menu empty.
    EXPECT_EQ(ok.Texts, QStringList { Text("msgNoChangeType") });
    EXPECT_TRUE(e.ppChangeType->isEmpty());
}

TEST_F(FormEditTest, CommandsNeedWhatTheyActOn)
{
    AddRow({ "A1", 1, 20, 10 });
    AddRow({ "B1", 1, 200, 10 });
    TfrmFormEdit& e = Open();
    e.UpdateActions();
    // With nothing framed, delete and align are disabled while select-all stays enabled.
    EXPECT_FALSE(e.actDeleteField->isEnabled());
    EXPECT_FALSE(e.actAlignLeft->isEnabled());
    EXPECT_TRUE(e.actSelectAll->isEnabled());
    Frame(Control("_A1"));
    EXPECT_TRUE(e.actDeleteField->isEnabled());
    EXPECT_TRUE(e.actForward->isEnabled());
    // Aligning needs several selected controls, and deleting needs exactly one framed.
    EXPECT_FALSE(e.actAlignTop->isEnabled());
    e.actSelectAll->trigger();
    e.UpdateActions();
    EXPECT_TRUE(e.actAlignTop->isEnabled());
    EXPECT_FALSE(e.actDeleteField->isEnabled());
    // B1 is moved down to 100, and the group is selected again before aligning, which brings it
    // back to A1's top of 10.
    Control("_B1")->SetTop(100);
    e.actSelectAll->trigger();
    e.actAlignTop->trigger();
    EXPECT_EQ(Control("_B1")->y(), 10);
    EXPECT_FALSE(e.actAddButton->isVisible());
}

TEST_F(FormEditTest, EachNewFieldIsPlacedClearOfTheOthers)
{
    AddRow({ "OLD", 1, 20, 20 }); // where new fields start, and beside it
    // WIDE, at x 140 and 200 wide, takes room beside OLD that new fields must avoid.
    AddRow({ "WIDE", 1, 140, 40, 200 });
    TfrmFormEdit& e = Open();
    QStringList labels;
    for (int i = 0; i < 12; ++i)
        labels << QStringLiteral("Field %1").arg(i);
    for (const QString& label : labels) {
        Type({ label });
        e.AddField(TDesignFieldType::Text);
    }
    const QList<TControlField*> controls = e.Controls();
    // Two rows plus twelve added fields.
    ASSERT_EQ(controls.size(), 14);
    EXPECT_EQ(controls[3]->x(), controls[2]->x()) << "a column first";
    EXPECT_GT(controls[3]->y(), controls[2]->y());
    // Each new control is checked against every control before it.
    for (int i = 1; i < controls.size(); ++i)
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry())) << i << " over " << j;
    for (const TControlField* control : controls)
        EXPECT_TRUE(e.Surface()->rect().contains(control->geometry())) << control->Name().toStdString();

    // a full page: each new one below the lowest, on a page grown to hold it, and in sight
    const int height = e.Surface()->height();
    for (int i = 0; i < 30; ++i) {
        Type({ QStringLiteral("More %1").arg(i) });
        e.AddField(TDesignFieldType::Text);
        // The newest field must be at least partly visible in the editor.
        EXPECT_FALSE(e.Controls().last()->visibleRegion().isEmpty()) << i;
    }
    const QList<TControlField*> all = e.Controls();
    // 2 + 12 + 30 controls.
    ASSERT_EQ(all.size(), 44);
    for (int i = 1; i < all.size(); ++i) {
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(all[i]->geometry().intersects(all[j]->geometry())) << i << " over " << j;
        EXPECT_TRUE(e.Surface()->rect().contains(all[i]->geometry())) << i;
    }
    // The page grows to hold fields added past its old height, and the form-height box shows that
    // height.
    EXPECT_GT(e.Surface()->height(), height);
    EXPECT_EQ(e.pcForm->height(), e.spFormHeight->value()) << "the form's height shows the page's";
}

// The sample's Contacts page has no room left: new fields go below its controls, cover none and
// come into sight, and the form keeps its new height.
TEST_F(FormEditTest, NewFieldsOnTheSamplesFullPageCoverNothingAndShow)
{
    // Replaces the fixture's fresh design with a copy of the sample file, then takes the Contacts
    // form's key.
    connection.Close();
    ASSERT_TRUE(CopyDesignFile(StagePath("Samples/English/Sample.rivo"), dir.Path("s.rivo")));
    OpenForTest(connection, dir.Path("s.rivo"));
    formId = Value("SELECT PK_FORM FROM T_FORM WHERE CAPTION='Contacts'").toInt();
    ASSERT_GT(formId, 0);
    TfrmFormEdit& e = Open();
    const QList<TControlField*> before = e.Controls();
    for (int i = 0; i < 5; ++i) {
        Type({ QStringLiteral("Extra %1").arg(i) });
        e.AddField(TDesignFieldType::Text);
        TControlField* added = e.Controls().last();
        EXPECT_FALSE(added->visibleRegion().isEmpty()) << i;
        EXPECT_TRUE(e.Surface()->rect().contains(added->geometry())) << i;
    }
    const QList<TControlField*> all = e.Controls();
    ASSERT_EQ(all.size(), before.size() + 5);
    // Only the added fields are checked, and only against controls on the same page, since
    // controls on different pages may share coordinates.
    for (int i = int(before.size()); i < all.size(); ++i)
        for (int j = 0; j < i; ++j) {
            if (all[j]->parentWidget() == all[i]->parentWidget()) {
                EXPECT_FALSE(all[i]->geometry().intersects(all[j]->geometry()))
                    << all[i]->Name().toStdString() << " over " << all[j]->Name().toStdString();
            }
        }
    e.SaveForm();
    // The saved form height is the grown one.
    EXPECT_EQ(Value(QStringLiteral("SELECT AHEIGHT FROM T_FORM WHERE PK_FORM=%1").arg(formId)).toInt(),
        e.pcForm->height());
}
