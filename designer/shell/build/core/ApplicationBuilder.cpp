/*
 * Builds the open design for each selected target platform. Run takes the target groups from the
 * options, or otherwise from the design's "Selected" rows. It sets the progress maximum, runs the
 * global and security checks, and then calls BuildTarget for each group that has a function in
 * Targets. Every message passes through Write, which marks the build failed on any error. A cancel
 * request is checked in LogStep and between targets, and throws EBuildCancelled, which Run
 * catches. An error inside one target is logged and the next target still builds. An error in the
 * checks ends the whole run.
 */
#include "ApplicationBuilder.h"

#include "BuildFolders.h"
#include "Connection.h"
#include "DTools.h"
#include "ProgramFolders.h"
#include "UDbErrors.h"
#include "ULang.h"
#include "OtherTargets.h"
#include "UParamKeys.h"
#include "ViewsSQL.h"
#include "WindowsTarget.h"

#include <QDir>

namespace {

// Looks the name up in ParamGroupNames, indexed by the enum value.
QString GroupName(TParamGroup group)
{
    return QString::fromLatin1(ParamGroupNames[size_t(group)]);
}

// True when the query returns at least one row.
bool HasRow(zdb::TConnection& design, const QString& sql, const QVariantMap& params = {})
{
    auto statement = design.Prepare(sql);
    statement.BindAll(params);
    return statement.Next();
}

// A stored key as the parameter of a lookup: a number when it is one.
QVariant KeyValue(const QString& text)
{
    // "42" becomes the number 42, while "F42" stays text.
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    return ok ? QVariant(number) : QVariant(text);
}

} // namespace

TApplicationBuilder::TApplicationBuilder(zdb::TConnection& design, TBuildLog& log, TBuildOptions options)
    : fDesign(design)
    , fApplication(design)
    , fLog(log)
    , fOptions(std::move(options))
{
    // Falls back to the running program's folder when the options name none.
    if (fOptions.ProgramFolder.isEmpty())
        fOptions.ProgramFolder = ProgramFolder();
    // Targets maps each group to its build function. Run skips any group that has no entry here.
    Targets.insert(TParamGroup::Windows, BuildWindowsTarget);
    Targets.insert(TParamGroup::PHP, BuildPHPTarget);
    Targets.insert(TParamGroup::Jsc, BuildJscTarget);
    Targets.insert(TParamGroup::Android, BuildAndroidTarget);
    Targets.insert(TParamGroup::Linux, BuildLinuxTarget);
    Targets.insert(TParamGroup::Mac, BuildMacTarget);
}

void TApplicationBuilder::Write(TLogKind kind, const QString& text)
{
    if (kind == TLogKind::Error)
        fBuildFailed = true;
    fLog.Log(kind, text);
}

void TApplicationBuilder::LogInfo(const QString& text)
{
    Write(TLogKind::Info, text);
}
void TApplicationBuilder::LogWarning(const QString& text)
{
    Write(TLogKind::Warning, text);
}
void TApplicationBuilder::LogError(const QString& text)
{
    Write(TLogKind::Error, text);
}

void TApplicationBuilder::LogStep(const QString& text)
{
    Write(TLogKind::Step, text);
    if (fCancelRequested)
        throw EBuildCancelled();
}

void TApplicationBuilder::Run()
{
    // Results from an earlier run are cleared so a repeated Run starts clean.
    ExeFileName.clear();
    OutputFolder.clear();
    AppBaseName.clear();
    fBuildFailed = false;
    fCancelled = false;
    fLastRoot.clear();
    fGroups.clear();
    // Explicit targets replace the design's own selection.
    if (!fOptions.OnlyTargets.isEmpty()) {
        for (TParamGroup group : std::as_const(fOptions.OnlyTargets))
            fGroups << int(group);
    } else {
        auto rows = fDesign.Prepare("SELECT PAPPLICATION FROM T_APPLICATION WHERE PNAME='Selected'");
        while (rows.Next())
            fGroups << rows.Value(0).toInt();
    }
    // Allows 8 steps per target plus 3 for the two checks and the closing step, so 2 targets give
    // 19.
    fLog.SetProgressMaximum(8 * int(fGroups.size()) + 3);
    try {
        VerifyGlobal();
        VerifySecurity();
        LogInfo(QString());
        for (int value : std::as_const(fGroups)) {
            // Checks for cancel between targets as well as inside LogStep.
            if (fCancelRequested)
                throw EBuildCancelled();
            const auto group = TParamGroup(value);
            // With explicit targets a group is built regardless of its own Selected parameter.
            // Otherwise that parameter must equal 1.
            if (Targets.contains(group)
                && (!fOptions.OnlyTargets.isEmpty() || fApplication.GetParamInt(group, ParamKey::Selected, 0) == 1))
                BuildTarget(group);
        }
        // Reached only when no exception escaped, and then reports the root folder of the last
        // target built.
        OutputFolder = fLastRoot;
    } catch (const EBuildCancelled&) {
        // A cancel is logged as a warning, so it does not mark the build failed.
        fCancelled = true;
        Write(TLogKind::Warning, Language.SectionText("frmApplicationBuild", "msgBuildCancelled"));
    } catch (const std::exception& e) {
        // An error in the checks aborts every target. The abort message gets an empty target name.
        LogError(UserError(e, QString()).Message());
        Write(TLogKind::Step,
            Language.SectionText("frmApplicationBuild", "msgBuildApplicationAborted").arg(QString()) + '\n');
    }
    // The closing step is written in every case, including after a cancel or an error.
    Write(TLogKind::Step, Language.SectionText("frmApplicationBuild", "msgEndBuild"));
}

void TApplicationBuilder::BuildTarget(TParamGroup group)
{
    const QString name = GroupName(group);
    LogStep(Language.SectionText("frmApplicationBuild", "msgCreateApplication").arg(name));
    try {
        // An output folder given in the options serves as both root and output folder.
        const TTargetFolders folders = fOptions.OutputFolder.isEmpty()
            ? TargetFolders(fApplication, group, fOptions.DesignFile)
            : TTargetFolders { NormalizePath(fOptions.OutputFolder), NormalizePath(fOptions.OutputFolder) };
        fLastRoot = folders.Root;
        OutputFolder = folders.Output;
        // Refuses to build into the developer's own folder.
        if (!fOptions.Developer.Folder.isEmpty() && fOptions.Developer.Folder == folders.Root)
            throw EZidoError(Language.SectionText("frmApplicationBuild", "msgDevFolder"));
        const QString applicationName = ApplicationName(fOptions.DesignFile);
        if (applicationName.isEmpty())
            throw EZidoError(Language.SectionText("frmApplicationBuild", "msgApplicationNameEmpty"));
        LogStep(Language.SectionText("frmApplicationBuild", "msgCreateDir"));
        OutputFolder = NormalizePath(OutputFolder);
        // mkpath creates any missing parent folders and also succeeds when the folder already
        // exists.
        if (!QDir().mkpath(OutputFolder))
            throw EZidoError(
                Language.SectionText("frmApplicationBuild", "msgCreateDirFailed").arg(OutputFolder));
        // AppBaseName is the output folder and the application name joined as they are. No
        // separator is added here.
        AppBaseName = OutputFolder + applicationName;
        // Run has already checked that Targets contains this group.
        Targets.value(group)(*this);
        LogStep(Language.SectionText("frmApplicationBuild", "msgEndBuildApplication").arg(name));
        LogStep(Language.SectionText("frmApplicationBuild", "msgApplicationPath").arg(OutputFolder) + '\n');
    } catch (const EBuildCancelled&) {
        throw;
    } catch (const std::exception& e) {
        LogError(UserError(e, QString()).Message());
        LogStep(Language.SectionText("frmApplicationBuild", "msgBuildApplicationAborted").arg(name) + '\n');
    }
}

void TApplicationBuilder::VerifyGlobal()
{
    LogStep(Language.SectionText("frmApplicationBuild", "msgVerifyGobal"));
    // Having no target at all counts as a global error.
    if (fGroups.isEmpty())
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgApplicationRequired"));
    if (!HasRow(fDesign, "SELECT 1 FROM T_FORM"))
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgFormRequired"));
    // Also a list whose source field went with its form: its values would never come.
    auto relation
        = fDesign.Prepare("SELECT T_FORM_FIELDS.CAPTION,T_FORM.CAPTION\n"
                          "FROM T_FORM,T_FORM_FIELDS\n"
                          "WHERE PK_FORM=FK_FORM\n"
                          "AND FIELD_TYPE=5\n"
                          "AND LIST_TYPE=2\n"
                          "AND (FK_FORM_FIELD=0\n"
                          "OR FK_FORM_FIELD IS NULL\n"
                          "OR FK_FORM_FIELD NOT IN (SELECT S.PK_FORM_FIELD FROM T_FORM_FIELDS AS S, "
                          "T_FORM AS F WHERE F.PK_FORM=S.FK_FORM))");
    // Only the first offending list is named in the message.
    if (relation.Next())
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgIncompleteRelationList")
                             .arg(relation.Value(0).toString(), relation.Value(1).toString()));
    // A statistics query whose grouping fields all went (with their fields) would show nothing.
    auto statistics = fDesign.Prepare("SELECT CAPTION FROM T_QSTAT WHERE PK_QSTAT NOT IN (SELECT FK_QSTAT "
                                      "FROM T_QSTAT_FIELDS, T_FORM_FIELDS WHERE "
                                      "T_QSTAT_FIELDS.FK_FORM_FIELD=T_FORM_FIELDS.PK_FORM_FIELD "
                                      "AND FK_QSTAT IS NOT NULL) ORDER BY CAPTION");
    // The query is ordered by caption, so the first offending query alphabetically is the one
    // named.
    if (statistics.Next())
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgQStatWithoutField")
                             .arg(statistics.Value(0).toString()));
}

void TApplicationBuilder::VerifySecurity()
{
    LogStep(Language.SectionText("frmApplicationBuild", "msgVerifySecurity"));
    const auto param
        = [this](const char* key) { return fApplication.GetParam(TParamGroup::Security, key, QString()); };
    // When security is off, nothing else is checked.
    if (fApplication.GetParamInt(TParamGroup::Security, ParamKey::ACTIVE, 0) == 0) {
        LogInfo(Language.SectionText("frmApplicationBuild", "msgNoSecurity"));
        return;
    }
    if (param(ParamKey::USER_ADMIN).isEmpty())
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgSecurityUserAdminRequired"));
    if (param(ParamKey::PWD_ADMIN).isEmpty())
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgSecurityPwdAdminRequired"));
    const QString userForm = param(ParamKey::USER_FORM);
    // An empty user form, or the stored value -1, means only the administrator account exists.
    // That gives a warning and skips the remaining checks.
    if (userForm.isEmpty() || fApplication.GetParamInt(TParamGroup::Security, ParamKey::USER_FORM, 0) == -1) {
        LogWarning(Language.SectionText("frmApplicationBuild", "msgSecurityByAdminOnly"));
        return;
    }
    // Checks that the field whose key is stored under the given parameter still exists.
    const auto field = [&](const char* key) {
        return HasRow(fDesign, "SELECT 1 FROM T_FORM_FIELDS WHERE PK_FORM_FIELD=:ID",
            { { "ID", KeyValue(param(key)) } });
    };
    if (!HasRow(fDesign, "SELECT 1 FROM T_FORM WHERE PK_FORM=:ID", { { "ID", KeyValue(userForm) } }))
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgSecurityUserFormRequired"));
    if (!field(ParamKey::USER_FIELD))
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgSecurityUserFieldRequired"));
    if (!field(ParamKey::PWD_FIELD))
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgSecurityPwdFieldRequired"));
    if (!field(ParamKey::PROFIL_FIELD))
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgSecurityProfilFieldRequired"));
    if (!HasRow(fDesign, "SELECT 1 FROM T_SECURITY_PROFIL"))
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgSecurityProfilRequired"));
    if (!HasRow(fDesign, "SELECT 1 FROM T_SECURITY_FORM"))
        throw EZidoError(Language.SectionText("frmApplicationBuild", "msgSecurityFormRequired"));
}

void TApplicationBuilder::UpdateViewsSQL()
{
    // Forwards the view update's warnings to the log and lets it poll the cancel request.
    LogStep(Language.SectionText("frmApplicationBuild", "msgUpdateView"));
    ::UpdateViewsSQL(
        fDesign, [this](const QString& text) { LogWarning(text); }, [this] { return fCancelRequested; });
}
