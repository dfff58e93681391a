/*
 * Tests the runtime's login check. A design database holds the security parameters: the
 * administrator, his stored password, and which form and fields hold users. A data database is
 * built from that design. Prepare writes the design, sets the parameters, builds the data file and
 * inserts three users. Answer runs one check on fresh connections and reduces its result to a
 * short text. Each test calls Prepare before Answer, because Prepare opens both connections.
 */
#include "ApplicationFixture.h"
#include "Connection.h"
#include "Cp1252.h"
#include "LoginCheck.h"
#include "TestSupport.h"
#include "UApplication.h"
#include "UBase64.h"
#include "UDBUpdate.h"
#include "ULang.h"
#include "UParamKeys.h"
#include "UPasswordHash.h"

#include <gtest/gtest.h>

namespace {

// An application with security on: the administrator "Admin" with the password `adminPassword`
// stored as given, and a user table USERS (LOGIN, PWD, PROFILE) holding three users.
class Login : public ::testing::Test {
protected:
    // The administrator's password is stored exactly as passed, so callers pass a hash or the
    // older encoded form. Passing false for withUserTable stores "0" as the user form.
    void Prepare(const QString& storedAdminPassword, bool withUserTable = true)
    {
        WriteApplicationDatabase(fDir.Path("app.res"),
            { { "USERS", { { "LOGIN", 1 }, { "PWD", 4 }, { "PROFILE", 5 } } } });
        fDesign.SetDataSource(fDir.Path("app.res"));
        fDesign.Open();
        TdmApplication application(fDesign);
        auto field = [&](const char* name) {
            // Looks up a design field's key by its name; the security parameters keep these keys
            // as text.
            return fDesign.Scalar("SELECT PK_FORM_FIELD FROM T_FORM_FIELDS WHERE FIELD_NAME=:N", { { "N", name } })
                .toString();
        };
        const std::pair<const char*, QString> params[] = { { ParamKey::ACTIVE, "1" },
            { ParamKey::USER_ADMIN, "Admin" }, { ParamKey::PWD_ADMIN, storedAdminPassword },
            { ParamKey::USER_FORM, withUserTable ? fDesign.Scalar("SELECT PK_FORM FROM T_FORM").toString() : "0" },
            { ParamKey::USER_FIELD, field("LOGIN") }, { ParamKey::PWD_FIELD, field("PWD") },
            { ParamKey::PROFIL_FIELD, field("PROFILE") } };
        for (const auto& [key, value] : params)
            application.SetParam(TParamGroup::Security, key, value);
        fData.SetDataSource(fDir.Path("app.db"));
        // Builds app.db from the design, which must come before the inserts below since they need
        // the USERS table.
        TdmDBUpdate(fDesign, fData).UpdateDatabase();
        const std::tuple<const char*, const char*, const char*> users[] = { { "admin", "secret", "Office" },
            { "o'neil", "it's me", "Stock" }, { "nobody", "pw", nullptr } };
        for (const auto& [login, pwd, profile] : users)
            fData.Execute("INSERT INTO USERS (LOGIN, PWD, PROFILE) VALUES (:L, :P, :R)",
                { { "L", login }, { "P", pwd }, { "R", profile ? QVariant(profile) : QVariant() } });
    }

    // "admin" for all rights, "profile <name>", or the refusal.
    QString Answer(const QString& user, const QString& password)
    {
        TLoginState state;
        // The state is read only when the check returns Accepted. An exception from Check passes
        // straight to the caller.
        switch (TLoginCheck(fDesign, fData).Check(user, password, state)) {
        case TLoginAnswer::UserRequired:
            return "user required";
        case TLoginAnswer::BadLogin:
            return "bad login";
        case TLoginAnswer::Accepted:
            break;
        }
        // For example, "admin" with "secret" leaves AllRights false and LoggedProfile "Office",
        // giving "profile Office". A NULL profile gives "profile ".
        return state.AllRights ? "admin" : "profile " + state.LoggedProfile;
    }

    TTestDir fDir;
    zdb::TConnection fDesign, fData;
};

} // namespace

TEST_F(Login, AccountsAgainstTheUserTable)
{
    Prepare(HashPassword("top"));
    EXPECT_TRUE(TLoginCheck(fDesign, fData).SecurityActive());
    // Each entry is a user, a password and the expected answer.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "Admin", "top", "admin" },
        { "Admin", "", "bad login" },
        { "Admin", "secret", "profile Office" }, // a wrong password is tried on the user table
        { "admin", "secret", "profile Office" }, // the administrator's name in another case is a user
        { "ADMIN", "secret", "profile Office" }, // user names compare as the database does
        { "admin", "SECRET", "bad login" },   // passwords exactly
        { "admin", "top", "bad login" },
        { "o'neil", "it's me", "profile Stock" },
        { "o'neil", "' OR ''='", "bad login" },
        { "nobody", "pw", "profile " },        // an empty profile
        { "", "top", "user required" },
        { "stranger", "x", "bad login" },
    };
    for (const auto& [user, password, expected] : cases)
        EXPECT_EQ(Answer(user, password).toStdString(), expected) << user << " / " << password;
}

TEST_F(Login, AnEmptyAdministratorPassword)
{
    // A hash of the empty password must accept only an empty entry.
    Prepare(HashPassword(""), false);
    EXPECT_EQ(Answer("Admin", ""), "admin");
    EXPECT_EQ(Answer("Admin", "x"), "bad login");
}

TEST_F(Login, TheOlderStoredFormStillOpens)
{
    // a design made before the salted form: Base64 of the Windows-1252 bytes
    Prepare(QString::fromLatin1(Base64EncodeString(StringToCp1252(QString::fromUtf8("Café")))), false);
    // The Cp1252 bytes of "Café" differ from those of "Cafe", so the plain form below must fail.
    EXPECT_EQ(Answer("Admin", QString::fromUtf8("Café")), "admin");
    EXPECT_EQ(Answer("Admin", "Cafe"), "bad login");
}

// A users' form or field that is gone raises the language's text, whichever it is.
TEST_F(Login, SecurityParametersNamingNothingRaise)
{
    Prepare(HashPassword("top"));
    // A language file with a known text, so the raised message can be compared exactly.
    fDir.WriteFile("test.lng", "[frmLogin]\nmsgSecurityBroken=settings broken\n");
    Language.SetFileName(fDir.Path("test.lng"));
    TdmApplication application(fDesign);
    for (const char* key :
        { ParamKey::USER_FORM, ParamKey::USER_FIELD, ParamKey::PWD_FIELD, ParamKey::PROFIL_FIELD }) {
        SCOPED_TRACE(key);
        const QString kept = application.GetParam(TParamGroup::Security, key, QString());
        // "9999" names no form or field. The kept value is restored after the checks, so each key
        // is broken alone.
        application.SetParam(TParamGroup::Security, key, "9999");
        try {
            Answer("admin", "secret");
            ADD_FAILURE() << "no error";
        } catch (const EZidoError& e) {
            EXPECT_EQ(e.Message(), "settings broken");
        }
        // The administrator still gets in, since his check does not reach the user table.
        EXPECT_EQ(Answer("Admin", "top"), "admin");
        application.SetParam(TParamGroup::Security, key, kept);
    }
    // Clears the global language so later tests do not read this file.
    Language.SetFileName(QString());
}

TEST_F(Login, AnOlderClearPasswordOpensOnceAndIsThenHashed)
{
    Prepare(HashPassword("top"));
    auto stored = [&](const char* login) {
        return fData.Scalar("SELECT PWD FROM USERS WHERE LOGIN=:L", { { "L", login } }).toString();
    };
    EXPECT_EQ(Answer("o'neil", "it's"), "bad login");
    EXPECT_EQ(stored("o'neil"), "it's me"); // a failed login changes nothing
    // The login matches in another case. The stored clear password is then replaced by its hash.
    EXPECT_EQ(Answer("O'Neil", "it's me"), "profile Stock");
    const QString hash = stored("o'neil");
    EXPECT_TRUE(IsPasswordHash(hash)) << hash.toStdString();
    EXPECT_TRUE(CheckPassword("it's me", hash));
    EXPECT_EQ(stored("nobody"), "pw"); // the other users stay as they were until their login
    EXPECT_EQ(Answer("o'neil", "it's me"), "profile Stock");
    EXPECT_EQ(stored("o'neil"), hash);
    EXPECT_EQ(Answer("o'neil", "IT'S ME"), "bad login");
    // The stored hash itself is refused as a password.
    EXPECT_EQ(Answer("o'neil", hash), "bad login");
}
