#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A template of the gallery: a picture "<name>.png" beside its design "<name>.rivo", an optional
// description "<name>.txt" and optional sample data "<name>.db".
struct TTemplateEntry {
    QString Name;    // the picture's file name without extension
    QString Picture; // full path of the .png
    QString Design;  // full path of the .rivo (not checked)
    QString Hint;    // "<b>name</b><br>" and the description's lines joined by "<br>"; empty without one
};

// The gallery folder of a language below the templates folder, found without regard to case;
// the English one when the language has none. Ends with '/'.
QString TemplateBaseFolder(const QString& templatesFolder, const QString& language);

// The categories: the sub-folders of the base folder, sorted by name without regard to case.
QStringList TemplateCategories(const QString& baseFolder);

// Every template below a folder, depth first, each folder's entries sorted by name without regard
// to case; only the exact lower-case extension ".png" counts.
QList<TTemplateEntry> ScanTemplates(const QString& folder);
