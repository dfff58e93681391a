/*
 * Sets up the shared fixture for the build tests. TRecordingLog keeps every logged line with its
 * kind, in order, and can call a hook on each line. The TBuildTest constructor writes a new design
 * with one form, selects the Windows target and fills a program folder with what a build reads.
 * Build clears the log, creates a fresh TApplicationBuilder over the open design, lets the caller
 * adjust it and then runs it. The builder stays in fBuilder so tests can inspect it afterwards.
 */
#include "BuildFixture.h"

#include "DesignFiles.h"
#include "ProgramResources.h"
#include "ULang.h"
#include "UParamKeys.h"

#include <QFile>

void TRecordingLog::Log(TLogKind kind, const QString& text)
{
    // The line is stored before OnLine runs, so the hook already sees it in Entries. Duplicates
    // are kept.
    Entries.append({ kind, text });
    if (OnLine)
        OnLine(text);
}

QStringList TRecordingLog::Lines(TLogKind kind) const
{
    // Keeps the log's order; a kind with no lines gives an empty list.
    QStringList lines;
    for (const auto& [k, text] : Entries)
        if (k == kind)
            lines << text;
    return lines;
}

QString BuildText(const char* key)
{
    return Language.SectionText("frmApplicationBuild", key);
}

TBuildTest::TBuildTest()
{
    // The language file is loaded first so the build and BuildText find their texts.
    Language.SetFileName(SourcePath("data/Langs/English.lng"));
    fDesignFile = fDir.Path("My App.rivo");
    WriteNewDesign(fDesignFile);
    OpenForTest(fDesign, fDesignFile);
    AddTestForm(fDesign, "Clients", "Main", 1);
    Select(TParamGroup::Windows, 1);

    fProgramFolder = fDir.Path("program");
    fDir.WriteFile("program/Targets/Windows/template", QByteArray("runtime program bytes"));
    QFile::setPermissions(fDir.Path("program/Targets/Windows/template"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // The Windows runtime is written from the template with a single MAINICON resource. The
    // template is then removed, so the target folder holds only the result.
    zres::WriteResources(fDir.Path("program/Targets/Windows/template"),
        fDir.Path("program/Targets/Windows/Veruvira"), { { "MAINICON", "template icon" } });
    QFile::remove(fDir.Path("program/Targets/Windows/template"));
    fDir.WriteFile("program/Skins/Blue.asz", "blue skin");
    fDir.WriteFile("program/Skins/Green.asz", "green skin");
    // Each file is copied from the source tree. If one cannot be opened, the expectation fails and
    // an empty file is written in its place.
    for (const char* name : { "script.iss", "English.lic" }) {
        QFile source(SourcePath(QStringLiteral("data/Targets/Windows/Setup/") + name));
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        fDir.WriteFile(QStringLiteral("program/Targets/Windows/Setup/") + name, source.readAll());
    }
}

TBuildTest::~TBuildTest()
{
    // The builder was made over fDesign, so it is dropped before the design is closed.
    fBuilder.reset();
    fDesign.Close();
}

TBuildOptions TBuildTest::Options() const
{
    TBuildOptions options;
    options.DesignFile = fDesignFile;
    options.ProgramFolder = fProgramFolder;
    return options;
}

void TBuildTest::Build(const TBuildOptions& options, const std::function<void(TApplicationBuilder&)>& prepare)
{
    // Each run starts with an empty log, and the previous builder is replaced, so the lines and
    // state belong to this build alone.
    fLog.Entries.clear();
    fBuilder = std::make_unique<TApplicationBuilder>(fDesign, fLog, options);
    if (prepare)
        prepare(*fBuilder);
    fBuilder->Run();
}

void TBuildTest::Select(TParamGroup group, int selected)
{
    // The tests pass 1 to select a target and 0 to leave it out.
    fApplication.SetParamInt(group, ParamKey::Selected, selected);
}
