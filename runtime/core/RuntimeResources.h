#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// What the build wrote into the program file: resources by name in capitals.
using TResourceMap = QMap<QString, QByteArray>;

// Loads the LANG resource into Language through a temporary file that is deleted at once;
// without it the language stays empty.
void LoadLanguageResource(const TResourceMap& resources);

// Writes the SKIN resource to `tempSkinFile` when there is one; false otherwise.
bool WriteSkinResource(const TResourceMap& resources, const QString& tempSkinFile);

// The splash picture: the first of SPLASH_JPEG, SPLASH_JPG and SPLASH_PNG; empty bytes when
// there is none. `Png` tells the picture kind.
struct TSplashPicture {
    QByteArray Bytes;
    bool Png = false;
};
TSplashPicture FindSplashResource(const TResourceMap& resources);
