/*
 * Tests of design-file handling: opening with OpenDesign, copying with CopyDesignFile, compacting,
 * picking the template catalogue, and planning a sample-data copy. The DesignFile fixture loads
 * the staged English language, so expected messages come from the same texts the code raises. It
 * also writes a new empty design, Shop.rivo, into a temporary folder before each test. Most tests
 * compare file bytes before and after an operation, to show that a refused or failed operation
 * leaves files unchanged.
 */
#include "Connection.h"
#include "DesignFile.h"
#include "DesignFiles.h"
#include "TestSupport.h"
#include "UApplication.h"
#include "ULang.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives empty bytes for a file that cannot be opened.
QByteArray Bytes(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DesignFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language is set before each test because the expected error messages are looked up
        // from it.
        Language.SetFileName(StagePath("Langs/English.lng"));
        design = dir.Path("Shop.rivo");
        WriteNewDesign(design);
    }

    // Opens a connection of its own, so the count shows what is on disk.
    int FormCount(const QString& fileName)
    {
        TDesignConnection c;
        OpenDesign(c, fileName);
        return c.Scalar("SELECT count(*) FROM T_FORM").toInt();
    }

    TTestDir dir;
    QString design;
};

} // namespace

TEST_F(DesignFile, OpenCloseAndReopenKeepTheFileAsItWas)
{
    const QByteArray before = Bytes(design);
    // These 15 bytes at offset 4 are checked again after the refused open below.
    ASSERT_EQ(before.mid(4, 15), "CJUVPW_LNPXMLJT");
    TDesignConnection c;
    for (int i = 0; i < 2; ++i) {
        // Two rounds: reopening a design that was closed must also leave its bytes unchanged.
        OpenDesign(c, design);
        EXPECT_TRUE(c.Connected());
        c.Close();
        EXPECT_EQ(Bytes(design), before);
    }
}

TEST_F(DesignFile, ABuiltApplicationDatabaseIsRefusedAndLeftClosed)
{
    {
        TDesignConnection c;
        OpenDesign(c, design);
        // RUNTIME=1 is the mark the Windows build puts on its application database; OpenDesign
        // refuses a design carrying it.
        TdmApplication(c).SetParamInt(TParamGroup::Windows, "RUNTIME", 1);
    }
    TDesignConnection c;
    try {
        OpenDesign(c, design);
        FAIL() << "opened";
    } catch (const EZidoError& e) {
        EXPECT_EQ(e.Message(), Language.SectionText("frmMain", "msgInvalidDatabase"));
    }
    // After a refusal the connection is left closed.
    EXPECT_FALSE(c.Connected());
    EXPECT_EQ(Bytes(design).mid(4, 15), "CJUVPW_LNPXMLJT");

    dir.WriteFile("text.rivo", "not a design at all");
    try {
        OpenDesign(c, dir.Path("text.rivo"));
        FAIL() << "opened";
    } catch (const EZidoError& e) { // the translated text, not the engine's
        // The error is not the engine's EDatabaseError but an EZidoError with the translated
        // msgInvalidDesign naming the path.
        EXPECT_EQ(dynamic_cast<const zdb::EDatabaseError*>(&e), nullptr);
        EXPECT_EQ(e.Message(), Language.SectionText("frmMain", "msgInvalidDesign").arg(dir.Path("text.rivo")));
    }
    EXPECT_FALSE(c.Connected());
}

TEST_F(DesignFile, SaveAsToANewNameLeavesBothValid)
{
    {
        TDesignConnection c;
        OpenDesign(c, design);
        AddTestForm(c, "Items", "Stock", 1);
    }
    const QString copy = dir.Path("Copy of shop.rivo");
    EXPECT_TRUE(CopyDesignFile(design, copy));
    EXPECT_EQ(Bytes(copy), Bytes(design));
    EXPECT_EQ(FormCount(design), 1);
    EXPECT_EQ(FormCount(copy), 1);
    // No temporary .~saveas-* file is left in the folder.
    EXPECT_EQ(QDir(dir.Path()).entryList({".~saveas-*"}, QDir::Hidden | QDir::Files), QStringList());

    // Over an older file of that name: replaced whole.
    WriteNewDesign(dir.Path("Old.rivo"));
    // An existing design under the target name is replaced whole.
    EXPECT_TRUE(CopyDesignFile(design, dir.Path("Old.rivo")));
    EXPECT_EQ(FormCount(dir.Path("Old.rivo")), 1);
}

TEST_F(DesignFile, SaveAsOntoItselfCopiesNothing)
{
    // A symlink, a path spelled with ./, and the reverse direction all name the same file. In each
    // case CopyDesignFile returns false and changes nothing.
    ASSERT_TRUE(QFile::link(design, dir.Path("link.rivo")));
    const QByteArray before = Bytes(design);
    EXPECT_FALSE(CopyDesignFile(design, dir.Path("link.rivo")));
    EXPECT_FALSE(CopyDesignFile(design, dir.Path("./Shop.rivo")));
    EXPECT_FALSE(CopyDesignFile(dir.Path("link.rivo"), design));
    EXPECT_EQ(Bytes(design), before);
    EXPECT_EQ(FormCount(design), 0);
}

TEST_F(DesignFile, ACopyThatCannotBeMadeLeavesTheTargetAlone)
{
    const QString target = dir.Path("Target.rivo");
    dir.WriteFile("Target.rivo", "older content");
    // A missing source and an empty name both throw, and the existing target keeps its content.
    for (const QString& source : {dir.Path("missing.rivo"), dir.Path("")})
        EXPECT_THROW(CopyDesignFile(source, target), EZidoError);
    EXPECT_EQ(Bytes(target), "older content");
    EXPECT_THROW(CopyDesignFile(design, dir.Path("no folder/x.rivo")), EZidoError);

    // A design that is open elsewhere is not replaced.
    WriteNewDesign(dir.Path("Busy.rivo"));
    const QByteArray busy = Bytes(dir.Path("Busy.rivo"));
    TDesignConnection holder;
    // While another connection holds Busy.rivo, the copy onto it throws, and its bytes are
    // unchanged afterwards.
    OpenDesign(holder, dir.Path("Busy.rivo"));
    EXPECT_THROW(CopyDesignFile(design, dir.Path("Busy.rivo")), EZidoError);
    holder.Close();
    EXPECT_EQ(Bytes(dir.Path("Busy.rivo")), busy);
}

TEST_F(DesignFile, CompactionAfterDeletingRowsGainsAndKeepsTheBackup)
{
    {
        TDesignConnection c;
        OpenDesign(c, design);
        // Three hundred forms with 200-character texts, all deleted, leave free space for the
        // compaction to reclaim.
        for (int i = 0; i < 300; ++i)
            AddTestForm(c, QString("Form %1").arg(i), QString(200, 'x'), i);
        c.Execute("DELETE FROM T_FORM");
    }
    // The gain is in bytes. The old file is expected beside the design as Shop.bak.
    const qint64 gain = CompactDesign(design);
    EXPECT_GT(gain, 99);
    EXPECT_TRUE(QFile::exists(dir.Path("Shop.bak")));
    EXPECT_EQ(FormCount(design), 0);
    EXPECT_EQ(FormCount(dir.Path("Shop.bak")), 0);
}

// A compaction killed midway leaves its copy and the copy's journal beside the design; opening
// the design removes them, and nothing that only looks alike.
TEST_F(DesignFile, OpeningRemovesWhatAKilledCompactionLeft)
{
    // Removed: the hidden copy and its journal. Kept: a copy for another design, one without the
    // tilde, and one without the leading dot.
    const QStringList left { ".Shop.rivo.compact~", ".Shop.rivo.compact~-journal" };
    const QStringList alike { ".Other.rivo.compact~", ".Shop.rivo.compact", "Shop.rivo.compact~" };
    for (const QString& name : left + alike)
        dir.WriteFile(name, "a copy");
    // Opening the design, here through FormCount, is what removes the leftovers.
    EXPECT_EQ(FormCount(design), 0);
    for (const QString& name : left)
        EXPECT_FALSE(QFile::exists(dir.Path(name))) << name.toStdString();
    for (const QString& name : alike)
        EXPECT_TRUE(QFile::exists(dir.Path(name))) << name.toStdString();
}

TEST_F(DesignFile, CatalogueOfTheLanguageOrEnglish)
{
    const QString copy = dir.Path("tmp/Templates.rivo");
    QDir().mkpath(dir.Path("tmp"));
    dir.WriteFile("T/English/Templates.rivo", "english");
    dir.WriteFile(QString::fromUtf8("T/Français/templates.RIVO"), "french");
    // The file named templates.RIVO is found for the language's folder. Another language falls
    // back to English, and when neither file exists the earlier copy is removed.
    PrepareTemplateCatalogue(dir.Path("T"), QString::fromUtf8("Français"), copy);
    EXPECT_EQ(Bytes(copy), "french");
    PrepareTemplateCatalogue(dir.Path("T"), "Polski", copy);
    EXPECT_EQ(Bytes(copy), "english");
    QFile::remove(dir.Path("T/English/Templates.rivo"));
    PrepareTemplateCatalogue(dir.Path("T"), "Polski", copy);
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(DesignFile, SampleDataGoBesideTheNewDesignUnlessAPathIsSet)
{
    dir.WriteFile("Templates/Stock.rivo", "t");
    dir.WriteFile("Templates/Stock.db", "sample");
    const QString newDesign = dir.Path("My Shop.rivo");
    ASSERT_TRUE(CopyDesignFile(design, newDesign));
    TDesignConnection c;
    OpenDesign(c, newDesign);
    TdmApplication application(c);

    // Empty.rivo has no .db file beside it, so no copy is planned.
    EXPECT_TRUE(PlanSampleDataCopy(dir.Path("Templates/Empty.rivo"), newDesign, application).IsEmpty());
    const TSampleDataCopy copy = PlanSampleDataCopy(dir.Path("Templates/Stock.rivo"), newDesign, application);
    EXPECT_EQ(copy.Source, dir.Path("Templates/Stock.db"));
    // The target folder is named after the new design with a Windows subfolder, and the file name
    // is lowercased with the space turned to an underscore. Planning already creates the folder.
    EXPECT_EQ(copy.Target, dir.Path("My Shop/Windows/my_shop.db"));
    EXPECT_TRUE(QFileInfo(dir.Path("My Shop/Windows")).isDir());

    // Once the Common Path parameter is set, no copy is planned.
    application.SetParam(TParamGroup::Common, "Path", "/somewhere");
    EXPECT_TRUE(PlanSampleDataCopy(dir.Path("Templates/Stock.rivo"), newDesign, application).IsEmpty());
}

// A design that cannot be opened says why in the session's language, naming the file, and is
// left as it was: read-only (nothing is opened for writing), damaged, not a design.
TEST_F(DesignFile, ARefusedOpenSaysWhyNamingTheFileAndLeavesItAsItWas)
{
    {
        TDesignConnection c;
        OpenDesign(c, design);
        // Fills the design with rows before its bytes are reused for the three refused files.
        for (int i = 0; i < 100; ++i)
            c.Execute("INSERT INTO T_GLOBAL_VAR (VARNAME, DESCRIPTION) VALUES (:N, :D)",
                { { "N", QString("V%1").arg(i) }, { "D", QString(70, 'x') } });
    }
    const QByteArray whole = Bytes(design);
    dir.WriteFile("sealed.rivo", whole);
    // Read-only for everyone, so opening it for writing is refused with msgReadOnly.
    QFile::setPermissions(dir.Path("sealed.rivo"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    dir.WriteFile("damaged.rivo", whole.left(whole.size() / 2));
    dir.WriteFile("text.rivo", "not a design at all");
    const struct {
        const char* Name;
        const char* Section;
        const char* Key;
    } cases[] = {
        { "sealed.rivo", "DbErrors", "msgReadOnly" },
        { "damaged.rivo", "DbErrors", "msgDamaged" },
        { "text.rivo", "frmMain", "msgInvalidDesign" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = dir.Path(c.Name);
        const QByteArray before = Bytes(file);
        TDesignConnection connection;
        try {
            OpenDesign(connection, file);
            ADD_FAILURE() << "opened";
        } catch (const EZidoError& e) {
            // The message names the file with native separators.
            EXPECT_EQ(e.Message(), Language.SectionText(c.Section, c.Key).arg(QDir::toNativeSeparators(file)));
        }
        EXPECT_FALSE(connection.Connected());
        // Each refused file keeps its bytes.
        EXPECT_EQ(Bytes(file), before);
    }
}
