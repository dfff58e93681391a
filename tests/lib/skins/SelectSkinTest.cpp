/*
 * Tests the skin chooser against three skin files written to a temporary Skins folder, with
 * Graphite as the current skin. SelectSkin shows the dialog modally, so Choose queues a zero-delay
 * timer that fires inside the dialog's loop, finds the active modal widget and lets each test
 * drive it. The preview follows the highlighted row without changing the manager, while a double
 * click, OK or Cancel decides what SelectSkin returns and which skin the manager keeps.
 */
#include "SkinManager.h"
#include "SkinPreview.h"
#include "TestSupport.h"
#include "ULang.h"
#include "USelectSkin.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Chooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : { "Azure", "Graphite", "Sand" })
            fDir.WriteFile(QString("Skins/%1.asz").arg(name),
                QString("QWidget { color: #123456; } /* %1 */").arg(name).toUtf8());
        fSkins.SetSkinDirectory(fDir.Path("Skins"));
        fSkins.SetSkinName("Graphite");
    }

    // Runs SelectSkin while `act` works on the dialog; returns its result.
    bool Choose(const std::function<void(TfrmSelectSkin&)>& act)
    {
        // The timer fires only once SelectSkin's modal loop is running, which is when the dialog
        // has become the active modal widget.
        QTimer::singleShot(0, [&] {
            auto dialog = qobject_cast<TfrmSelectSkin*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            // Rejecting a dialog that is still open makes SelectSkin return, so a case that leaves
            // the dialog open cannot hang the test.
            if (dialog->isVisible())
                dialog->reject();
        });
        return SelectSkin(fSkins, &Language);
    }

    static QString PreviewSkin(TfrmSelectSkin& d) { return d.Preview()->PreviewManager->SkinName(); }

    TTestDir fDir;
    QWidget fTarget; // the program's look stays
    // fTarget is declared before fSkins, so it already exists when it is passed to the manager.
    TSkinManager fSkins { &fTarget };
};

} // namespace

TEST_F(Chooser, ShowsTheCurrentSkinAndAppliesTheOneChosenByDoubleClick)
{
    const bool chosen = Choose([&](TfrmSelectSkin& d) {
        EXPECT_EQ(d.lbxSkins->count(), 3);
        EXPECT_EQ(d.lbxSkins->currentItem()->text(), "Graphite");
        EXPECT_TRUE(d.btnOk->isEnabled());
        EXPECT_TRUE(d.Preview()->isVisible());
        EXPECT_EQ(PreviewSkin(d), "Graphite");

        QTest::keyClick(d.lbxSkins, Qt::Key_Down); // the preview follows the highlight
        EXPECT_EQ(PreviewSkin(d), "Sand");
        EXPECT_EQ(fSkins.SkinName(), "Graphite");
        QListWidgetItem* azure = d.lbxSkins->item(0);
        const QPoint at = d.lbxSkins->visualItemRect(azure).center();
        // The click highlights Azure, and the double click then accepts it.
        QTest::mouseClick(d.lbxSkins->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(d.lbxSkins->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(fSkins.SkinName(), "Azure");
}

TEST_F(Chooser, CancelKeepsTheSkin)
{
    EXPECT_FALSE(Choose([](TfrmSelectSkin& d) {
        d.lbxSkins->setCurrentRow(2);
        d.btnCancel->click();
    }));
    EXPECT_EQ(fSkins.SkinName(), "Graphite");
}

TEST_F(Chooser, WithoutTheCurrentSkinInTheListNothingIsChosenUntilTheUserPicks)
{
    // Removing Graphite's file takes the current skin off the list. The internal skin fills its
    // place, so the count stays 3 and Inside sits at row 1, between Azure and Sand.
    QFile::remove(fDir.Path("Skins/Graphite.asz"));
    fSkins.InternalSkins.insert("Inside", "QWidget { color: #654321; }");
    const bool chosen = Choose([&](TfrmSelectSkin& d) {
        EXPECT_EQ(d.lbxSkins->count(), 3); // the internal skin among the files
        EXPECT_TRUE(d.lbxSkins->selectedItems().isEmpty());
        EXPECT_FALSE(d.btnOk->isEnabled());
        EXPECT_FALSE(d.Preview()->isVisible());
        d.lbxSkins->setCurrentRow(1);
        EXPECT_EQ(PreviewSkin(d), "Inside");
        EXPECT_TRUE(d.Preview()->styleSheet().contains("#654321"));
        EXPECT_TRUE(d.btnOk->isEnabled());
        d.btnOk->click();
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(fSkins.SkinName(), "Inside");
}
