// The statistics-query creation dialog and editor on a real design file: creation, load, the
// grouping commands, the form choice and the save in one transaction.
#include "Connection.h"
#include "DesignFiles.h"
#include "ErrorDisplay.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UQStatCreate.h"
#include "UQStatCreation.h"
#include "UQStatEdit.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A stored grouping row: field caption, SORT_MODE, NORDER.
struct TStoredField {
    // One row of T_QSTAT_FIELDS as the tests compare it. PrintTo lets gtest print a mismatch as
    // caption/mode/order.
    QString Caption;
    int SortMode, Order;
    bool operator==(const TStoredField&) const = default;
};
void PrintTo(const TStoredField& f, std::ostream* os) { *os << f.Caption.toStdString() << "/" << f.SortMode << "/" << f.Order; }

class QStatDesigner : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallWidgetTranslation(Language);
        Language.SetFileName(SourcePath("data/Langs/English.lng"));
        WriteNewDesign(dir.Path("Shop.rivo"));
        OpenForTest(design, dir.Path("Shop.rivo"));
        clients = AddTestForm(design, "Clients", "Sales", 1);
        orders = AddTestForm(design, "Orders", "Sales", 2);
        // Of these twelve fields only Age, Born, Group, Stars and Town are listed as free for the
        // query, as the first test expects.
        const std::pair<const char*, int> fields[] = { { "Town", 1 }, { "Age", 2 }, { "Price", 3 }, { "Code", 4 },
            { "Group", 5 }, { "Born", 6 }, { "Photo", 7 }, { "VIP", 9 }, { "Kind", 10 }, { "Stars", 11 },
            { "Title", 14 }, { "Notes", 15 } };
        int order = 0;
        for (const auto& [caption, type] : fields)
            AddField(clients, caption, type, order++);
        AddField(orders, "Amount", 2, 0);
        AddField(orders, "Date", 6, 1);
        // id is the query under test. It is created on Clients and starts with no grouping rows.
        id = CreateQStat(design, "Clients by town", "Stats", clients);
    }

    // The field name is the caption upper-cased. Captions are unique across both forms here, so
    // Field can look them up by caption alone.
    void AddField(int form, const QString& caption, int type, int order)
    {
        design.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE, CAPTION, NORDER) VALUES "
                       "(:F, :N, :T, :C, :O)",
            { { "F", form }, { "N", caption.toUpper() }, { "T", type }, { "C", caption }, { "O", order } });
    }
    int Field(const QString& caption)
    {
        return design.Scalar("SELECT PK_FORM_FIELD FROM T_FORM_FIELDS WHERE CAPTION=:C", { { "C", caption } }).toInt();
    }
    // Writes grouping rows for the query straight into the table, bypassing the editor, so that
    // Open loads them.
    void Store(const QList<TStoredField>& fields)
    {
        for (const TStoredField& f : fields)
            design.Execute("INSERT INTO T_QSTAT_FIELDS (FK_QSTAT, FK_FORM_FIELD, SORT_MODE, NORDER) VALUES (:Q, :F, :M, :N)",
                { { "Q", id }, { "F", Field(f.Caption) }, { "M", f.SortMode }, { "N", f.Order } });
    }
    QList<TStoredField> Stored()
    {
        QList<TStoredField> fields;
        zdb::TStatement q = design.Prepare(
            "SELECT CAPTION, SORT_MODE, T_QSTAT_FIELDS.NORDER FROM T_QSTAT_FIELDS, T_FORM_FIELDS WHERE "
            "T_QSTAT_FIELDS.FK_FORM_FIELD=PK_FORM_FIELD AND FK_QSTAT=:Q ORDER BY T_QSTAT_FIELDS.NORDER");
        q.Bind("Q", id);
        while (q.Next())
            fields.append({ q.Value(0).toString(), q.Value(1).toInt(), q.Value(2).toInt() });
        return fields;
    }
    // The host's Guard sends command errors to the fixture's error display. Load runs before show,
    // and the fixed size keeps the item positions and column widths the tests rely on.
    std::unique_ptr<TfrmQStatEdit> Open()
    {
        TEditHost host;
        host.Connection = &design;
        host.ObjectId = id;
        host.Guard = [this](const std::function<void()>& command) { errors.Guard(command); };
        auto editor = std::make_unique<TfrmQStatEdit>(std::move(host));
        editor->Load();
        editor->resize(900, 600);
        editor->show();
        return editor;
    }
    static QStringList Captions(const QTreeWidgetItem* group)
    {
        QStringList captions;
        for (int i = 0; i < group->childCount(); ++i)
            captions << group->child(i)->text(0);
        return captions;
    }
    // Selects the item of a field by a click on it.
    void Click(TfrmQStatEdit& editor, const QString& caption)
    {
        const QList<QTreeWidgetItem*> found = editor.lvFields->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        editor.lvFields->scrollToItem(found[0]);
        QTest::mouseClick(editor.lvFields->viewport(), Qt::LeftButton, {}, editor.lvFields->visualItemRect(found[0]).center());
        ASSERT_EQ(editor.SelectedField(), Field(caption));
    }

    TTestDir dir;
    TDesignConnection design;
    TErrorDisplay errors;
    int clients = 0, orders = 0, id = 0;
};

} // namespace

TEST_F(QStatDesigner, ANewQueryOffersTheCountableFieldsByCaption)
{
    auto editor = Open();
    EXPECT_EQ(editor->StatGroup->text(0), Language.SectionText("frmQStatEdit", "StatGroup"));
    EXPECT_EQ(editor->StatGroup->childCount(), 0);
    // The free fields are listed by caption, and the second column shows their type name. Loading
    // alone does not mark the editor modified.
    EXPECT_EQ(Captions(editor->FreeGroup), QStringList({ "Age", "Born", "Group", "Stars", "Town" }));
    EXPECT_EQ(editor->FreeGroup->child(0)->text(1), "Numeric");
    EXPECT_EQ(editor->cbxForm->currentText(), "Clients");
    EXPECT_EQ(editor->cbxCategory->currentText(), "Stats");
    EXPECT_FALSE(editor->Modified());

    // After a grouping row for Stars is stored, reopening shows Stars under the grouping group and
    // no longer among the free fields.
    Store({ { "Stars", 2, 0 } });
    editor = Open();
    EXPECT_EQ(Captions(editor->StatGroup), QStringList({ "Stars" }));
    EXPECT_EQ(Captions(editor->FreeGroup), QStringList({ "Age", "Born", "Group", "Town" }));
}

TEST_F(QStatDesigner, SavingWithoutChangesKeepsTheRows)
{
    Store({ { "Town", 3, 0 }, { "Age", 2, 1 }, { "Born", 4, 2 } });
    // The icon and the other columns must survive a save with no edits. Only UPDATED is written,
    // and it ends up not null.
    design.Execute("UPDATE T_QSTAT SET ICON=:I, ICON_TYPE='.png' WHERE PK_QSTAT=:Q", { { "I", TestPng(32, 32) }, { "Q", id } });
    const QList<TStoredField> before = Stored();
    auto editor = Open();
    editor->Save();
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(design.Scalar("SELECT FK_FORM FROM T_QSTAT WHERE PK_QSTAT=:Q", { { "Q", id } }).toInt(), clients);
    EXPECT_EQ(design.Scalar("SELECT ICON FROM T_QSTAT WHERE PK_QSTAT=:Q", { { "Q", id } }).toByteArray(), TestPng(32, 32));
    EXPECT_EQ(design.Scalar("SELECT CATEGORY FROM T_QSTAT WHERE PK_QSTAT=:Q", { { "Q", id } }).toString(), "Stats");
    EXPECT_FALSE(design.Scalar("SELECT UPDATED FROM T_QSTAT WHERE PK_QSTAT=:Q", { { "Q", id } }).isNull());
}

TEST_F(QStatDesigner, AStoredModeThatNoCommandGivesShowsAsTheFirstAndIsSavedAsOne)
{
    // Modes 0 and 9 are given by no command. Age still enables the first mode action, and the save
    // writes both rows with mode 1.
    Store({ { "Town", 0, 0 }, { "Age", 9, 1 } });
    auto editor = Open();
    editor->SelectField(Field("Age"));
    EXPECT_TRUE(editor->actModeSort[0]->isEnabled());
    editor->Save();
    EXPECT_EQ(Stored(), (QList<TStoredField> { { "Town", 1, 0 }, { "Age", 1, 1 } }));
}

// Each step clicks a field and runs a command; then the grouping fields, and whether Up and
// Down are enabled on the field.
TEST_F(QStatDesigner, GroupingCommandsCountTheGroupingFieldsOnly)
{
    auto editor = Open();
    const struct {
        const char* Field;
        // Up is disabled on the first grouping field and Down on the last. A field just taken out
        // is a candidate, so both are disabled on it.
        QAction* TfrmQStatEdit::*Command; // null: a double click
        int Mode;                          // with Command null and Mode > 0: actModeSort<Mode>
        QStringList Grouping;
        bool Up, Down;
    } steps[] = {
        { "Town", nullptr, 0, { "Town" }, false, false },
        { "Age", &TfrmQStatEdit::actToggle, 0, { "Age", "Town" }, false, true },
        { "Born", &TfrmQStatEdit::actToggle, 0, { "Born", "Age", "Town" }, false, true },
        { "Stars", &TfrmQStatEdit::actToggle, 0, { "Stars", "Born", "Age", "Town" }, false, true },
        { "Born", nullptr, 4, { "Stars", "Born", "Age", "Town" }, true, true },
        { "Stars", &TfrmQStatEdit::actToggle, 0, { "Born", "Age", "Town" }, false, false },
        { "Age", &TfrmQStatEdit::actDown, 0, { "Born", "Town", "Age" }, true, false },
        { "Born", &TfrmQStatEdit::actDown, 0, { "Town", "Born", "Age" }, true, true },
        { "Town", &TfrmQStatEdit::actUp, 0, { "Town", "Born", "Age" }, false, true },
        { "Age", &TfrmQStatEdit::actUp, 0, { "Town", "Age", "Born" }, true, true },
        { "Age", nullptr, 2, { "Town", "Age", "Born" }, true, true },
        { "Town", nullptr, 3, { "Town", "Age", "Born" }, false, true },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Field);
        Click(*editor, s.Field);
        if (s.Command)
            (editor.get()->*s.Command)->trigger();
        else if (s.Mode > 0)
            editor->actModeSort[s.Mode - 1]->trigger();
        else
            QTest::mouseDClick(editor->lvFields->viewport(), Qt::LeftButton, {},
                editor->lvFields->visualItemRect(editor->lvFields->currentItem()).center());
        EXPECT_EQ(Captions(editor->StatGroup), s.Grouping);
        EXPECT_EQ(editor->SelectedField(), Field(s.Field));
        EXPECT_EQ(editor->actUp->isEnabled(), s.Up);
        EXPECT_EQ(editor->actDown->isEnabled(), s.Down);
    }
    // Stars, taken out, comes back ahead of Group.
    EXPECT_EQ(Captions(editor->FreeGroup), QStringList({ "Stars", "Group" }));
    EXPECT_TRUE(editor->Modified());
    editor->Save();
    EXPECT_FALSE(editor->Modified());
    // actModeSort2 stores 2, actModeSort3 4, actModeSort4 3; a field moved in gets 1
    EXPECT_EQ(Stored(), (QList<TStoredField> { { "Town", 4, 0 }, { "Age", 2, 1 }, { "Born", 3, 2 } }));

    Click(*editor, "Group");
    // Mode actions apply only to grouping fields, while toggling is offered on a candidate.
    EXPECT_FALSE(editor->actModeSort[0]->isEnabled()); // on a candidate
    EXPECT_TRUE(editor->actToggle->isEnabled());
}

TEST_F(QStatDesigner, AnotherFormTakesThePreviousFormsFieldsOut)
{
    Store({ { "Town", 1, 0 }, { "Age", 2, 1 } });
    auto editor = Open();
    // Changing the form clears the grouping and lists the new form's fields. The save then stores
    // the new FK_FORM and only Date, with mode 1 and order 0.
    editor->cbxForm->setCurrentIndex(editor->cbxForm->findText("Orders"));
    EXPECT_TRUE(editor->Modified());
    EXPECT_EQ(editor->StatGroup->childCount(), 0);
    EXPECT_EQ(Captions(editor->FreeGroup), QStringList({ "Amount", "Date" }));
    Click(*editor, "Date");
    editor->actToggle->trigger();
    editor->Save();
    EXPECT_EQ(design.Scalar("SELECT FK_FORM FROM T_QSTAT WHERE PK_QSTAT=:Q", { { "Q", id } }).toInt(), orders);
    EXPECT_EQ(Stored(), (QList<TStoredField> { { "Date", 1, 0 } }));
}

TEST_F(QStatDesigner, AFailedSaveLeavesTheRowsAndTheEditorModified)
{
    Store({ { "Town", 1, 0 } });
    // The trigger aborts any update of T_QSTAT, so Save throws partway through.
    design.PrepareNative("CREATE TRIGGER NO_SAVE BEFORE UPDATE ON T_QSTAT BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .Execute();
    auto editor = Open();
    Click(*editor, "Age");
    editor->actToggle->trigger();
    EXPECT_THROW(editor->Save(), std::exception);
    // After the failure no transaction is left open. The grouping rows are as they were, and the
    // editor still counts as modified.
    EXPECT_FALSE(design.InTransaction());
    EXPECT_EQ(Stored(), (QList<TStoredField> { { "Town", 1, 0 } }));
    EXPECT_TRUE(editor->Modified());

    TModalWatcher yes(QMessageBox::Yes);
    // With Yes to the save question, CloseQuery runs the save. That save fails, its error is shown
    // as a second box, and the editor stays open.
    EXPECT_FALSE(editor->CloseQuery()); // the save failed: the editor stays
    EXPECT_EQ(yes.Texts.size(), 2);     // the question, then the error
}

TEST_F(QStatDesigner, IconsAreKeptWarnedAboutAndErased)
{
    design.Execute("UPDATE T_QSTAT SET ICON=:I, ICON_TYPE='.png' WHERE PK_QSTAT=:Q", { { "I", QByteArray("broken") }, { "Q", id } });
    // Bytes that do not decode give an empty picture but are written back unchanged on save.
    auto editor = Open(); // a stored icon that does not decode opens and is kept
    EXPECT_TRUE(editor->imgIcon->pixmap().isNull());
    editor->Save();
    const auto icon = [&] { return design.Scalar("SELECT ICON FROM T_QSTAT WHERE PK_QSTAT=:Q", { { "Q", id } }); };
    EXPECT_EQ(icon().toByteArray(), "broken");

    dir.WriteFile("big.png", TestPng(48, 48));
    dir.WriteFile("notes.png", "no picture");
    QString file = "big.png";
    // The file dialog is replaced by a lambda that reads file by reference, so each click takes
    // whatever file is current.
    editor->AskPictureFileName = [&] { return dir.Path(file); };
    {
        TModalWatcher boxes;
        // The oversized picture brings a warning but is still taken: the next save stores its
        // bytes.
        editor->btnSelectIcon->click();
        EXPECT_EQ(boxes.Texts, QStringList { Language.SectionText("frmQStatEdit", "msgIconSizeWarning") });
    }
    file = "notes.png";
    {
        TModalWatcher boxes;
        // A file that is not a picture brings the picture error, and the icon already chosen is
        // kept.
        editor->btnSelectIcon->click();
        EXPECT_EQ(boxes.Texts, QStringList { Language.SectionText("ControlField", "msgPictureError") });
    }
    editor->Save();
    EXPECT_EQ(icon().toByteArray(), TestPng(48, 48));
    // Erasing marks the editor modified, and the save nulls ICON and empties ICON_TYPE.
    editor->btnEraseIcon->click();
    EXPECT_TRUE(editor->Modified());
    editor->Save();
    EXPECT_TRUE(icon().isNull());
    EXPECT_EQ(design.Scalar("SELECT ICON_TYPE FROM T_QSTAT WHERE PK_QSTAT=:Q", { { "Q", id } }).toString(), "");
}

TEST_F(QStatDesigner, TheChosenFormNamesTheQueryUntilACaptionIsTyped)
{
    TfrmQStatCreate dlg(design);
    dlg.show();
    // Clients was added first here, and it is also first by caption.
    EXPECT_EQ(dlg.cbxForm->currentText(), "Clients"); // the first by caption
    EXPECT_EQ(dlg.edtCaption->text(), "");
    EXPECT_EQ(dlg.cbxCategory->currentText(), Language.SectionText("frmQStatCreate", "DefaultCategory"));
    dlg.cbxForm->setCurrentIndex(1);
    emit dlg.cbxForm->activated(1);
    EXPECT_EQ(dlg.edtCaption->text(), "Orders");
    dlg.cbxForm->setCurrentIndex(0);
    emit dlg.cbxForm->activated(0);
    EXPECT_EQ(dlg.edtCaption->text(), "Clients");
    QTest::keyClicks(dlg.edtCaption, " by age");
    dlg.cbxForm->setCurrentIndex(1);
    emit dlg.cbxForm->activated(1);
    EXPECT_EQ(dlg.edtCaption->text(), "Clients by age");
    dlg.cbxForm->setCurrentIndex(0);
    QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(design.Scalar("SELECT FK_FORM FROM T_QSTAT WHERE CAPTION='Clients by age'").toInt(), clients);
}

TEST_F(QStatDesigner, ADuplicateCaptionIsRefusedAndTheDialogStays)
{
    for (int round = 0; round < 2; ++round) {
        TfrmQStatCreate dlg(design);
        dlg.show();
        QTest::keyClicks(dlg.edtCaption, "Counts");
        TModalWatcher boxes;
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
        EXPECT_EQ(boxes.Texts, round == 0 ? QStringList()
                                          : QStringList { Language.SectionText("frmQStatCreate", "msgQStatAlreadyExist")
                                                              .arg("Counts") });
        EXPECT_EQ(dlg.isVisible(), round == 1);
    }
    // The count is two because SetUp already stored "Clients by town" before the dialog added
    // "Counts".
    EXPECT_EQ(design.Scalar("SELECT count(*) FROM T_QSTAT").toInt(), 2);
}

TEST_F(QStatDesigner, TheGroupHeadingsShowWholeInEachLanguage)
{
    for (const char* lang : { "English", "Français" }) {
        // Open comes after the language change, so the group headings are built in that language.
        Language.SetFileName(SourcePath(QString("data/Langs/%1.lng").arg(QString::fromUtf8(lang))));
        auto editor = Open(); // no grouping field: nothing else widens the first column
        for (QTreeWidgetItem* group : { editor->StatGroup, editor->FreeGroup }) {
            // Each heading's column must fit the text's width plus 8 pixels. With no grouping
            // field, nothing else in that column widens it.
            const int needed = QFontMetrics(group->font(0)).horizontalAdvance(group->text(0));
            EXPECT_GE(editor->lvFields->visualRect(editor->lvFields->indexFromItem(group, 0)).width(), needed + 8)
                << lang << ": " << group->text(0).toStdString();
        }
    }
}
