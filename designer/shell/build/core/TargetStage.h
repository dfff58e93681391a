#pragma once

#include <QString>
#include <QStringList>

// Where a target writes its files before they are delivered: ".<app>.build~" inside the output
// folder, so that a build killed at any moment leaves every file of the output folder as the
// last build left it or as this one made it. `Files()` mirrors the output folder; `Work()`
// holds what is not delivered. The folder of a killed build is removed when the next one
// starts, this one's when it goes.
class TTargetStage {
public:
    TTargetStage(const QString& outputFolder, const QString& applicationName);
    ~TTargetStage();
    TTargetStage(const TTargetStage&) = delete;
    TTargetStage& operator=(const TTargetStage&) = delete;

    QString Files() const { return fFolder + "files/"; }
    QString Work() const { return fFolder + "work/"; }

    // Renames every file under Files() over its place in the output folder, `last` (a name in
    // Files(), when there) at the end, and returns their names relative to the output folder.
    // Every folder is made and every place checked first: a file that would land on a folder
    // raises EZidoError before anything moves.
    QStringList PutInPlace(const QString& last = QString());

private:
    QString fOutput;
    QString fFolder;
};
