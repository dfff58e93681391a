#pragma once

#include "ProgramResources.h"

#include <QByteArray>
#include <QString>

// The resources the build wrote into the program file (zres::OwnResources) as the runtime
// reads them at start.

// Loads the LANG resource into Language through a temporary file that is deleted at once, and
// makes its locale the interface's (ApplyInterfaceLocale); without it the language stays empty.
void LoadLanguageResource(const zres::TResources& resources);

// Writes the SKIN resource to `tempSkinFile` when there is one; false otherwise.
bool WriteSkinResource(const zres::TResources& resources, const QString& tempSkinFile);

// The splash picture: the first of SPLASH_JPEG, SPLASH_JPG and SPLASH_PNG; empty bytes when
// there is none. `Png` tells the picture kind.
struct TSplashPicture {
    QByteArray Bytes;
    bool Png = false;
};
TSplashPicture FindSplashResource(const zres::TResources& resources);
