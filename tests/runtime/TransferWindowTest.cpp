// The export and import dialogs driven as a user does, on a started main window.
#include "ApplicationFixture.h"
#include "Cp1252.h"
#include "ErrorDisplay.h"
#include "FileNameEdit.h"
#include "TestSupport.h"
#include "UExport.h"
#include "UImport.h"
#include "UImportPP.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UMain.h"
#include "SkinManager.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {

class TransferWindow : public ::testing::Test {
protected:
    TransferWindow()
    {
        fDir.WriteFile("test.lng",
            "[frmMain]\nmsgReady=ready\n"
            "[frmExport]\ncbxFormat.Items=Text\\nCsv\\nExcel\\nCopy\nmsgEndExport=exported\nmsgUnmapped=%1 unmapped\n"
            "msgNotGranted=export refused\nmsgFilter=%1 (*.%2)\nmsgTargetIsOpenFile=%1 is open\n"
            "msgCounting=counting\nmsgRecords=records\nmsgSaving=saving\n"
            "[frmImport]\ncbxFormat.Items=Text\\nCsv\nImportCaption=Import\nmsgEndExport=%1 imported\n"
            "msgAtLine=Line %1:\nmsgAtField=Line %1, %2:\nmsgFilter=%1 (*.%2)\n"
            "[frmForm]\nmsgRequired=%1 is required\n");
        Language.SetFileName(fDir.Path("test.lng"));
        InstallWidgetTranslation(Language);
        WriteApplicationDatabase(fDir.Path("app.res"),
            { { "CLIENTS", { { "NAME", 1, false, true }, { "CITY", 1 } } },
                { "ORDERS", { { "ITEM", 1 }, { "QTY", 2 } } } });
        fMain = std::make_unique<TfrmMain>(&fSplash, QStringList { fDir.Path("app.res") }, fSkins,
            fDir.Path("default.asz"), fErrors);
        fMain->show();
        EXPECT_TRUE(WaitUntil([&] { return fMain->StatusText() == "ready"; }));
        fMain->ADOConnectionData.Execute("INSERT INTO CLIENTS (NAME, CITY) VALUES ('Dupré', 'Lyon')");
        fMain->ADOConnectionData.Execute("INSERT INTO ORDERS (ITEM, QTY) VALUES ('Łódź', 2)");
    }
    ~TransferWindow() override
    {
        fMain.reset();
        Language.SetFileName(QString());
    }

    // Shows `dialog` and goes on to its mapping page for the form and the format of those
    // indexes and the file of the test folder.
    void ShowMapping(TfrmImport& dialog, int form, int format, const QString& file, bool clearTable = false)
    {
        dialog.show();
        dialog.cbxForm->setCurrentIndex(form);
        dialog.cbxFormat->setCurrentIndex(format);
        dialog.edtFileName->Edit->setText(fDir.Path(file));
        dialog.ckClearTable->setChecked(clearTable);
        dialog.btnOk->click();
    }

    TTestDir fDir;
    QWidget fSplash;
    TSkinManager fSkins;
    TErrorDisplay fErrors;
    std::unique_ptr<TfrmMain> fMain;
};

} // namespace

TEST_F(TransferWindow, ExportsTheCheckedFormsInTheChosenFormat)
{
    ASSERT_TRUE(fMain->actDBExport->isEnabled());
    TfrmExport dialog(*fMain);
    dialog.show();
    ASSERT_EQ(dialog.lbxForms->count(), 2);
    EXPECT_EQ(dialog.cbxFormat->count(), 4);
    EXPECT_EQ(dialog.cbxFormat->currentIndex(), -1);
    EXPECT_FALSE(dialog.edtFileName->isEnabled());
    EXPECT_FALSE(dialog.pbMain->isVisible());
    dialog.cbxFormat->setCurrentIndex(0);
    dialog.edtFileName->Edit->setText(fDir.Path("out.txt"));
    EXPECT_FALSE(dialog.btnOk->isEnabled()); // no form checked
    dialog.lbxForms->item(0)->setCheckState(Qt::Checked);
    dialog.lbxForms->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(dialog.btnOk->isEnabled());
    dialog.cbxFormat->setCurrentIndex(1); // by index: the text is the translation's
    EXPECT_EQ(dialog.edtFileName->FileName(), fDir.Path("out.csv"));
    TModalWatcher boxes;
    dialog.btnOk->click();
    ASSERT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(boxes.Texts, QStringList { "exported\n2 unmapped" });
    EXPECT_TRUE(dialog.pbMain->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.pbMain->value(), dialog.pbMain->maximum());
    EXPECT_EQ(dialog.pbDetail->value(), 100);
    EXPECT_EQ(dialog.lbPhase->text(), "saving"); // the bars are full: the label does not stay on an earlier phase
    QFile clients(fDir.Path("out_CLIENTS.csv"));
    ASSERT_TRUE(clients.open(QIODevice::ReadOnly));
    EXPECT_EQ(clients.readAll(), StringToCp1252("\"ID\";\"NAME\";\"CITY\"\r\n\"1\";\"Dupré\";\"Lyon\"\r\n"));
    EXPECT_TRUE(QFile::exists(fDir.Path("out_ORDERS.csv")));
}

TEST_F(TransferWindow, AnErrorIsShownAndTheDialogClosesAndTheToolsNeedAllRights)
{
    TModalWatcher boxes;
    {
        TfrmExport dialog(*fMain);
        dialog.show();
        dialog.lbxForms->item(0)->setCheckState(Qt::Checked);
        dialog.cbxFormat->setCurrentIndex(3);
        dialog.edtFileName->Edit->setText(fDir.Path("app.db"));
        dialog.btnOk->click();
        EXPECT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    }
    EXPECT_EQ(boxes.Texts, QStringList { fDir.Path("app.db") + " is open" });
    EXPECT_TRUE(fMain->ADOConnectionData.Connected());
    EXPECT_EQ(fMain->ADOConnectionData.Scalar("SELECT COUNT(*) FROM CLIENTS").toInt(), 1);
    fMain->LoginState.AllRights = false;
    fMain->actDBExport->trigger();
    EXPECT_EQ(boxes.Texts.value(1), "export refused");
    EXPECT_TRUE(boxes.Dialogs.isEmpty());
}

// A long export runs while the window answers, its bars short of their ends; Cancel stops it
// and closes the dialog, leaving the file that was there and no other.
TEST_F(TransferWindow, TheWindowAnswersDuringAnExportAndCancelKeepsTheOldFile)
{
    zdb::TStatement fill = fMain->ADOConnectionData.PrepareNative(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500000) "
        "INSERT INTO ORDERS (ITEM, QTY) SELECT 'item ' || i, i FROM n");
    fill.Execute();
    const struct {
        int Format;
        const char* File;
    } cases[] = { { 1, "out.csv" }, { 2, "out.xls" }, { 3, "out.sqlite" } };
    for (const auto& c : cases) {
        fDir.WriteFile(c.File, "old");
        const QStringList before = QDir(fDir.Path()).entryList(QDir::Files | QDir::Hidden);
        TfrmExport dialog(*fMain);
        dialog.show();
        dialog.lbxForms->item(1)->setCheckState(Qt::Checked);
        dialog.cbxFormat->setCurrentIndex(c.Format);
        dialog.edtFileName->Edit->setText(fDir.Path(c.File));
        bool answered = false;
        dialog.btnOk->click();
        QTimer::singleShot(0, [&] { answered = dialog.isVisible(); });
        ASSERT_TRUE(WaitUntil([&] { return dialog.pbDetail->maximum() == 100 && dialog.pbDetail->value() > 0; }))
            << c.File;
        EXPECT_TRUE(answered);
        EXPECT_EQ(dialog.lbPhase->text(), "records");
        EXPECT_LT(dialog.pbMain->value(), dialog.pbMain->maximum());
        EXPECT_FALSE(dialog.btnOk->isEnabled());
        TModalWatcher boxes;
        dialog.btnCancel->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(boxes.Texts.isEmpty());
        QFile old(fDir.Path(c.File));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old") << c.File;
        EXPECT_EQ(QDir(fDir.Path()).entryList(QDir::Files | QDir::Hidden), before) << c.File;
    }
}

TEST_F(TransferWindow, ImportsACsvFileThroughTheMappingPage)
{
    fDir.WriteFile("in.csv", "\"name\";\"Town\";\"x\"\r\n\"Durand\";\"Nice\";\"1\"\r\n\"Bon; \"\"vin\"\"\";\"Pau\";\"2\"\r\n");
    TfrmImport dialog(*fMain);
    dialog.show();
    EXPECT_EQ(dialog.pcMain->currentWidget(), dialog.sTabSheet1);
    EXPECT_EQ(dialog.cbxForm->count(), 2);
    EXPECT_FALSE(dialog.btnOk->isEnabled());
    dialog.cbxForm->setCurrentIndex(0);
    dialog.edtFileName->Edit->setText(fDir.Path("in"));
    dialog.cbxFormat->setCurrentIndex(1);
    EXPECT_EQ(dialog.edtFileName->FileName(), fDir.Path("in.csv"));
    dialog.ckClearTable->setChecked(true);
    dialog.btnOk->click();
    ASSERT_EQ(dialog.pcMain->currentWidget(), dialog.sTabSheet2);
    EXPECT_EQ(dialog.btnOk->text(), "Import");
    ASSERT_EQ(dialog.lvColumns->topLevelItemCount(), 3);
    EXPECT_EQ(dialog.lvColumns->headerItem()->text(0), "in.csv");
    dialog.btnAuto->click();
    EXPECT_EQ(dialog.Mapping().Targets(), QStringList({ "NAME", "", "" }));
    dialog.btnLinear->click();
    EXPECT_EQ(dialog.lvColumns->topLevelItem(2)->text(1), "CITY");
    dialog.btnClear->click();
    dialog.btnAuto->click();

    // the manual mapping of the second column
    dialog.lvColumns->setCurrentItem(dialog.lvColumns->topLevelItem(1));
    QString shownColumn;
    QTimer::singleShot(0, [&] {
        shownColumn = dialog.frmImportPP->lbFields->text();
        EXPECT_EQ(dialog.frmImportPP->cbxFields->count(), 2); // every field but ID
        dialog.frmImportPP->cbxFields->setCurrentText("CITY");
        dialog.frmImportPP->btnOk->click();
    });
    dialog.btnManual->click();
    EXPECT_EQ(shownColumn, "Town");
    EXPECT_EQ(dialog.lvColumns->topLevelItem(1)->text(1), "CITY");

    TModalWatcher boxes;
    dialog.btnOk->click();
    EXPECT_EQ(boxes.Texts, QStringList { "2 imported" });
    EXPECT_FALSE(dialog.isVisible());
    zdb::TStatement rows = fMain->ADOConnectionData.Prepare("SELECT NAME, CITY FROM CLIENTS ORDER BY ID");
    QStringList read;
    while (rows.Next())
        read << rows.Value(0).toString() + "/" + rows.Value(1).toString();
    EXPECT_EQ(read, QStringList({ "Durand/Nice", "Bon; \"vin\"/Pau" }));
}

// The import waits for a column to import: a header alone never has one, a single column has
// one once it is mapped.
TEST_F(TransferWindow, AHeaderAloneCannotBeImportedNorAFileBeforeAColumnIsMapped)
{
    for (const auto& [content, columns] : { std::pair<QByteArray, int> { "NAME;CITY\n", 0 }, { "NAME\nx\n", 1 } }) {
        fDir.WriteFile("in.csv", content);
        TfrmImport dialog(*fMain);
        ShowMapping(dialog, 0, 1, "in.csv");
        EXPECT_EQ(dialog.lvColumns->topLevelItemCount(), columns);
        EXPECT_FALSE(dialog.btnOk->isEnabled());
        dialog.btnAuto->click();
        EXPECT_EQ(dialog.btnOk->isEnabled(), columns == 1);
        dialog.btnClear->click();
        EXPECT_FALSE(dialog.btnOk->isEnabled());
    }
}

// A bad value, or a record that leaves a required field of the form empty, stops the import
// naming its line, with the table as it was.
TEST_F(TransferWindow, ABadValueOrAnEmptyRequiredFieldChangesNothing)
{
    const struct {
        int Form;
        QByteArray Lines;
        QString Refusal; // how the message begins
        QString Table, Column, Kept; // the one row's value
    } cases[] = {
        { 0, "NAME\tCITY\nBob\tNice\n\tPau\n", "Line 3: NAME is required", "CLIENTS", "NAME",
            QString::fromUtf8("Dupré") },
        { 1, "ITEM\tQTY\na\t1\nb\tx\n", "Line 3, QTY: ", "ORDERS", "ITEM", QString::fromUtf8("Łódź") },
    };
    for (const auto& c : cases) {
        fDir.WriteFile("in.txt", c.Lines);
        TfrmImport dialog(*fMain);
        ShowMapping(dialog, c.Form, 0, "in.txt", true);
        dialog.btnAuto->click();
        TModalWatcher boxes;
        dialog.btnOk->click();
        ASSERT_EQ(boxes.Texts.size(), 1);
        EXPECT_TRUE(boxes.Texts[0].startsWith(c.Refusal)) << boxes.Texts[0].toStdString();
        EXPECT_EQ(fMain->ADOConnectionData.Scalar("SELECT COUNT(*) FROM " + c.Table).toInt(), 1);
        EXPECT_EQ(fMain->ADOConnectionData.Scalar("SELECT " + c.Column + " FROM " + c.Table).toString(), c.Kept);
    }
}
