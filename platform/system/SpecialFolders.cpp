#include "SpecialFolders.h"

#include <QStandardPaths>

namespace {

QString First(QStandardPaths::StandardLocation location, int index = 0)
{
    return QStandardPaths::standardLocations(location).value(index);
}

QString WithoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace

QString GetSpecialFolderPath(int folder)
{
    switch (folder) {
    case CSIDL_DESKTOP:
        return WithoutTrailingSeparator(First(QStandardPaths::DesktopLocation));
    case CSIDL_PERSONAL:
        return WithoutTrailingSeparator(First(QStandardPaths::DocumentsLocation));
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
        return WithoutTrailingSeparator(First(QStandardPaths::GenericDataLocation));
    case CSIDL_COMMON_APPDATA: {
        const QString common = First(QStandardPaths::GenericDataLocation, 1);
        return WithoutTrailingSeparator(common.isEmpty() ? QStringLiteral("/usr/local/share") : common);
    }
    case CSIDL_COMMON_DOCUMENTS: {
        const QString pub = First(QStandardPaths::PublicShareLocation);
        return WithoutTrailingSeparator(pub.isEmpty() ? First(QStandardPaths::DocumentsLocation) : pub);
    }
    default:
        return QString();
    }
}
