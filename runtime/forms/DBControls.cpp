/*
 * Provides data-aware Qt widgets for forms. The date edit, image and radio group write their
 * column through a zdb::TFieldBinder, asking its BeginChange before a user edit and calling
 * Changed(true) after it, so a refused edit changes nothing. The combo boxes fill their lists from
 * queries on a connection and then have their binder, when set, load the shown value again,
 * because clearing a combo box empties its text. The date edit pairs a line edit with a popup
 * calendar, the image shows a scaled picture of the column's bytes, and the radio group stores the
 * chosen button's text.
 */
#include "DBControls.h"

#include "Connection.h"
#include "TDataSet.h"
#include "TFieldBinder.h"
#include "TFieldValue.h"
#include "TSqlText.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The wait cursor while a list is read.
class TWaitCursor {
public:
    // The cursor is set on construction and restored on destruction, so it comes back even when
    // reading the list throws.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QValidator::State TUpperCaseValidator::validate(QString& input, int&) const
{
    // The text is upper-cased in place and always accepted, so nothing typed is ever refused.
    input = input.toUpper();
    return Acceptable;
}

void TsDBComboboxEX::ReloadItems()
{
    // Without SQL or a connection, the current items stay.
    if (ListSQL.isEmpty() || !ListConnection)
        return;
    TWaitCursor wait;
    // The edit text is kept before clear(), which empties it, and is put back when there is no
    // binder to restore it.
    const QString text = currentText();
    clear();
    zdb::TStatement query = ListConnection->Prepare(ListSQL);
    // Only the first column of each row becomes an item; duplicates and empty values are kept.
    while (query.Next())
        addItem(query.Value(0).toString());
    // Cleared only after reading has finished, so a failed read is tried again at the next focus.
    NeedsReload = false;
    if (Binder)
        Binder->Load();
    else
        setEditText(text);
}

void TsDBComboboxEX::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // The base handler runs first. A pending reload then happens on each focus until one finishes.
    if (NeedsReload)
        ReloadItems();
}

TsDBLookupComboBoxEx::TsDBLookupComboBoxEx(zdb::TConnection& design, zdb::TConnection& data, QWidget* parent)
    : QComboBox(parent)
    , fDesign(design)
    , fData(data)
{
}

void TsDBLookupComboBoxEx::SetRelation(int fieldId)
{
    // The same field id again reads nothing. Because fRelated starts at 0, a field id of 0 is
    // never looked up.
    if (fieldId == fRelated)
        return;
    // The related field's table and column come from the design connection; its values come from
    // the data connection.
    zdb::TStatement query
        = fDesign.Prepare(QStringLiteral("SELECT TABLE_NAME, FIELD_NAME FROM T_FORM, T_FORM_FIELDS WHERE "
                                         "PK_FORM=FK_FORM AND PK_FORM_FIELD=:PK"));
    query.Bind("PK", fieldId);
    // The id is recorded, and table and column are cleared before reading, so an id with no row
    // leaves an empty list.
    fRelated = fieldId;
    fTable.clear();
    fColumn.clear();
    if (query.Next()) {
        fTable = query.Value(0).toString();
        fColumn = query.Value(1).toString();
    }
    RefreshList();
}

// Each value once, in the table's order.
void TsDBLookupComboBoxEx::RefreshList()
{
    // Cleared first, so a relation without a table or column shows no items.
    clear();
    if (fTable.isEmpty() || fColumn.isEmpty())
        return;
    zdb::TStatement query = fData.Prepare(
        QStringLiteral("SELECT %1 FROM %2").arg(zdb::BracketName(fColumn), zdb::BracketName(fTable)));
    QStringList values;
    while (query.Next()) {
        const QString value = query.Value(0).toString();
        // The first of each value is kept and empty ones are dropped. contains() makes this
        // quadratic in the number of distinct values.
        if (!value.isEmpty() && !values.contains(value))
            values << value;
    }
    addItems(values);
    if (Binder)
        Binder->Load();
}

TsDBDateEditEx::TsDBDateEditEx(QWidget* parent)
    : QLineEdit(parent)
    , fPopup(new QFrame(this, Qt::Popup))
    , fCalendar(new QCalendarWidget(fPopup))
{
    fPopup->setFrameShape(QFrame::StyledPanel);
    auto layout = new QVBoxLayout(fPopup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(fCalendar);
    QPixmap arrow(12, 12); // the drop-down arrow of the style, as a list shows it
    arrow.fill(Qt::transparent);
    {
        QPainter painter(&arrow);
        QStyleOption option;
        option.initFrom(this);
        option.rect = arrow.rect();
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
    }
    // The trailing action of the line edit serves as the calendar button, drawn with the style's
    // arrow.
    fButton = addAction(QIcon(arrow), QLineEdit::TrailingPosition);
    fButton->setObjectName(QStringLiteral("actCalendar"));
    connect(fButton, &QAction::triggered, this, &TsDBDateEditEx::ShowCalendar);
    const auto choose = [this](QDate date) {
        if (!fPopup->isVisible())
            return; // a double click chooses once
        fPopup->hide();
        if (SetDate(date))
            emit DateChanged();
    };
    connect(fCalendar, &QCalendarWidget::clicked, this, choose);
    connect(fCalendar, &QCalendarWidget::activated, this, choose);
    // textEdited comes only from typing, so the setText in SetDate never emits DateChanged through
    // this connection.
    connect(this, &QLineEdit::textEdited, this, &TsDBDateEditEx::DateChanged);
}

QDate TsDBDateEditEx::Date() const
{
    return zdb::TextToDateTime(text(), QLocale()).date();
}

bool TsDBDateEditEx::SetDate(QDate date)
{
    // The binder is asked first; when it refuses, the text stays as it is.
    if (Binder && !Binder->BeginChange())
        return false;
    const QDateTime shown = zdb::TextToDateTime(text(), QLocale());
    // If the text shows a date at 14:30 and another date is chosen, 14:30 is kept; with no
    // readable text, the time is midnight.
    const QDateTime value(date, shown.isValid() ? shown.time() : QTime(0, 0)); // a time shown stays
    // An invalid date empties the text. A valid one is written as the text of a DateTime field's
    // storage value.
    setText(date.isValid() ? zdb::StorageToText(zdb::TFieldKind::DateTime, zdb::DateTimeToStorage(value)) : QString());
    if (Binder)
        Binder->Changed(true);
    return true;
}

void TsDBDateEditEx::ShowCalendar()
{
    // Nothing pops up on a read-only or disabled edit, also when reached through F4 or a script.
    if (isReadOnly() || !isEnabled())
        return;
    const QDate date = Date();
    fCalendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    // The page is turned to the month of the date the calendar actually holds as selected.
    const QDate page = fCalendar->selectedDate();
    fCalendar->setCurrentPage(page.year(), page.month());
    const QSize size = fPopup->sizeHint();
    const QRect screen = this->screen()->availableGeometry();
    QPoint at = mapToGlobal(QPoint(0, height()));
    // If the popup would pass the bottom of the screen, it goes above the edit, with its bottom at
    // the edit's top.
    if (at.y() + size.height() > screen.bottom() + 1)
        at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
    // The popup is then clamped into the available area. std::max keeps the range valid when the
    // popup is larger than the screen: a 300-wide popup on a 200-wide screen is pinned to the left
    // edge.
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    fPopup->setGeometry(QRect(at, size));
    fPopup->show();
    // Focus goes to the calendar so that the keys act in it.
    fCalendar->setFocus();
    if (OnDatePopup)
        OnDatePopup();
}

void TsDBDateEditEx::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        fButton->setEnabled(!isReadOnly());
}

void TsDBDateEditEx::keyPressEvent(QKeyEvent* event)
{
    // F4, or Alt with Down, opens the calendar and is not passed on to the line edit.
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier)) {
        ShowCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

TDBImage::TDBImage(
    zdb::TDataSource& source, const QString& dataField, const QString& caption, QWidget* parent)
    : QLabel(parent)
    , fCaption(caption)
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    // The caption, shown when there is no picture, is drawn in the placeholder text colour.
    setForegroundRole(QPalette::PlaceholderText);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    // With no field, Show shows nothing. Read returns the bytes kept, and empty bytes read as a
    // null value.
    zdb::TWidgetAccess access;
    access.Show = [this](const zdb::TField* field) { ShowBytes(field ? field->AsBytes() : QByteArray()); };
    access.Read = [this] { return fBytes.isEmpty() ? QVariant() : QVariant(fBytes); };
    Binder = new zdb::TFieldBinder(this, source, dataField, access);
}

bool TDBImage::SetBytes(const QByteArray& bytes)
{
    // A refused edit keeps the old picture.
    if (!Binder->BeginChange())
        return false;
    ShowBytes(bytes);
    Binder->Changed(true);
    return true;
}

void TDBImage::ShowBytes(const QByteArray& bytes)
{
    fBytes = bytes;
    // The pixmap is reset first, so bytes that do not decode show the caption frame, while fBytes
    // keeps them as given for Read.
    fPicture = QPixmap();
    if (!bytes.isEmpty())
        fPicture.loadFromData(bytes); // decoded from memory
    Scale();
}

// Zoomed to fit the control, keeping its proportions.
void TDBImage::Scale()
{
    if (fPicture.isNull()) {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        setText(fCaption);
        return;
    }
    setFrameStyle(QFrame::NoFrame);
    // A control with no area is cleared instead of being given a picture scaled to an empty size.
    if (width() <= 0 || height() <= 0)
        clear();
    else
        setPixmap(fPicture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TDBImage::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Scale();
}

void TDBImage::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a left button released inside the control counts, so a press dragged out of it clicks
    // nothing.
    if (event->button() == Qt::LeftButton && OnClick && rect().contains(event->position().toPoint()))
        OnClick();
}

TDBRadioGroup::TDBRadioGroup(const QString& caption, const QStringList& items, zdb::TDataSource& source,
    const QString& dataField, QWidget* parent)
    : QGroupBox(caption, parent)
    , fGroup(new QButtonGroup(this))
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(0);
    int id = 0;
    for (const QString& item : items) {
        auto button = new QRadioButton(item, this);
        // Each button's events pass through this group's eventFilter, which can refuse the press.
        button->installEventFilter(this);
        fGroup->addButton(button, id++);
        layout->addWidget(button);
    }
    zdb::TWidgetAccess access;
    access.Show = [this](const zdb::TField* field) { ShowValue(field ? field->AsString() : QString()); };
    // A group with no checked button reads as a null value.
    access.Read = [this] { return Value().isNull() ? QVariant() : QVariant(Value()); };
    fBinder = new zdb::TFieldBinder(this, source, dataField, access);
    // buttonClicked follows user clicks, not the setChecked calls of ShowValue, so showing a value
    // never marks the field changed.
    connect(fGroup, &QButtonGroup::buttonClicked, this, [this] {
        fBinder->Changed(true);
        if (OnChange)
            OnChange();
    });
}

QString TDBRadioGroup::Value() const
{
    const QAbstractButton* checked = fGroup->checkedButton();
    return checked ? checked->text() : QString();
}

void TDBRadioGroup::ShowValue(const QString& value)
{
    // Exclusivity is turned off so that every button can be unchecked when the value matches no
    // item; an exclusive group keeps its checked button checked.
    fGroup->setExclusive(false);
    for (QAbstractButton* button : fGroup->buttons())
        button->setChecked(button->text() == value);
    fGroup->setExclusive(true);
}

// The edit starts before a button is chosen; a refused one chooses nothing.
bool TDBRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse press, or a Space key press, on a button asks the binder first. Returning true
    // swallows the event, so the button is not chosen.
    const bool press = event->type() == QEvent::MouseButtonPress
        || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
    if (press && fBinder && !fBinder->BeginChange())
        return true;
    return QGroupBox::eventFilter(watched, event);
}
