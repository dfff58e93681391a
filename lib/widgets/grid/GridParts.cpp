/*
 * Provides the pieces of TDBGridEx. TGridHeader draws filter, sort and menu marks on column titles
 * and turns clicks into column menus or sorting. TGridIndicator marks the current row, and
 * TGridCorner opens the global menu. TGridDelegate paints each column style and creates the date
 * and lookup editors for cells. These classes read the grid's columns, options, filter state and
 * sorted column directly, and call back into ShowColumnMenu, ShowGlobalMenu and ToggleSort.
 */
#include "GridParts.h"

#include "TDBGridEx.h"
#include "TDataSetTableModel.h"
#include "TField.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// Draws with pen and brush in one colour and with clipping off, then restores the painter, so the
// caller's painter state is unchanged.
void FillMark(QPainter& painter, const QColor& color, const std::function<void()>& draw)
{
    painter.save();
    painter.setClipping(false);
    painter.setPen(color);
    painter.setBrush(color);
    draw();
    painter.restore();
}

} // namespace

// ---- titles

TGridHeader::TGridHeader(TDBGridEx& grid) : QHeaderView(Qt::Horizontal, &grid), fGrid(grid)
{
    // Mouse tracking lets mouseMoveEvent see the pointer without a button held, to highlight the
    // menu button.
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setMouseTracking(true);
}

bool TGridHeader::InMenuButton(const QPoint& pos, int logical) const
{
    // The menu button zone exists only with column pop-up menus on. It covers the last
    // MenuButtonWidth pixels of the section: x in [right - MenuButtonWidth, right).
    if (logical < 0 || !fGrid.OptionsEx().testFlag(TOptionEx::oexPopupMenuColumns))
        return false;
    const int right = sectionViewportPosition(logical) + sectionSize(logical);
    return pos.x() < right && pos.x() >= right - MenuButtonWidth;
}

void TGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    // Sections without a grid column keep the plain title.
    const int index = fGrid.ColumnOfSection(logicalIndex);
    if (index < 0)
        return;
    const TDBColumnEx& column = fGrid.fColumns[index];
    // The menu button is drawn only under the pointer, and not while a press is in progress.
    if (fHot == logicalIndex && fPressed < 0) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = QRect(rect.right() - MenuButtonWidth + 1, rect.top(), MenuButtonWidth, rect.height());
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &button, painter, this);
    }
    const QColor mark = palette().color(QPalette::Highlight);
    const int right = rect.right() + 1, bottom = rect.bottom() + 1;
    // A small square at the bottom right marks a filtered column, drawn only while the grid's
    // filtering is on.
    if (fGrid.Filtered() && column.HasFilter())
        FillMark(*painter, mark, [&] { painter->drawRect(QRect(right - 9, bottom - 7, 6, 6)); });
    const zdb::TField* field = fGrid.FieldOfColumn(index);
    const bool memo = field && field->Kind() == zdb::TFieldKind::Memo;
    // The sorted column gets an arrow at the top right in place of the menu dot; memo columns
    // never show one.
    if (fGrid.SortedColumn() == index && fGrid.OptionsEx().testFlag(TOptionEx::oexSortColumns) && !memo
        && column.SortOrder != TColumnSortOrder::csoNone) {
        const int top = rect.top();
        const QPolygon up({QPoint(right - 6, top + 2), QPoint(right - 10, top + 9), QPoint(right - 2, top + 9)});
        const QPolygon down({QPoint(right - 6, top + 9), QPoint(right - 10, top + 2), QPoint(right - 2, top + 2)});
        FillMark(*painter, mark, [&] { painter->drawPolygon(column.SortOrder == TColumnSortOrder::csoAsc ? up : down); });
    } else if (fGrid.OptionsEx().testFlag(TOptionEx::oexPopupMenuColumns))
        FillMark(*painter, palette().color(QPalette::Mid),
            [&] { painter->drawEllipse(QRect(right - 9, rect.top() + 3, 6, 6)); });
}

void TGridHeader::mousePressEvent(QMouseEvent* event)
{
    // The press position, section, size and visual position are kept so the release can tell a
    // click from a resize or a move.
    fPressPos = event->position().toPoint();
    fPressed = logicalIndexAt(fPressPos);
    fPressSize = fPressed >= 0 ? sectionSize(fPressed) : 0;
    fPressVisual = fPressed >= 0 ? visualIndex(fPressed) : -1;
    QHeaderView::mousePressEvent(event);
}

void TGridHeader::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int logical = logicalIndexAt(pos);
    // A section counts as hot only with no button held and the pointer in its menu zone. The
    // header is repainted only when that changes.
    const int hot = event->buttons() == Qt::NoButton && InMenuButton(pos, logical) ? logical : -1;
    if (hot != fHot) {
        fHot = hot;
        viewport()->update();
    }
    QHeaderView::mouseMoveEvent(event);
}

void TGridHeader::leaveEvent(QEvent* event)
{
    fHot = -1;
    viewport()->update();
    QHeaderView::leaveEvent(event);
}

void TGridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the base handler runs, so repainting no longer sees a press.
    const int pressed = fPressed;
    fPressed = -1;
    const QPoint pos = event->position().toPoint();
    // A click needs the release on the same section, with the section not resized or moved, and at
    // most 5 px from the press horizontally. For example, a press at x = 120 and release at 124
    // counts; a release at 130 does not.
    const bool click = pressed >= 0 && logicalIndexAt(pos) == pressed && sectionSize(pressed) == fPressSize
        && visualIndex(pressed) == fPressVisual && std::abs(pos.x() - fPressPos.x()) <= 5;
    // The base handler finishes any resize or move first.
    QHeaderView::mouseReleaseEvent(event);
    const int column = fGrid.ColumnOfSection(pressed);
    if (!click || column < 0)
        return;
    const QPoint global = event->globalPosition().toPoint();
    // A left click in the menu zone or a right click opens the column menu. Any other left click
    // sorts, except on memo fields, inside the grid's Guard.
    if (event->button() == Qt::LeftButton && InMenuButton(pos, pressed))
        fGrid.ShowColumnMenu(global, column);
    else if (event->button() == Qt::RightButton && fGrid.OptionsEx().testFlag(TOptionEx::oexPopupMenuColumns))
        fGrid.ShowColumnMenu(global, column);
    else if (event->button() == Qt::LeftButton && fGrid.OptionsEx().testFlag(TOptionEx::oexSortColumns)) {
        const zdb::TField* field = fGrid.FieldOfColumn(column);
        if (field && field->Kind() != zdb::TFieldKind::Memo)
            fGrid.Guard([&] { fGrid.ToggleSort(column); });
    }
}

// ---- the indicator's title

TGridCorner::TGridCorner(TDBGridEx& grid) : QWidget(&grid), fGrid(grid)
{
    // The object name lets the global menu button be found by name.
    setObjectName(QStringLiteral("GlobalMenuButton"));
}

TGridIndicator::TGridIndicator(TDBGridEx& grid) : QHeaderView(Qt::Vertical, &grid), fGrid(grid)
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

void TGridIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QStyleOptionHeader section;
    initStyleOption(&section);
    section.rect = rect;
    section.section = logicalIndex;
    style()->drawControl(QStyle::CE_HeaderSection, &section, painter, this);
    // Only the current row gets the right-pointing triangle at its centre.
    if (fGrid.currentIndex().row() != logicalIndex)
        return;
    const QPoint centre = rect.center();
    FillMark(*painter, palette().color(QPalette::WindowText), [&] {
        const QPoint mark[] = { centre + QPoint(-2, -4), centre + QPoint(2, 0), centre + QPoint(-2, 4) };
        painter->drawPolygon(mark, 3);
    });
}

void TGridCorner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionHeader header;
    header.initFrom(this);
    header.rect = rect();
    style()->drawControl(QStyle::CE_HeaderSection, &header, &painter, this);
    painter.setPen(Qt::gray);
    // A small triangle drawn in grey and white marks the global menu button.
    painter.drawLine(3, 4, 3, 14);
    painter.drawLine(3, 4, 8, 9);
    painter.setPen(Qt::white);
    painter.drawLine(8, 9, 3, 14);
}

void TGridCorner::mouseReleaseEvent(QMouseEvent* event)
{
    // The menu opens only when the release is inside the button, so dragging off cancels it.
    if (rect().contains(event->position().toPoint()))
        fGrid.ShowGlobalMenu(event->globalPosition().toPoint());
}

// ---- cells

TGridDateEdit::TGridDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    setObjectName(QStringLiteral("DateEditor"));
    // At its minimum date the editor shows a blank, which stands for an empty value.
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    // fChosen marks a user's choice. The calendar's clicked signal is needed too, because clicking
    // the date already shown changes nothing.
    const auto choose = [this] { fChosen = true; };
    connect(this, &QDateEdit::dateChanged, this, choose);
    connect(calendarWidget(), &QCalendarWidget::clicked, this, choose); // the date shown, too
    calendarWidget()->installEventFilter(this);
}

void TGridDateEdit::Load(const QDateTime& value)
{
    // Signals are blocked so loading a value does not count as a choice. An invalid value loads as
    // the minimum date, that is, empty.
    const QSignalBlocker block(this);
    setDate(value.isValid() ? value.date() : minimumDate());
    // The loaded time is kept and joined to the chosen date.
    fTime = value.isValid() ? value.time() : QTime(0, 0);
    fChosen = false;
}

std::optional<QDateTime> TGridDateEdit::Chosen() const
{
    // Gives no value when nothing was chosen or the editor is empty, so the cell keeps its value.
    if (!fChosen || IsEmpty())
        return std::nullopt;
    return QDateTime(date(), fTime);
}

// An empty editor's calendar shows today, which stays unchosen until it is clicked: its
// selection is quiet, so the editor stays empty.
bool TGridDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == calendarWidget() && event->type() == QEvent::Show && IsEmpty()) {
        const QSignalBlocker quiet(calendarWidget());
        // Blocked because a selection change would otherwise set the editor's date.
        calendarWidget()->setSelectedDate(QDate::currentDate());
    }
    return QDateEdit::eventFilter(watched, event);
}

// What is typed into an empty editor goes over the first part of today's date.
void TGridDateEdit::keyPressEvent(QKeyEvent* event)
{
    // A printable key in an empty editor first sets today's date quietly and selects the first
    // section, so the typed digits replace that part.
    const bool start = IsEmpty() && !event->text().isEmpty() && event->text().at(0).isPrint();
    if (start) {
        const QSignalBlocker quiet(this);
        setDate(QDate::currentDate());
        setSelectedSection(sectionAt(0));
    }
    QDateEdit::keyPressEvent(event);
    // A key counts as a choice only if it leaves the editor non-empty.
    if (start)
        fChosen = !IsEmpty();
}

TGridLookupEdit::TGridLookupEdit(QWidget* parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("LookupEditor"));
    // the list signals a move by a key or the wheel as a choice in its pop-up: only the latter is one
    connect(this, &QComboBox::activated, this, [this] {
        if (!fMoving)
            emit Chosen();
    });
}

void TGridLookupEdit::keyPressEvent(QKeyEvent* event)
{
    // Set around the base handler, so an activation caused by the key is not taken as a choice.
    fMoving = true;
    QComboBox::keyPressEvent(event);
    fMoving = false;
}

void TGridLookupEdit::wheelEvent(QWheelEvent* event)
{
    fMoving = true;
    QComboBox::wheelEvent(event);
    fMoving = false;
}

TGridDelegate::TGridDelegate(TDBGridEx& grid) : QStyledItemDelegate(&grid), fGrid(grid) {}

std::pair<QRect, QRect> TGridDelegate::LevelBar(const QRect& cell, int textWidth, Qt::Alignment alignment,
    int minValue, int maxValue, int value)
{
    // With no positive maximum, both rectangles are empty and the caller draws no bar.
    if (maxValue <= 0)
        return {};
    // The value is clamped to the range before scaling.
    value = std::max(std::min(value, maxValue), minValue);
    // Leaves 2 px margins. Right-aligned text leaves textWidth free at the right, left-aligned
    // text at the left, and centred text none.
    int left = cell.left() + 2, right = cell.right() + 1 - 2;
    if (alignment & Qt::AlignRight)
        right = cell.right() + 1 - textWidth;
    else if (!(alignment & Qt::AlignHCenter))
        left = cell.left() + textWidth;
    const QRect frame(QPoint(left, cell.top() + 2), QPoint(right - 1, cell.bottom() - 2));
    // Fill width is frame width / maxValue * value, rounded. For example, a 120 px cell from x = 0
    // with left-aligned text 20 px wide gives a frame 98 px wide; at max 100 and value 50 the fill
    // is 49 px.
    const int filled = int(std::lround(double(frame.width()) / maxValue * value));
    return {frame, QRect(frame.left(), frame.top(), filled, frame.height())};
}

void TGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QColor base = fGrid.palette().color(QPalette::Base);
    // A focused selection keeps its highlight rather than the alternate colour.
    const bool focusedSelection = (opt.state & QStyle::State_Selected) && fGrid.hasFocus();
    if (fGrid.AlternateColor().isValid() && fGrid.AlternateColor() != base && !focusedSelection)
        opt.backgroundBrush = fGrid.Model().DataSetRow(index.row()) % 2 == 0 ? fGrid.AlternateColor() : base;
    const int columnIndex = fGrid.ColumnOfSection(index.column());
    const TDBColumnEx* column = columnIndex >= 0 ? &fGrid.fColumns[columnIndex] : nullptr;
    const zdb::TField* field = fGrid.FieldOfColumn(columnIndex);
    QStyle* style = fGrid.style();
    if (!column || !field) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, &fGrid);
        return;
    }
    const QVariant value = index.data(zdb::TDataSetTableModel::ValueRole);
    const QRect inner = opt.rect.adjusted(1, 1, -1, -1);
    // Draws the cell's background and selection without text, check box or icon, for styles that
    // draw their own contents.
    const auto background = [&] {
        QStyleOptionViewItem plain = opt;
        plain.text.clear();
        plain.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        plain.icon = QIcon();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, &fGrid);
    };
    if (field->Kind() == zdb::TFieldKind::Memo) {
        background();
        painter->save();
        painter->setPen(opt.palette.color(focusedSelection ? QPalette::HighlightedText : QPalette::Text));
        // Elides the memo text to as many whole lines as fit, at least one. For example, a 45 px
        // inner height with 14 px lines allows 3 lines of wrapped text.
        const QString text = opt.fontMetrics.elidedText(value.toString(), Qt::ElideRight, inner.width() * std::max(1, inner.height() / opt.fontMetrics.height()));
        painter->drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        painter->restore();
        return;
    }
    switch (column->Style) {
    case TDBColumnStyle::csCheckBox: {
        background();
        QStyleOptionViewItem check = opt;
        check.rect = QRect(opt.rect.center() - QPoint(7, 7), QSize(16, 16));
        // The check state comes only from the value's truth.
        check.state = (check.state & ~(QStyle::State_On | QStyle::State_Off))
            | (value.toBool() ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, &fGrid);
        return;
    }
    case TDBColumnStyle::csLevelBar: {
        // The value text is drawn normally. The bar goes beside it, with room for " " plus
        // MaxValue, the widest expected number.
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, &fGrid);
        const int textWidth = opt.fontMetrics.horizontalAdvance(' ' + QString::number(column->MaxValue));
        const auto [frame, fill] = LevelBar(opt.rect, textWidth, opt.displayAlignment, column->MinValue,
            column->MaxValue, value.toInt());
        if (frame.isNull())
            return;
        painter->save();
        painter->setPen(opt.palette.color(QPalette::Mid));
        painter->drawRect(frame);
        painter->fillRect(fill, column->LevelBarColor);
        painter->restore();
        return;
    }
    case TDBColumnStyle::csColor: {
        background();
        // The colour is stored with red in the low byte, green in the next, and blue in the third.
        // For example, 0x0000FF draws pure red.
        const uint bgr = uint(value.toLongLong());
        painter->save();
        painter->setPen(opt.palette.color(QPalette::Text));
        painter->setBrush(QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
        painter->drawRect(opt.rect.adjusted(2, 2, -3, -3));
        painter->restore();
        return;
    }
    case TDBColumnStyle::csImage: {
        background();
        QImage image;
        // Data that loads as no image leaves the cell blank. Images are scaled to fit the cell
        // keeping their proportions, and centred.
        if (image.loadFromData(value.toByteArray())) {
            const QSize size = image.size().scaled(inner.size(), Qt::KeepAspectRatio);
            const QRect target(inner.center() - QPoint(size.width() / 2, size.height() / 2), size);
            painter->drawImage(target, image);
        }
        return;
    }
    default:
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, &fGrid);
    }
}

QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int column = fGrid.ColumnOfSection(index.column());
    // Columns in date pop-up style edit with the date editor, whatever their field.
    if (column >= 0 && fGrid.fColumns[column].Style == TDBColumnStyle::csDatePopup)
        return new TGridDateEdit(parent);
    const zdb::TField* field = fGrid.Model().FieldOf(index.column());
    if (field && field->Lookup()) {
        // A lookup is chosen among the values of its data set; a choice in the pop-up list is
        // written and posted at once, one by keys on Return (or once the cell is left).
        auto* editor = new TGridLookupEdit(parent);
        editor->addItems(field->LookupValues());
        // createEditor is const, but the editor's connection needs a non-const delegate to emit
        // from.
        auto* self = const_cast<TGridDelegate*>(this);
        // Writes the choice to the model and closes the editor at once.
        connect(editor, &TGridLookupEdit::Chosen, self, [self, editor] {
            emit self->commitData(editor);
            emit self->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
        });
        return editor;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void TGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* date = dynamic_cast<TGridDateEdit*>(editor)) {
        date->Load(index.data(zdb::TDataSetTableModel::ValueRole).toDateTime());
        return;
    }
    if (auto* lookup = qobject_cast<QComboBox*>(editor)) {
        // A value missing from the list selects nothing, and setModelData then writes nothing.
        lookup->setCurrentIndex(lookup->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* date = dynamic_cast<TGridDateEdit*>(editor)) {
        // Only a date the user chose is written; otherwise the cell is unchanged.
        if (const std::optional<QDateTime> chosen = date->Chosen())
            model->setData(index, *chosen, Qt::EditRole);
        return;
    }
    if (auto* lookup = qobject_cast<QComboBox*>(editor)) {
        if (lookup->currentIndex() >= 0)
            model->setData(index, lookup->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool TGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
    const QModelIndex& index)
{
    // A Boolean flips on a click anywhere in its own cell.
    if (index.flags().testFlag(Qt::ItemIsUserCheckable)) {
        // A left-button release inside the cell flips the check state and consumes the event.
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
            && option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            return true;
        }
        // Double-clicks are consumed, and other events on a checkable cell skip the base handler,
        // so only the release toggles the cell.
        return event->type() == QEvent::MouseButtonDblClick;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
