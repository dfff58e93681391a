/*
 * Tests TSkinManager and the skin-file helpers against a temporary Skins folder. Each file the
 * fixture writes is a style sheet ending in a comment that names its own file, so a test can tell
 * which file a sheet came from with `contains`. The tests cover listing, lookup by name, the
 * fallback for names not found, and applying a skin to the whole program or to one widget. The
 * last test loads the staged skins and fails on any Qt warning. It also wants both a light and a
 * dark skin among them.
 */
#include "SkinManager.h"
#include "SkinFiles.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class Skins : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the three visible .asz files are skins: notes.txt and .hidden.asz are there to be
        // left out.
        for (const char* name : { "Sand.asz", "azure.asz", "Graphite.asz", "notes.txt", ".hidden.asz" })
            fDir.WriteFile(
                QString("Skins/") + name, QByteArray("QWidget { color: #123456; } /* ") + name + " */");
        fSkins.SetSkinDirectory(fDir.Path("Skins"));
    }
    // A test that activates fSkins sets the program-wide sheet, so it is cleared for the tests
    // that follow.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    TTestDir fDir;
    TSkinManager fSkins;
};

} // namespace

TEST_F(Skins, FilesAndInternalSkinsAreListedByNameWithoutRegardToCase)
{
    // The sort ignores case, so azure comes before Graphite.
    EXPECT_EQ(ListSkinFiles(fDir.Path("Skins")), QStringList({ "azure", "Graphite", "Sand" }));
    fSkins.InternalSkins.insert("Built in", "QWidget { color: red; }");
    fSkins.InternalSkins.insert("SAND", "QWidget { color: blue; }");
    // SAND and Sand are the same name when case is ignored, so the internal skin takes the file's
    // place in the merged, sorted list.
    EXPECT_EQ(fSkins.GetSkinNames(), QStringList({ "azure", "Built in", "Graphite", "SAND" }));
    EXPECT_EQ(fSkins.StyleSheet("sand"), "QWidget { color: blue; }"); // the internal one wins
    EXPECT_TRUE(fSkins.StyleSheet("GRAPHITE").contains("Graphite.asz"));
}

TEST_F(Skins, OnlyAPlainNameFindsAFileOfTheSkinsFolder)
{
    fDir.WriteFile("Outside.asz", "QWidget {}");
    const QString folder = fDir.Path("Skins");
    // The lookup ignores case but returns the file's real name.
    EXPECT_EQ(FindSkinFile(folder, "SAND"), QDir(folder).filePath("Sand.asz"));
    // Refused names are the empty one, paths that climb out with either separator, hidden files,
    // names that carry the extension, and names with no file.
    for (const char* name : { "", "../Outside", "..\\Outside", ".hidden", "Sand.asz", "Missing" })
        EXPECT_TRUE(FindSkinFile(folder, name).isEmpty()) << name;
}

TEST_F(Skins, ANameWeDoNotHaveGivesTheDefaultSkinElseTheFirst)
{
    struct {
        const char* asked;
        const char* given;
    } const cases[] = { { "Sand", "Sand" }, { "GRAPHITE", "Graphite" }, { "Office2010 BlueX", "azure" },
        { "", "azure" }, { "../Sand", "azure" } };
    for (const auto& c : cases) {
        fSkins.SetSkinName(c.asked);
        EXPECT_EQ(fSkins.SkinName(), c.given) << c.asked;
    }
    QFile::remove(fDir.Path("Skins/azure.asz"));
    fSkins.SetSkinName("Office2010 BlueX");
    // With azure.asz removed, the fallback is Graphite, first of the names left.
    EXPECT_EQ(fSkins.SkinName(), "Graphite");
    TSkinManager none;
    // A manager with no directory has no skins, so it keeps an empty name.
    none.SetSkinName("Sand");
    EXPECT_EQ(none.SkinName(), QString());
}

TEST_F(Skins, TheWholeProgramOrOneWidgetTakesTheSkinWhileActive)
{
    QLineEdit preview;
    // A manager given a widget styles only that widget, as the empty qApp sheet below shows.
    TSkinManager previewSkins(&preview);
    previewSkins.SetSkinDirectory(fSkins.SkinDirectory());
    previewSkins.SetSkinName("Sand");
    EXPECT_TRUE(preview.styleSheet().isEmpty()); // not active yet
    previewSkins.SetActive(true);
    EXPECT_TRUE(preview.styleSheet().contains("Sand.asz"));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());

    fSkins.SetSkinName("Graphite");
    fSkins.SetActive(true);
    EXPECT_TRUE(qApp->styleSheet().contains("Graphite.asz"));
    fSkins.SetSkinName("Sand");
    EXPECT_TRUE(qApp->styleSheet().contains("Sand.asz"));
    // The preview keeps the sheet of its own manager.
    EXPECT_TRUE(preview.styleSheet().contains("Sand.asz"));
    fSkins.SetActive(false);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// The skins of the run tree parse and colour the usual controls (light and dark ones ship).
TEST(StagedSkins, EachSkinParsesAndColoursTheControls)
{
    // Static, because the handler is a lambda that captures nothing, turned into a plain function
    // pointer.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    TSkinManager skins;
    skins.SetSkinDirectory(StagePath("Skins"));
    const QStringList names = skins.GetSkinNames();
    EXPECT_GE(names.size(), 4);
    EXPECT_TRUE(names.contains(QString::fromLatin1(kDefaultSkinName)));
    QList<int> lightness;
    for (const QString& name : names) {
        QLineEdit edit;
        edit.setStyleSheet(skins.StyleSheet(name));
        // Polishing applies the sheet now, so the palette below reflects it.
        edit.ensurePolished();
        lightness << edit.palette().color(QPalette::Base).lightness();
    }
    // The previous handler is put back before the expectations, so gtest's own output is not
    // caught.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    // Lightness runs from 0 to 255: above 200 counts as light and below 60 as dark.
    EXPECT_TRUE(std::any_of(lightness.begin(), lightness.end(), [](int l) { return l > 200; }));
    EXPECT_TRUE(std::any_of(lightness.begin(), lightness.end(), [](int l) { return l < 60; }));
}
