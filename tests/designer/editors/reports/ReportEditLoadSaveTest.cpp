// The report editor's load and save on a real design file.
#include "Connection.h"
#include "ReportEditFixture.h"
#include "ULang.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using S = TReportSection;
using T = TDesignFieldType;

TEST_F(ReportEditTest, SaveWritesEachSectionInZOrderAndKeepsPicturesAndColours)
{
    TReportItem name = Row(S::Body, 0, T::Text, "N");
    name.Field = "CLIENTS.NAME";
    // Colours are stored with red in the low byte: 255 loads as pure red and 0xFF0000 as pure
    // blue.
    name.Color = 255;
    name.FontColor = 0xFF0000;
    TReportItem logo = Row(S::Body, 1, T::FixedImage, "Logo");
    logo.PictureType = ".png";
    logo.Picture = TestPng(4, 3);
    TReportItem stamp = Row(S::Footer, 0, T::FixedImage, "Stamp");
    stamp.PictureType = ".gif";
    stamp.Picture = TestGif();
    AddItems({ Row(S::Header, 0, T::Label, "Title"), Row(S::Header, 1, T::Shape, "Box"), name, logo, stamp });
    Open();
    TControlField* n = Item(S::Body, "_N");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->Color(), QColor(255, 0, 0));
    EXPECT_EQ(n->FontColor(), QColor(0, 0, 255));
    EXPECT_EQ(n->Field(), "CLIENTS.NAME");
    Frame(n);
    // Stepping N up puts it above Logo, so the save renumbers the body to Logo 0 and N 1.
    editor->StepItem(true);
    editor->SaveReport();
    EXPECT_FALSE(editor->Modified());

    // Sections are numbered body 0, header 1 and footer 2. Orders restart at 0 within each
    // section.
    EXPECT_EQ(StoredOrder(), QStringList({ "0:0:Logo", "0:1:N", "1:0:Title", "1:1:Box", "2:0:Stamp" }));
    const TReport back = LoadReport(design, reportId);
    // The expected rows take the new orders and are then compared whole, so every other field must
    // come back unchanged.
    name.NOrder = 1;
    logo.NOrder = 0;
    // A name that is missing yields a default item, which makes the comparison fail.
    const auto stored = [&](const QString& fieldName) {
        for (const TReportItem& item : back.Items)
            if (item.FieldName == fieldName)
                return item;
        return TReportItem();
    };
    EXPECT_EQ(stored("N"), name);
    EXPECT_EQ(stored("Logo"), logo);
    EXPECT_EQ(stored("Stamp").Picture, TestGif());
}

TEST_F(ReportEditTest, StandardTypeIsThePageAndKeepsHeaderAndFooterItems)
{
    AddItems({ Row(S::Header, 0, T::Label, "Title"), Row(S::Footer, 0, T::Label, "End"), Row(S::Body, 0, T::Shape, "Box") });
    Open();
    EXPECT_TRUE(editor->pcMain->isTabVisible(editor->pcMain->indexOf(editor->tsHeader)));
    EXPECT_EQ(editor->pnReportBody->size(), QSize(518, 150));
    editor->cbxReportType->setCurrentIndex(0);
    // Choosing index 0 and emitting activated acts as a user's choice and makes the report
    // standard. The header and footer tabs are hidden and the body grows from 150 to 764 pixels
    // high.
    emit editor->cbxReportType->activated(0);
    EXPECT_FALSE(editor->pcMain->isTabVisible(editor->pcMain->indexOf(editor->tsHeader)));
    EXPECT_FALSE(editor->pcMain->isTabVisible(editor->pcMain->indexOf(editor->tsFooter)));
    EXPECT_EQ(editor->pnReportBody->size(), QSize(518, 764));
    EXPECT_TRUE(editor->Modified());
    editor->SaveReport();
    // The header and footer items stay in the table although their tabs are hidden.
    EXPECT_EQ(StoredOrder(), QStringList({ "0:0:Box", "1:0:Title", "2:0:End" }));
    EXPECT_EQ(design.Scalar("SELECT AHEIGHT FROM T_REPORT").toInt(), 764);
    EXPECT_EQ(design.Scalar("SELECT REPORT_TYPE FROM T_REPORT").toInt(), 0);
}

TEST_F(ReportEditTest, RowsPerPageFollowTheStoredHeights)
{
    const struct {
        QVariant body, header, footer;
        const char* rows;
    } cases[] = { { 70, 16, 48, "10" }, { 150, 5, 5, "5" }, { 0, QVariant(), QVariant(), "5" } };
    for (const auto& c : cases) {
        design.Execute("UPDATE T_REPORT SET AHEIGHT=:B, AHEIGHT_HEAD=:H, AHEIGHT_FOOT=:F",
            { { "B", c.body }, { "H", c.header }, { "F", c.footer } });
        Open();
        EXPECT_EQ(editor->edtRowCount->text(), c.rows) << c.body.toInt();
    }
    // After the last case, a stored body height of 0 is shown as 150.
    EXPECT_EQ(editor->pnReportBody->height(), 150);
}

TEST_F(ReportEditTest, FailedSaveKeepsTheRowsAndTheEditorModified)
{
    AddItems({ Row(S::Body, 0, T::Label, "A"), Row(S::Body, 1, T::Label, "B"), Row(S::Header, 0, T::Label, "C") });
    Open();
    editor->cbxCategory->setCurrentText("Changed");
    // The temporary trigger aborts any insert once the table already holds two rows, so the save
    // throws partway.
    design.PrepareNative("CREATE TEMP TRIGGER refuse BEFORE INSERT ON T_REPORT_FIELDS WHEN (SELECT COUNT(*) FROM "
                         "T_REPORT_FIELDS) >= 2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .Execute();
    EXPECT_ANY_THROW(editor->SaveReport());
    EXPECT_TRUE(editor->Modified());
    // After the failure the three original rows and the old category are still stored, and the
    // editor still counts as modified.
    EXPECT_EQ(StoredOrder(), QStringList({ "0:0:A", "0:1:B", "1:0:C" }));
    EXPECT_EQ(design.Scalar("SELECT CATEGORY FROM T_REPORT").toString(), "Lists");

    design.PrepareNative("DROP TRIGGER refuse").Execute();
    // Without the trigger the same editor saves both the category change and all three rows.
    editor->SaveReport();
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(design.Scalar("SELECT CATEGORY FROM T_REPORT").toString(), "Changed");
    EXPECT_EQ(StoredOrder().size(), 3);
}

TEST_F(ReportEditTest, ViewWithoutQueryGivesNoFieldButtons)
{
    Open();
    // The view's query gives three buttons; index 1 is the NAME column, shown by its caption with
    // the table-qualified field as tool tip.
    ASSERT_EQ(editor->FieldButtons().size(), 3);
    EXPECT_EQ(editor->FieldButtons()[1]->text(), "name");
    EXPECT_EQ(editor->FieldButtons()[1]->toolTip(), "CLIENTS.NAME");

    // An empty query source gives no buttons, yet labels can still be added.
    design.Execute("UPDATE T_VIEW SET QUERY_SRC=''");
    Open();
    EXPECT_TRUE(editor->FieldButtons().isEmpty());
    Labels = { "Total" };
    editor->AddItem(T::Label);
    EXPECT_TRUE(Item(S::Body, "_Label1"));
}

TEST_F(ReportEditTest, AFileThatHoldsNoPictureLeavesTheIcon)
{
    TTestDir files;
    files.WriteFile("icon.png", TestPng(32, 32));
    files.WriteFile("notes.png", "not a picture");
    Open();
    QString file = "icon.png";
    editor->AskPictureFileName = [&] { return files.Path(file); };
    editor->btnSelectIcon->click();
    // The first icon is saved, so the editor starts this step unmodified.
    editor->SaveReport();
    file = "notes.png";
    editor->btnSelectIcon->click();
    EXPECT_EQ(Errors, QStringList { Language.SectionText("ControlField", "msgPictureError") });
    // The refused file leaves the editor unmodified and the 32x32 icon in place. Saving again
    // writes the first icon and its type.
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(editor->imgIcon->pixmap().size(), QSize(32, 32));
    editor->SaveReport();
    EXPECT_EQ(design.Scalar("SELECT ICON FROM T_REPORT").toByteArray(), TestPng(32, 32));
    EXPECT_EQ(design.Scalar("SELECT ICON_TYPE FROM T_REPORT").toString(), ".png");
}
