/*
 * Checks at the data level, with no window, how the users form's password field is stored. The
 * fixture turns security on and names USERS, its LOGIN, PWD and NOTE fields and an admin with a
 * hashed password in the security parameters before opening the data. Open builds a TFormData for
 * a form, whose ON_POST script can be made to throw through fRefusePost. Tests then post rows or
 * run a TTableImport, and check the result by reading the column, by asking TLoginCheck to log in,
 * and by searching the raw database files for the plain password.
 */
#include "FormData.h"
#include "FormDesign.h"
#include "FormFixture.h"
#include "LoginCheck.h"
#include "TableImport.h"
#include "UApplication.h"
#include "UParamKeys.h"
#include "UPasswordHash.h"
#include "UserPasswords.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Security on with the users form USERS (LOGIN, PWD a password field, NOTE) and a form SAFE
// whose password field CODE is no user's password.
class UserPasswords : public ::testing::Test {
protected:
    // Both forms have a password field (type 4), but only USERS is named in the parameters.
    UserPasswords()
        : fApp({ { "USERS", { { "LOGIN", 1 }, { "PWD", 4 }, { "NOTE", 1 } } }, { "SAFE", { { "CODE", 4 } } } })
    {
        TdmApplication application(fApp.Design);
        // ACTIVE "1" turns security on; the admin's password is stored as a hash of "top", and the
        // user, password and profile fields are given by their field ids.
        const std::pair<const char*, QString> params[] = { { ParamKey::ACTIVE, "1" },
            { ParamKey::USER_ADMIN, "Admin" }, { ParamKey::PWD_ADMIN, HashPassword("top") },
            { ParamKey::USER_FORM, QString::number(fApp.FormId("USERS")) },
            { ParamKey::USER_FIELD, QString::number(fApp.FieldId("USERS", "LOGIN")) },
            { ParamKey::PWD_FIELD, QString::number(fApp.FieldId("USERS", "PWD")) },
            { ParamKey::PROFIL_FIELD, QString::number(fApp.FieldId("USERS", "NOTE")) } };
        for (const auto& [key, value] : params)
            application.SetParam(TParamGroup::Security, key, value);
        // The data is opened only after every parameter is set.
        fApp.OpenData();
    }

    // Reads the form's design into fForm and opens its data with TFormRights { true }; the data
    // script hook throws EZidoError on ON_POST while fRefusePost is set, so a post can be refused
    // on demand.
    std::unique_ptr<TFormData> Open(const QString& table)
    {
        fForm = ReadFormDesign(fApp.Design, fApp.FormId(table));
        auto data = std::make_unique<TFormData>(fApp.Design, fApp.Data, fForm, TFormRights { true });
        data->RunDataScript = [this](const QString& event) {
            if (event == "ON_POST" && fRefusePost)
                throw EZidoError("refused");
        };
        data->Open();
        return data;
    }

    QString Stored(const QString& sql) { return fApp.Data.Scalar(sql).toString(); }

    // Runs the same check as a login dialog would; only TLoginAnswer::Accepted counts as success.
    bool LogsIn(const QString& user, const QString& password)
    {
        TLoginState state;
        return TLoginCheck(fApp.Design, fApp.Data).Check(user, password, state) == TLoginAnswer::Accepted;
    }

    // Every file of the data database, its journal included.
    QByteArray DataFileBytes()
    {
        QByteArray bytes;
        for (const QString& name : QDir(fApp.Dir.Path()).entryList({ "app.db*" }, QDir::Files)) {
            QFile file(fApp.Dir.Path(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            bytes += file.readAll();
        }
        return bytes;
    }

    TFormFixture fApp;
    TFormDesign fForm;
    bool fRefusePost = false;
};

} // namespace

TEST_F(UserPasswords, APostStoresTheHashOfAChangedPasswordOnly)
{
    auto users = Open("USERS");
    // A new row with a plain password; the post must hash it.
    users->Table.Append();
    users->Table.FieldByName("LOGIN").SetAsString("ann");
    users->Table.FieldByName("PWD").SetAsString("s3cret-word");
    fRefusePost = true; // a refused post keeps what was typed, hashed once
    // The refused post throws; the next post must still hash "s3cret-word", not a hash of its
    // hash.
    EXPECT_THROW(users->Table.Post(), EZidoError);
    fRefusePost = false;
    users->Table.Post();
    const QString hash = Stored("SELECT PWD FROM USERS");
    EXPECT_TRUE(IsPasswordHash(hash)) << hash.toStdString();
    EXPECT_TRUE(CheckPassword("s3cret-word", hash));
    // The plain text is nowhere in the database files, so it is not kept elsewhere, for instance
    // in the journal.
    EXPECT_FALSE(DataFileBytes().contains("s3cret-word"));
    EXPECT_TRUE(LogsIn("ann", "s3cret-word"));
    // Only the case differs from the real password, yet the login is refused.
    EXPECT_FALSE(LogsIn("ann", "S3cret-word"));
    EXPECT_FALSE(LogsIn("ann", hash)); // the stored text is no password

    users->Table.Edit(); // another field changed: the hash stays
    users->Table.FieldByName("NOTE").SetAsString("desk");
    users->Table.Post();
    EXPECT_EQ(Stored("SELECT PWD FROM USERS"), hash);
    users->Table.Edit(); // a hash set again (a script's copy) is kept, not hashed
    users->Table.FieldByName("PWD").SetAsString(hash);
    users->Table.Post();
    EXPECT_EQ(Stored("SELECT PWD FROM USERS"), hash);

    users->Table.Edit();
    users->Table.FieldByName("PWD").SetAsString("changed");
    users->Table.Post();
    // A new plain value gives a new hash, and the old password stops working.
    EXPECT_NE(Stored("SELECT PWD FROM USERS"), hash);
    EXPECT_TRUE(LogsIn("ann", "changed"));
    EXPECT_FALSE(LogsIn("ann", "s3cret-word"));
}

TEST_F(UserPasswords, OnlyTheUsersFormsPasswordFieldIsHashed)
{
    // UserPasswordColumn answers the column name only for the users form; any other form gets an
    // empty text.
    EXPECT_EQ(UserPasswordColumn(fApp.Design, fApp.FormId("USERS")), "PWD");
    EXPECT_EQ(UserPasswordColumn(fApp.Design, fApp.FormId("SAFE")), "");
    auto safe = Open("SAFE");
    safe->Table.Append();
    safe->Table.FieldByName("CODE").SetAsString("1234");
    safe->Table.Post();
    EXPECT_EQ(Stored("SELECT CODE FROM SAFE"), "1234"); // a masked text, read back as typed

    // a password field of another form named in the parameters is not the users form's
    TdmApplication(fApp.Design)
        .SetParam(TParamGroup::Security, ParamKey::PWD_FIELD, QString::number(fApp.FieldId("SAFE", "CODE")));
    EXPECT_EQ(UserPasswordColumn(fApp.Design, fApp.FormId("USERS")), "");
    EXPECT_EQ(UserPasswordColumn(fApp.Design, fApp.FormId("SAFE")), "");
    // A USER_FORM of -1 names no form, so USERS loses its hashed column too.
    TdmApplication(fApp.Design).SetParam(TParamGroup::Security, ParamKey::USER_FORM, "-1");
    EXPECT_EQ(UserPasswordColumn(fApp.Design, fApp.FormId("USERS")), "");
}

TEST_F(UserPasswords, AnImportStoresHashesAndKeepsImportedOnes)
{
    const QString exported = HashPassword("kept");
    // Three rows: a plain password, an already hashed one, and an empty cell.
    fApp.Dir.WriteFile("users.csv", ("LOGIN;PWD\r\nbob;pw1\r\ncarl;" + exported + "\r\ndan;\r\n").toUtf8());
    // The file's two columns are mapped by name onto the table's fields, so ID and NOTE are left
    // unset.
    TImportMapping mapping({ "LOGIN", "PWD" });
    mapping.Auto({ "ID", "LOGIN", "PWD", "NOTE" });
    TTableImport import(fApp.Data);
    import.PasswordColumn = UserPasswordColumn(fApp.Design, fApp.FormId("USERS"));
    // Import answers the number of rows it stored, here all three.
    EXPECT_EQ(import.Import(fApp.Dir.Path("users.csv"), TImportFormat::Csv, "USERS", mapping, true), 3);
    EXPECT_TRUE(CheckPassword("pw1", Stored("SELECT PWD FROM USERS WHERE LOGIN='bob'")));
    EXPECT_EQ(Stored("SELECT PWD FROM USERS WHERE LOGIN='carl'"), exported);
    EXPECT_TRUE(LogsIn("bob", "pw1"));
    EXPECT_TRUE(LogsIn("carl", "kept"));
    EXPECT_TRUE(LogsIn("dan", "")); // an empty cell: an empty password, as before
    EXPECT_FALSE(DataFileBytes().contains("pw1"));
}
