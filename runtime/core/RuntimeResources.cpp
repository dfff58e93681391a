#include "RuntimeResources.h"

#include "DTools.h"
#include "InterfaceLocale.h"
#include "ULang.h"

#include <QFile>

namespace {

// A file of the private temporary folder: never flushed to the disk (that alone can hold the
// start for tens of milliseconds), and gone when not written whole.
bool WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written)
        QFile::remove(fileName);
    return written;
}

} // namespace

void LoadLanguageResource(const zres::TResources& resources)
{
    const QString fileName = MakeTempFileName(GetTempDirectory(), QStringLiteral(".lng"));
    const auto lang = resources.constFind(QStringLiteral("LANG"));
    if (lang != resources.constEnd())
        WriteBytes(fileName, *lang);
    Language.SetFileName(fileName);
    QFile::remove(fileName);
    ApplyInterfaceLocale(Language);
}

bool WriteSkinResource(const zres::TResources& resources, const QString& tempSkinFile)
{
    const auto skin = resources.constFind(QStringLiteral("SKIN"));
    return skin != resources.constEnd() && WriteBytes(tempSkinFile, *skin);
}

TSplashPicture FindSplashResource(const zres::TResources& resources)
{
    for (const char* extension : { "JPEG", "JPG", "PNG" }) {
        const auto picture = resources.constFind(QStringLiteral("SPLASH_") + QLatin1String(extension));
        if (picture != resources.constEnd())
            return { *picture, qstrcmp(extension, "PNG") == 0 };
    }
    return {};
}
