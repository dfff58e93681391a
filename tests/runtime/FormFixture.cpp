/*
 * Builds the application for form tests. It writes a language file holding the form messages,
 * creates the design database from the form definitions and opens it, and points the data
 * connection at app.db without opening it. SetField and SetForm update design rows found by table
 * and field name, and OpenData later brings the data file in line with the design.
 */
#include "FormFixture.h"

#include "UDBUpdate.h"
#include "ULang.h"

TFormFixture::TFormFixture(const QList<TFormDef>& forms)
{
    Dir.WriteFile("test.lng",
        "[frmForm]\nmsgNotAuthorized=not allowed\nmsgRequired=%1 is required\n"
        "msgForeignErrorDelete=still used in %2 of %1\nmsgFormNotFound=no form %1\nmsgDuplicateValue=%1 is "
        "taken\n"
        "[frmMain]\nmsgEmptyValue=(none)\nmsgQStatWithoutField=no grouping field\n");
    // Language is global, so the destructor clears it again.
    Language.SetFileName(Dir.Path("test.lng"));
    WriteApplicationDatabase(Dir.Path("app.res"), forms);
    Design.SetDataSource(Dir.Path("app.res"));
    Design.Open();
    Data.SetDataSource(Dir.Path("app.db"));
}

TFormFixture::~TFormFixture()
{
    Language.SetFileName(QString());
}

int TFormFixture::FormId(const QString& table)
{
    return Design.Scalar("SELECT PK_FORM FROM T_FORM WHERE TABLE_NAME=:T", { { "T", table } }).toInt();
}

int TFormFixture::FieldId(const QString& table, const QString& field)
{
    return Design
        .Scalar("SELECT PK_FORM_FIELD FROM T_FORM_FIELDS WHERE FK_FORM=:F AND FIELD_NAME=:N",
            { { "F", FormId(table) }, { "N", field } })
        .toInt();
}

namespace {

// For keys CAPTION and REQUIRED this gives "[CAPTION]=:CAPTION, [REQUIRED]=:REQUIRED", in the
// map's key order.
QString Assignments(const QVariantMap& columns)
{
    QStringList sets;
    for (auto it = columns.begin(); it != columns.end(); ++it)
        sets << QStringLiteral("[%1]=:%1").arg(it.key());
    return sets.join(", ");
}

} // namespace

void TFormFixture::SetField(const QString& table, const QString& field, const QVariantMap& columns)
{
    QVariantMap params = columns;
    // PK is added after the SET list is built from columns alone, so it is bound only in the WHERE
    // clause.
    params["PK"] = FieldId(table, field);
    Design.Execute("UPDATE T_FORM_FIELDS SET " + Assignments(columns) + " WHERE PK_FORM_FIELD=:PK", params);
}

void TFormFixture::SetForm(const QString& table, const QVariantMap& columns)
{
    QVariantMap params = columns;
    params["PK"] = FormId(table);
    Design.Execute("UPDATE T_FORM SET " + Assignments(columns) + " WHERE PK_FORM=:PK", params);
}

void TFormFixture::OpenData()
{
    TdmDBUpdate(Design, Data).UpdateDatabase();
    // The connection is opened only when UpdateDatabase has left it closed.
    if (!Data.Connected())
        Data.Open();
}
