/*
 * Tests OpenApplicationDatabase and the data-file name helpers on temporary files. The fixture
 * writes a small language file with the messages those functions look up, so a user's error text
 * reduces to a short string such as "no <path>". The destructor clears the global language file
 * again. Open turns the result of one attempt into that text or "opened", and also checks that a
 * refused file leaves the connection closed.
 */
#include "ApplicationDatabase.h"
#include "ApplicationFixture.h"
#include "Connection.h"
#include "TestSupport.h"
#include "UApplication.h"
#include "UDbErrors.h"
#include "ULang.h"
#include "USimpleBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class ApplicationDatabase : public ::testing::Test {
protected:
    ApplicationDatabase()
    {
        fDir.WriteFile("test.lng",
            "[frmMain]\nmsgResDBNotValid=not built\nmsgApplicationInUse=in use\nSharedDatabases=Shared\n"
            "[DbErrors]\nmsgNotFound=no %1\nmsgReadOnly=read-only %1\n");
        // Language is global: it is set for each test here and reset in the destructor.
        Language.SetFileName(fDir.Path("test.lng"));
    }
    ~ApplicationDatabase() override { Language.SetFileName(QString()); }

    // The message of what OpenApplicationDatabase raises as the user reads it, or "opened".
    QString Open(const QString& file)
    {
        try {
            OpenApplicationDatabase(fConnection, file);
            return "opened";
        } catch (const EZidoError& e) {
            EXPECT_FALSE(fConnection.Connected());
            // UserError fills %1 with the file, giving for example "read-only <path>".
            return UserError(e, file).Message();
        }
    }

    TTestDir fDir;
    zdb::TConnection fConnection;
};

} // namespace

TEST_F(ApplicationDatabase, OnlyABuiltCopyOpens)
{
    // Only RUNTIME "1" opens. An empty value writes no RUNTIME row at all, and it is refused like
    // "0" or "yes".
    const std::pair<QString, QString> cases[] = { { "1", "opened" }, { "0", "not built" }, { "", "not built" },
        { "yes", "not built" } };
    for (const auto& [runtime, expected] : cases) {
        const QString file = fDir.Path("app" + runtime + ".res");
        WriteApplicationDatabase(file, {}, runtime);
        EXPECT_EQ(Open(file), expected) << runtime.toStdString();
        fConnection.Close();
        // Whether the file opened or was refused, it reads as a simple database again once closed.
        EXPECT_TRUE(IsSimpleDatabase(file)) << "hidden again: " << runtime.toStdString();
    }
}

TEST_F(ApplicationDatabase, OtherFilesAreRefusedWithTheirReason)
{
    zdb::TConnection::CreateDatabase(fDir.Path("empty.res")); // a database without the design tables
    EXPECT_EQ(Open(fDir.Path("empty.res")), "not built");
    // The path in the message uses the platform's native separators.
    EXPECT_EQ(Open(fDir.Path("missing.res")), "no " + QDir::toNativeSeparators(fDir.Path("missing.res")));
    const QString sealed = fDir.Path("sealed.res"); // an application installed read-only
    WriteApplicationDatabase(sealed, {});
    // Read permission only, for owner, group and others.
    QFile::setPermissions(sealed, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(Open(sealed), "read-only " + QDir::toNativeSeparators(sealed));
}

TEST_F(ApplicationDatabase, AFileHeldElsewhereIsInUse)
{
    const QString file = fDir.Path("app.res");
    WriteApplicationDatabase(file, {});
    zdb::TConnection designer; // the designer holds its design alone
    // An exclusive open by another connection makes the file count as in use until that connection
    // closes.
    designer.SetExclusive(true);
    designer.SetDataSource(file);
    designer.Open();
    EXPECT_EQ(Open(file), "in use");
    designer.Close();
    EXPECT_EQ(Open(file), "opened");
}

TEST_F(ApplicationDatabase, DataFileBesideOrInTheSharedFolder)
{
    // Only the last suffix is replaced, so Stock.v2.res gives Stock.v2.db, and a shared folder
    // given as the second argument takes the place of the file's own folder.
    EXPECT_EQ(DataFileName("/apps/Stock.res", QString()), "/apps/Stock.db");
    EXPECT_EQ(DataFileName("/apps/Stock.v2.res", "/pub/Shared/"), "/pub/Shared/Stock.v2.db");

    const QString file = fDir.Path("app.res");
    WriteApplicationDatabase(file, {});
    ASSERT_EQ(Open(file), "opened");
    TdmApplication application(fConnection);
    // Until the Windows parameter "setup" is "1", no shared folder is prepared and the result is
    // empty.
    EXPECT_EQ(PrepareSharedDataFolder(application, fDir.Path("public")), QString());
    application.SetParam(TParamGroup::Windows, "setup", "1");
    const QString folder = PrepareSharedDataFolder(application, fDir.Path("public"));
    // The folder is named by SharedDatabases in the language file ("Shared"), is created, and ends
    // in a slash.
    EXPECT_EQ(folder, fDir.Path("public/Shared/"));
    EXPECT_TRUE(QFileInfo(folder).isDir());

    fDir.WriteFile("empty.lng", "[frmMain]\n"); // no name for the shared folder
    Language.SetFileName(fDir.Path("empty.lng"));
    // With no name for it in the language file, the public folder itself is used.
    EXPECT_EQ(PrepareSharedDataFolder(application, fDir.Path("public")), fDir.Path("public/"));
}
