/*
 * Keeps the skin folder and name. Once Activate has run, every name change applies the named style
 * sheet to the whole application again. Changing the folder alone applies nothing until the next
 * Activate or name change.
 */
#include "USkin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

TdmSM::TdmSM(const QString& tempSkinFile, bool withArgument, const QString& defaultFolder, const QString& defaultSkin)
{
    if (withArgument) {
        fDirectory = defaultFolder;
        fName = defaultSkin;
    } else {
        // With no argument, the folder and file name are split from the temporary skin file's
        // path.
        fDirectory = QFileInfo(tempSkinFile).path();
        fName = QFileInfo(tempSkinFile).fileName();
    }
}

void TdmSM::SetSkinDirectory(const QString& folder)
{
    fDirectory = folder;
}

void TdmSM::SetSkinName(const QString& name)
{
    fName = name;
    if (fActive)
        Activate();
}

bool TdmSM::HasSkin(const QString& name) const
{
    return !name.isEmpty() && QFileInfo(QDir(fDirectory).filePath(name + ".asz")).isFile();
}

// A skin file that is missing or unreadable leaves the program's own look.
void TdmSM::Activate()
{
    fActive = true;
    // The bare name is tried first, then the name with ".asz". For "Blue", this tries "Blue" and
    // falls back to "Blue.asz".
    QString path = QDir(fDirectory).filePath(fName);
    if (!QFileInfo(path).isFile())
        path += ".asz";
    QFile file(path);
    // The sheet is set only when the running instance is a QApplication and the file opens.
    if (auto app = qobject_cast<QApplication*>(QCoreApplication::instance()); app && file.open(QIODevice::ReadOnly))
        app->setStyleSheet(QString::fromUtf8(file.readAll()));
}
