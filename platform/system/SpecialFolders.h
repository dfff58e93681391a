#pragma once

#include <QString>

// Shell folder numbers the programs ask for. Their Linux meanings are one table in
// SpecialFolders.cpp.
enum TSpecialFolder : int {
    CSIDL_DESKTOP = 0,          // ~/Desktop
    CSIDL_PERSONAL = 5,         // the user's documents
    CSIDL_APPDATA = 26,         // ~/.local/share
    CSIDL_LOCAL_APPDATA = 28,   // ~/.local/share
    CSIDL_COMMON_APPDATA = 35,  // data installed for every user (/usr/local/share)
    CSIDL_COMMON_DOCUMENTS = 46 // the public share folder (~/Public), else the documents
};

// Path of a shell folder, without trailing separator; empty for a number with no meaning here.
QString GetSpecialFolderPath(int folder);
