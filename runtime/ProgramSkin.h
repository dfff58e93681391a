#pragma once

#include <QString>

class TSkinManager;

// Points `skins` at the skin the program starts with and activates it: started without an
// argument, the built skin `tempSkinFile` (named after its file, "default"); with one, the
// skin "Office2010 Blue" of the skins folder beside the program (or the one standing in for it).
void StartProgramSkin(TSkinManager& skins, const QString& tempSkinFile, bool withArgument);
