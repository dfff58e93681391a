/*
 * Tests the About box and the /V version switch against a language folder built in the test
 * directory. The folder holds the English language file, the French one copied under the name
 * Deutsch, and English history and licence RTF files. Show selects a language file and builds the
 * box over that folder. The history RTF embeds PNG pictures as hex, and its separators are 608 by
 * 2 pictures. TearDown sets English back because Language is shared by all tests.
 */
#include "AboutTexts.h"
#include "TestSupport.h"
#include "UAbout.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "VersionSwitch.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {


QByteArray Picture(int width, int height)
{
    // An RTF picture group holding a PNG as hex, with its size given in picw and pich.
    return "{\\pict\\pngblip\\picw" + QByteArray::number(width) + "\\pich" + QByteArray::number(height) + " "
        + TestPng(width, height).toHex() + "}";
}

// A history of three versions parted by two separators, with a small picture in the first.
QByteArray History(const QByteArray& title)
{
    // Separators are wide, thin pictures; the export test expects them to become rules and not
    // images.
    const QByteArray separator = Picture(608, 2) + "\\par ";
    return "{\\rtf1\\ansi {\\b " + title + " V2.3.0.a}\\par " + Picture(16, 16) + " R\\'e9sum\\'e9\\par " + separator
        + "V2.2\\par " + separator + "V2.1\\par}";
}

QString ReadAll(const QString& fileName)
{
    QFile file(fileName);
    // A missing file reads as empty text, so checks compare against empty text instead of failing
    // on open.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct AboutBox : ::testing::Test {
    TTestDir dir;
    void SetUp() override
    {
        InstallWidgetTranslation(Language);
        QDir().mkpath(dir.Path("Langs"));
        QFile::copy(StagePath("Langs/English.lng"), dir.Path("Langs/English.lng"));
        // The Deutsch language file gets no history or licence RTF of its own at first.
        QFile::copy(StagePath(QString::fromUtf8("Langs/Français.lng")), dir.Path("Langs/Deutsch.lng"));
        dir.WriteFile("Langs/English-Histo.rtf", History("English"));
        dir.WriteFile("Langs/English-Lic.rtf", "{\\rtf1 English licence}");
    }
    void TearDown() override { Language.SetFileName(StagePath("Langs/English.lng")); }

    // Shows the box in `language`, returns it shown.
    std::unique_ptr<TfrmAbout> Show(const QString& language, bool showHistory)
    {
        Language.SetFileName(dir.Path("Langs/" + language + ".lng"));
        auto about = std::make_unique<TfrmAbout>(dir.Path("Langs"));
        about->ShowHistory = showHistory;
        about->show();
        return about;
    }
};

} // namespace

TEST_F(AboutBox, FlagChoosesTheOpeningPage)
{
    EXPECT_EQ(Show("English", true)->PageControl->currentWidget()->objectName(), "tsHisto");
    auto about = Show("English", false);
    EXPECT_EQ(about->PageControl->currentWidget()->objectName(), "tsGene");
    EXPECT_EQ(about->lbVersion->text(), "V2.3.0.a");
    // The tab caption comes from the loaded language file, not from the form itself.
    EXPECT_EQ(about->PageControl->tabText(2), "Licence"); // translated
    EXPECT_TRUE(about->mHisto->toPlainText().startsWith(QString::fromUtf8("English V2.3.0.a\n")));
    EXPECT_TRUE(about->mHisto->toPlainText().contains(QString::fromUtf8("Résumé")));
    EXPECT_EQ(about->mLicense->toPlainText(), "English licence");
    // The pictures are the document's own resources.
    const QVariant picture = about->mHisto->document()->resource(QTextDocument::ImageResource, QUrl("rtfpict:0"));
    EXPECT_EQ(picture.value<QImage>().size(), QSize(16, 16));
    // The button closes the box by hiding it.
    about->sBitBtn1->click();
    EXPECT_FALSE(about->isVisible());
}

TEST_F(AboutBox, LanguageWithoutHistoryShowsTheEnglishOneAndMissingLicenceNothing)
{
    // Both fallbacks, the English history and an empty licence, must come without any message box.
    TModalWatcher watcher;
    auto about = Show("Deutsch", true);
    EXPECT_TRUE(about->mHisto->toPlainText().startsWith("English V2.3.0.a"));
    EXPECT_TRUE(about->mLicense->toPlainText().isEmpty());
    EXPECT_TRUE(watcher.Texts.isEmpty());

    // Once a Deutsch history exists, it is shown instead of the English one.
    dir.WriteFile("Langs/Deutsch-Histo.rtf", History("Deutsch"));
    about = Show("Deutsch", true);
    EXPECT_TRUE(about->mHisto->toPlainText().startsWith("Deutsch V2.3.0.a"));
}

TEST_F(AboutBox, ExportWritesTheFrenchHistoryWithRules)
{
    // The French history exists while English is the chosen language, and the export uses the
    // French one.
    dir.WriteFile(QString::fromUtf8("Langs/Français-Histo.rtf"), History("Fr"));
    Language.SetFileName(dir.Path("Langs/English.lng"));
    // The version and history file names are taken relative to the given folder, and 0 means
    // success.
    ASSERT_EQ(HandleVersionSwitch({ "/V", "v.txt", "h.html" }, dir.Path()), 0);
    EXPECT_EQ(ReadAll(dir.Path("v.txt")), "V2.3.0.a");
    const QString html = ReadAll(dir.Path("h.html"));
    EXPECT_TRUE(html.contains("charset=utf-8"));
    EXPECT_TRUE(html.contains(QString::fromUtf8("<b>Fr V2.3.0.a</b>")));
    EXPECT_TRUE(html.contains(QString::fromUtf8("Résumé")));
    // The two separators become two rules, and the 16 by 16 picture is the only image written.
    EXPECT_EQ(html.count("<hr>"), 2);
    EXPECT_EQ(html.count("<img"), 1); // the 16 by 16 picture only
    EXPECT_TRUE(html.contains("<img width=16 height=16 alt=\"\" hspace=1 vspace=1 src=\"#\">"));
    EXPECT_FALSE(html.contains("width=608"));
}

TEST_F(AboutBox, ExportWithoutFrenchHistoryOrFolder)
{
    // With no French history, the HTML still has a body but no paragraphs.
    ASSERT_EQ(HandleVersionSwitch({ "/V", "v.txt", "h.html" }, dir.Path()), 0);
    const QString html = ReadAll(dir.Path("h.html"));
    EXPECT_TRUE(html.contains("<body>"));
    EXPECT_FALSE(html.contains("<p>"));

    // A history file in a folder that is not there: an error, the version file written all the same.
    EXPECT_EQ(HandleVersionSwitch({ "/V", "v2.txt", "no/such/h.html" }, dir.Path()), 1);
    EXPECT_EQ(ReadAll(dir.Path("v2.txt")), "V2.3.0.a");
    QString error;
    // Called directly, the export reports failure and fills in an error text.
    EXPECT_FALSE(ExportHistoryHTML(dir.Path("no/such/h.html"), dir.Path("Langs/English-Histo.rtf"), error));
    EXPECT_FALSE(error.isEmpty());
}
