/*
 * Drives the application setup window through its widgets. Tests cover which targets are offered
 * and shown, which controls mark the window modified, and how pictures are erased, kept or
 * refused. Others cover a stored skin that is not installed, a missing default licence, the masked
 * database password, and what closing a modified window asks. The fixture writes skins, theme
 * pictures and a licence under a program folder, points the skin manager at the skins and opens a
 * fresh design. Each Open replaces the previous window, and Stored reads through an application
 * module, giving "(none)" for a missing row.
 */
#include "Connection.h"
#include "DesignFiles.h"
#include "Errors.h"
#include "SkinManager.h"
#include "SkinPreview.h"
#include "TestSupport.h"
#include "UApplicationSetup.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UParamKeys.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Encodes an 8 by 8 image of one colour as PNG bytes in memory, which gives picture content the
// window can read.
QByteArray PngBytes(Qt::GlobalColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class Setup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The translation and the English language file are set before any window is built,
        // because the default licence is looked up by the language file's name.
        InstallWidgetTranslation(Language);
        Language.SetFileName(SourcePath("data/Langs/English.lng"));
        WriteNewDesign(fDir.Path("design.rivo"));
        OpenForTest(fDesign, fDir.Path("design.rivo"));
        // Each skin's style sheet contains its own name, so a check on a style sheet shows which
        // skin was applied.
        for (const char* skin : { "Sand", "Azure" })
            fDir.WriteFile(QString("program/Skins/%1.asz").arg(skin),
                QString("QWidget { color: #123456; } /* %1 */").arg(skin).toUtf8());
        for (const char* theme : { "Targets/PHP/Red.png", "Targets/PHP/Blue.png", "Targets/Jsc/Plain.png" })
            fDir.WriteFile(QString("program/") + theme, PngBytes(Qt::red));
        fDir.WriteFile("program/Targets/Windows/Setup/English.lic", "Default agreement of <#TITLE>");
        fSkins.SetSkinDirectory(fDir.Path("program/Skins"));
    }

    TfrmApplicationSetup& Open()
    {
        // Only the program folder is given; the other two options stay empty.
        fWindow = std::make_unique<TfrmApplicationSetup>(
            fDesign, fSkins, TSetupOptions { fDir.Path("program"), {}, {} });
        // The window is shown so that isVisible tells whether Ok, Cancel or close has hidden it.
        fWindow->show();
        return *fWindow;
    }
    QString Stored(TParamGroup group, const QString& key)
    {
        return fApplication.GetParam(group, key, "(none)");
    }
    QAbstractButton* Selector(int index)
    {
        // In single-target mode the selector is a radio button, in multi-target mode a check box,
        // and for a target that is not offered it is null.
        return static_cast<QAbstractButton*>(fWindow->TargetSelector(index));
    }
    QList<int> VisibleTargets()
    {
        QList<int> visible;
        for (int i = 0; i < kTargetCount; ++i)
            if (fWindow->pcApp->isTabVisible(i))
                visible << i;
        return visible;
    }

    TTestDir fDir;
    zdb::TConnection fDesign;
    TdmApplication fApplication { fDesign };
    // Parent of the skin manager. Its style sheet shows whether choosing a skin in the window
    // changed the program's own look.
    QWidget fProgram;
    TSkinManager fSkins { &fProgram };
    std::unique_ptr<TfrmApplicationSetup> fWindow;
};

} // namespace

TEST_F(Setup, ADesignWithoutSelectedRowsOpensOnWindowsAndOkStoresAllSix)
{
    TfrmApplicationSetup& w = Open();
    EXPECT_FALSE(w.Modified());
    ASSERT_NE(qobject_cast<QRadioButton*>(Selector(0)), nullptr);
    EXPECT_TRUE(Selector(0)->isChecked());
    EXPECT_EQ(Selector(3), nullptr); // Android, Linux and Mac are not offered
    EXPECT_EQ(VisibleTargets(), QList<int>({ 0 }));
    // Ok both stores the settings and hides the window.
    w.btnOk->click();
    EXPECT_FALSE(w.isVisible());
    for (int i = 0; i < kTargetCount; ++i)
        EXPECT_EQ(Stored(TargetGroup(i), ParamKey::Selected), i == 0 ? "1" : "0") << i;
}

TEST_F(Setup, SwitchingBetweenOneAndSeveralTargetsStartsAgainFromWindows)
{
    // The rows are written before Open, so the window starts in multi-target mode on PHP and Jsc
    // without counting that as a change.
    fApplication.SetParamInt(TParamGroup::Common, ParamKey::MultiTarget, 1);
    fApplication.SetParamInt(TParamGroup::PHP, ParamKey::Selected, 1);
    fApplication.SetParamInt(TParamGroup::Jsc, ParamKey::Selected, 1);
    TfrmApplicationSetup& w = Open();
    ASSERT_NE(qobject_cast<QCheckBox*>(Selector(1)), nullptr);
    EXPECT_EQ(VisibleTargets(), QList<int>({ 1, 2 }));
    EXPECT_FALSE(w.Modified());

    // Switching mode discards the old choice, falls back to Windows alone and marks the window
    // modified.
    w.cbMultiTarget->click();
    ASSERT_NE(qobject_cast<QRadioButton*>(Selector(0)), nullptr);
    EXPECT_TRUE(Selector(0)->isChecked());
    EXPECT_FALSE(Selector(1)->isChecked());
    EXPECT_EQ(VisibleTargets(), QList<int>({ 0 }));
    EXPECT_TRUE(w.Modified());
    Selector(1)->click(); // one target: the radio button moves the page
    EXPECT_EQ(VisibleTargets(), QList<int>({ 1 }));
    EXPECT_EQ(w.pcApp->currentIndex(), 1);

    w.cbMultiTarget->click();
    EXPECT_TRUE(Selector(0)->isChecked());
    EXPECT_EQ(VisibleTargets(), QList<int>({ 0 }));
    Selector(2)->click(); // several targets: each check box shows its own page
    EXPECT_EQ(VisibleTargets(), QList<int>({ 0, 2 }));
    w.btnOk->click();
    // Windows and Jsc stay selected, and PHP's earlier selection is overwritten with "0".
    EXPECT_EQ(Stored(TParamGroup::Windows, ParamKey::Selected), "1");
    EXPECT_EQ(Stored(TParamGroup::PHP, ParamKey::Selected), "0");
    EXPECT_EQ(Stored(TParamGroup::Jsc, ParamKey::Selected), "1");
}

TEST_F(Setup, OnlyTheEditsTheSelectorsTheSkinAndThePicturesMarkTheWindowModified)
{
    using W = TfrmApplicationSetup;
    // These helpers turn a pointer to a control into an action on a given window, so each case
    // names its control once.
    const auto type = [](QLineEdit* W::*edit) { return [edit](W& w) { QTest::keyClicks(w.*edit, "x"); }; };
    const auto click = [](QCheckBox* W::*box) { return [box](W& w) { (w.*box)->click(); }; };
    const auto pick = [](QComboBox* W::*list) { return [list](W& w) { (w.*list)->setCurrentIndex(1); }; };
    const struct {
        const char* control;
        std::function<void(W&)> act;
        bool modifies;
    } cases[] = {
        { "edtTitle", type(&W::edtTitle), true },
        { "edtVersion", type(&W::edtVersion), true },
        { "edtAuthor", type(&W::edtAuthor), true },
        { "edtPath", type(&W::edtPath), true },
        { "edtDescription", [](W& w) { QTest::keyClicks(w.edtDescription, "x"); }, true },
        { "edtWinPath", type(&W::edtWinPath), true },
        { "edtPHPDBHost", type(&W::edtPHPDBHost), true },
        { "edtPHPDB", type(&W::edtPHPDB), true },
        { "edtPHPDBUser", type(&W::edtPHPDBUser), true },
        { "edtPHPDBPwd", type(&W::edtPHPDBPwd), true },
        { "edtPHPPath", type(&W::edtPHPPath), true },
        { "edtJSCPath", type(&W::edtJSCPath), true },
        { "edtAndroidPath", type(&W::edtAndroidPath), true },
        { "edtLinuxPath", type(&W::edtLinuxPath), true },
        { "edtMacPath", type(&W::edtMacPath), true },
        { "cbWinSkinSelectable", click(&W::cbWinSkinSelectable), true },
        { "cbMultiTarget", click(&W::cbMultiTarget), true },
        { "cbxWinSkin", pick(&W::cbxWinSkin), true },
        { "target selector", [](W& w) { static_cast<QAbstractButton*>(w.TargetSelector(1))->click(); },
            true },
        { "actEraseIcon", [](W& w) { w.EraseActions[spIcon]->trigger(); }, true },
        { "ckWinSetup", click(&W::ckWinSetup), false },
        { "ckWinDefLicense", click(&W::ckWinDefLicense), false },
        { "ckWinDebug", click(&W::ckWinDebug), false },
        { "ckHvPub", click(&W::ckHvPub), false },
        { "mWinLicense", [](W& w) { QTest::keyClicks(w.mWinLicense, "x"); }, false },
        { "cbxPHPTheme", pick(&W::cbxPHPTheme), false },
        { "cbxJSCTheme", [](W& w) { w.cbxJSCTheme->setCurrentIndex(-1); }, false },
    };
    // Loaded text in two edits makes the window fill them while opening, and that filling must not
    // count as a change.
    fApplication.SetParam(TParamGroup::Common, ParamKey::Title, "Loaded");
    fApplication.SetParam(TParamGroup::PHP, ParamKey::DBPwd, "loaded");
    for (const auto& c : cases) {
        // Each case gets a new window, so one case's change cannot carry into the next.
        W& w = Open();
        ASSERT_FALSE(w.Modified()) << c.control;
        c.act(w);
        // The installer, licence, debug and publish controls and the theme lists change nothing
        // that counts as a modification.
        EXPECT_EQ(w.Modified(), c.modifies) << c.control;
    }
}

TEST_F(Setup, ErasingTheLinuxSplashStoresNullAndAnEmptyExtensionForItAlone)
{
    const QByteArray png = PngBytes(Qt::blue);
    // Both splashes get a picture and an extension, so the erase below can be seen to affect Linux
    // only.
    for (auto [group, key, ext] :
        { std::tuple { TParamGroup::Linux, ParamKey::LinuxSplash, ParamKey::LinuxSplashFileExt },
            std::tuple { TParamGroup::Android, ParamKey::AndroidSplash, ParamKey::AndroidSplashFileExt } }) {
        fApplication.SetPictureParam(group, key, { png, ".png" });
        fApplication.SetParam(group, ext, ".png");
    }
    TfrmApplicationSetup& w = Open();
    EXPECT_EQ(w.Picture(spLinuxSplash).Bytes, png);
    // A readable stored picture is shown in its image label.
    EXPECT_FALSE(w.Images[spLinuxSplash]->pixmap().isNull());
    w.EraseActions[spLinuxSplash]->trigger();
    // Erasing clears the shown image at once, before Ok.
    EXPECT_TRUE(w.Images[spLinuxSplash]->pixmap().isNull());
    w.btnOk->click();

    TPictureData linux, android;
    fApplication.GetPictureParam(TParamGroup::Linux, ParamKey::LinuxSplash, ".png", linux);
    fApplication.GetPictureParam(TParamGroup::Android, ParamKey::AndroidSplash, ".png", android);
    EXPECT_TRUE(linux.IsEmpty());
    EXPECT_EQ(Stored(TParamGroup::Linux, ParamKey::LinuxSplashFileExt), "(none)");
    // Android keeps both its bytes and its extension.
    EXPECT_EQ(android.Bytes, png);
    EXPECT_EQ(Stored(TParamGroup::Android, ParamKey::AndroidSplashFileExt), ".png");
}

TEST_F(Setup, OkKeepsAStoredIconTheWindowCannotShowUntilTheUserErasesIt)
{
    const QByteArray icon(70, 'i'); // no IconFileExt: the window cannot read it
    fApplication.SetPictureParam(TParamGroup::Common, ParamKey::Icon, { icon, ".ico" });
    const auto storedIcon = [this] {
        return fDesign.Scalar("SELECT BVALUE FROM T_APPLICATION WHERE PAPPLICATION=0 AND PNAME='Icon'");
    };
    TfrmApplicationSetup& w = Open();
    // The window shows no icon for bytes it cannot read.
    EXPECT_TRUE(w.Picture(spIcon).IsEmpty());
    w.btnOk->click();
    // Ok with an unread picture that was never erased keeps the stored bytes.
    EXPECT_EQ(storedIcon().toByteArray(), icon);

    TfrmApplicationSetup& again = Open();
    // An explicit erase is the only way to clear that stored icon.
    again.EraseActions[spIcon]->trigger();
    again.btnOk->click();
    EXPECT_TRUE(storedIcon().isNull());
}

TEST_F(Setup, APictureFileThatCannotBeReadChangesNothing)
{
    fDir.WriteFile("not-a-picture.png", "text");
    fDir.WriteFile("splash.png", PngBytes(Qt::green));
    TfrmApplicationSetup& w = Open();
    // A file that does not load as a picture throws and leaves both the picture and the modified
    // flag unchanged.
    EXPECT_THROW(w.LoadPictureFile(spWinSplash, fDir.Path("not-a-picture.png")), EZidoError);
    EXPECT_TRUE(w.Picture(spWinSplash).IsEmpty());
    EXPECT_FALSE(w.Modified());
    w.LoadPictureFile(spWinSplash, fDir.Path("splash.png"));
    // The extension is taken from the file name.
    EXPECT_EQ(w.Picture(spWinSplash).Extension, ".png");
    EXPECT_TRUE(w.Modified());
}

TEST_F(Setup, AStoredSkinWeDoNotHaveShowsTheFirstSkinAndSavesIt)
{
    // This skin is neither of the two installed ones, so the window falls back to the first in its
    // list, "Azure", without marking itself modified.
    fApplication.SetParam(TParamGroup::Windows, ParamKey::Skin, "Office2010 BlueX");
    TfrmApplicationSetup& w = Open();
    EXPECT_EQ(w.cbxWinSkin->currentText(), "Azure");
    EXPECT_EQ(w.findChild<TFormSkinPreview*>()->PreviewManager->SkinName(), "Azure");
    EXPECT_FALSE(w.Modified());
    w.cbxWinSkin->setCurrentText("Sand");
    // Only the preview takes the chosen skin's style sheet.
    EXPECT_TRUE(w.findChild<TFormSkinPreview*>()->styleSheet().contains("Sand"));
    EXPECT_TRUE(fProgram.styleSheet().isEmpty()); // the program keeps its skin
    w.cbxWinSkin->setCurrentText("Azure");
    w.btnOk->click();
    // The skin shown is what is stored, replacing the name that could not be found.
    EXPECT_EQ(Stored(TParamGroup::Windows, ParamKey::Skin), "Azure");
}

TEST_F(Setup, AMissingDefaultAgreementIsToldAndOkWritesBackWhatWasStored)
{
    QFile::remove(fDir.Path("program/Targets/Windows/Setup/English.lic"));
    fApplication.SetParam(TParamGroup::Common, ParamKey::Title, "Stock");
    fApplication.SetParamInt(TParamGroup::Windows, ParamKey::Setup, 1);
    fApplication.SetParam(TParamGroup::Windows, ParamKey::License, "My own agreement");
    fApplication.SetParam(TParamGroup::PHP, ParamKey::DBHost, "db.example");
    // Records the text of each message box that opens while it lives.
    TModalWatcher watcher;
    TfrmApplicationSetup& w = Open();
    // Exactly one message is shown at opening, and it names the missing licence file.
    ASSERT_EQ(watcher.Texts.size(), 1);
    EXPECT_TRUE(watcher.Texts[0].contains("English.lic"));
    EXPECT_FALSE(w.Modified());
    EXPECT_EQ(w.edtTitle->text(), "Stock");
    EXPECT_EQ(w.mWinLicense->toPlainText(), "My own agreement");
    // Ok writes back the loaded values as they were, the stored own licence included.
    w.btnOk->click();
    EXPECT_EQ(Stored(TParamGroup::Common, ParamKey::Title), "Stock");
    EXPECT_EQ(Stored(TParamGroup::Windows, ParamKey::License), "My own agreement");
    EXPECT_EQ(Stored(TParamGroup::PHP, ParamKey::DBHost), "db.example");
}

TEST_F(Setup, TheDefaultAgreementFillsTheReadOnlyMemoOfTheInstallerPage)
{
    fApplication.SetParamInt(TParamGroup::Windows, ParamKey::Setup, 1);
    TfrmApplicationSetup& w = Open();
    // The placeholder text is shown as it stands in the file, without substitution.
    EXPECT_EQ(w.mWinLicense->toPlainText(), "Default agreement of <#TITLE>");
    EXPECT_TRUE(w.mWinLicense->isReadOnly());
    EXPECT_EQ(w.pcWindow->currentWidget(), w.tsWinGene);
    // Clicking the box switches to an own licence, which the memo can edit.
    w.ckWinDefLicense->click(); // an own agreement: editable, shown at once
    EXPECT_FALSE(w.mWinLicense->isReadOnly());
    EXPECT_EQ(w.pcWindow->currentWidget(), w.tsWinLicense);
}

TEST_F(Setup, ThePasswordIsMaskedAndStoredAsTyped)
{
    fApplication.SetParam(TParamGroup::PHP, ParamKey::DBPwd, "old");
    TfrmApplicationSetup& w = Open();
    EXPECT_EQ(w.edtPHPDBPwd->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.edtPHPDBPwd->text(), "old");
    EXPECT_FALSE(w.edtPHPDBPwd->displayText().contains("old"));
    // Selecting all first makes the typed text replace the old password rather than add to it.
    w.edtPHPDBPwd->selectAll();
    QTest::keyClicks(w.edtPHPDBPwd, "n3w pwd");
    w.btnOk->click();
    EXPECT_EQ(Stored(TParamGroup::PHP, ParamKey::DBPwd), "n3w pwd");
}

TEST_F(Setup, ClosingAModifiedWindowAsksAndAThemeAloneAsksNothing)
{
    struct {
        QMessageBox::StandardButton answer;
        bool open, saved;
    } const cases[] = { { QMessageBox::Cancel, true, false }, { QMessageBox::No, false, false },
        { QMessageBox::Yes, false, true } };
    for (const auto& c : cases) {
        TfrmApplicationSetup& w = Open();
        QTest::keyClicks(w.edtTitle, "New");
        // The watcher gives the prepared answer to the question raised by close.
        TModalWatcher watcher(c.answer);
        w.close();
        EXPECT_EQ(watcher.Texts.size(), 1);
        EXPECT_EQ(w.isVisible(), c.open) << c.answer;
        EXPECT_EQ(Stored(TParamGroup::Common, ParamKey::Title), c.saved ? "New" : "(none)") << c.answer;
    }
    // The table is emptied so that the title saved by the Yes case does not count for the theme
    // check.
    fDesign.Execute("DELETE FROM T_APPLICATION");
    TfrmApplicationSetup& w = Open();
    // A change of theme alone does not mark the window modified, so Cancel asks nothing and
    // nothing is stored.
    w.cbxPHPTheme->setCurrentText("Red");
    TModalWatcher watcher(QMessageBox::Yes);
    w.btnCancel->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(watcher.Texts.isEmpty());
    EXPECT_EQ(Stored(TParamGroup::PHP, ParamKey::Theme), "(none)");
}
