#include "SpecialFolders.h"

#include <QStandardPaths>

namespace {

using L = QStandardPaths::StandardLocation;

// What each Windows shell folder means here: the path at `Index` of a standard location, else
// the first path of `Otherwise` (when set), else `Fallback`.
struct TFolderMeaning {
    int Folder;
    L Location;
    int Index;
    const L* Otherwise;
    const char* Fallback;
};

constexpr L kHome = QStandardPaths::HomeLocation;
constexpr L kDocuments = QStandardPaths::DocumentsLocation;

const TFolderMeaning kFolders[] = {
    { CSIDL_DESKTOP, QStandardPaths::DesktopLocation, 0, &kHome, nullptr },
    { CSIDL_PERSONAL, QStandardPaths::DocumentsLocation, 0, &kHome, nullptr },
    { CSIDL_APPDATA, QStandardPaths::GenericDataLocation, 0, &kHome, nullptr },
    { CSIDL_LOCAL_APPDATA, QStandardPaths::GenericDataLocation, 0, &kHome, nullptr },
    // the data installed for every user: the second of the data folders (/usr/local/share)
    { CSIDL_COMMON_APPDATA, QStandardPaths::GenericDataLocation, 1, nullptr, "/usr/local/share" },
    // the documents every user shares: the public share folder, else the user's documents
    { CSIDL_COMMON_DOCUMENTS, QStandardPaths::PublicShareLocation, 0, &kDocuments, nullptr },
};

QString WithoutTrailingSeparator(QString path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace

QString GetSpecialFolderPath(int folder)
{
    for (const TFolderMeaning& meaning : kFolders) {
        if (meaning.Folder != folder)
            continue;
        QString path = QStandardPaths::standardLocations(meaning.Location).value(meaning.Index);
        if (path.isEmpty() && meaning.Otherwise)
            path = QStandardPaths::standardLocations(*meaning.Otherwise).value(0);
        if (path.isEmpty() && meaning.Fallback)
            path = QString::fromLatin1(meaning.Fallback);
        return WithoutTrailingSeparator(path);
    }
    return QString();
}
