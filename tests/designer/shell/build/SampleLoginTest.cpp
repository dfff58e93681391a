#include "BuildFixture.h"
#include "DesignFile.h"
#include "DesignFiles.h"
#include "LoginCheck.h"
#include "UDBUpdate.h"
#include "UJetConnection.h"

#include <QDir>
#include <QFileInfo>

// The built sample asks for a login: the administrator "admin" with "sample", the name exactly.
TEST_F(TBuildTest, TheBuiltSampleLetsItsAdministratorIn)
{
    const QString copy = fDir.Path("sample/Sample.rivo");
    QDir().mkpath(fDir.Path("sample"));
    ASSERT_TRUE(CopyDesignFile(StagePath("Samples/English/Sample.rivo"), copy));
    zdb::TConnection connection;
    OpenForTest(connection, copy);
    TBuildOptions options = Options();
    options.DesignFile = copy;
    options.OutputFolder = fDir.Path("out");
    TApplicationBuilder builder(connection, fLog, options);
    builder.Run();
    ASSERT_FALSE(builder.BuildFailed()) << fLog.Lines(TLogKind::Error).join('|').toStdString();
    EXPECT_FALSE(fLog.Has(TLogKind::Warning, BuildText("msgSecurityByAdminOnly")));

    zdb::TConnection design, data;
    InstallJetFileHandlers(design, {});
    design.SetDataSource(builder.ExeFileName + ".res");
    design.Open();
    data.SetDataSource(fDir.Path("out/Sample.db"));
    TdmDBUpdate(design, data).UpdateDatabase();
    const TLoginCheck check(design, data);
    EXPECT_TRUE(check.SecurityActive());
    TLoginState state;
    EXPECT_EQ(check.Check("admin", "sample", state), TLoginAnswer::Accepted);
    EXPECT_TRUE(state.AllRights);
    EXPECT_EQ(check.Check("Admin", "sample", state), TLoginAnswer::BadLogin);
    EXPECT_EQ(check.Check("admin", "Sample", state), TLoginAnswer::BadLogin);
}
