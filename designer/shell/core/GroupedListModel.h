#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// One entry of a grouped list: its texts, the image of its kind and the object it stands for.
struct TListEntry {
    QString Caption;
    QStringList SubItems;
    int ImageIndex = 0;
    QByteArray Picture; // an encoded picture of its own; empty: the image of ImageIndex
    int Kind = -1;
    int Id = -1;
};

struct TListGroup {
    QString Caption;
    bool Expanded = true;
    QList<TListEntry> Entries;
};

// Where an entry stands: its group and its index in the group.
struct TEntryRef {
    int Group = -1;
    int Index = -1;
    bool IsValid() const { return Group >= 0 && Index >= 0; }
    friend bool operator==(const TEntryRef&, const TEntryRef&) = default;
};

// Groups of entries with one selected entry. Group headers show only with two groups or more;
// without headers every entry shows, whatever the groups' expanded state.
class TGroupedListModel {
public:
    void Clear();
    int AddGroup(const QString& caption);
    void AddEntry(int group, const TListEntry& entry);

    int GroupCount() const { return int(fGroups.size()); }
    const TListGroup& Group(int group) const { return fGroups.at(group); }
    const TListEntry& Entry(TEntryRef ref) const;
    int EntryCount() const;
    bool ShowGroupHeaders() const { return fGroups.size() >= 2; }

    TEntryRef First() const;
    TEntryRef Find(int kind, int id) const;
    // Neighbours in the whole list, across groups; invalid past either end.
    TEntryRef Before(TEntryRef ref) const;
    TEntryRef After(TEntryRef ref) const;
    // Neighbours in the entry's own group; invalid at the group's edges.
    TEntryRef BeforeInGroup(TEntryRef ref) const;
    TEntryRef AfterInGroup(TEntryRef ref) const;

    bool IsVisible(TEntryRef ref) const;
    TEntryRef FirstVisible() const;
    // The next visible entry in list order (step 1) or the previous one (step -1).
    TEntryRef NextVisible(TEntryRef from, int step) const;

    void SetExpanded(int group, bool expanded);
    void SetAllExpanded(bool expanded);

    TEntryRef Selected() const { return fSelected; }
    void Select(TEntryRef ref); // an invalid or hidden reference clears the selection

private:
    bool Contains(TEntryRef ref) const;

    QList<TListGroup> fGroups;
    TEntryRef fSelected;
};

enum class TListStyle { Tile, SmallIcon, Report };

struct TListMetrics {
    int Margin = 4;
    int Spacing = 4;
    int HeaderHeight = 26;
    QSize Tile{240, 52};
    QSize SmallIcon{210, 22};
    int RowHeight = 22;
};

// Where each header and entry lies in a list of a given width (report rows span the width).
struct TListLayout {
    QList<QRect> Headers;        // per group; null when headers are not shown
    QList<QList<QRect>> Entries; // per group and entry; null when hidden
    int Height = 0;

    TEntryRef EntryAt(QPoint point) const;
    int HeaderAt(QPoint point) const; // -1: none
    QRect EntryRect(TEntryRef ref) const;
};

TListLayout LayoutGroupedList(const TGroupedListModel& model, TListStyle style, int width,
                              const TListMetrics& metrics = {});
