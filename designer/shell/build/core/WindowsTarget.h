#pragma once

#include <QString>

class TApplicationBuilder;

// The native target: the application database "<app>.res", the program copied from the
// runtime template with its resources, the skins folder and, when asked, the installer.
void BuildWindowsTarget(TApplicationBuilder& builder);

// The program file name of the platform: "<base>.exe" on Windows, "<base>" elsewhere.
QString ProgramFileName(const QString& baseName);

// Removes "<outputFolder>skins" when an earlier build wrote it; a folder of the user is kept.
void DeleteBuiltSkinsFolder(const QString& outputFolder);
