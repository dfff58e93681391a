#include "RuntimeResources.h"

#include "DTools.h"
#include "InterfaceLocale.h"
#include "ULang.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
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
