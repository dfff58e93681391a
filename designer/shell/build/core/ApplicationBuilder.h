#pragma once

#include "UApplication.h"
#include "UJetConnection.h"

#include <QMap>
#include <QString>
#include <functional>

namespace zdb {
class TConnection;
}

enum class TLogKind { Info, Warning, Error, Step };

// Where the build writes its log: the build window (coloured, timed lines) or a console. A
// step also advances the progress. Window messages may run inside: a Cancel is seen there.
class TBuildLog {
public:
    virtual ~TBuildLog() = default;
    virtual void Log(TLogKind kind, const QString& text) = 0; // an empty text: an empty line
    virtual void SetProgressMaximum(int) { }
};

struct TBuildOptions {
    QString DesignFile;
    QString ProgramFolder; // where Targets/ and Skins/ lie: the designer's own folder
    // Whether the application database stays in Jet form; a root output folder equal to the
    // developer folder is refused.
    TDeveloperSettings Developer;
    QString OutputFolder; // when set, every target writes there directly
    QList<TParamGroup> OnlyTargets; // when set, these targets alone, whatever is selected
    bool WithSetup = true; // the installer step when the design asks for it
};

// What LogStep raises after a Cancel: the run stops, builds nothing more and runs nothing.
class EBuildCancelled : public EAbort { };

class TApplicationBuilder;
using TTargetProc = std::function<void(TApplicationBuilder&)>;

// The build of the open design: the design checks, then each selected target in its own
// guard. Cancel stops it at the next step.
class TApplicationBuilder {
public:
    TApplicationBuilder(zdb::TConnection& design, TBuildLog& log, TBuildOptions options);

    // The target of each parameter group (Windows to Mac).
    QMap<TParamGroup, TTargetProc> Targets;

    void Run();
    void Cancel() { fCancelRequested = true; }
    void ClearCancel() { fCancelRequested = false; }

    bool BuildFailed() const { return fBuildFailed; }
    bool Cancelled() const { return fCancelled; }
    QString ExeFileName; // the program (or its installer) built by this run
    QString OutputFolder; // of the target being built; after the run the last root folder
    QString AppBaseName; // OutputFolder and the application name

    // For the targets.
    zdb::TConnection& Design() { return fDesign; }
    const TdmApplication& Application() const { return fApplication; }
    const TBuildOptions& Options() const { return fOptions; }
    void LogInfo(const QString& text);
    void LogWarning(const QString& text);
    void LogError(const QString& text);
    void LogStep(const QString& text); // raises EBuildCancelled once Cancel was asked
    void UpdateViewsSQL();

    // The design checks; each raises the message of its first failure.
    void VerifyGlobal();
    void VerifySecurity();

private:
    void BuildTarget(TParamGroup group);
    void Write(TLogKind kind, const QString& text);

    zdb::TConnection& fDesign;
    TdmApplication fApplication;
    TBuildLog& fLog;
    TBuildOptions fOptions;
    bool fCancelRequested = false;
    bool fBuildFailed = false;
    bool fCancelled = false;
    QList<int> fGroups; // the groups that have a Selected row
    QString fLastRoot;
};
