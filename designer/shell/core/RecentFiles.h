#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The designs opened last, most recent first, and the folders they lie in.
class TRecentFiles {
public:
    static constexpr int MaxCount = 30;

    // Paths compare as the file system spells them (IsSamePath): on Linux, two names that
    // differ in letter case are two files.

    // Puts the path at the top; an entry of the same path is moved, not doubled.
    void Add(const QString& path);
    void Remove(int index);
    void Remove(const QString& path);
    const QStringList& Files() const { return fFiles; }

    // The folder of each file (up to and including its last separator), each once, in the order
    // of the files.
    QStringList Folders() const;

    // The stored form: each path followed by CR LF.
    QByteArray Save() const;
    void Load(const QByteArray& stored);

private:
    QStringList fFiles;
};
