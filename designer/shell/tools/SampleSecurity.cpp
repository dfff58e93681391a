#include "SampleSecurity.h"

#include "Connection.h"
#include "SampleData.h"
#include "SecuritySettings.h"
#include "UFieldTypes.h"
#include "UJetConnection.h"
#include "UPasswordHash.h"

namespace {

struct TUserField {
    const char* Caption;
    const char* Name;
    TDesignFieldType Type;
    bool RequiredUnique;
    TListType ListType;
};
const TUserField kUserFields[] = {
    { "User name", "LOGIN", TDesignFieldType::Text, true, TListType::Fixed },
    { "Password", "PWD", TDesignFieldType::Password, false, TListType::Fixed },
    { "Profile", "PROFILE", TDesignFieldType::List, false, TListType::Profile },
};
constexpr int kFieldHeight = 39, kGap = 10, kMargin = 16, kWidth = 380;

int AddUsersForm(zdb::TConnection& c)
{
    // In the category of the last form: the sample keeps its categories.
    const int order = c.Scalar("SELECT MAX(NORDER) FROM T_FORM").toInt() + 1;
    const QString category
        = c.Scalar("SELECT CATEGORY FROM T_FORM WHERE NORDER=:N", { { "N", order - 1 } }).toString();
    const int count = int(std::size(kUserFields));
    c.Execute(
        "INSERT INTO T_FORM (TABLE_NAME, CAPTION, CATEGORY, NORDER, CREATED, UPDATED, FVISIBLE, AWIDTH, "
        "AHEIGHT, TABS, TABS_POS, XML_ACTION, JS_ACTION) VALUES ('USERS', 'Users', :CATEGORY, :NORDER, "
        "'2024-01-15T09:00:00', '2024-01-15T09:00:00', true, :AWIDTH, :AHEIGHT, :TABS, 0, '', '')",
        { { "NORDER", order }, { "CATEGORY", category }, { "AWIDTH", kWidth + 2 * kMargin },
            { "AHEIGHT", 2 * kMargin + count * (kFieldHeight + kGap) }, { "TABS", "Users\r\n" } });
    const int form = c.Scalar("SELECT MAX(PK_FORM) FROM T_FORM").toInt();
    for (int n = 0; n < count; ++n) {
        const TUserField& f = kUserFields[n];
        c.Execute(
            "INSERT INTO T_FORM_FIELDS (FK_FORM, NORDER, TAB_ORDER, PARENT_TAB, CAPTION, FIELD_NAME, "
            "FIELD_TYPE, REQUIRED, AUNIQUE, UPPERCASE, LIST_TYPE, USE_INTEGRITY, [VALUES], DEFAULT_VALUE, "
            "VISIBLE, ENABLED, READ_ONLY, LOCKED, ATOP, ALEFT, AWIDTH, AHEIGHT, PICTURE_ATTRS, "
            "FK_FORM_FIELD, "
            "FOR_DELETE, CURRENCY_STRING, USE_SYS_CURRENCY_STRING) VALUES (:FK_FORM, :NORDER, :NORDER, 0, "
            ":CAPTION, :FIELD_NAME, :FIELD_TYPE, :KEY, :KEY, false, :LIST_TYPE, false, '', '', true, true, "
            "false, false, :ATOP, :ALEFT, :AWIDTH, :AHEIGHT, 0, 0, 0, '', true)",
            { { "FK_FORM", form }, { "NORDER", n }, { "CAPTION", f.Caption }, { "FIELD_NAME", f.Name },
                { "FIELD_TYPE", int(f.Type) }, { "KEY", f.RequiredUnique }, { "LIST_TYPE", int(f.ListType) },
                { "ATOP", kMargin + n * (kFieldHeight + kGap) }, { "ALEFT", kMargin }, { "AWIDTH", kWidth },
                { "AHEIGHT", kFieldHeight } });
    }
    return form;
}

int FieldId(zdb::TConnection& c, int form, const char* name)
{
    return c
        .Scalar("SELECT PK_FORM_FIELD FROM T_FORM_FIELDS WHERE FK_FORM=:F AND FIELD_NAME=:N",
            { { "F", form }, { "N", name } })
        .toInt();
}

// Staff may change the records of every other form, Guest only read them.
void AddProfiles(zdb::TConnection& c, int usersForm)
{
    for (const auto& [profile, changes] : { std::pair { "Staff", true }, std::pair { "Guest", false } }) {
        c.Execute(
            "INSERT INTO T_SECURITY_PROFIL (PROFIL, ANOMYMOUS) VALUES (:P, false)", { { "P", profile } });
        const int id = c.Scalar("SELECT MAX(PK_PROFIL) FROM T_SECURITY_PROFIL").toInt();
        c.Execute("INSERT INTO T_SECURITY_FORM (FK_PROFIL, FK_FORM, CMD_SELECT, CMD_UPDATE, CMD_INSERT, "
                  "CMD_DELETE) "
                  "SELECT :P, PK_FORM, true, :C, :C, :C FROM T_FORM WHERE PK_FORM<>:U",
            { { "P", id }, { "C", changes }, { "U", usersForm } });
    }
}

} // namespace

void AddSampleSecurity(const QString& designFile)
{
    zdb::TConnection c;
    InstallJetFileHandlers(c, {});
    c.SetDataSource(designFile);
    c.SetExclusive(true);
    c.Open();
    {
        zdb::TTransactionGuard transaction(c);
        const int form = AddUsersForm(c);
        AddProfiles(c, form);
        transaction.Commit();
        TSecuritySettings s;
        s.Active = true;
        s.UserAdmin = "admin";
        s.UserForm = form;
        s.UserField = FieldId(c, form, "LOGIN");
        s.PwdField = FieldId(c, form, "PWD");
        s.ProfilField = FieldId(c, form, "PROFILE");
        SaveSecuritySettings(c, s, "sample", "sample");
    }
    c.Close();
}

void AddSampleUsers(const QString& dataFile)
{
    zdb::TConnection data;
    InstallJetFileHandlers(data, {});
    data.SetDataSource(dataFile);
    data.Open();
    zdb::TTransactionGuard transaction(data);
    QList<QVariantList> rows;
    for (const char* profile : { "Staff", "Guest" }) {
        const QString name = QString::fromLatin1(profile).toLower();
        rows.append({ name, HashPassword(name), profile });
    }
    InsertRows(data, "USERS", { "LOGIN", "PWD", "PROFILE" }, rows);
    transaction.Commit();
    data.Close();
}
