#pragma once

#include <QString>

class TApplicationBuilder;
namespace zdb {
class TConnection;
}

// The native target: the application database "<app>.res", the program copied from the
// runtime template with its resources, the skins folder and, when asked, the installer.
void BuildWindowsTarget(TApplicationBuilder& builder);

// The program file name of the platform: "<base>.exe" on Windows, "<base>" elsewhere.
QString ProgramFileName(const QString& baseName);

// Copies every design table into the application database file (closed, hidden while closed),
// with its declared types, replacing a table of the same name.
void CopySysTables(zdb::TConnection& design, zdb::TConnection& application);

// Marks the application database for the runtime and drops what it does not read: the PHP
// database settings, and an administrator password in the older clear form (stored hashed).
void PrepareApplicationParams(zdb::TConnection& application);

// Removes "<outputFolder>skins" when an earlier build wrote it; a folder of the user is kept.
void DeleteBuiltSkinsFolder(const QString& outputFolder);
