// The view editor on a real design file: the document it shows, closing, icons and saving.
#include "ViewEditFixture.h"

#include "TCheckListBoxEx.h"
#include "TQueryModel.h"
#include "TSQLForm.h"
#include "TScrollBoxEx.h"
#include "ULang.h"
#include "UViewCreation.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QString Text(const char* key)
{
    return Language.SectionText("frmViewEdit", key);
}

// A GIF of one colour, its codes kept three bits wide by a clear code before every pair.
QByteArray TestGif(int width, int height)
{
    QByteArray gif("GIF89a");
    // Writes a 16-bit value low byte first, as GIF stores its sizes; 48, for example, becomes the
    // bytes 48 and 0.
    const auto word = [&gif](int value) { gif.append(char(value & 0xFF)).append(char(value >> 8)); };
    word(width);
    word(height);
    gif.append("\x80\x00\x00", 3);                    // a table of two colours
    gif.append("\x00\x00\x80\xFF\xFF\xFF", 6);        // dark blue, white
    gif.append(',');
    word(0);
    word(0);
    word(width);
    word(height);
    gif.append('\x00').append('\x02');                 // no local table; codes from two bits
    QByteArray data;
    // bits holds codes not yet written out, and count says how many of its low bits are in use.
    quint32 bits = 0;
    int count = 0;
    // Packs each 3-bit code above the pending bits and flushes whole bytes low end first. A clear
    // (4) at count 0 leaves count 3, and two zeros raise it to 9, so one byte goes out and count
    // drops to 1.
    const auto code = [&](int value) {
        bits |= quint32(value) << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            data.append(char(bits & 0xFF));
    };
    // Each step covers two pixels with a clear and one or two zero codes; with an odd pixel total,
    // such as 3 by 3, the last step writes a single zero.
    for (int pixel = 0; pixel < width * height; pixel += 2) {
        code(4); // clear
        code(0);
        if (pixel + 1 < width * height)
            code(0);
    }
    code(5); // end
    // Writes the last partial byte, whose unused high bits are zero.
    if (count > 0)
        data.append(char(bits & 0xFF));
    // Splits the data into sub-blocks of at most 255 bytes, each led by its length, as GIF image
    // data is laid out.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(char(block.size())).append(block);
    }
    // A zero-length block ends the image data and ';' ends the file.
    gif.append('\x00').append(';');
    return gif;
}

} // namespace

TEST_F(ViewEditTest, ShowsTheViewAsCreatedWithThePropertiesBelowTheTables)
{
    // The row is hidden before opening, so an unticked ckVisible below shows that the editor reads
    // FVISIBLE from the row.
    design.Execute("UPDATE T_VIEW SET FVISIBLE=false WHERE PK_VIEW=:ID", { { "ID", viewId } });
    TfrmViewEdit& e = Open();
    TQueryModel& query = e.SQLForm->Query();
    ASSERT_EQ(query.Tables.size(), 1);
    EXPECT_EQ(query.Tables[0].TableName, "CLIENTS");
    EXPECT_EQ(query.Tables[0].Checked, QList<bool>({ true, true, true }));
    // Saving the loaded query again gives back exactly the stored text, so loading drops nothing
    // the builder keeps.
    EXPECT_EQ(query.SaveToText(), Value("QUERY_SRC").toString());
    EXPECT_FALSE(e.Modified());
    EXPECT_EQ(e.cbxCategory->currentText(), "Lists");
    QStringList categories;
    for (int i = 0; i < e.cbxCategory->count(); ++i)
        categories << e.cbxCategory->itemText(i);
    EXPECT_EQ(categories, QStringList({ "Lists", "Sales" }));
    EXPECT_FALSE(e.ckVisible->isChecked());
    EXPECT_EQ(e.tsProperties->findChild<QLabel*>("lbCategory")->text(), "Category");
    // Opening hands the editor's save to the host, which the fixture keeps in lentSave for the
    // later tests to call.
    EXPECT_TRUE(bool(lentSave));

    // The builder's toolbar and result page are gone; the properties share its bottom panel.
    EXPECT_FALSE(e.SQLForm->tbMain->isVisible());
    EXPECT_FALSE(e.SQLForm->pcMain->isTabVisible(e.SQLForm->pcMain->indexOf(e.SQLForm->tsResult)));
    // The property pages are moved into the builder's bottom panel, which must stay tall enough to
    // show them.
    EXPECT_TRUE(e.SQLForm->pnBottom->isAncestorOf(e.pcPoperties));
    EXPECT_TRUE(e.pcPoperties->isVisible());
    EXPECT_GE(e.SQLForm->pnBottom->height(), 200);
    EXPECT_EQ(e.SQLForm->lbxTables->width(), e.pcPoperties->width());
    // A zero handle width leaves no draggable gap between the table list and the diagram.
    EXPECT_EQ(e.SQLForm->spTables->handleWidth(), 0);
    EXPECT_EQ(e.SQLForm->lbxTables->count(), 1);

    // A view made without a form opens an empty builder.
    const int empty = CreateView(design, "Empty", "Lists", -1);
    TfrmViewEdit& none = Open(empty);
    EXPECT_TRUE(none.SQLForm->Query().Tables.isEmpty());
    EXPECT_FALSE(none.Modified());
    // An untouched view with no tables closes without asking anything.
    EXPECT_TRUE(none.CloseQuery());
}

// An older document that reads as the one loaded is not a change; a document that cannot be
// read keeps the editor closed; what the document names and the design lacks is said once.
TEST_F(ViewEditTest, DocumentsAsStored)
{
    QString older = Value("QUERY_SRC").toString();
    // The older spelling has no link-fields section and an options section in lower case holding
    // False; the assertion after it checks that both replacements took effect.
    older.remove("--------------\r\n[LINK FIELDS]\r\n0\r\n").replace("[OPTIONS]\r\n0\r\n", "[options]\r\nFalse\r\n");
    ASSERT_NE(older, Value("QUERY_SRC").toString());
    const int old = AddView("Older", older);
    {
        // With no answer given, the watcher only records message boxes; none may appear for the
        // older document.
        TModalWatcher none;
        TfrmViewEdit& e = Open(old);
        EXPECT_FALSE(e.Modified());
        EXPECT_TRUE(e.CloseQuery());
        EXPECT_TRUE(none.Texts.isEmpty());
    }

    // This document stops after its forms section.
    const int broken = AddView("Broken", "[#VisualQueryBuilder#]\r\n--------------\r\n[FORMS]\r\n1\r\nCLIENTS\r\n");
    TEditHost host;
    host.Connection = &design;
    host.ObjectId = broken;
    // The editor is built straight from a host rather than through Open, so the exception thrown
    // by LoadView reaches the test.
    TfrmViewEdit unreadable(host);
    EXPECT_THROW(unreadable.LoadView(), EZidoError);

    QString stray = Value("QUERY_SRC").toString();
    // Renames the table in the grids section to one the design does not have.
    stray.replace("[GRIDS]\r\n4\r\nCLIENTS\r\n", "[GRIDS]\r\n4\r\nGONE\r\n");
    const int strayId = AddView("Stray", stray);
    TModalWatcher boxes;
    TfrmViewEdit& e = Open(strayId);
    EXPECT_EQ(boxes.Texts.join('|').toStdString(),
        Language.SectionText("SQLForm", "msgDocumentDropped").arg("[GRIDS]").arg(20).toStdString());
    // Activating again shows no second box, so the notice is given once per load and not once per
    // activation.
    e.Activate();
    EXPECT_EQ(boxes.Texts.size(), 1);
    // The columns grid keeps its three columns even though part of the document was dropped.
    EXPECT_EQ(e.SQLForm->Query().ColumnsGrid.ColCount(), 3);
    EXPECT_FALSE(e.Modified());
}

// Closing: the flag or a changed query asks; Yes closes only once the row is written.
TEST_F(ViewEditTest, CloseQueryTable)
{
    // TChange is what gets altered before closing; TSave is whether the write succeeds, fails the
    // query's own check, or is refused by the database.
    enum TChange { None, Flag, Query, Both };
    enum TSave { Saves, Invalid, Refused };
    const struct {
        TChange change;
        QMessageBox::StandardButton answer;
        TSave save;
        bool closed;
        bool written;
    } cases[] = {
        { None, QMessageBox::Yes, Saves, true, false },
        { Flag, QMessageBox::Cancel, Saves, false, false },
        { Query, QMessageBox::Cancel, Saves, false, false },
        { Flag, QMessageBox::No, Saves, true, false },
        { Query, QMessageBox::No, Saves, true, false },
        { Flag, QMessageBox::Yes, Saves, true, true },
        { Query, QMessageBox::Yes, Saves, true, true },
        { Both, QMessageBox::Yes, Saves, true, true },
        { Query, QMessageBox::Yes, Invalid, false, false },
        { Both, QMessageBox::Yes, Invalid, false, false },
        { Flag, QMessageBox::Yes, Refused, false, false },
        { Query, QMessageBox::Yes, Refused, false, false },
    };
    const QString source = Value("QUERY_SRC").toString();
    for (const auto& c : cases) {
        const std::string name = "change " + std::to_string(c.change) + ", answer " + std::to_string(c.answer)
            + ", save " + std::to_string(c.save);
        // Each case starts from the stored source, visible and with UPDATED cleared, so a non-null
        // UPDATED afterwards proves that this case wrote the row.
        design.Execute("UPDATE T_VIEW SET QUERY_SRC=:S, FVISIBLE=true, UPDATED=NULL WHERE PK_VIEW=:ID",
            { { "S", source }, { "ID", viewId } });
        TfrmViewEdit& e = Open();
        // For Invalid cases all three items are unticked, which leaves nothing shown; otherwise
        // only item 2 is unticked, which still makes a valid query.
        if (c.change == Flag || c.change == Both)
            e.ckVisible->click();
        if (c.change == Query || c.change == Both) // nothing shown: the query cannot be written
            for (int item = c.save == Invalid ? 0 : 2; item < 3; ++item)
                Check(item, false);
        // A trigger that aborts every update of T_VIEW makes the database refuse the write; it is
        // dropped right after CloseQuery so later cases can write again.
        if (c.save == Refused)
            design.PrepareNative("CREATE TRIGGER NoSave BEFORE UPDATE ON T_VIEW BEGIN SELECT RAISE(ABORT, 'locked'); END")
                .Execute();
        // Every box is answered with the case's button: the save question gets it, and so does any
        // error box that follows.
        TModalWatcher boxes(c.answer);
        const bool closed = e.CloseQuery();
        if (c.save == Refused)
            design.PrepareNative("DROP TRIGGER NoSave").Execute();
        EXPECT_EQ(closed, c.closed) << name;
        EXPECT_EQ(!Value("UPDATED").isNull(), c.written) << name;
        // Modified stays set whenever a change was not written, including after No, which closes
        // without saving.
        EXPECT_EQ(e.Modified(), c.change != None && !c.written) << name;
        const int asked = c.change == None ? 0 : 1;
        // A Yes answer to a save that fails adds exactly one error box after the question.
        const int errorBoxes = c.answer == QMessageBox::Yes && c.save != Saves ? 1 : 0;
        EXPECT_EQ(boxes.Texts.size(), asked + errorBoxes) << name;
        if (asked) {
            EXPECT_EQ(boxes.Texts.value(0), Text("msgSaveConfirm")) << name;
        }
        if (c.save == Invalid) {
            EXPECT_EQ(boxes.Texts.value(1), Language.SectionText("TSQLGrid", "msgOneFieldTableIsRequired")) << name;
        }
        // The stored source changes only when the row was written, and then it matches the
        // editor's own query text.
        EXPECT_EQ(Value("QUERY_SRC").toString(), c.written ? e.SQLForm->Query().SaveToText() : source) << name;
    }
}

TEST_F(ViewEditTest, SaveWritesTheRowAndRefreshesTheListAfterACategoryChange)
{
    TfrmViewEdit& e = Open();
    // Unticks item 1; reopening later shows the ticks as true, false, true.
    Check(1, false);
    e.ckVisible->click();
    // Calls the save that was handed out at open, as the main window's Save would.
    lentSave();
    // The category did not change, so the object list is not refreshed.
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(e.Modified());
    EXPECT_FALSE(Value("FVISIBLE").toBool());
    EXPECT_EQ(Value("CATEGORY").toString(), "Lists");
    EXPECT_EQ(Value("QUERY_SRC").toString(), e.SQLForm->Query().SaveToText());
    EXPECT_FALSE(Value("QUERY_SRC").toString().contains("NAME (Text)"));

    // Typing over the editable category box's text changes the view's category and marks the
    // editor modified.
    e.cbxCategory->lineEdit()->selectAll();
    QTest::keyClicks(e.cbxCategory->lineEdit(), "Stock");
    EXPECT_TRUE(e.Modified());
    lentSave();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Value("CATEGORY").toString(), "Stock");
    // A second save with the same category does not refresh again; only the save that changed it
    // does.
    lentSave();
    EXPECT_EQ(refreshes, 1);

    // Reopening reads the query ticks, the visibility and the category back from the row.
    TfrmViewEdit& again = Open();
    EXPECT_EQ(again.SQLForm->Query().Tables[0].Checked, QList<bool>({ true, false, true }));
    EXPECT_FALSE(again.ckVisible->isChecked());
    EXPECT_EQ(again.cbxCategory->currentText(), "Stock");
}

TEST_F(ViewEditTest, IconsKeepTheirBytes)
{
    TTestDir files;
    // The upper-case extension is stored in lower case, as the ICON_TYPE check shows.
    files.WriteFile("small.PNG", TestPng(32, 32));
    files.WriteFile("large.gif", TestGif(48, 48));
    files.WriteFile("notes.png", "not a picture");
    // Makes sure the handmade GIF decodes to 48 by 48 before the editor is judged on it.
    ASSERT_EQ(QImage::fromData(TestGif(48, 48)).size(), QSize(48, 48));
    TfrmViewEdit& e = Open();
    QString file;
    // Replaces the file dialog with the file named in `file`, so each click picks the file the
    // test chose.
    e.AskPictureFileName = [&] { return files.Path(file); };

    file = "small.PNG";
    {
        TModalWatcher none;
        e.btnSelectIcon->click();
        EXPECT_TRUE(none.Texts.isEmpty());
    }
    EXPECT_TRUE(e.Modified());
    lentSave();
    EXPECT_EQ(Value("ICON").toByteArray(), TestPng(32, 32));
    EXPECT_EQ(Value("ICON_TYPE").toString(), ".png");

    file = "large.gif";
    {
        // A 48 by 48 icon is still accepted after one size warning, and its bytes are stored
        // unchanged.
        TModalWatcher ok;
        e.btnSelectIcon->click();
        EXPECT_EQ(ok.Texts, QStringList { Text("msgIconSizeWarning") });
    }
    lentSave();
    EXPECT_EQ(Value("ICON").toByteArray(), TestGif(48, 48));
    EXPECT_EQ(Value("ICON_TYPE").toString(), ".gif");

    TfrmViewEdit& again = Open();
    // A reopened editor holds the stored GIF bytes and shows them at full size.
    EXPECT_EQ(again.Icon().Bytes, TestGif(48, 48));
    EXPECT_EQ(again.imgIcon->pixmap().size(), QSize(48, 48));
    again.AskPictureFileName = [&] { return files.Path(file); };
    // A file that is not an image and a file that does not exist each give the picture error and
    // leave the icon, its extension and the modified flag as they were.
    for (const char* refused : { "notes.png", "missing.png" }) {
        file = refused;
        TModalWatcher error;
        again.btnSelectIcon->click();
        EXPECT_EQ(error.Texts, QStringList { Language.SectionText("ControlField", "msgPictureError") }) << refused;
        EXPECT_EQ(again.Icon().Bytes, TestGif(48, 48)) << refused;
        EXPECT_EQ(again.Icon().Extension, ".gif") << refused;
        EXPECT_FALSE(again.Modified()) << refused;
    }

    // Erasing stores a NULL icon and an empty type.
    again.btnEraseIcon->click();
    EXPECT_TRUE(again.Modified());
    lentSave();
    EXPECT_TRUE(Value("ICON").isNull());
    EXPECT_EQ(Value("ICON_TYPE").toString(), "");
}

// A table double-clicked in the list lands clear of the windows already on the diagram, in sight.
TEST_F(ViewEditTest, ANewTableOverlapsNoOtherWindow)
{
    TfrmViewEdit& e = Open();
    QListWidget* list = e.SQLForm->lbxTables;
    ASSERT_EQ(list->count(), 1);
    const auto doubleClick = [&] {
        const QPoint at = list->visualItemRect(list->item(0)).center();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::qWait(QApplication::doubleClickInterval() + 50); // two double clicks, not four clicks
        // the new window in sight, the diagram scrolled to it where it had to go further
        const TQueryModel& query = e.SQLForm->Query();
        // Finds the window of the table added last, looked up by its alias.
        const QWidget* added = e.SQLForm->TableWindow(query.Tables.last().Alias);
        const QWidget* canvas = e.SQLForm->Diagram->Canvas();
        // The window's canvas geometry, shifted by the canvas offset, must lie inside the
        // viewport, so the diagram scrolled to the new window wherever it went.
        EXPECT_TRUE(
            e.SQLForm->Diagram->viewport()->rect().contains(added->geometry().translated(canvas->pos())))
            << query.Tables.size();
    };
    // The table chosen by a click, then added by each double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // Waits so that the next click is not joined to this one as a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    for (int i = 0; i < 3; ++i)
        doubleClick();
    QList<QWidget*> windows;
    // Only visible direct children of the canvas count as table windows: the first table plus
    // three added makes four.
    for (QWidget* w : e.SQLForm->Diagram->Canvas()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            windows << w;
    ASSERT_EQ(windows.size(), 4);
    // Checks every pair of windows once for overlap.
    for (int i = 0; i < windows.size(); ++i)
        for (int j = i + 1; j < windows.size(); ++j)
            EXPECT_FALSE(windows[i]->geometry().intersects(windows[j]->geometry())) << i << " " << j;
}

TEST_F(ViewEditTest, TheSortingListShowsEachFieldWhole)
{
    const int lines = AddTestForm(design, "Order lines", "Sales", 2);
    // Adds two fields to the new form, numbered 1 and 2 in NORDER.
    design.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE, CAPTION, NORDER) VALUES "
                   "(:F, 'PRODUCT', 1, 'Product', 1), (:F, 'UNIT_PRICE', 3, 'Unit price', 2)",
        { { "F", lines } });
    TfrmViewEdit& e = Open(CreateView(design, "Lines", "Lists", lines));
    e.resize(1366, 560);
    e.SQLForm->pcMain->setCurrentWidget(e.SQLForm->tsSorting);
    // Moves every source field into the sort list; three of them land there.
    e.SQLForm->lbxSortSrc->selectAll();
    e.SQLForm->actSortAdd->trigger();
    QTreeWidget* sorted = e.SQLForm->lvSortDest;
    ASSERT_EQ(sorted->topLevelItemCount(), 3);
    for (int i = 0; i < sorted->topLevelItemCount(); ++i) {
        const QString field = sorted->topLevelItem(i)->text(0);
        // The first column must be at least as wide as each field's text drawn in the list's font.
        EXPECT_GE(sorted->columnWidth(0), sorted->fontMetrics().horizontalAdvance(field)) << field.toStdString();
    }
}
