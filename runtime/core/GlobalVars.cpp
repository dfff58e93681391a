/*
 * Keeps the variables in one list in the order they were first set; each read and each write walks
 * the list, comparing names without regard to case.
 */
#include "GlobalVars.h"

#include <algorithm>

QString TGlobalVars::Value(const QString& name) const
{
    for (const TEntry& entry : fEntries)
        if (entry.Name.compare(name, Qt::CaseInsensitive) == 0)
            return entry.Value;
    // An unknown name gives an empty string, the same as a name whose value was set to empty.
    return QString();
}

void TGlobalVars::SetValue(const QString& name, const QString& value)
{
    for (TEntry& entry : fEntries)
        if (entry.Name.compare(name, Qt::CaseInsensitive) == 0) {
            entry.Value = value;
            return;
        }
    // A name matched no entry, so it is appended with the case it was given.
    fEntries.append({ name, value });
}

QList<TGlobalVars::TEntry> TGlobalVars::Sorted() const
{
    QList<TEntry> sorted = fEntries;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const TEntry& a, const TEntry& b) { return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0; });
    return sorted;
}
