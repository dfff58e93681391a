/*
 * Checks how the security settings of a design are written to and read back from its parameter
 * table. A stored administrator password ends up as a salted PBKDF2 hash, or keeps its stored
 * value when no new password is confirmed. Applied values load back unchanged, and a write that
 * fails part way leaves every parameter as it was. Each test gets a fresh design file.
 * SaveSecuritySettings writes through the connection, and Stored reads back through an application
 * module built on that same connection. IndependentCheck verifies stored hashes with OpenSSL and
 * does not go through the program's own password check.
 */
#include "SecuritySettings.h"

#include "Connection.h"
#include "Cp1252.h"
#include "DesignFiles.h"
#include "TestSupport.h"
#include "UApplication.h"
#include "UBase64.h"
#include "UParamKeys.h"
#include "UPasswordHash.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

// Fixture giving each test a new design in its own temporary directory, opened before any test
// body runs.
class SecurityParams : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteNewDesign(fDir.Path("design.rivo"));
        OpenForTest(fDesign, fDir.Path("design.rivo"));
    }
    // An absent row reads as "(none)", so a test can tell a row that was never written from one
    // holding an empty string.
    QString Stored(const char* key) { return fApplication.GetParam(TParamGroup::Security, key, "(none)"); }
    QStringList AllStored()
    {
        QStringList values;
        // The order of the seven keys matters: WhatIsAppliedLoadsBack drops the first three with
        // mid(3) and keeps only the four selection ids.
        for (const char* key : { ParamKey::ACTIVE, ParamKey::USER_ADMIN, ParamKey::PWD_ADMIN,
                 ParamKey::USER_FORM, ParamKey::USER_FIELD, ParamKey::PWD_FIELD, ParamKey::PROFIL_FIELD })
            values << Stored(key);
        return values;
    }

    TTestDir fDir;
    zdb::TConnection fDesign;
    // Members initialise in declaration order, so fDesign exists before the module that wraps it
    // is constructed.
    TdmApplication fApplication { fDesign };
};

// Security on, with selection ids 3, 7, 8 and 9; StoredPassword is left for each case to set.
TSecuritySettings Sample()
{
    TSecuritySettings s;
    s.Active = true;
    s.UserAdmin = "boss";
    s.UserForm = 3;
    s.UserField = 7;
    s.PwdField = 8;
    s.ProfilField = 9;
    return s;
}

// PBKDF2-HMAC-SHA256 by OpenSSL, apart from the program's own.
bool IndependentCheck(const QString& password, const QString& stored)
{
    // A hash must split on '$' into exactly four parts: the scheme name, the iteration count, the
    // base64 salt and the base64 key. Any other shape fails at once.
    const QStringList parts = stored.split('$');
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256")
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray bytes = password.toUtf8();
    // The derived buffer takes the decoded key's length so the two can be compared. The return
    // line then also requires a 16-byte salt, a 32-byte key and at least 200000 iterations.
    QByteArray derived(key.size(), '\0');
    PKCS5_PBKDF2_HMAC(bytes.constData(), int(bytes.size()),
        reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), parts[1].toInt(),
        EVP_sha256(), int(derived.size()), reinterpret_cast<unsigned char*>(derived.data()));
    return salt.size() == 16 && key.size() == 32 && parts[1].toInt() >= 200000 && derived == key;
}

} // namespace

TEST_F(SecurityParams, ThePasswordIsStoredOnlyAsAHash)
{
    // Mixes accented letters with the euro sign, so the UTF-8 bytes that get hashed differ from
    // any one-byte encoding of the same text.
    const QString accented = QString::fromUtf8("Pâté-ñ€");
    // Builds the older stored form of the accented password: its code page 1252 bytes,
    // base64-encoded. Apply must turn this into a hash that checks with the Unicode text.
    const QString oldAccented = QString::fromLatin1(Base64EncodeString(StringToCp1252(accented)));
    const struct {
        QString stored, typed, verification;
        QString checksWith; // the password the stored value checks with
        bool kept; // the stored value stays as it was
    } cases[] = {
        { "", "secret", "secret", "secret", false },
        { "", accented, accented, accented, false },
        { HashPassword("old"), "new", "new", "new", false },
        { HashPassword("old"), "", "", "old", true }, // empty edits keep it
        { HashPassword("old"), "new", "neW", "old", true }, // unconfirmed: kept
        { HashPassword("old"), "new", "", "old", true },
        { "c2FtcGxl", "", "", "sample", false }, // the older form, hashed at this Apply
        { oldAccented, "", "", accented, false },
        { "", "", "", "", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString() + " / " + c.typed.toStdString());
        TSecuritySettings s = Sample();
        s.StoredPassword = c.stored;
        const TSecuritySettings saved = SaveSecuritySettings(fDesign, s, c.typed, c.verification);
        const QString stored = Stored(ParamKey::PWD_ADMIN);
        // When the value is kept, the returned settings carry the input value unchanged. Otherwise
        // they carry exactly what is now in the table, so the caller holds the new hash.
        EXPECT_EQ(saved.StoredPassword, c.kept ? c.stored : stored);
        if (c.kept) {
            // An empty stored value with empty edits writes no row at all, so it reads back as
            // "(none)".
            EXPECT_EQ(stored, c.stored.isEmpty() ? "(none)" : c.stored);
        }
        // Only the all-empty case has nothing to check against, so only that case skips the hash
        // check.
        if (!c.checksWith.isEmpty()) {
            EXPECT_TRUE(IndependentCheck(c.checksWith, stored)) << stored.toStdString();
        }
        // Only passwords of six or more characters are searched for. Short ones such as "old" or
        // "new" could turn up by chance inside base64 text.
        if (c.checksWith.size() >= 6) {
            EXPECT_FALSE(stored.contains(c.checksWith)); // never in clear
        }
    }
}

TEST_F(SecurityParams, WhatIsAppliedLoadsBack)
{
    // Both edits match, so the password is hashed and the returned settings hold that hash.
    const TSecuritySettings saved = SaveSecuritySettings(fDesign, Sample(), "pw", "pw");
    EXPECT_TRUE(CheckPassword("pw", saved.StoredPassword));
    EXPECT_FALSE(CheckPassword("Pw", saved.StoredPassword)); // a wrong password is refused
    const TSecuritySettings loaded = LoadSecuritySettings(fApplication);
    EXPECT_TRUE(loaded.Active);
    EXPECT_EQ(loaded.UserAdmin, "boss");
    EXPECT_EQ(loaded.StoredPassword, saved.StoredPassword);
    EXPECT_EQ(QList<int>({ loaded.UserForm, loaded.UserField, loaded.PwdField, loaded.ProfilField }),
        QList<int>({ 3, 7, 8, 9 }));
    EXPECT_EQ(Stored(ParamKey::ACTIVE), "1");

    TSecuritySettings off = loaded;
    off.Active = false;
    // With security off, each selection id is stored as -1.
    off.UserForm = off.UserField = off.PwdField = off.ProfilField = -1;
    SaveSecuritySettings(fDesign, off, "", "");
    EXPECT_EQ(AllStored().mid(3), QStringList({ "-1", "-1", "-1", "-1" }));
    EXPECT_EQ(Stored(ParamKey::ACTIVE), "0");
}

// The fifth of the seven writes fails: all seven stay as they were.
TEST_F(SecurityParams, AFailedApplyLeavesEveryParameterAsItWas)
{
    SaveSecuritySettings(fDesign, Sample(), "first", "first");
    const QStringList before = AllStored();
    // The trigger fires only on UPDATE of the USER_FIELD row. It therefore depends on the first
    // save having created all seven rows, and it leaves the earlier writes of the second save free
    // to succeed before the abort.
    fDesign
        .PrepareNative("CREATE TRIGGER refuse BEFORE UPDATE ON T_APPLICATION WHEN NEW.PNAME='USER_FIELD' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .Execute();
    TSecuritySettings changed = Sample();
    changed.Active = false;
    changed.UserAdmin = "other";
    changed.UserForm = 30;
    changed.UserField = 70;
    EXPECT_THROW(SaveSecuritySettings(fDesign, changed, "second", "second"), std::exception);
    // After the throw, no transaction may stay open, and the writes that had already succeeded
    // must be rolled back.
    EXPECT_FALSE(fDesign.InTransaction());
    EXPECT_EQ(AllStored(), before);
}
