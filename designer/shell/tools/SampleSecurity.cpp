/*
 * Adds login security to a sample design and its users to the data file. AddSampleSecurity appends
 * a three-field users form after the existing forms. It adds two profiles with rights on every
 * other form, all in one transaction. It then saves security settings that point at the new form
 * and its fields. AddSampleUsers later inserts one user per profile into the data file's users
 * table, so that table must already exist. Profiles, logins and field kinds are matched by array
 * position.
 */
#include "SampleSecurity.h"

#include "Connection.h"
#include "SampleData.h"
#include "SecuritySettings.h"
#include "UFieldTypes.h"
#include "UJetConnection.h"
#include "UPasswordHash.h"

#include <stdexcept>

namespace {

// Caption is the label shown on the form; Name is the field and column name.
struct TUserField {
    const char* Caption;
    const char* Name;
};

// The users form of a language's sample and its profiles: the one who may change the records
// of every other form, then the one who may only read them. The logins are the same in both.
struct TSecurityTexts {
    const char* Language;
    const char* FormCaption;
    const char* Table;
    TUserField Fields[3]; // user name, password, profile
    const char* Profiles[2];
};

// Unlike the report samples, an unknown language throws here rather than falling back.
const TSecurityTexts kTexts[] = {
    { "English", "Users", "USERS",
        { { "User name", "LOGIN" }, { "Password", "PWD" }, { "Profile", "PROFILE" } }, { "Staff", "Guest" } },
    { "Français", "Utilisateurs", "UTILISATEURS",
        { { "Identifiant", "IDENTIFIANT" }, { "Mot de passe", "MOT_DE_PASSE" }, { "Profil", "PROFIL" } },
        { "Équipe", "Invité" } },
};
// Indexed like Profiles: the login at position p belongs to profile p.
const char* const kLogins[] = { "staff", "guest" }; // by profile; each its own password

// One per field position; RequiredUnique feeds both REQUIRED and AUNIQUE through the single :KEY
// parameter.
struct TUserFieldKind {
    TDesignFieldType Type;
    bool RequiredUnique;
    TListType ListType;
};
// Order matches TSecurityTexts::Fields: user name, password, profile.
const TUserFieldKind kFieldKinds[] = {
    { TDesignFieldType::Text, true, TListType::Fixed },
    { TDesignFieldType::Password, false, TListType::Fixed },
    { TDesignFieldType::List, false, TListType::Profile },
};
// Form size from these values: width 380 + 2×16 = 412, height 2×16 + 3×(39+10) = 179.
constexpr int kFieldHeight = 39, kGap = 10, kMargin = 16, kWidth = 380;

const TSecurityTexts& TextsOf(const QString& language)
{
    for (const TSecurityTexts& texts : kTexts)
        if (language == QString::fromUtf8(texts.Language))
            return texts;
    throw std::runtime_error("no sample security in " + language.toStdString());
}

int AddUsersForm(zdb::TConnection& c, const TSecurityTexts& texts)
{
    // In the category of the last form: the sample keeps its categories.
    const int order = c.Scalar("SELECT MAX(NORDER) FROM T_FORM").toInt() + 1;
    const QString category
        = c.Scalar("SELECT CATEGORY FROM T_FORM WHERE NORDER=:N", { { "N", order - 1 } }).toString();
    const QString caption = QString::fromUtf8(texts.FormCaption);
    const int count = int(std::size(kFieldKinds));
    // TABS holds the caption followed by CRLF, giving the form a single tab named after it.
    c.Execute(
        "INSERT INTO T_FORM (TABLE_NAME, CAPTION, CATEGORY, NORDER, CREATED, UPDATED, FVISIBLE, AWIDTH, "
        "AHEIGHT, TABS, TABS_POS, XML_ACTION, JS_ACTION) VALUES (:TABLE_NAME, :CAPTION, :CATEGORY, :NORDER, "
        "'2024-01-15T09:00:00', '2024-01-15T09:00:00', true, :AWIDTH, :AHEIGHT, :TABS, 0, '', '')",
        { { "TABLE_NAME", texts.Table }, { "CAPTION", caption }, { "NORDER", order },
            { "CATEGORY", category }, { "AWIDTH", kWidth + 2 * kMargin },
            { "AHEIGHT", 2 * kMargin + count * (kFieldHeight + kGap) }, { "TABS", caption + "\r\n" } });
    // The new form's key is taken as the highest key, which holds only if keys grow with each
    // insert.
    const int form = c.Scalar("SELECT MAX(PK_FORM) FROM T_FORM").toInt();
    // Fields stack 49 apart from the margin: tops 16, 65 and 114. NORDER also serves as TAB_ORDER.
    for (int n = 0; n < count; ++n) {
        const TUserFieldKind& f = kFieldKinds[n];
        c.Execute(
            "INSERT INTO T_FORM_FIELDS (FK_FORM, NORDER, TAB_ORDER, PARENT_TAB, CAPTION, FIELD_NAME, "
            "FIELD_TYPE, REQUIRED, AUNIQUE, UPPERCASE, LIST_TYPE, USE_INTEGRITY, [VALUES], DEFAULT_VALUE, "
            "VISIBLE, ENABLED, READ_ONLY, LOCKED, ATOP, ALEFT, AWIDTH, AHEIGHT, PICTURE_ATTRS, "
            "FK_FORM_FIELD, "
            "FOR_DELETE, CURRENCY_STRING, USE_SYS_CURRENCY_STRING) VALUES (:FK_FORM, :NORDER, :NORDER, 0, "
            ":CAPTION, :FIELD_NAME, :FIELD_TYPE, :KEY, :KEY, false, :LIST_TYPE, false, '', '', true, true, "
            "false, false, :ATOP, :ALEFT, :AWIDTH, :AHEIGHT, 0, 0, 0, '', true)",
            { { "FK_FORM", form }, { "NORDER", n }, { "CAPTION", QString::fromUtf8(texts.Fields[n].Caption) },
                { "FIELD_NAME", texts.Fields[n].Name }, { "FIELD_TYPE", int(f.Type) },
                { "KEY", f.RequiredUnique }, { "LIST_TYPE", int(f.ListType) },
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

// Profile 0 gets select, update, insert and delete; profile 1 gets select only. Neither gets a row
// for the users form itself, which the INSERT…SELECT excludes.
void AddProfiles(zdb::TConnection& c, int usersForm, const TSecurityTexts& texts)
{
    for (int p = 0; p < 2; ++p) {
        c.Execute("INSERT INTO T_SECURITY_PROFIL (PROFIL, ANOMYMOUS) VALUES (:P, false)",
            { { "P", QString::fromUtf8(texts.Profiles[p]) } });
        // The profile just inserted is found as the highest key, like the form above.
        const int id = c.Scalar("SELECT MAX(PK_PROFIL) FROM T_SECURITY_PROFIL").toInt();
        c.Execute("INSERT INTO T_SECURITY_FORM (FK_PROFIL, FK_FORM, CMD_SELECT, CMD_UPDATE, CMD_INSERT, "
                  "CMD_DELETE) "
                  "SELECT :P, PK_FORM, true, :C, :C, :C FROM T_FORM WHERE PK_FORM<>:U",
            { { "P", id }, { "C", p == 0 }, { "U", usersForm } });
    }
}

} // namespace

void AddSampleSecurity(const QString& designFile, const QString& language)
{
    const TSecurityTexts& texts = TextsOf(language);
    zdb::TConnection c;
    InstallJetFileHandlers(c, {});
    c.SetDataSource(designFile);
    c.SetExclusive(true);
    c.Open();
    {
        // The form, its fields and both profiles commit together; an exception before Commit
        // leaves the guard to end the transaction.
        zdb::TTransactionGuard transaction(c);
        const int form = AddUsersForm(c, texts);
        AddProfiles(c, form, texts);
        transaction.Commit();
        // The settings are saved after the commit, outside the guard, using field keys read back
        // by name.
        TSecuritySettings s;
        s.Active = true;
        s.UserAdmin = "admin";
        s.UserForm = form;
        s.UserField = FieldId(c, form, texts.Fields[0].Name);
        s.PwdField = FieldId(c, form, texts.Fields[1].Name);
        s.ProfilField = FieldId(c, form, texts.Fields[2].Name);
        SaveSecuritySettings(c, s, "sample", "sample");
    }
    c.Close();
}

// Inserts one row per profile: the login, its hash as the password and the profile caption. Column
// names come from the language's field names, so the data file must have been built from a design
// secured in the same language.
void AddSampleUsers(const QString& dataFile, const QString& language)
{
    const TSecurityTexts& texts = TextsOf(language);
    zdb::TConnection data;
    InstallJetFileHandlers(data, {});
    data.SetDataSource(dataFile);
    data.Open();
    zdb::TTransactionGuard transaction(data);
    QList<QVariantList> rows;
    for (int p = 0; p < 2; ++p)
        rows.append({ kLogins[p], HashPassword(kLogins[p]), QString::fromUtf8(texts.Profiles[p]) });
    InsertRows(data, texts.Table, { texts.Fields[0].Name, texts.Fields[1].Name, texts.Fields[2].Name }, rows);
    transaction.Commit();
    data.Close();
}
