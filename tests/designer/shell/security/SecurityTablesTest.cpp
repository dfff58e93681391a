/*
 * Checks the dataset layer over the security tables. Rights rows follow the current profile, a new
 * form right is readable by default, a duplicate right raises the engine's duplicate error, and
 * deleting a profile removes its rights in every kind or in none. The fixture gives each right
 * kind one object to name and two profiles, then opens TSecurityTables on the same connection.
 * Count queries the tables directly, so the tests see what actually reached the file rather than
 * what the datasets show.
 */
#include "SecurityTables.h"

#include "Connection.h"
#include "DesignFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A design with two forms, a view, a report and a statistics query, and the profiles "A" and "B".
class SecurityRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteNewDesign(fDir.Path("design.rivo"));
        OpenForTest(fDesign, fDir.Path("design.rivo"));
        // Keeps the ids returned for the two forms, so later queries can name a form's row by id.
        fForms = { AddTestForm(fDesign, "Clients", "", 1), AddTestForm(fDesign, "Orders", "", 2) };
        fDesign.Execute("INSERT INTO T_VIEW (CAPTION) VALUES ('All clients')");
        // The report's view id 1 relies on the view inserted just before being the first row of a
        // new design.
        fDesign.Execute("INSERT INTO T_REPORT (CAPTION, FK_VIEW) VALUES ('List', 1)");
        fDesign.Execute(
            "INSERT INTO T_QSTAT (CAPTION, FK_FORM) VALUES ('By city', :F)", { { "F", fForms[0] } });
        for (const char* profile : { "A", "B" })
            fDesign.Execute("INSERT INTO T_SECURITY_PROFIL (PROFIL) VALUES (:P)", { { "P", profile } });
        // Opened only after every row exists. The profile dataset starts on "A", which holds id 1,
        // and the tests below build on that.
        fTables.Open();
    }
    int Count(const QString& tableAndWhere)
    {
        return fDesign.Scalar("SELECT COUNT(*) FROM " + tableAndWhere).toInt();
    }
    // Adds one right of every kind for the current profile. Each right names its object by the
    // caption of the current row of that kind's object dataset. With one object per kind, each
    // call adds exactly one row per rights table.
    void GrantAll()
    {
        for (int kind = 0; kind < rkCount; ++kind) {
            zdb::TTableDataSet& rights = fTables.Rights(kind);
            rights.Append();
            rights.FieldByName(kRightsKinds[kind].CaptionField)
                .SetValue(fTables.Objects(kind).FieldByName("CAPTION").Value());
            rights.Post();
        }
    }

    TTestDir fDir;
    zdb::TConnection fDesign;
    TSecurityTables fTables { fDesign };
    QList<int> fForms;
};

} // namespace

TEST_F(SecurityRows, RightsFollowTheProfileAndAFormRightCanAlwaysBeRead)
{
    zdb::TTableDataSet& forms = fTables.Rights(rkForm);
    forms.Append();
    forms.FieldByName("CAPTION_FORM").SetValue("Orders"); // chosen by its caption
    // The read right is already set on the appended row, before any Post.
    EXPECT_TRUE(forms.FieldByName("READ").AsBoolean());
    forms.Post();
    EXPECT_EQ(Count("T_SECURITY_FORM WHERE FK_PROFIL=1 AND FK_FORM=" + QString::number(fForms[1])
                  + " AND CMD_SELECT=true AND CMD_INSERT IS NULL"),
        1);
    // Moving the profile dataset moves the rights dataset along with it, to profile "B".
    fTables.tblSecurityProfil.Next(); // profile B: none yet
    EXPECT_TRUE(forms.IsEmpty());
    forms.Append();
    // A new right takes the id of the current profile, here 2 for "B".
    EXPECT_EQ(forms.FieldByName("FK_PROFIL").AsInteger(), 2);
    forms.Cancel();
    // Going back to "A" shows its right again, named by caption.
    fTables.tblSecurityProfil.First();
    EXPECT_EQ(forms.FieldByName("CAPTION_FORM").AsString(), "Orders");
}

TEST_F(SecurityRows, ADuplicateRightIsTheEnginesDuplicateAndStaysInEdit)
{
    zdb::TTableDataSet& forms = fTables.Rights(rkForm);
    // The first pass posts its row. The second pass leaves an unposted "Clients" row, which the
    // Post inside the try then tries to store.
    for (int i = 0; i < 2; ++i) {
        forms.Append();
        forms.FieldByName("CAPTION_FORM").SetValue("Clients");
        if (i == 0)
            forms.Post();
    }
    try {
        forms.Post();
        FAIL() << "a second right on the same form";
    } catch (const zdb::EDatabaseError& e) {
        EXPECT_EQ(e.Kind(), zdb::TDbErrorKind::Duplicate);
    }
    // The refused row stays in Insert state, so it can be corrected or cancelled rather than lost.
    EXPECT_EQ(forms.State(), zdb::TDataSetState::Insert);
    // Only the first row reached the table.
    EXPECT_EQ(Count("T_SECURITY_FORM"), 1);
}

TEST_F(SecurityRows, DeletingAProfileDeletesItsRightsWithIt)
{
    int changes = 0;
    // Counts each profile change reported by the tables: once after the delete and once after
    // posting "C".
    fTables.OnProfilesChanged = [&] { ++changes; };
    GrantAll();
    fTables.tblSecurityProfil.Next();
    GrantAll();
    // Each rights table holds two rows at this point, one for "A" and one for "B".
    for (const TRightsKind& kind : kRightsKinds)
        ASSERT_EQ(Count(QString(kind.Table)), 2) << kind.Table;
    fTables.tblSecurityProfil.First();
    // Deleting "A", the first profile, must take its rights in every table with it.
    fTables.tblSecurityProfil.Delete();
    EXPECT_EQ(changes, 1);
    for (const TRightsKind& kind : kRightsKinds) {
        EXPECT_EQ(Count(QString(kind.Table) + " WHERE FK_PROFIL=1"), 0) << kind.Table;
        EXPECT_EQ(Count(QString(kind.Table) + " WHERE FK_PROFIL=2"), 1) << kind.Table;
    }
    // A new profile inherits nothing.
    fTables.tblSecurityProfil.Append();
    // "C" becomes the current profile once it is posted, so the form rights shown below are its
    // own.
    fTables.tblSecurityProfil.FieldByName("PROFIL").SetValue("C");
    fTables.tblSecurityProfil.Post();
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(fTables.Rights(rkForm).IsEmpty());

    // When the rights cannot go, the profile stays.
    fDesign
        .PrepareNative(
            "CREATE TRIGGER refuse BEFORE DELETE ON T_SECURITY_REPORT BEGIN SELECT RAISE(ABORT, 'no'); END")
        .Execute();
    // The trigger makes the report right of "B" impossible to delete. The whole delete must then
    // fail, so the profile and its form right stay as well.
    fTables.tblSecurityProfil.Locate({ "PROFIL" }, { "B" });
    EXPECT_THROW(fTables.tblSecurityProfil.Delete(), std::exception);
    EXPECT_EQ(Count("T_SECURITY_PROFIL WHERE PROFIL='B'"), 1);
    EXPECT_EQ(Count("T_SECURITY_FORM WHERE FK_PROFIL=2"), 1);
    // "B" and "C" both remain after the refused delete.
    EXPECT_EQ(fTables.ProfileCount(), 2);
}
