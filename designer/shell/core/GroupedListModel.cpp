/*
 * Keeps entries in groups with at most one selected entry, addressed by TEntryRef positions, and
 * lays them out as rectangles for a given width. Navigation walks across groups and skips empty
 * ones. Visibility depends on a group's expanded state only when headers show. The selection is
 * kept visible: selecting a hidden entry, or collapsing the selected entry's group, clears it.
 */
#include "GroupedListModel.h"

#include <algorithm>

void TGroupedListModel::Clear()
{
    fGroups.clear();
    fSelected = {};
}

int TGroupedListModel::AddGroup(const QString& caption)
{
    fGroups.append(TListGroup{caption, true, {}});
    // New groups start expanded; the returned index is what AddEntry takes.
    return int(fGroups.size()) - 1;
}

void TGroupedListModel::AddEntry(int group, const TListEntry& entry)
{
    // The group index is not checked here; it must be one that AddGroup returned.
    fGroups[group].Entries.append(entry);
}

const TListEntry& TGroupedListModel::Entry(TEntryRef ref) const
{
    return fGroups.at(ref.Group).Entries.at(ref.Index);
}

int TGroupedListModel::EntryCount() const
{
    int count = 0;
    for (const TListGroup& g : fGroups)
        count += int(g.Entries.size());
    return count;
}

bool TGroupedListModel::Contains(TEntryRef ref) const
{
    return ref.IsValid() && ref.Group < fGroups.size() && ref.Index < fGroups[ref.Group].Entries.size();
}

TEntryRef TGroupedListModel::First() const
{
    for (int g = 0; g < fGroups.size(); ++g)
        if (!fGroups[g].Entries.isEmpty())
            return {g, 0};
    return {};
}

TEntryRef TGroupedListModel::Find(int kind, int id) const
{
    for (int g = 0; g < fGroups.size(); ++g)
        for (int i = 0; i < fGroups[g].Entries.size(); ++i)
            if (fGroups[g].Entries[i].Kind == kind && fGroups[g].Entries[i].Id == id)
                return {g, i};
    return {};
}

TEntryRef TGroupedListModel::Before(TEntryRef ref) const
{
    if (!Contains(ref))
        return {};
    if (ref.Index > 0)
        return {ref.Group, ref.Index - 1};
    // Skips empty groups going backwards: with group sizes 2, 0, 1, the entry before {2, 0} is {0,
    // 1}.
    for (int g = ref.Group - 1; g >= 0; --g)
        if (!fGroups[g].Entries.isEmpty())
            return {g, int(fGroups[g].Entries.size()) - 1};
    return {};
}

TEntryRef TGroupedListModel::After(TEntryRef ref) const
{
    if (!Contains(ref))
        return {};
    if (ref.Index + 1 < fGroups[ref.Group].Entries.size())
        return {ref.Group, ref.Index + 1};
    for (int g = ref.Group + 1; g < fGroups.size(); ++g)
        if (!fGroups[g].Entries.isEmpty())
            return {g, 0};
    return {};
}

TEntryRef TGroupedListModel::BeforeInGroup(TEntryRef ref) const
{
    return Contains(ref) && ref.Index > 0 ? TEntryRef{ref.Group, ref.Index - 1} : TEntryRef{};
}

TEntryRef TGroupedListModel::AfterInGroup(TEntryRef ref) const
{
    return Contains(ref) && ref.Index + 1 < fGroups[ref.Group].Entries.size()
        ? TEntryRef{ref.Group, ref.Index + 1}
        : TEntryRef{};
}

bool TGroupedListModel::IsVisible(TEntryRef ref) const
{
    return Contains(ref) && (!ShowGroupHeaders() || fGroups[ref.Group].Expanded);
}

TEntryRef TGroupedListModel::FirstVisible() const
{
    const TEntryRef first = First();
    // When the first entry lies in a collapsed group, the search moves forward; an empty list
    // gives an invalid reference.
    return IsVisible(first) ? first : NextVisible(first, 1);
}

TEntryRef TGroupedListModel::NextVisible(TEntryRef from, int step) const
{
    TEntryRef r = from;
    // The step is taken before any test, so `from` itself is never returned; an invalid start
    // gives an invalid result.
    do
        r = step > 0 ? After(r) : Before(r);
    while (r.IsValid() && !IsVisible(r));
    return r;
}

void TGroupedListModel::SetExpanded(int group, bool expanded)
{
    fGroups[group].Expanded = expanded;
    // Collapsing the selected entry's group drops the selection.
    if (!IsVisible(fSelected))
        fSelected = {};
}

void TGroupedListModel::SetAllExpanded(bool expanded)
{
    for (int g = 0; g < fGroups.size(); ++g)
        SetExpanded(g, expanded);
}

void TGroupedListModel::Select(TEntryRef ref)
{
    fSelected = IsVisible(ref) ? ref : TEntryRef{};
}

TEntryRef TListLayout::EntryAt(QPoint point) const
{
    // Hidden entries have null rectangles and are skipped.
    for (int g = 0; g < Entries.size(); ++g)
        for (int i = 0; i < Entries[g].size(); ++i)
            if (!Entries[g][i].isNull() && Entries[g][i].contains(point))
                return {g, i};
    return {};
}

int TListLayout::HeaderAt(QPoint point) const
{
    for (int g = 0; g < Headers.size(); ++g)
        if (!Headers[g].isNull() && Headers[g].contains(point))
            return g;
    return -1;
}

QRect TListLayout::EntryRect(TEntryRef ref) const
{
    if (!ref.IsValid() || ref.Group >= Entries.size() || ref.Index >= Entries[ref.Group].size())
        return {};
    return Entries[ref.Group][ref.Index];
}

TListLayout LayoutGroupedList(const TGroupedListModel& model, TListStyle style, int width,
                              const TListMetrics& m)
{
    TListLayout layout;
    const bool headers = model.ShowGroupHeaders();
    // Report rows take the full width less the margins, at least 1.
    const QSize cell = style == TListStyle::Tile ? m.Tile
        : style == TListStyle::SmallIcon         ? m.SmallIcon
                                                 : QSize(std::max(width - 2 * m.Margin, 1), m.RowHeight);
    const int stepX = cell.width() + m.Spacing;
    // Spacing is added back because the last column needs no gap after it. Width 500 with tiles
    // 240 wide, margin 4 and spacing 4 gives stepX 244, usable 496 and two tiles per row.
    const int usable = std::max(width - 2 * m.Margin + m.Spacing, stepX);
    const int perRow = style == TListStyle::Report ? 1 : std::max(usable / stepX, 1);
    const int rowGap = style == TListStyle::Report ? 0 : m.Spacing;

    int y = m.Margin;
    for (int g = 0; g < model.GroupCount(); ++g) {
        const TListGroup& group = model.Group(g);
        // Rectangles start null, so entries of a collapsed group stay hidden in the layout.
        QList<QRect> rects(group.Entries.size());
        if (headers) {
            layout.Headers.append(QRect(m.Margin, y, std::max(width - 2 * m.Margin, 1), m.HeaderHeight));
            y += m.HeaderHeight + m.Spacing;
        } else {
            // A null header keeps Headers indexed by group.
            layout.Headers.append(QRect());
        }
        if (!headers || group.Expanded) {
            for (int i = 0; i < group.Entries.size(); ++i) {
                const int col = i % perRow;
                const int row = i / perRow;
                rects[i] = QRect(QPoint(m.Margin + col * stepX, y + row * (cell.height() + rowGap)), cell);
            }
            // The row count rounds up: 5 entries at 2 per row take 3 rows.
            const int rows = (int(group.Entries.size()) + perRow - 1) / perRow;
            y += rows * (cell.height() + rowGap);
            if (headers)
                y += m.Spacing;
        }
        layout.Entries.append(rects);
    }
    // The height ends with the bottom margin, matching the top one.
    layout.Height = y + m.Margin;
    return layout;
}
