#pragma once

#include "GroupedListModel.h"

#include <QAbstractScrollArea>
#include <QIcon>
#include <QList>

class QHeaderView;
class QStandardItemModel;

// A list of entries in collapsible groups, shown as tiles, small icons or report rows with
// column headers. Its grouping, selection and geometry come from TGroupedListModel and
// LayoutGroupedList; this class draws them and turns mouse and keys into model changes.
class TGroupedListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TGroupedListView(QWidget* parent = nullptr);

    const TGroupedListModel& Model() const { return fModel; }
    void SetModel(TGroupedListModel model);
    void Clear();

    TListStyle ViewStyle() const { return fStyle; }
    void SetViewStyle(TListStyle style);

    // Images of the kinds (by image index), drawn at 32 pixels in tiles and 16 otherwise.
    void SetImages(const QList<QIcon>& images);
    // Column header texts of the report view.
    void SetColumns(const QStringList& captions, const QList<int>& widths);

    TEntryRef Selected() const { return fModel.Selected(); }
    const TListEntry* SelectedEntry() const;
    void Select(TEntryRef ref);
    void SetAllExpanded(bool expanded);

    TListLayout CurrentLayout() const;
    // Where an entry lies in viewport coordinates (empty when hidden).
    QRect VisualRect(TEntryRef ref) const;

signals:
    void SelectionChanged();
    void EntryActivated(); // double click or Enter on the selected entry

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int ContentWidth() const;
    QPoint ToContent(QPoint viewportPoint) const;
    void Relayout();
    void EnsureVisible(TEntryRef ref);
    void ChangeSelection(TEntryRef ref);
    QIcon EntryIcon(TEntryRef ref) const;
    void PaintHeader(class QPainter& p, const QRect& r, const TListGroup& group) const;
    void PaintEntry(class QPainter& p, const QRect& r, TEntryRef ref, bool selected) const;

    TGroupedListModel fModel;
    TListStyle fStyle = TListStyle::Tile;
    TListMetrics fMetrics;
    TListLayout fLayout;
    QList<QIcon> fImages;
    QList<QList<QIcon>> fPictures; // own pictures of the entries, decoded once per model
    QHeaderView* fHeader;
    QStandardItemModel* fHeaderModel;
};
