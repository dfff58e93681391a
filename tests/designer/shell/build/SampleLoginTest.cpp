/*
 * Builds the shipped samples and checks their logins against the built databases. The first test
 * builds the English sample, opens its built .res as the design and out/Sample.db as the data, and
 * brings the data up to the design with TdmDBUpdate. It then checks the administrator login, where
 * both the name and the password match only with the exact case. The second test checks that the
 * English and French samples store their two users' passwords only as hashes. Each user logs in
 * with their own name as password and gets the profile named in the sample's language.
 */
#include "BuildFixture.h"
#include "DesignFile.h"
#include "DesignFiles.h"
#include "LoginCheck.h"
#include "UDBUpdate.h"
#include "UJetConnection.h"
#include "UPasswordHash.h"

#include <QDir>
#include <QFile>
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
    // The builder is made directly rather than through Build, over a connection to the copied
    // sample.
    TApplicationBuilder builder(connection, fLog, options);
    builder.Run();
    ASSERT_FALSE(builder.BuildFailed()) << fLog.Lines(TLogKind::Error).join('|').toStdString();
    // The sample has users besides the administrator, so this warning must not appear.
    EXPECT_FALSE(fLog.Has(TLogKind::Warning, BuildText("msgSecurityByAdminOnly")));

    zdb::TConnection design, data;
    // The built .res is opened as the design, with the Jet file handlers installed so it can be
    // read.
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
    // A login differing only in the case of the name or the password is refused.
    EXPECT_EQ(check.Check("Admin", "sample", state), TLoginAnswer::BadLogin);
    EXPECT_EQ(check.Check("admin", "Sample", state), TLoginAnswer::BadLogin);
}

// The sample's users, "staff" and "guest" with their names as passwords, are stored hashed
// and belong to the profiles of the sample's language.
TEST_F(TBuildTest, TheSampleUsersLogInWithHashedPasswords)
{
    const std::tuple<const char*, const char*, const char*, const char*> samples[] = {
        { "English", "SELECT PWD FROM USERS", "Staff", "Guest" },
        { "Français", "SELECT MOT_DE_PASSE FROM UTILISATEURS", "Équipe", "Invité" },
    };
    for (const auto& [name, passwordQuery, staff, guest] : samples) {
        const QString language = QString::fromUtf8(name);
        // Each language gets its own folder, such as users-En for English.
        const QString folder = fDir.Path("users-" + language.left(2));
        QDir().mkpath(folder);
        ASSERT_TRUE(CopyDesignFile(StagePath("Samples/" + language + "/Sample.rivo"), folder + "/Sample.rivo"));
        ASSERT_TRUE(QFile::copy(StagePath("Samples/" + language + "/Sample.db"), folder + "/Sample.db"));
        zdb::TConnection design, data;
        OpenForTest(design, folder + "/Sample.rivo");
        InstallJetFileHandlers(data, {});
        data.SetDataSource(folder + "/Sample.db");
        data.Open();
        zdb::TStatement passwords = data.Prepare(passwordQuery);
        int count = 0;
        while (passwords.Next()) {
            EXPECT_TRUE(IsPasswordHash(passwords.Value(0).toString())) << passwords.Value(0).toString().toStdString();
            ++count;
        }
        // Each sample has exactly two users, and every stored password is a hash.
        EXPECT_EQ(count, 2);
        const TLoginCheck check(design, data);
        const std::tuple<const char*, const char*, TLoginAnswer, const char*> cases[] = {
            { "staff", "staff", TLoginAnswer::Accepted, staff },
            { "guest", "guest", TLoginAnswer::Accepted, guest },
            { "staff", "guest", TLoginAnswer::BadLogin, "" },
        };
        for (const auto& [user, password, answer, profile] : cases) {
            TLoginState state;
            EXPECT_EQ(check.Check(user, password, state), answer) << name << " " << user << " " << password;
            // A refused login leaves the profile empty.
            EXPECT_EQ(state.LoggedProfile, QString::fromUtf8(profile))
                << name << " " << user << " " << password;
        }
    }
}
