#include "SecurityRules.h"

#include "DesignFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The inputs of one case: security on, both edits, a stored password, modified, the four
// selections and the profile count.
TSecurityInputs In(bool active, const char* password, const char* verification, bool stored, bool modified,
    bool lists, int profiles = 1)
{
    TSecurityInputs in;
    in.Active = active;
    in.Password = QString::fromUtf8(password);
    in.Verification = QString::fromUtf8(verification);
    in.PasswordStored = stored;
    in.Modified = modified;
    in.UserForm = in.UserField = in.PwdField = in.ProfilField = lists;
    in.ProfileCount = profiles;
    return in;
}

// Apply, Cancel, profiles page, rights page, ok, nok.
std::string Outcome(const TSecurityState& s)
{
    std::string text;
    for (bool b : { s.ApplyEnabled, s.CancelEnabled, s.ProfilesPage, s.RightsPage, s.ShowOk, s.ShowNok })
        text += b ? '1' : '0';
    return text;
}

} // namespace

TEST(SecurityState, TheRulesOfTheWindow)
{
    const struct {
        TSecurityInputs in;
        std::string outcome;
    } cases[] = {
        // security off: Apply after any change, no mark, no profiles
        { In(false, "", "", false, true, false), "110000" },
        { In(false, "a", "b", false, true, false), "110000" },
        { In(false, "", "", true, false, true), "000000" },
        // the edits differ, or one is empty: nok, no Apply
        { In(true, "secret", "secreT", false, true, true), "010001" },
        { In(true, "secret", "", true, true, true), "010001" },
        { In(true, "", "", false, true, true), "010001" }, // nothing stored to keep
        // equal and typed, or both empty with a stored password: ok
        { In(true, "secret", "secret", false, true, true), "110010" },
        { In(true, "", "", true, true, true), "110010" },
        // applied and complete: profiles, and the rights once a profile exists
        { In(true, "", "", true, false, true, 1), "001110" },
        { In(true, "", "", true, false, true, 0), "001010" },
        // a change on the first page closes both until Apply
        { In(true, "", "", true, true, true, 3), "110010" },
        // incomplete user table: no profiles
        { In(true, "", "", true, false, false, 2), "000010" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome(SecurityState(c.in)), c.outcome)
            << c.in.Active << " '" << c.in.Password.toStdString() << "' '" << c.in.Verification.toStdString()
            << "' " << c.in.PasswordStored << c.in.Modified << c.in.UserForm << " " << c.in.ProfileCount;
    TSecurityInputs oneMissing = In(true, "", "", true, false, true);
    oneMissing.PwdField = false;
    EXPECT_FALSE(SecurityState(oneMissing).UserTableComplete);
    EXPECT_FALSE(SecurityState(oneMissing).ProfilesPage);
    EXPECT_FALSE(SecurityState(In(false, "", "", true, false, true)).GroupsEnabled);
}

TEST(SecurityFields, WhatEachListOffers)
{
    const struct {
        int type, listType;
        bool required, unique;
        const char* offered; // user name, password, profile
    } cases[] = {
        { 1, 0, true, true, "110" },
        { 1, 0, true, false, "010" }, // required but not unique: no user name
        { 1, 0, false, true, "010" },
        { 4, 0, true, true, "010" }, // a Password field is only a password
        { 5, 3, true, true, "001" },
        { 5, 2, false, false, "000" }, // a relation list
        { 15, 0, true, true, "000" }, // a Memo
        { 2, 3, true, true, "000" },
    };
    for (const auto& c : cases) {
        const TUserFormField field { 1, c.type, c.listType, "f", c.required, c.unique };
        std::string offered;
        for (TSecurityFieldList list :
            { TSecurityFieldList::UserName, TSecurityFieldList::Password, TSecurityFieldList::Profile })
            offered += OffersField(list, field) ? '1' : '0';
        EXPECT_EQ(offered, c.offered) << c.type << " " << c.listType << " " << c.required << c.unique;
    }
}

TEST(SecurityFields, TheFieldsOfOneFormInTheirOrder)
{
    TTestDir dir;
    WriteNewDesign(dir.Path("d.rivo"));
    zdb::TConnection c;
    OpenForTest(c, dir.Path("d.rivo"));
    const int users = AddTestForm(c, "Users", "", 1);
    const int other = AddTestForm(c, "Other", "", 2);
    const auto add = [&](int form, const char* caption, int type, bool flags) {
        c.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, CAPTION, FIELD_TYPE, LIST_TYPE, REQUIRED, AUNIQUE) "
                  "VALUES (:F, :C, :T, 3, :B, :B)",
            { { "F", form }, { "C", caption }, { "T", type }, { "B", flags } });
    };
    add(users, "Login", 1, true);
    add(other, "Elsewhere", 1, true);
    add(users, "Profile", 5, false);
    const QList<TUserFormField> fields = ReadUserFormFields(c, users);
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].Caption, "Login");
    EXPECT_TRUE(fields[0].Required && fields[0].Unique);
    EXPECT_EQ(fields[1].Caption, "Profile");
    EXPECT_EQ(fields[1].ListType, 3);
    EXPECT_FALSE(fields[1].Required || fields[1].Unique);
}
