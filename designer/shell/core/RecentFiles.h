#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The designs opened last, most recent first, and the folders they lie in.
class TRecentFiles {
public:
    static constexpr int MaxCount = 30;

    // Puts the path at the top; an entry that differs only in letter case is moved, not doubled.
    void Add(const QString& path);
    void Remove(int index);
    void Remove(const QString& path); // without regard to case
    const QStringList& Files() const { return fFiles; }

    // The folder of each file (up to and including its last separator), each once (compared
    // without regard to case), in the order of the files.
    QStringList Folders() const;

    // The stored form: each path followed by CR LF.
    QByteArray Save() const;
    void Load(const QByteArray& stored);

private:
    QStringList fFiles;
};
