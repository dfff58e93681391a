/*
 * Binds a widget to one field of a data source's data set. A TLink subclass of TDataLink turns the
 * data set's notifications into Load, UpdateReadOnly and StoreNow calls on the binder. The
 * constructor connects the widget's own signals to Changed and Store, and for each known kind of
 * widget fills fAccess with the Show and Read functions that Load and StoreNow go through. The
 * event filter lets a key, click, wheel, drop or input-method event reach the widget only when the
 * data set already edits or BeginChange starts an edit. fPending marks a change that is in the
 * widget but not yet in the field.
 */
#include "TFieldBinder.h"

#include "TDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

namespace zdb {

// A new record, a reopened data set or a changed data set drops any pending change before the
// value is shown again, because the typed text belonged to the record that was left.
class TFieldBinder::TLink : public TDataLink {
public:
    explicit TLink(TFieldBinder& binder) : fBinder(binder) {}

protected:
    void ActiveChanged() override { Reload(); }
    void DataSetChanged() override { Reload(); }
    void CurrentChanged() override { Reload(); }
    void RecordChanged(const TField* field) override
    {
        // A null field means the whole record changed, so a waiting change is dropped as well; a
        // change to a single field reloads only the bound one, its name compared without case.
        if (!field)
            fBinder.fPending = false;
        if (!field || field->FieldName().compare(fBinder.fFieldName, Qt::CaseInsensitive) == 0)
            fBinder.Load();
    }
    void StateChanged() override { fBinder.UpdateReadOnly(); }
    // Reached through TDataSet::UpdateRecord, which a navigator calls before every command but
    // Cancel; a value the field refuses throws out of StoreNow to that caller.
    void UpdateRecord() override { fBinder.StoreNow(); }

private:
    void Reload()
    {
        fBinder.fPending = false;
        fBinder.Load();
        fBinder.UpdateReadOnly();
    }
    TFieldBinder& fBinder;
};

namespace {

// Keys that change a text's content: the editing shortcuts listed, Backspace and Delete, and any
// key that yields printable text while Ctrl and Alt are up, so shortcuts such as Ctrl+A start no
// edit.
bool IsTextKey(const QKeyEvent* key)
{
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo)
        || key->matches(QKeySequence::Redo) || key->matches(QKeySequence::DeleteStartOfWord)
        || key->matches(QKeySequence::DeleteEndOfWord) || key->matches(QKeySequence::DeleteEndOfLine))
        return true;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    const QString text = key->text();
    return !text.isEmpty() && text[0].isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Keys that move the focus, close, confirm or are bare modifiers; for a combo box that is not
// editable, every other key counts as a change because it may pick another item.
bool IsNavigationKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || key == Qt::Key_Return
        || key == Qt::Key_Enter || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
        || key == Qt::Key_Meta || key == Qt::Key_Left || key == Qt::Key_Right;
}

} // namespace

TFieldBinder::TFieldBinder(QWidget* widget, TDataSource& source, const QString& fieldName)
    : QObject(widget), fWidget(widget), fSource(source), fFieldName(fieldName), fLink(std::make_unique<TLink>(*this))
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        fKind = TKind::LineEdit;
        fAccess.Show = [this, edit](const TField* field) {
            // A text field of positive Size caps the length; otherwise 32767, QLineEdit's default,
            // is put back, so a cap set for an earlier field does not remain.
            const int maxLength = field && field->Kind() == TFieldKind::Text && field->Size() > 0 ? field->Size() : 32767;
            if (maxLength != edit->maxLength())
                edit->setMaxLength(maxLength);
            // an amount reads as one while typed too; its symbol is left out when it is read
            QString text;
            if (field)
                text = edit->hasFocus() && !field->Currency() ? field->AsString() : field->DisplayText();
            if (text != edit->text()) // the same text keeps the selection and the cursor
                edit->setText(text);
        };
        fAccess.Read = [edit] { return QVariant(edit->text()); };
        // textEdited comes only from the user and not from setText, so Load never counts as a
        // change; editingFinished, on Return or a focus loss, writes the text.
        connect(edit, &QLineEdit::textEdited, this, [this] { Changed(false); });
        connect(edit, &QLineEdit::editingFinished, this, [this] { StoreUnlessWindowLeft(); });
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        fKind = TKind::PlainText;
        fAccess.Show = [memo](const TField* field) {
            const QString text = field ? field->AsString() : QString();
            if (text != memo->toPlainText())
                memo->setPlainText(text);
        };
        fAccess.Read = [memo] { return QVariant(memo->toPlainText()); };
        // textChanged also fires on setPlainText, so fLoading keeps Load's own changes from
        // counting; the text is written on focus out in eventFilter.
        connect(memo, &QPlainTextEdit::textChanged, this, [this] {
            if (!fLoading)
                Changed(false);
        });
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        fKind = TKind::CheckBox;
        fAccess.Show = [check](const TField* field) { check->setChecked(field && field->AsBoolean()); };
        fAccess.Read = [check] { return QVariant(check->isChecked()); };
        // clicked, unlike toggled, comes only from the user; a check box writes at once.
        connect(check, &QCheckBox::clicked, this, [this] { Changed(true); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        fKind = TKind::ComboBox;
        fAccess.Show = [combo](const TField* field) {
            const QString text = field ? field->AsString() : QString();
            if (combo->isEditable()) {
                if (text != combo->currentText()) // the same text keeps the selection
                    combo->setEditText(text);
            }
            else
                combo->setCurrentIndex(combo->findText(text));
        };
        fAccess.Read = [combo] { return combo->currentIndex() < 0 && !combo->isEditable() ? QVariant() : QVariant(combo->currentText()); };
        connect(combo, &QComboBox::activated, this, [this] { Changed(true); });
        // An editable combo box's line edit receives the keys itself, so it is filtered too and
        // writes like a QLineEdit.
        if (QLineEdit* edit = combo->lineEdit()) {
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textEdited, this, [this] { Changed(false); });
            connect(edit, &QLineEdit::editingFinished, this, [this] { StoreUnlessWindowLeft(); });
        }
    } else if (auto* date = qobject_cast<QDateTimeEdit*>(widget)) {
        fKind = TKind::DateTime;
        if (date->specialValueText().isEmpty())
            date->setSpecialValueText(QStringLiteral(" ")); // the minimum stands for no date
        fAccess.Show = [date](const TField* field) {
            const QDateTime value = field ? field->AsDateTime() : QDateTime();
            // A null or invalid value shows the minimum, which Read turns back into a null
            // QVariant.
            date->setDateTime(value.isValid() ? value : date->minimumDateTime());
        };
        fAccess.Read = [date] {
            if (date->dateTime() == date->minimumDateTime())
                return QVariant();
            return QVariant(date->dateTime());
        };
        connect(date, &QDateTimeEdit::dateTimeChanged, this, [this] {
            if (!fLoading)
                Changed(true);
        });
    }
    // Last, after fKind and fAccess are set, because SetDataSource shows the value at once through
    // them.
    Attach();
}

// fKind stays Custom: no event filter is installed, so the widget itself must call BeginChange and
// Changed.
TFieldBinder::TFieldBinder(QWidget* widget, TDataSource& source, const QString& fieldName, TWidgetAccess access)
    : QObject(widget)
    , fWidget(widget)
    , fSource(source)
    , fFieldName(fieldName)
    , fAccess(std::move(access))
    , fLink(std::make_unique<TLink>(*this))
{
    Attach();
}

TFieldBinder::~TFieldBinder() = default;

void TFieldBinder::Attach()
{
    // Saved before the link is set, since UpdateReadOnly, reached through it, may switch the
    // widget to NoFocus.
    if (fWidget)
        fFocusPolicy = fWidget->focusPolicy();
    if (fWidget && fKind != TKind::Custom)
        fWidget->installEventFilter(this);
    fLink->SetDataSource(&fSource); // shows the value
}

TField* TFieldBinder::Field() const
{
    const TDataSet* dataSet = fLink->DataSet();
    return dataSet && dataSet->Active() ? dataSet->FindField(fFieldName) : nullptr;
}

void TFieldBinder::Load()
{
    // fKeepWidget is set in Changed while the edit starts: that edit notifies the link, and a
    // reload would overwrite what the user just pasted.
    if (!fWidget || !fAccess.Show || fKeepWidget)
        return;
    fLoading = true;
    // An exception from Show goes to the source's HandleError rather than out of a data-set
    // notification.
    try {
        fAccess.Show(Field());
    } catch (const std::exception& e) {
        fSource.HandleError(e);
    }
    fLoading = false;
}

bool TFieldBinder::CanEdit() const
{
    const TField* field = Field();
    if (!field || field->ReadOnly() || !field->DataSet().CanModify())
        return false;
    const TDataSetState state = field->DataSet().State();
    // Outside edit and insert state an edit must still be startable: a MayEdit callback, when the
    // source has one, decides; without one editing is allowed.
    return state == TDataSetState::Edit || state == TDataSetState::Insert || !fSource.MayEdit
        || fSource.MayEdit();
}

// Texts turn read-only; the other widgets, which have no such state, take no focus. Each is
// marked with the property "readOnly", which the skins draw.
void TFieldBinder::UpdateReadOnly()
{
    QWidget* widget = fWidget.data();
    if (!widget)
        return;
    const bool readOnly = !CanEdit();
    if (widget->property("readOnly").toBool() == readOnly && widget->property("readOnly").isValid())
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setReadOnly(readOnly);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        memo->setReadOnly(readOnly);
    else if (auto* date = qobject_cast<QDateTimeEdit*>(widget))
        date->setReadOnly(readOnly);
    else {
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
            combo->lineEdit()->setReadOnly(readOnly);
        // The current policy is saved on the way to read-only, so that leaving read-only restores
        // it rather than the constructor's.
        if (readOnly)
            fFocusPolicy = widget->focusPolicy();
        widget->setFocusPolicy(readOnly ? Qt::NoFocus : fFocusPolicy);
        widget->setProperty("readOnly", readOnly);
    }
    // The window's colour behind the value, as the style draws a disabled field, also on the
    // face of a list, which the style draws as a button; a skin's style sheet draws its own. A
    // style sheet's unpolish puts back the palette its polish found: the colours change in
    // between, or a widget with a sheet of its own would keep its first ones.
    QStyle* style = widget->style();
    style->unpolish(widget);
    if (readOnly != fColoursReadOnly) {
        QPalette palette = widget->palette();
        const bool list = qobject_cast<QComboBox*>(widget) != nullptr;
        // in each group, so that a disabled control keeps the disabled colours
        for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
            if (readOnly) {
                // On entering read-only the widget's own colours are kept in fColours; leaving
                // read-only puts them back.
                fColours.setColor(group, QPalette::Base, palette.color(group, QPalette::Base));
                fColours.setColor(group, QPalette::Button, palette.color(group, QPalette::Button));
            }
            const QColor window = palette.color(group, QPalette::Window);
            const QColor base = fColours.color(group, QPalette::Base);
            palette.setColor(group, QPalette::Base, readOnly ? window : base);
            const QColor face = fColours.color(group, QPalette::Button);
            if (list)
                palette.setColor(group, QPalette::Button, readOnly ? window.darker(106) : face);
        }
        widget->setPalette(palette);
        fColoursReadOnly = readOnly;
    }
    style->polish(widget);
}

// True when the data set already edits or inserts, or when Edit succeeds through Guard.
bool TFieldBinder::BeginChange()
{
    TDataSet* dataSet = fLink->DataSet();
    if (!dataSet || !dataSet->Active() || !CanEdit())
        return false;
    if (dataSet->State() == TDataSetState::Edit || dataSet->State() == TDataSetState::Insert)
        return true;
    if (fSource.Guard([dataSet] { dataSet->Edit(); }))
        return true;
    fPending = false;
    Load(); // refused: the widget shows the record as it is
    return false;
}

void TFieldBinder::Changed(bool storeNow)
{
    if (fLoading)
        return;
    // A change no key started (a paste, a cut or an undo by a command) is already in the widget:
    // the edit it starts does not show the record's old value over it.
    fKeepWidget = true;
    const bool started = BeginChange();
    fKeepWidget = false;
    // BeginChange reloads only after a failed Edit; this Load also covers a refusal by CanEdit,
    // where no edit was tried.
    if (!started) {
        Load();
        return;
    }
    fPending = true;
    // Text widgets pass false and write later, on editingFinished, on focus out or through
    // UpdateRecord.
    if (storeNow)
        Store();
}

void TFieldBinder::StoreNow()
{
    if (!fPending || !fAccess.Read)
        return;
    TField* field = Field();
    // With the data set closed or the field missing there is nothing to write into, so the change
    // is dropped.
    if (!field) {
        fPending = false;
        return;
    }
    const QVariant value = fAccess.Read();
    // Cleared before the write and set again only on failure, so after a throw the value stays
    // pending and the next post or exit tries it again.
    fPending = false;
    try {
        field->SetValue(value);
    } catch (...) {
        fPending = true; // the user's text stays in the widget
        throw;
    }
}

bool TFieldBinder::Store()
{
    if (!fPending)
        return true;
    // Widgets that write at once keep no typed text to try again: after a failure they show the
    // record's value, while text widgets keep what was typed.
    const bool immediate = fKind == TKind::CheckBox || fKind == TKind::DateTime
        || (fKind == TKind::ComboBox && !static_cast<QComboBox*>(fWidget.data())->isEditable());
    if (fSource.Guard([this] { StoreNow(); }))
        return true;
    if (immediate) {
        fPending = false;
        Load();
    }
    return false;
}

// The focus taken by another window (the error box of a post, a question): the typed text
// waits in the widget for the post or the next exit, rather than being refused twice.
void TFieldBinder::StoreUnlessWindowLeft()
{
    if (!fWindowLeft)
        Store();
}

// Whether an event would change the widget's value, by kind of widget; events that only move,
// confirm or focus pass through.
bool TFieldBinder::StartsChange(QEvent* event) const
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (fKind) {
        case TKind::LineEdit:
            return IsTextKey(key);
        case TKind::PlainText:
            return IsTextKey(key) || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        case TKind::CheckBox:
            return key->key() == Qt::Key_Space || key->key() == Qt::Key_Select;
        case TKind::ComboBox:
            if (static_cast<QComboBox*>(fWidget.data())->isEditable())
                return IsTextKey(key) || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
            return !IsNavigationKey(key->key());
        case TKind::DateTime:
            return IsTextKey(key) || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down
                || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
        case TKind::Custom:
            return false;
        }
        return false;
    }
    case QEvent::InputMethod:
        return fKind == TKind::LineEdit || fKind == TKind::PlainText;
    case QEvent::Drop:
        return fKind == TKind::LineEdit || fKind == TKind::PlainText;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A click changes a check box, opens a combo box's list or steps a date edit; text widgets
        // take clicks only to place the cursor.
        return fKind == TKind::CheckBox || fKind == TKind::ComboBox || fKind == TKind::DateTime;
    case QEvent::Wheel:
        return fKind == TKind::ComboBox || fKind == TKind::DateTime;
    default:
        return false;
    }
}

bool TFieldBinder::eventFilter(QObject* watched, QEvent* event)
{
    if (StartsChange(event)) {
        const TDataSet* dataSet = fLink->DataSet();
        const bool editing = dataSet
            && (dataSet->State() == TDataSetState::Edit || dataSet->State() == TDataSetState::Insert);
        // Once an edit is running no further Edit is tried for each key; otherwise the first
        // change starts one before the widget sees it.
        if (!CanEdit() || (!editing && !BeginChange()))
            return true; // nothing happens to the widget
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A focus out for another window or a popup sets fWindowLeft, which makes
        // StoreUnlessWindowLeft leave the text pending; any other focus event clears it.
        fWindowLeft = event->type() == QEvent::FocusOut
            && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason);
        // A plain text edit has no editingFinished, so it writes on every focus out, even to
        // another window.
        if (event->type() == QEvent::FocusOut && fKind == TKind::PlainText)
            Store();
        if (!fPending && fKind == TKind::LineEdit)
            Load(); // the editable text while focused, the display text otherwise
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zdb
