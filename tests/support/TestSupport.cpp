#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

TTestDir::TTestDir()
{
    if (!fDir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TTestDir::Path(const QString& name) const
{
    return name.isEmpty() ? fDir.path() : fDir.filePath(name);
}

void TTestDir::WriteFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = Path(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QString SourcePath(const QString& relative)
{
    return QDir(qEnvironmentVariable("ZIDO_SOURCE_DIR")).filePath(relative);
}

QString StagePath(const QString& relative)
{
    return QDir(qEnvironmentVariable("ZIDO_STAGE_DIR")).filePath(relative);
}
