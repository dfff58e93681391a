#include "TempFolder.h"

#include <QDir>
#include <QTemporaryDir>

QString GetTempDirectory()
{
    static QTemporaryDir folder(QDir::tempPath() + "/zidoruvi-XXXXXX");
    if (!folder.isValid())
        return QDir::tempPath() + '/';
    return folder.path() + '/';
}
