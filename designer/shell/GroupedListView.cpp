/*
 * Draws a list of entries in collapsible groups inside a scroll area, and turns clicks and keys
 * into selection and expansion changes on the model copy it holds. SetModel stores the model and
 * decodes each entry's own picture once. Relayout then gets every header and entry rectangle from
 * LayoutGroupedList in content coordinates. Painting and hit tests shift those rectangles by the
 * vertical scroll value. Every selection change goes through ChangeSelection, which scrolls the
 * entry into view and emits SelectionChanged only when the model's selected reference actually
 * differs. In report style a header view sits in the top viewport margin, and its section
 * positions set the columns of each row.
 */
#include "GroupedListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>

// The header model starts with four columns, so report rows draw four cells until SetColumns sets
// more captions.
TGroupedListView::TGroupedListView(QWidget* parent)
    : QAbstractScrollArea(parent), fHeader(new QHeaderView(Qt::Horizontal, this)),
      fHeaderModel(new QStandardItemModel(0, 4, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fHeader->setModel(fHeaderModel);
    fHeader->setSectionsClickable(false);
    fHeader->setStretchLastSection(true);
    // Hidden until Relayout shows it for the report style.
    fHeader->hide();
    // Report cells read their section positions while painting, so resizing a column must repaint.
    connect(fHeader, &QHeaderView::sectionResized, viewport(), [this] { viewport()->update(); });
    // paintEvent translates by the scroll value, so every scroll needs a repaint.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] { viewport()->update(); });
    Relayout();
}

void TGroupedListView::SetModel(TGroupedListModel model)
{
    fModel = std::move(model);
    // fPictures is rebuilt to match the groups and entries, so EntryIcon can index it by group and
    // entry index. An empty or undecodable picture stores a null icon, which falls back to the
    // image list.
    fPictures.clear();
    for (int g = 0; g < fModel.GroupCount(); ++g) {
        QList<QIcon> pictures;
        for (const TListEntry& e : fModel.Group(g).Entries) {
            QPixmap picture;
            if (!e.Picture.isEmpty())
                picture.loadFromData(e.Picture);
            pictures.append(picture.isNull() ? QIcon() : QIcon(picture));
        }
        fPictures.append(pictures);
    }
    Relayout();
    // Emitted even when the new model keeps the same selected reference.
    emit SelectionChanged();
}

void TGroupedListView::Clear()
{
    // A default model empties the list, drops the decoded pictures and still emits
    // SelectionChanged.
    SetModel({});
}

void TGroupedListView::SetViewStyle(TListStyle style)
{
    fStyle = style;
    Relayout();
}

void TGroupedListView::SetImages(const QList<QIcon>& images)
{
    fImages = images;
    // Images only change painting, not geometry, so no relayout is needed.
    viewport()->update();
}

void TGroupedListView::SetColumns(const QStringList& captions, const QList<int>& widths)
{
    fHeaderModel->setHorizontalHeaderLabels(captions);
    // Only the first min(widths, captions) sections are sized. With 3 captions and 5 widths,
    // sections 0 to 2 are resized and the last two widths are ignored.
    for (int i = 0; i < widths.size() && i < captions.size(); ++i)
        fHeader->resizeSection(i, widths[i]);
}

const TListEntry* TGroupedListView::SelectedEntry() const
{
    // Points into the view's own model copy, which SetModel and Clear replace.
    return fModel.Selected().IsValid() ? &fModel.Entry(fModel.Selected()) : nullptr;
}

void TGroupedListView::Select(TEntryRef ref)
{
    ChangeSelection(ref);
}

void TGroupedListView::SetAllExpanded(bool expanded)
{
    const TEntryRef before = fModel.Selected();
    fModel.SetAllExpanded(expanded);
    Relayout();
    // The reference is compared with the one taken before, so the signal fires only if changing
    // expansion moved the model's selection.
    if (!(before == fModel.Selected()))
        emit SelectionChanged();
}

TListLayout TGroupedListView::CurrentLayout() const
{
    return fLayout;
}

QRect TGroupedListView::VisualRect(TEntryRef ref) const
{
    const QRect r = fLayout.EntryRect(ref);
    // A null rectangle marks a hidden entry and is returned unchanged. An entry at content y 300
    // with the scroll value at 120 is reported at viewport y 180.
    return r.isNull() ? r : r.translated(0, -verticalScrollBar()->value());
}

int TGroupedListView::ContentWidth() const
{
    // The horizontal scroll bar is always off, so entries are laid out to the viewport's width.
    return viewport()->width();
}

QPoint TGroupedListView::ToContent(QPoint viewportPoint) const
{
    // The inverse of the shift in VisualRect. A click at viewport y 50 with the scroll value at
    // 120 hits content y 170.
    return viewportPoint + QPoint(0, verticalScrollBar()->value());
}

void TGroupedListView::Relayout()
{
    const bool report = fStyle == TListStyle::Report;
    const int headerHeight = report ? fHeader->sizeHint().height() : 0;
    // The header occupies the top viewport margin. That margin lies inside the frame, so the
    // header is placed at the frame width and not at 0.
    setViewportMargins(0, headerHeight, 0, 0);
    fHeader->setVisible(report);
    fHeader->setGeometry(frameWidth(), frameWidth(), viewport()->width(), headerHeight);

    // A row is the font height plus 6, and at least 20. A 13 pixel font gives 20 (19 is raised),
    // and a 16 pixel font gives 22.
    fMetrics.RowHeight = std::max(fontMetrics().height() + 6, 20);
    fMetrics.SmallIcon = QSize(210, fMetrics.RowHeight);
    // A tile holds two text lines plus 12 pixels, and is at least 44 high. A 16 pixel font gives
    // exactly 44.
    fMetrics.Tile = QSize(240, std::max(2 * fontMetrics().height() + 12, 44));
    fMetrics.HeaderHeight = fontMetrics().height() + 10;
    fLayout = LayoutGroupedList(fModel, fStyle, ContentWidth(), fMetrics);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(fMetrics.RowHeight);
    // Scrolling stops when the layout's bottom reaches the viewport's bottom. A 900 pixel layout
    // in a 400 pixel viewport scrolls 0 to 500, and a layout shorter than the viewport gives the
    // range 0 to 0.
    verticalScrollBar()->setRange(0, std::max(fLayout.Height - viewport()->height(), 0));
    viewport()->update();
}

void TGroupedListView::EnsureVisible(TEntryRef ref)
{
    const QRect r = fLayout.EntryRect(ref);
    if (r.isNull())
        return;
    QScrollBar* bar = verticalScrollBar();
    // An entry above the view is scrolled to the top. One below the view is scrolled so that its
    // bottom pixel is the last visible one: a bottom of 799 in a 400 pixel viewport sets the value
    // to 400.
    if (r.top() < bar->value())
        bar->setValue(r.top());
    else if (r.bottom() > bar->value() + viewport()->height())
        bar->setValue(r.bottom() - viewport()->height() + 1);
}

void TGroupedListView::ChangeSelection(TEntryRef ref)
{
    const TEntryRef before = fModel.Selected();
    fModel.Select(ref);
    // The view scrolls to the model's selection after Select, not to the reference passed in, so
    // it follows whatever the model actually chose.
    EnsureVisible(fModel.Selected());
    viewport()->update();
    if (!(before == fModel.Selected()))
        emit SelectionChanged();
}

QIcon TGroupedListView::EntryIcon(TEntryRef ref) const
{
    // QList::value yields a null icon for a group or index beyond fPictures. An entry's own
    // picture wins over its image index, and an image index that is negative or out of range gives
    // an empty icon.
    const QIcon own = fPictures.value(ref.Group).value(ref.Index);
    if (!own.isNull())
        return own;
    const int image = fModel.Entry(ref).ImageIndex;
    return image >= 0 && image < fImages.size() ? fImages[image] : QIcon();
}

void TGroupedListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void TGroupedListView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // Font and style changes alter the font metrics and the header size hint that Relayout reads.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Relayout();
}

void TGroupedListView::PaintHeader(QPainter& p, const QRect& r, const TListGroup& group) const
{
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(palette().color(QPalette::WindowText));
    // Expanded and collapsed groups get different markers before the caption.
    const QString arrow = group.Expanded ? QStringLiteral("\u25BE") : QStringLiteral("\u25B8");
    p.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, arrow + QLatin1Char(' ') + group.Caption);
    // The rule starts 8 pixels after the bold text. It is drawn at mid height to the right edge,
    // and only while the text leaves room for it.
    const int textEnd = r.left() + 4 + QFontMetrics(bold).horizontalAdvance(arrow + QLatin1Char(' ') + group.Caption) + 8;
    p.setPen(palette().color(QPalette::Mid));
    if (textEnd < r.right())
        p.drawLine(textEnd, r.center().y(), r.right(), r.center().y());
    // Restored so that the entries painted next use the normal font.
    p.setFont(font());
}

void TGroupedListView::PaintEntry(QPainter& p, const QRect& r, TEntryRef ref, bool selected) const
{
    const TListEntry& entry = fModel.Entry(ref);
    const QIcon icon = EntryIcon(ref);
    // A selection in a view without focus is filled with Mid instead of Highlight.
    if (selected)
        p.fillRect(r, palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid));
    const QColor text = palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
    p.setPen(text);
    switch (fStyle) {
    case TListStyle::Tile: {
        // The 32 pixel icon is centred vertically at 4 pixels from the left. The text starts at
        // 44, past the icon and an 8 pixel gap.
        const QRect iconRect(r.left() + 4, r.top() + (r.height() - 32) / 2, 32, 32);
        icon.paint(&p, iconRect);
        const QRect textRect = r.adjusted(44, 4, -4, -4);
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(textRect, Qt::AlignTop | Qt::AlignLeft,
                   QFontMetrics(bold).elidedText(entry.Caption, Qt::ElideRight, textRect.width()));
        p.setFont(font());
        // The second line shows the first sub item in the placeholder colour, except on a selected
        // tile, which keeps the highlighted text colour.
        if (!selected)
            p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(textRect, Qt::AlignBottom | Qt::AlignLeft,
                   fontMetrics().elidedText(entry.SubItems.value(0), Qt::ElideRight, textRect.width()));
        break;
    }
    case TListStyle::SmallIcon: {
        // A 16 pixel icon at 2 pixels from the left, with the text starting at 22.
        icon.paint(&p, QRect(r.left() + 2, r.top() + (r.height() - 16) / 2, 16, 16));
        const QRect textRect = r.adjusted(22, 0, -2, 0);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(entry.Caption, Qt::ElideRight, textRect.width()));
        break;
    }
    case TListStyle::Report: {
        // Column 0 shows the icon and caption, and column c shows SubItems[c - 1]; for example,
        // column 2 shows SubItems[1]. A missing sub item draws as empty text through value().
        for (int c = 0; c < fHeaderModel->columnCount(); ++c) {
            // The header has the viewport's width and is placed over it, so section viewport
            // positions are also x positions in the viewport.
            const QRect cell(fHeader->sectionViewportPosition(c), r.top(), fHeader->sectionSize(c), r.height());
            QRect textRect = cell.adjusted(4, 0, -4, 0);
            if (c == 0) {
                icon.paint(&p, QRect(cell.left() + 2, r.top() + (r.height() - 16) / 2, 16, 16));
                textRect.setLeft(cell.left() + 22);
            }
            const QString value = c == 0 ? entry.Caption : entry.SubItems.value(c - 1);
            p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                       fontMetrics().elidedText(value, Qt::ElideRight, textRect.width()));
        }
        break;
    }
    }
}

void TGroupedListView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    // Layout rectangles are in content coordinates, so the painter is shifted up by the scroll
    // value. The visible rectangle is shifted down to match, to skip anything off screen.
    p.translate(0, -verticalScrollBar()->value());
    const QRect visible = viewport()->rect().translated(0, verticalScrollBar()->value());
    for (int g = 0; g < fModel.GroupCount(); ++g) {
        // A group without a header rectangle yields a null rectangle and draws no header.
        const QRect header = fLayout.Headers.value(g);
        if (!header.isNull() && header.intersects(visible))
            PaintHeader(p, header, fModel.Group(g));
        for (int i = 0; i < fModel.Group(g).Entries.size(); ++i) {
            const QRect r = fLayout.EntryRect({g, i});
            if (!r.isNull() && r.intersects(visible))
                PaintEntry(p, r, {g, i}, fModel.Selected() == TEntryRef{g, i});
        }
    }
}

void TGroupedListView::mousePressEvent(QMouseEvent* event)
{
    // Taking focus makes the selection draw with Highlight and routes the arrow keys here.
    setFocus(Qt::MouseFocusReason);
    const QPoint at = ToContent(event->position().toPoint());
    const int header = fLayout.HeaderAt(at);
    // A left click on a group header only toggles that group and relayouts. The selection changes
    // only if the model moves it.
    if (header >= 0 && event->button() == Qt::LeftButton) {
        const TEntryRef before = fModel.Selected();
        fModel.SetExpanded(header, !fModel.Group(header).Expanded);
        Relayout();
        if (!(before == fModel.Selected()))
            emit SelectionChanged();
        return;
    }
    const TEntryRef entry = fLayout.EntryAt(at);
    // Any button on an entry selects it. On empty space only the left button passes the invalid
    // reference on, so other buttons there leave the selection alone.
    if (entry.IsValid() || event->button() == Qt::LeftButton)
        ChangeSelection(entry);
    QAbstractScrollArea::mousePressEvent(event);
}

void TGroupedListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const TEntryRef entry = fLayout.EntryAt(ToContent(event->position().toPoint()));
    // Activation needs a left double click on an entry; elsewhere nothing happens.
    if (entry.IsValid() && event->button() == Qt::LeftButton) {
        ChangeSelection(entry);
        emit EntryActivated();
    }
}

void TGroupedListView::keyPressEvent(QKeyEvent* event)
{
    const TEntryRef current = fModel.Selected();
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        // With nothing selected, Down or Right starts at the first visible entry. At the last
        // entry the next reference is invalid and the selection stays.
        if (const TEntryRef next = current.IsValid() ? fModel.NextVisible(current, 1) : fModel.FirstVisible();
            next.IsValid())
            ChangeSelection(next);
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        // Up or Left does nothing while nothing is selected.
        if (current.IsValid())
            if (const TEntryRef prior = fModel.NextVisible(current, -1); prior.IsValid())
                ChangeSelection(prior);
        break;
    case Qt::Key_Home:
        // Home passes FirstVisible on without checking it, unlike the arrow keys.
        ChangeSelection(fModel.FirstVisible());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current.IsValid())
            emit EntryActivated();
        break;
    default:
        // Keys handled above are accepted; any other key is left to the base class and returns
        // before the accept below.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}
