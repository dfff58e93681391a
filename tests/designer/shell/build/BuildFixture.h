#pragma once

#include "ApplicationBuilder.h"
#include "Connection.h"
#include "TestSupport.h"
#include "UApplication.h"

#include <QList>
#include <gtest/gtest.h>

// Every line the build logs, with its kind.
class TRecordingLog : public TBuildLog {
public:
    void Log(TLogKind kind, const QString& text) override;
    QStringList Lines(TLogKind kind) const;
    bool Has(TLogKind kind, const QString& text) const { return Lines(kind).contains(text); }
    QList<std::pair<TLogKind, QString>> Entries;
    std::function<void(const QString&)> OnLine; // e.g. a Cancel while a line shows
};

// The text of a key of the build window's section.
QString BuildText(const char* key);

// A design "My App.rivo" with one form, open like the designer's, the Windows target selected,
// and a program folder with a runtime template, a skin and the installer script.
class TBuildTest : public ::testing::Test {
protected:
    TBuildTest();
    ~TBuildTest() override;

    TBuildOptions Options() const;
    // Runs a build of the design; `prepare` may replace targets before the run.
    void Build(const TBuildOptions& options, const std::function<void(TApplicationBuilder&)>& prepare = {});
    void Build() { Build(Options()); }
    void Select(TParamGroup group, int selected);

    TTestDir fDir;
    QString fDesignFile;
    QString fProgramFolder;
    zdb::TConnection fDesign;
    TdmApplication fApplication { fDesign };
    TRecordingLog fLog;
    std::unique_ptr<TApplicationBuilder> fBuilder;
};
