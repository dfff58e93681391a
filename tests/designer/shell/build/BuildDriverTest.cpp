/*
 * Tests the application build driver on the TBuildTest fixture: design checks that stop a build,
 * application and folder naming, a target that fails or is cancelled, and the refresh of view SQL.
 * Most tests call Build with targets replaced by Recorder, so a build only records which targets
 * ran and writes no program. Each line the driver reports lands in fLog by kind (step, warning,
 * error), where the tests check it. fDesign and fApplication hold the design and its parameters,
 * and they are shared by every case of a table. The loops therefore reset them before each case.
 */
#include "BuildFixture.h"
#include "BuildFolders.h"
#include "DesignFiles.h"
#include "TQueryModel.h"
#include "TdmFields.h"
#include "ULang.h"
#include "UParamKeys.h"

#include <QDir>

namespace {

// A target that only records that it ran.
TTargetProc Recorder(QStringList& built, const QString& name)
{
    // The list is captured by reference and must outlive the build. Each run appends
    // "name:AppBaseName", e.g. "Windows:<root>/My App/Windows/my_app".
    return [&built, name](TApplicationBuilder& builder) { built << name + ':' + builder.AppBaseName; };
}

} // namespace

TEST_F(TBuildTest, DesignChecks)
{
    // Key of the form new fields go to; each case resets it to the newest form, and the cases that
    // reassign it set it back.
    int form = 0;
    // Returns the new field's key by taking the largest key, so keys are assumed to grow. A type-5
    // field with list type 2 needs a source field: the passing case shows that type 5 with list 1,
    // or type 1 with list 2, need none.
    const auto field = [&](const QString& caption, int type, int listType, const QVariant& source) {
        fDesign.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, CAPTION, FIELD_TYPE, LIST_TYPE, FK_FORM_FIELD) "
                        "VALUES (:F, :C, :T, :L, :S)",
            { { "F", form }, { "C", caption }, { "T", type }, { "L", listType }, { "S", source } });
        return fDesign.Scalar("SELECT MAX(PK_FORM_FIELD) FROM T_FORM_FIELDS").toInt();
    };
    const auto security = [&](const QString& key, const QVariant& value) {
        fApplication.SetParam(TParamGroup::Security, key, value.toString());
    };
    // Adds one statistics query to the current form, with a grouping field only when one is given.
    const auto statistics = [&](const QVariant& grouping) {
        fDesign.Execute("INSERT INTO T_QSTAT (CAPTION, CATEGORY, NORDER, FK_FORM) VALUES ('By town', 'S', 1, :F)",
            { { "F", form } });
        if (!grouping.isNull())
            fDesign.Execute("INSERT INTO T_QSTAT_FIELDS (FK_QSTAT, FK_FORM_FIELD, SORT_MODE, NORDER) "
                            "VALUES ((SELECT MAX(PK_QSTAT) FROM T_QSTAT), :F, 0, 0)",
                { { "F", grouping } });
    };
    // Turns security on with an admin user and password but no user form, which the cases below
    // build on.
    const auto secure = [&] {
        security(ParamKey::ACTIVE, 1);
        security(ParamKey::USER_ADMIN, "admin");
        security(ParamKey::PWD_ADMIN, "YWJj");
    };
    const struct {
        const char* name;
        std::function<void()> change;
        const char* error; // the first error, or none
        bool built;
        // Defaults to none, so most cases leave it out.
        const char* warning = nullptr;
    } cases[] = {
        { "fine", [] {}, nullptr, true },
        { "no Selected row", [&] { fDesign.Execute("DELETE FROM T_APPLICATION WHERE PNAME='Selected'"); },
            "msgApplicationRequired", false },
        { "all 0",
            [&] {
                // With no target selected, nothing is built, yet no error is reported.
                Select(TParamGroup::Windows, 0);
                Select(TParamGroup::PHP, 0);
            },
            nullptr, false },
        { "no form", [&] { fDesign.Execute("DELETE FROM T_FORM"); }, "msgFormRequired", false },
        { "relation list without its key", [&] { field("Town", 5, 2, QVariant()); },
            "msgIncompleteRelationList", false },
        { "relation list whose source field is gone", [&] { field("Town", 5, 2, 999); },
            "msgIncompleteRelationList", false },
        { "relation list whose source form is gone",
            [&] {
                // The source field lives on a second form, which is deleted afterwards. The form
                // key is restored first, so the relation list lands on Clients.
                const int clients = form;
                form = AddTestForm(fDesign, "Customers", "Main", 2);
                const int source = field("Name", 1, 0, QVariant());
                form = clients;
                field("Customer", 5, 2, source);
                fDesign.Execute("DELETE FROM T_FORM WHERE CAPTION='Customers'");
            },
            "msgIncompleteRelationList", false },
        { "other lists pass",
            [&] {
                const int source = field("Name", 1, 0, QVariant());
                field("Town", 5, 1, QVariant());
                field("Town", 1, 2, QVariant());
                field("Town", 5, 2, source);
            },
            nullptr, true },
        { "statistics query without grouping field", [&] { statistics(QVariant()); }, "msgQStatWithoutField",
            false },
        { "statistics query whose grouping field is gone",
            [&] {
                statistics(field("Town", 1, 0, QVariant()));
                fDesign.Execute("DELETE FROM T_FORM_FIELDS WHERE CAPTION='Town'");
            },
            "msgQStatWithoutField", false },
        { "statistics query with a grouping field", [&] { statistics(field("Town", 1, 0, QVariant())); }, nullptr,
            true },
        { "security without admin", [&] { security(ParamKey::ACTIVE, 1); }, "msgSecurityUserAdminRequired",
            false },
        { "security without password",
            [&] {
                security(ParamKey::ACTIVE, 1);
                security(ParamKey::USER_ADMIN, "a");
            },
            "msgSecurityPwdAdminRequired", false },
        { "admin only", [&] { secure(); }, nullptr, true, "msgSecurityByAdminOnly" },
        { "admin only by -1",
            [&] {
                secure();
                security(ParamKey::USER_FORM, -1);
            },
            nullptr, true, "msgSecurityByAdminOnly" },
        { "security on without a user form",
            [&] {
                secure();
                security(ParamKey::USER_FORM, 999);
            },
            "msgSecurityUserFormRequired", false },
        { "a missing password field",
            [&] {
                secure();
                security(ParamKey::USER_FORM, form);
                security(ParamKey::USER_FIELD, field("User", 1, 0, QVariant()));
                security(ParamKey::PWD_FIELD, 999);
            },
            "msgSecurityPwdFieldRequired", false },
        { "no rights given",
            [&] {
                secure();
                security(ParamKey::USER_FORM, form);
                const int f = field("User", 1, 0, QVariant());
                for (const char* key : { ParamKey::USER_FIELD, ParamKey::PWD_FIELD, ParamKey::PROFIL_FIELD })
                    security(key, f);
                fDesign.Execute("INSERT INTO T_SECURITY_PROFIL (PROFIL) VALUES ('Sales')");
            },
            "msgSecurityFormRequired", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These deletes undo what the cases may have added. A form is added back only when the "no
        // form" case emptied T_FORM.
        fDesign.Execute("DELETE FROM T_FORM_FIELDS");
        fDesign.Execute("DELETE FROM T_QSTAT");
        fDesign.Execute("DELETE FROM T_SECURITY_PROFIL");
        fDesign.Execute("DELETE FROM T_APPLICATION WHERE PAPPLICATION=1");
        if (fDesign.Scalar("SELECT COUNT(*) FROM T_FORM").toInt() == 0)
            AddTestForm(fDesign, "Clients", "Main", 1);
        form = fDesign.Scalar("SELECT MAX(PK_FORM) FROM T_FORM").toInt();
        Select(TParamGroup::Windows, 1);
        // An exception while preparing a case fails it with its message instead of ending the
        // whole table.
        try {
            c.change();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        QStringList built;
        Build(Options(),
            [&](TApplicationBuilder& b) { b.Targets[TParamGroup::Windows] = Recorder(built, "Windows"); });
        const QStringList errors = fLog.Lines(TLogKind::Error);
        if (c.error) {
            ASSERT_EQ(errors.size(), 1);
            // Messages hold placeholders, so only the text before %1 is compared. For
            // msgIncompleteRelationList, the field and form names follow that prefix.
            EXPECT_TRUE(errors[0].startsWith(BuildText(c.error).section("%1", 0, 0)))
                << errors[0].toStdString();
            // Each error also logs the aborted step with an empty target name and a newline.
            EXPECT_TRUE(
                fLog.Has(TLogKind::Step, BuildText("msgBuildApplicationAborted").arg(QString()) + '\n'));
        } else {
            EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        }
        // Only an error marks the build failed: "all 0" builds nothing but is not failed.
        EXPECT_EQ(fBuilder->BuildFailed(), c.error != nullptr);
        EXPECT_EQ(built.size(), c.built ? 1 : 0);
        if (c.warning) {
            EXPECT_TRUE(fLog.Has(TLogKind::Warning, BuildText(c.warning)));
        }
        // Whether the build failed or not, msgEndBuild is the last line logged.
        EXPECT_EQ(fLog.Entries.last().second, BuildText("msgEndBuild"));
    }
}

TEST_F(TBuildTest, RelationListErrorNamesFieldAndForm)
{
    const int form = fDesign.Scalar("SELECT MAX(PK_FORM) FROM T_FORM").toInt();
    fDesign.Execute(
        "INSERT INTO T_FORM_FIELDS (FK_FORM, CAPTION, FIELD_TYPE, LIST_TYPE) VALUES (:F, 'Town', 5, 2)",
        { { "F", form } });
    Build();
    // The first argument is the field's caption and the second the form's caption, Clients being
    // the fixture's form.
    EXPECT_EQ(fLog.Lines(TLogKind::Error),
        QStringList { BuildText("msgIncompleteRelationList").arg("Town", "Clients") });
}

TEST_F(TBuildTest, StatisticsErrorNamesTheQueryWithoutGroupingField)
{
    const int form = fDesign.Scalar("SELECT MAX(PK_FORM) FROM T_FORM").toInt();
    fDesign.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, CAPTION, FIELD_TYPE) VALUES (:F, 'Town', 1)", { { "F", form } });
    for (const char* caption : { "By town", "Emptied" })
        fDesign.Execute("INSERT INTO T_QSTAT (CAPTION, CATEGORY, NORDER, FK_FORM) VALUES (:C, 'S', 1, :F)",
            { { "C", caption }, { "F", form } });
    // Only "By town" gets a grouping field, so the single error names "Emptied" alone.
    fDesign.Execute("INSERT INTO T_QSTAT_FIELDS (FK_QSTAT, FK_FORM_FIELD, SORT_MODE, NORDER) SELECT PK_QSTAT, "
                    "(SELECT MAX(PK_FORM_FIELD) FROM T_FORM_FIELDS), 0, 0 FROM T_QSTAT WHERE CAPTION='By town'");
    Build();
    EXPECT_EQ(fLog.Lines(TLogKind::Error), QStringList { BuildText("msgQStatWithoutField").arg("Emptied") });
}

TEST_F(TBuildTest, OutputFolders)
{
    const QString root = QDir(fDir.Path()).absolutePath();
    EXPECT_EQ(ApplicationName(fDesignFile), "my_app");
    // Accents are dropped, spaces and hyphens become underscores and dots vanish: "Été 2-b.v1"
    // gives "ete_2_bv1".
    EXPECT_EQ(ApplicationName("/x/Été 2-b.v1.rivo"), "ete_2_bv1");
    // A name the ASCII rule leaves empty keeps its own letters and digits.
    EXPECT_EQ(ApplicationName(QString::fromUtf8("/x/Контакты.rivo")), QString::fromUtf8("контакты"));
    // The space and the emoji are dropped, but the Greek letters and the mathematical digit stay.
    EXPECT_EQ(ApplicationName(QString::fromUtf8("/x/Ἑλλάς 𝟚 😀.rivo")), QString::fromUtf8("ἑλλάς𝟚"));
    // Here the ASCII rule leaves "_2", which is not empty, so the Cyrillic letters are not kept.
    EXPECT_EQ(ApplicationName(QString::fromUtf8("/x/Мои контакты 2.rivo")), "_2");
    // With no path, the root is an "My App" folder beside the design. A common path with trailing
    // backslashes is cleaned to one slash, and targets go into a Windows subfolder. A target's own
    // path wins, and then output and root are the same folder.
    const struct {
        const char* own;
        const char* common;
        QString rootFolder, output;
    } cases[] = {
        { "", "", root + "/My App/", root + "/My App/Windows/" },
        { "", "/data/out\\\\", "/data/out/", "/data/out/Windows/" },
        { "/d/own", "/data/out", "/d/own/", "/d/own/" },
    };
    for (const auto& c : cases) {
        fApplication.SetParam(TParamGroup::Windows, ParamKey::Path, c.own);
        fApplication.SetParam(TParamGroup::Common, ParamKey::Path, c.common);
        const TTargetFolders folders = TargetFolders(fApplication, TParamGroup::Windows, fDesignFile);
        EXPECT_EQ(folders.Root, c.rootFolder) << c.own << c.common;
        EXPECT_EQ(folders.Output, c.output) << c.own << c.common;
    }
    // The paths are cleared so the build below uses the default folders.
    fApplication.SetParam(TParamGroup::Windows, ParamKey::Path, "");
    fApplication.SetParam(TParamGroup::Common, ParamKey::Path, "");

    // The driver names the files from the design and reports the last root folder.
    QStringList built;
    Build(Options(),
        [&](TApplicationBuilder& b) { b.Targets[TParamGroup::Windows] = Recorder(built, "Windows"); });
    // AppBaseName joins the output folder and the application name, and that folder is created.
    EXPECT_EQ(built, QStringList { "Windows:" + root + "/My App/Windows/my_app" });
    EXPECT_TRUE(QDir(root + "/My App/Windows").exists());
    EXPECT_EQ(fBuilder->OutputFolder, root + "/My App/");

    // The developer folder as root is refused.
    TBuildOptions options = Options();
    // Using the root folder as the developer folder is refused with msgDevFolder, and the target
    // does not run again, so the list keeps one entry.
    options.Developer.Folder = root + "/My App/";
    Build(
        options, [&](TApplicationBuilder& b) { b.Targets[TParamGroup::Windows] = Recorder(built, "again"); });
    EXPECT_EQ(fLog.Lines(TLogKind::Error), QStringList { BuildText("msgDevFolder") });
    EXPECT_EQ(built.size(), 1);
}

TEST_F(TBuildTest, NameWithoutLettersFailsTheTarget)
{
    TBuildOptions options = Options();
    options.DesignFile = fDir.Path("!!!.rivo");
    QStringList built;
    Build(options,
        [&](TApplicationBuilder& b) { b.Targets[TParamGroup::Windows] = Recorder(built, "Windows"); });
    EXPECT_EQ(fLog.Lines(TLogKind::Error), QStringList { BuildText("msgApplicationNameEmpty") });
    EXPECT_TRUE(built.isEmpty());
    // A name left empty stops the target before its folder is made.
    EXPECT_FALSE(QDir(fDir.Path("!!!")).exists());
}

TEST_F(TBuildTest, FailedTargetDoesNotStopTheNext)
{
    Select(TParamGroup::PHP, 1);
    QStringList built;
    Build(Options(), [&](TApplicationBuilder& b) {
        b.Targets[TParamGroup::Windows] = [](TApplicationBuilder& builder) {
            builder.ExeFileName = builder.AppBaseName;
            // An exception thrown by a target is logged with its own message as the error.
            throw EZidoError("broken template");
        };
        b.Targets[TParamGroup::PHP] = Recorder(built, "PHP");
    });
    EXPECT_EQ(fLog.Lines(TLogKind::Error), QStringList { "broken template" });
    EXPECT_TRUE(fLog.Has(TLogKind::Step, BuildText("msgBuildApplicationAborted").arg("Windows") + '\n'));
    EXPECT_EQ(built.size(), 1);
    // PHP still builds after Windows fails; the build counts as failed but not as cancelled.
    EXPECT_TRUE(fLog.Has(TLogKind::Step, BuildText("msgEndBuildApplication").arg("PHP")));
    EXPECT_TRUE(fBuilder->BuildFailed());
    EXPECT_FALSE(fBuilder->Cancelled());
}

TEST_F(TBuildTest, CancelStopsAtTheNextStep)
{
    Select(TParamGroup::PHP, 1);
    QStringList built;
    const auto prepare = [&](TApplicationBuilder& b) {
        b.Targets[TParamGroup::Windows] = Recorder(built, "Windows");
        b.Targets[TParamGroup::PHP] = Recorder(built, "PHP");
    };
    const struct {
        const char* at; // the step during which Cancel is pressed
        int built;
    } cases[] = { { "msgVerifySecurity", 0 }, { "msgCreateDir", 0 }, { "msgEndBuildApplication", 1 } };
    for (const auto& c : cases) {
        built.clear();
        // A step whose text takes a target name is matched as formatted for Windows.
        const QString at = BuildText(c.at).contains("%1") ? BuildText(c.at).arg("Windows") : BuildText(c.at);
        // Pressing Cancel when a given step line is logged stops the build before the next step.
        // At msgEndBuildApplication, Windows has already been recorded, so one build counts, yet
        // PHP is never started.
        fLog.OnLine = [&](const QString& line) {
            if (line == at)
                fBuilder->Cancel();
        };
        Build(Options(), prepare);
        EXPECT_EQ(built.size(), c.built) << c.at;
        EXPECT_TRUE(fBuilder->Cancelled()) << c.at;
        // A cancel is logged as a warning and does not mark the build failed.
        EXPECT_FALSE(fBuilder->BuildFailed()) << c.at;
        EXPECT_TRUE(fLog.Has(TLogKind::Warning, BuildText("msgBuildCancelled"))) << c.at;
        EXPECT_FALSE(fLog.Has(TLogKind::Step, BuildText("msgCreateApplication").arg("PHP"))) << c.at;
    }
}

// A refresh writes every view's SQL, or none when one document cannot be read; a view whose
// query does not validate is a warning naming it.
TEST_F(TBuildTest, ViewsRefreshWritesAllOrNothing)
{
    TdmFields fields(fDesign);
    TQueryModel query;
    query.DBEngine = &fields.DBEngineGeneric;
    query.ReadTables();
    ASSERT_FALSE(fields.DBEngineGeneric.TablesList.isEmpty());
    // The first table alone gives a valid document and its generated SQL.
    query.AddTable(fields.DBEngineGeneric.TablesList.first(), true);
    const QString good = query.SaveToText();
    const QString sql = query.GenerateSQL();
    // Hiding column 1 and every column from 2 on makes a document whose query fails validation
    // with msgOneFieldTableIsRequired.
    query.SetShown(1, false);
    for (int col = 2; col < query.ColumnsGrid.ColCount(); ++col)
        query.SetShown(col, false);
    const QString invalid = query.SaveToText();
    const auto add = [this](const char* caption, const QString& source) {
        fDesign.Execute("INSERT INTO T_VIEW (CAPTION, QUERY_SRC, QUERY_SQL) VALUES (:C, :S, 'old')",
            { { "C", caption }, { "S", source } });
    };
    add("Good", good);
    add("Hidden", invalid);
    // This document names a forms section with a count but no data, so it cannot be read.
    add("Broken", "[#VisualQueryBuilder#]\r\n[FORMS]\r\n1\r\n");
    fBuilder = std::make_unique<TApplicationBuilder>(fDesign, fLog, Options());
    try {
        fBuilder->UpdateViewsSQL();
        ADD_FAILURE() << "the broken view went through";
    } catch (const EZidoError& e) {
        // The reason follows the view's name, so only the part up to it is compared.
        EXPECT_TRUE(e.Message().startsWith(BuildText("msgViewUnreadable").arg("Broken", ""))) << e.Message().toStdString();
    }
    // All three views still hold 'old', so one unreadable document stops any SQL from being
    // written.
    EXPECT_EQ(fDesign.Scalar("SELECT COUNT(*) FROM T_VIEW WHERE QUERY_SQL='old'").toInt(), 3);

    fDesign.Execute("DELETE FROM T_VIEW WHERE CAPTION='Broken'");
    fLog.Entries.clear();
    fBuilder->UpdateViewsSQL();
    EXPECT_EQ(fDesign.Scalar("SELECT QUERY_SQL FROM T_VIEW WHERE CAPTION='Good'").toString(), sql);
    // A query that does not validate keeps its old SQL and only produces a warning naming the
    // view.
    EXPECT_EQ(fDesign.Scalar("SELECT QUERY_SQL FROM T_VIEW WHERE CAPTION='Hidden'").toString(), "old");
    EXPECT_EQ(fLog.Lines(TLogKind::Warning),
        QStringList({ BuildText("msgViewWarning")
                          .arg("Hidden", Language.SectionText("TSQLGrid", "msgOneFieldTableIsRequired")) }));
}

TEST_F(TBuildTest, ViewSqlKeptOrRegenerated)
{
    // Without a document, or with one that makes no query, a view keeps its SQL.
    fDesign.Execute("INSERT INTO T_VIEW (CAPTION, QUERY_SRC, QUERY_SQL) VALUES ('A', :SRC, 'SELECT 1')",
        { { "SRC", "[#VisualQueryBuilder#]\r\n" } });
    // An empty source, like a bare header, gives no query, so the stored SQL is left as it is.
    fDesign.Execute("INSERT INTO T_VIEW (CAPTION, QUERY_SRC, QUERY_SQL) VALUES ('B', '', 'SELECT 2')");
    fBuilder = std::make_unique<TApplicationBuilder>(fDesign, fLog, Options());
    fBuilder->UpdateViewsSQL();
    EXPECT_EQ(fDesign.Scalar("SELECT QUERY_SQL FROM T_VIEW WHERE CAPTION='A'").toString(), "SELECT 1");
    EXPECT_EQ(fDesign.Scalar("SELECT QUERY_SQL FROM T_VIEW WHERE CAPTION='B'").toString(), "SELECT 2");
}
