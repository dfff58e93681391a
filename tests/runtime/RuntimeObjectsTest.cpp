/*
 * Checks TRuntimeObjects, which reads the forms, views, reports and statistics queries of an
 * application database into pages by category, limited by the login. The fixture writes an
 * application database with no tables and inserts objects, profiles and grants straight into its
 * design tables. Ribbon flattens Pages() into one text line per page, so each login case compares
 * with a single string. A second test covers icon lookup and finding a form from its table name.
 */
#include "ApplicationFixture.h"
#include "Connection.h"
#include "RuntimeObjects.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Objects of the four kinds in categories B, A and none, with two profiles' grants.
class RuntimeObjects : public ::testing::Test {
protected:
    // FVISIBLE 0 marks the hidden form and view. Form 3 has an empty category. Profile Desk is
    // granted forms 1 and 2 and query 1; profile Other is granted view 1 and report 1.
    RuntimeObjects()
    {
        WriteApplicationDatabase(fDir.Path("app.res"), {});
        fDesign.SetDataSource(fDir.Path("app.res"));
        fDesign.Open();
        const char* const rows[] = {
            "INSERT INTO T_FORM (PK_FORM, TABLE_NAME, CAPTION, CATEGORY, NORDER, FVISIBLE) VALUES (1, 'F1', 'Clients', 'B', 2, -1)",
            "INSERT INTO T_FORM (PK_FORM, TABLE_NAME, CAPTION, CATEGORY, NORDER, FVISIBLE) VALUES (2, 'F2', 'Hidden', 'B', 1, 0)",
            "INSERT INTO T_FORM (PK_FORM, TABLE_NAME, CAPTION, CATEGORY, NORDER, FVISIBLE) VALUES (3, 'F3', 'Loose', '', 1, -1)",
            "INSERT INTO T_VIEW (PK_VIEW, CAPTION, CATEGORY, NORDER, FVISIBLE) VALUES (1, 'All clients', 'B', 1, -1)",
            "INSERT INTO T_VIEW (PK_VIEW, CAPTION, CATEGORY, NORDER, FVISIBLE) VALUES (2, 'Hidden view', 'A', 1, 0)",
            "INSERT INTO T_REPORT (PK_REPORT, CAPTION, CATEGORY, NORDER) VALUES (1, 'Sheet', 'A', 3)",
            "INSERT INTO T_QSTAT (PK_QSTAT, CAPTION, CATEGORY, NORDER, FK_FORM) VALUES (1, 'Count', 'A', 2, 1)",
            "INSERT INTO T_SECURITY_PROFIL (PK_PROFIL, PROFIL) VALUES (1, 'Desk')",
            "INSERT INTO T_SECURITY_PROFIL (PK_PROFIL, PROFIL) VALUES (2, 'Other')",
            "INSERT INTO T_SECURITY_FORM (FK_PROFIL, FK_FORM) VALUES (1, 1)",
            "INSERT INTO T_SECURITY_FORM (FK_PROFIL, FK_FORM) VALUES (1, 2)",
            "INSERT INTO T_SECURITY_QSTAT (FK_PROFIL, FK_QSTAT) VALUES (1, 1)",
            "INSERT INTO T_SECURITY_VIEW (FK_PROFIL, FK_VIEW) VALUES (2, 1)",
            "INSERT INTO T_SECURITY_REPORT (FK_PROFIL, FK_REPORT) VALUES (2, 1)",
        };
        for (const char* sql : rows)
            fDesign.Execute(sql);
    }

    // "category: kind/id caption, ..." per page.
    std::string Ribbon(const TLoginState& login)
    {
        QStringList pages;
        for (const TObjectPage& page : TRuntimeObjects(fDesign, login).Pages()) {
            QStringList objects;
            for (const TRuntimeObject& o : page.Objects)
                objects << QStringLiteral("%1/%2 %3").arg(static_cast<int>(o.Kind)).arg(o.Id).arg(o.Caption);
            pages << page.Category + ": " + objects.join(", ");
        }
        return pages.join('\n').toStdString();
    }

    TTestDir fDir;
    zdb::TConnection fDesign;
};

} // namespace

TEST_F(RuntimeObjects, PagesByCategoryObjectsByOrderAsTheProfileMaySee)
{
    // Pages come in category order, and objects within a page come by NORDER across kinds: the
    // view with NORDER 1 comes before the form with NORDER 2. Hidden objects and the one without a
    // category never appear, even when granted, as Desk's hidden form 2 shows. A profile sees only
    // its grants, and an empty profile with a false first member sees nothing.
    const std::pair<TLoginState, const char*> cases[] = {
        { { true, "" }, "A: 3/1 Count, 2/1 Sheet\nB: 1/1 All clients, 0/1 Clients" },
        { { false, "Desk" }, "A: 3/1 Count\nB: 0/1 Clients" },
        { { false, "Other" }, "A: 2/1 Sheet\nB: 1/1 All clients" },
        { { false, "" }, "" },
    };
    for (const auto& [login, expected] : cases)
        EXPECT_EQ(Ribbon(login), expected) << login.LoggedProfile.toStdString();
}

TEST_F(RuntimeObjects, IconsAndTheFormOfATable)
{
    // Form 1 gets icon bytes with a type and form 2 bytes without one. Only the typed icon is
    // returned.
    fDesign.Execute("UPDATE T_FORM SET ICON=:I, ICON_TYPE='png' WHERE PK_FORM=1", { { "I", QByteArray("png bytes") } });
    fDesign.Execute("UPDATE T_FORM SET ICON=:I WHERE PK_FORM=2", { { "I", QByteArray("no type") } });
    const TLoginState all { true, "" };
    const TRuntimeObjects objects(fDesign, all);
    EXPECT_EQ(objects.Icon(TDesignObjectType::Form, 1), QByteArray("png bytes"));
    EXPECT_EQ(objects.Icon(TDesignObjectType::Form, 2), QByteArray());
    // "f1" finds table F1, so the match ignores case. An unknown or empty name gives id 0.
    EXPECT_EQ(objects.FormOfTable("f1"), std::make_pair(1, QString("Clients")));
    EXPECT_EQ(objects.FormOfTable("NONE").first, 0);
    EXPECT_EQ(objects.FormOfTable("").first, 0);
}
