#pragma once

#include <QList>
#include <QString>

// The application's global variables for one run: name and value texts, names compared
// without regard to case. Scripts and the debug panel read and write them.
class TGlobalVars {
public:
    struct TEntry {
        QString Name;
        QString Value;
    };

    QString Value(const QString& name) const; // empty when unknown
    void SetValue(const QString& name, const QString& value); // adds a new name
    void Clear() { fEntries.clear(); }
    // Every entry, sorted by name without regard to case.
    QList<TEntry> Sorted() const;

private:
    QList<TEntry> fEntries;
};
