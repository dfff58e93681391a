#pragma once

#include "UFPR.h"
#include "UPageProducer.h"

#include <QString>

// Extracts groups of entries of a resource package into a folder, and entry texts with their
// "<#...>" tags replaced. Every failure raises EZidoError.
class TUResource {
public:
    QString FileName() const { return fFRP.FileName; }
    void SetFileName(const QString& fileName);

    QString OutputFolder; // entries land here, under their own relative names
    bool Overwrite = true;

    // Every entry of the type (without regard to case) into OutputFolder, folders made as needed.
    void ExtractType(const QString& type, bool overwrite);
    // The entry's text (UTF-8; value 1 tried, then 0), its tags replaced when a handler is given.
    QString GetContent(const QString& type, const QString& name, const TTagHandler& handler = {}) const;
    // Writes the entry to `target` (its name when only a folder is given; a relative target lies
    // in OutputFolder, and ".." or an empty name there is a format error), as produced text when a handler is given, else as stored; a ".bmp" entry
    // written to a ".gif" target becomes a transparent GIF. An existing target is kept without
    // `overwrite`, and is replaced only by a complete file.
    void SaveResourceToFile(const QString& type, const QString& name, bool overwrite, const TTagHandler& handler,
        const QString& target) const;

private:
    QByteArray EntryBytes(const QString& type, const QString& name) const; // value 1, then 0
    QString TargetOf(const QString& name, const QString& target) const;

    TFRP fFRP;
};
