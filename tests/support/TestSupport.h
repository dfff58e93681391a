#pragma once

#include <QString>
#include <QTemporaryDir>

// A private folder for one test, removed afterwards.
class TTestDir {
public:
    TTestDir();
    QString Path(const QString& name = QString()) const;
    void WriteFile(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir fDir;
};

// The source tree and the staged run tree of the build under test.
QString SourcePath(const QString& relative);
QString StagePath(const QString& relative);
