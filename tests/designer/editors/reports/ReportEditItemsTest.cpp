// Adding items, the property pages and the sizer's end of drag in the report editor.
#include "ReportEditFixture.h"
#include "ULang.h"
#include "UObjSizer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

using S = TReportSection;
using T = TDesignFieldType;

// The first button is clicked twice. Both items get the table and field in the name plus a running
// number from 1. The second item is framed and carries the form field's lower-case caption.
TEST_F(ReportEditTest, OneColumnAddedTwiceGetsNumberedNames)
{
    Open();
    QToolButton* name = editor->FieldButtons().value(1);
    ASSERT_TRUE(name);
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::mouseClick(name, Qt::LeftButton);
    const QList<TControlField*> items = editor->Items(S::Body);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->Name(), "_CLIENTS_NAME1");
    EXPECT_EQ(items[1]->Name(), "_CLIENTS_NAME2");
    EXPECT_EQ(items[1]->Field(), "CLIENTS.NAME");
    EXPECT_EQ(items[1]->GetCaption(), "name");
    EXPECT_EQ(items[1]->FieldType(), T::Text);
    EXPECT_TRUE(items[1]->ReportElement());
    EXPECT_EQ(editor->FramedItem(), items[1]);
    EXPECT_TRUE(editor->Modified());
}

TEST_F(ReportEditTest, LabelsAskForTheirText)
{
    Open();
    // Labels is empty, so the question is cancelled: no item is added and nothing counts as a
    // change.
    editor->AddItem(T::Label); // cancelled
    EXPECT_TRUE(editor->Items(S::Body).isEmpty());
    EXPECT_FALSE(editor->Modified());
    Labels = { "Total" };
    editor->AddItem(T::Label);
    ASSERT_EQ(editor->Items(S::Body).size(), 1);
    EXPECT_EQ(editor->Items(S::Body)[0]->Name(), "_Label1");
    EXPECT_EQ(editor->Items(S::Body)[0]->RawCaption(), "Total");
    editor->AddItem(T::Shape);
    // Numbers run per type: the first shape is _Shape1 although a label already exists.
    EXPECT_EQ(editor->Items(S::Body)[1]->Name(), "_Shape1");
}

TEST_F(ReportEditTest, EachTypeShowsItsPanels)
{
    const struct {
        T type;
        // One character per panel in this order; a panel's letter means it is shown and '.' means
        // it is hidden. 'C' is used for both caption and colour, so "...CL" means colour and line
        // colour only.
        const char* panels; // caption, fixed image, attributes, colour, line colour
    } cases[] = {
        { T::Text, "C.AC." }, { T::Numeric, "C.AC." }, { T::Currency, "C.AC." }, { T::Password, "C...." },
        { T::List, "C.AC." }, { T::Date, "C.AC." }, { T::Image, "C...." }, { T::FixedImage, ".F..." },
        { T::Checkbox, "C...." }, { T::RadioButton, "C.AC." }, { T::Rate, "C...." }, { T::Shape, "...CL" },
        { T::Label, "C.AC." }, { T::Memo, "C.AC." },
    };
    QList<TReportItem> rows;
    for (const auto& c : cases)
        rows << Row(S::Body, int(rows.size()), c.type, QStringLiteral("I%1").arg(int(c.type)));
    AddItems(rows);
    Open();
    for (const auto& c : cases) {
        Frame(Item(S::Body, QStringLiteral("_I%1").arg(int(c.type))));
        QString shown;
        for (const auto& [panel, mark] : { std::pair { editor->pnCaption, 'C' }, { editor->pnFixedImage, 'F' },
                 { editor->pnAttributs, 'A' }, { editor->pnColor, 'C' }, { editor->pnLineColor, 'L' } })
            shown += panel->isHidden() ? QLatin1Char('.') : QLatin1Char(mark);
        EXPECT_EQ(shown, QString(c.panels)) << int(c.type);
    }
}

TEST_F(ReportEditTest, PropertiesWriteStyleCaptionAndCheckedNames)
{
    AddItems({ Row(S::Body, 0, T::Text, "A"), Row(S::Body, 1, T::Text, "B") });
    Open();
    TControlField* b = Item(S::Body, "_B");
    Frame(b);
    EXPECT_TRUE(editor->pcProperties->isTabVisible(editor->pcProperties->indexOf(editor->tsGeneral)));
    editor->ckItalic->click();
    // Italic alone gives style 2; adding bold gives 3, so bold adds 1 to the style value.
    EXPECT_EQ(b->FontStyle().toInt(), 2);
    editor->ckBold->click();
    EXPECT_EQ(b->FontStyle().toInt(), 3);

    editor->edtCaption->setText(QString());
    emit editor->edtCaption->textEdited(QString());
    // With an empty caption, the item's entry in the field list shows its name without the leading
    // "_".
    EXPECT_EQ(editor->lvFields->currentItem()->text(), "B");

    // A name that another item of the section carries (in another case) is refused, and
    // nothing else of the pages is applied.
    editor->ckBold->setChecked(false);
    // "a" differs from A's name only in case. The refusal must show one box, keep style 3 even
    // though bold was unchecked, and put "B" back into the name box.
    editor->edtName->setText("a");
    TModalWatcher boxes;
    emit editor->edtName->returnPressed();
    EXPECT_EQ(boxes.Texts.size(), 1);
    EXPECT_EQ(b->Name(), "_B");
    EXPECT_EQ(b->FontStyle().toInt(), 3);
    EXPECT_EQ(editor->edtName->text(), "B");

    editor->edtName->setText("Renamed");
    emit editor->edtName->returnPressed();
    EXPECT_EQ(b->Name(), "_Renamed");
}

TEST_F(ReportEditTest, EndOfDragKeepsItemsInsideSidewaysOnly)
{
    AddItems({ Row(S::Body, 0, T::Text, "A") });
    Open();
    TControlField* a = Item(S::Body, "_A");
    Frame(a);
    const int width = editor->ActivePanel()->width();
    // The sizer frame is 5 pixels larger than the item, and the item sits 2 pixels inside it. So a
    // frame at y 400 leaves the item at 402, and y 7 leaves it at 9.
    editor->ObjectSizer->SetBounds(QRect(width - 50, 400, a->width() + 5, a->height() + 5));
    editor->ObjectSizerEndDrag();
    // Pushed past the right side, the item is pulled back so that its right edge ends 3 pixels
    // before the panel's width.
    EXPECT_EQ(a->x() + a->width() + 3, width);
    EXPECT_EQ(a->y(), 402); // below the band's edge: kept
    editor->ObjectSizer->SetBounds(QRect(-30, 7, a->width() + 5, a->height() + 5));
    editor->ObjectSizerEndDrag();
    // Pushed past the left side (frame at -30), the item stops at x 2. Vertical positions are kept
    // as given.
    EXPECT_EQ(a->x(), 2);
    EXPECT_EQ(a->y(), 9);
}

TEST_F(ReportEditTest, DeleteActsOnlyWhileTheKeyboardTargetHasTheFocus)
{
    AddItems({ Row(S::Body, 0, T::Shape, "A") });
    Open();
    Frame(Item(S::Body, "_A"));
    // With the focus in the field list the delete action is disabled, and calling DeleteItem
    // directly removes nothing either.
    editor->lvFields->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(editor->actDeleteField->isEnabled());
    editor->DeleteItem();
    EXPECT_EQ(editor->Items(S::Body).size(), 1);
    editor->ZAC->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(editor->actDeleteField->isEnabled());
    editor->actDeleteField->trigger();
    EXPECT_TRUE(editor->Items(S::Body).isEmpty());
    EXPECT_EQ(editor->lvFields->count(), 0);
}

TEST_F(ReportEditTest, AFileThatIsNoPictureIsRefusedAndThePictureKept)
{
    TReportItem logo = Row(S::Body, 0, T::FixedImage, "Logo");
    logo.PictureType = ".png";
    logo.Picture = TestPng(4, 3);
    AddItems({ logo });
    Open();
    // notes.gif holds plain text, while stamp.GIF holds a real GIF under an upper-case extension.
    dir.WriteFile("notes.gif", "not a picture");
    dir.WriteFile("stamp.GIF", TestGif());
    QString chosen = dir.Path("notes.gif");
    editor->AskPictureFileName = [&] { return chosen; };
    TControlField* item = Item(S::Body, "_Logo");
    Frame(item);
    ASSERT_FALSE(editor->pnFixedImage->isHidden());
    editor->btnSelectImage->click();
    // The refused file reports msgPictureError through Errors and leaves the earlier PNG and its
    // type in place.
    EXPECT_EQ(Errors, QStringList({ Language.SectionText("ControlField", "msgPictureError") }));
    EXPECT_EQ(item->PictureFile(), TestPng(4, 3));
    EXPECT_EQ(item->PictureType(), ".png");

    chosen = dir.Path("stamp.GIF");
    editor->btnSelectImage->click();
    EXPECT_EQ(item->PictureFile(), TestGif());
    // The picture type is taken from the file name in lower case, ".GIF" becoming ".gif".
    EXPECT_EQ(item->PictureType(), ".gif");
    EXPECT_FALSE(item->Picture().isNull());
}

// The check boxes of the item's position page show their whole text in the side panel.
TEST_F(ReportEditTest, ThePositionPageShowsItsCheckBoxesWhole)
{
    AddItems({ Row(S::Body, 0, T::Text, "NAME") });
    Open();
    Frame(Item(S::Body, "_NAME"));
    for (const char* name : { "ckLocked", "ckHeader", "ckShowLabel" }) {
        auto* box = editor->findChild<QCheckBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        // The box's preferred size gives the room its whole text needs. Every ancestor up to the
        // editor must contain that rectangle, so no container clips the text.
        const QRect text(box->mapTo(editor.get(), QPoint()), box->sizeHint());
        for (QWidget* w = box->parentWidget(); w != editor.get(); w = w->parentWidget())
            EXPECT_TRUE(QRect(w->mapTo(editor.get(), QPoint()), w->size()).contains(text))
                << name << " in " << w->metaObject()->className() << ": " << box->text().toStdString();
    }
}
