// The script events of a form's controls: change, click, double click and mouse tracking.
#include "FormScriptHost.h"

#include "DBControls.h"
#include "UForm.h"
#include "UMain.h"
#include "sDBRate.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace {

// Kinds whose click comes from the control's own signal, or that have none for scripts.
bool ClickedBySignal(TDesignFieldType type)
{
    // Buttons and checkboxes report clicks through clicked and Rate through OnClick, while Image
    // gets no script click in ConnectControl; the event filter skips all four kinds.
    switch (type) {
    case TDesignFieldType::Button:
    case TDesignFieldType::Checkbox:
    case TDesignFieldType::Rate:
    case TDesignFieldType::Image:
        return true;
    default:
        return false;
    }
}

bool HasDblClick(TDesignFieldType type)
{
    // Double-click scripts run for every kind except image, checkbox and button.
    return type != TDesignFieldType::Image && type != TDesignFieldType::Checkbox
        && type != TDesignFieldType::Button;
}

} // namespace

void TFormScriptHost::ConnectControls()
{
    // Each design field is matched to its widget by ControlName; fields without a widget, shapes
    // and views get no entry, so scripts cannot address them.
    for (const TFormField& field : fForm.Design().Fields) {
        auto control = fForm.findChild<QWidget*>(field.ControlName());
        if (!control || field.Type == TDesignFieldType::Shape || field.Type == TDesignFieldType::View)
            continue;
        fControls.insert(field.ControlName().toUpper(), { control, field.Type });
        ConnectControl(control, field.Type);
    }
}

void TFormScriptHost::ConnectControl(QWidget* control, TDesignFieldType type)
{
    // The filter is set on the control and on each child widget it has now, each mapped back to
    // the control, so a click on an inner part counts as a click on the control; children added
    // later are not watched.
    control->installEventFilter(this);
    fWatched.insert(control, control);
    for (QWidget* part : control->findChildren<QWidget*>()) {
        part->installEventFilter(this);
        fWatched.insert(part, control);
    }
    const auto change = [this, control] { fMain.Guard([&] { RunControl("ON CHANGE OF ", TScriptEvent::Change, control); }); };
    const auto clickChange = [this, control] { fMain.Guard([&] { ClickChange(control); }); };
    const auto click = [this, control] { fMain.Guard([&] { RunControl("ON CLICK OF ", TScriptEvent::Click, control); }); };
    switch (type) {
    case TDesignFieldType::Text:
    case TDesignFieldType::Numeric:
    case TDesignFieldType::Currency:
    case TDesignFieldType::Password:
        // textEdited fires only when the user types, not when the binder fills the text while
        // moving between records, so navigation does not run ON CHANGE.
        connect(qobject_cast<QLineEdit*>(control), &QLineEdit::textEdited, this, change);
        break;
    case TDesignFieldType::Memo: {
        auto memo = qobject_cast<QPlainTextEdit*>(control);
        // textChanged also fires when text is set by code, so the focus check limits the change
        // script to the user's own typing.
        connect(memo, &QPlainTextEdit::textChanged, this, [memo, change] {
            if (memo->hasFocus())
                change();
        });
        break;
    }
    case TDesignFieldType::List:
        if (auto lookup = qobject_cast<TsDBLookupComboBoxEx*>(control)) {
            // A lookup runs its click script and then its change script when an item is picked;
            // eventFilter leaves its mouse releases alone.
            connect(lookup, &QComboBox::activated, this, clickChange);
        } else if (auto list = qobject_cast<QComboBox*>(control)) {
            // A value list runs its change script when an item is picked and, if it is editable,
            // on each typed edit.
            connect(list, &QComboBox::activated, this, change);
            if (list->lineEdit())
                connect(list->lineEdit(), &QLineEdit::textEdited, this, change);
        }
        break;
    case TDesignFieldType::Date:
        connect(qobject_cast<TsDBDateEditEx*>(control), &TsDBDateEditEx::DateChanged, this, change);
        break;
    case TDesignFieldType::Checkbox:
        connect(qobject_cast<QAbstractButton*>(control), &QAbstractButton::clicked, this, clickChange);
        break;
    case TDesignFieldType::Rate:
        qobject_cast<TsDBRate*>(control)->OnClick = clickChange; // before the value changes
        break;
    case TDesignFieldType::RadioButton:
        qobject_cast<TDBRadioGroup*>(control)->OnChange = change;
        break;
    case TDesignFieldType::Button:
        connect(qobject_cast<QAbstractButton*>(control), &QAbstractButton::clicked, this, click);
        break;
    default:
        break;
    }
}

// Always returns false, so the widget still receives every event after the script has run.
bool TFormScriptHost::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    QWidget* control = fWatched.value(watched);
    if (!control)
        return false;
    const TControl* info = Control(control->objectName());
    if (!info)
        return false;
    // Enter and Leave count only on the control itself, and Leave only while that control is the
    // hovered one.
    if (type == QEvent::Enter && watched == control)
        fMain.Guard([&] { MouseEnter(control); });
    else if (type == QEvent::Leave && watched == control && fHover == control)
        fMain.Guard([&] { MouseLeave(control); });
    else if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && !ClickedBySignal(info->Type) && !qobject_cast<TsDBLookupComboBoxEx*>(control)) {
        // A left click on a fixed image runs its click script and then its change script.
        if (info->Type == TDesignFieldType::FixedImage)
            fMain.Guard([&] { ClickChange(control); });
        else
            fMain.Guard([&] { RunControl("ON CLICK OF ", TScriptEvent::Click, control); });
    } else if (type == QEvent::MouseButtonDblClick && HasDblClick(info->Type))
        fMain.Guard([&] { RunControl("ON DBLCLICK OF ", TScriptEvent::DblClick, control); });
    return false;
}

void TFormScriptHost::RunControl(const QString& prefix, TScriptEvent event, QWidget* control, bool busy)
{
    const QString name = control->objectName();
    RunScript(prefix + name, event, name, busy);
}

void TFormScriptHost::ClickChange(QWidget* control)
{
    // If the click script destroys the control, the pointer becomes null and the change script is
    // skipped.
    QPointer<QWidget> alive(control);
    RunControl("ON CLICK OF ", TScriptEvent::Click, control);
    if (alive)
        RunControl("ON CHANGE OF ", TScriptEvent::Change, control);
}

void TFormScriptHost::MouseEnter(QWidget* control)
{
    // A repeated Enter on the hovered control does nothing, and entering a new control first runs
    // the old one's leave script, so only one control is hovered at a time.
    if (fHover == control)
        return;
    if (fHover)
        MouseLeave(fHover);
    fHover = control;
    // Mouse-move scripts run with busy set to false, so moving the mouse never shows the wait
    // cursor.
    RunControl("ON MOVE OF ", TScriptEvent::MouseOver, control, false);
}

void TFormScriptHost::MouseLeave(QWidget* control)
{
    fHover = nullptr;
    RunControl("ON MOVE OF ", TScriptEvent::MouseLeave, control, false);
}
