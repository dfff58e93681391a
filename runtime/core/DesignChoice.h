#pragma once

#include <QString>
#include <QStringList>

// The runtime program's own file name as installed beside the designer, as the template of
// every built application. Started under this name without an argument it has nothing to run.
QString RuntimeTemplateName();

// A file beside the program named like it, with `extension` (".res", ".db"...) in place of the
// platform's program suffix.
QString ProgramSiblingFile(const QString& programFile, const QString& extension);

// Which application database the runtime opens.
struct TDesignChoice {
    bool Quit = false; // the template itself started without an argument: end at once
    QString FileName;
};

// The first argument when there is one; else the program's ".res" beside it, else the file of
// that name in `commonAppDataFolder` (whether it exists or not: opening it tells).
TDesignChoice ChooseDesignFile(const QStringList& arguments, const QString& programFile,
    const QString& commonAppDataFolder);
