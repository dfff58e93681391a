/*
 * Keeps four actions (copy, paste, cut, undo) in step with whichever text editor has the focus.
 * The constructor routes focus changes to Follow, clipboard changes to Update, and each action's
 * trigger to Run with the matching slot name. Follow maps the focused widget to its editor, drops
 * the connections to the previous editor and connects the new one's change signals to Update.
 * Update checks fAllowed, asks CanDo what the editor allows and enables each action from the
 * answer.
 */
#include "EditCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// All false by default: this is the answer for no editor, an unknown widget kind or commands not
// allowed, and it disables every action.
struct TCanDo {
    bool Copy = false, Paste = false, Cut = false, Undo = false;
};

bool ClipboardHasText()
{
    return !QGuiApplication::clipboard()->text().isEmpty();
}

// The text editor a focused widget edits with (an editable list edits in its line).
QWidget* EditorOf(QWidget* focused)
{
    // A combo box that isn't editable has no line edit, so it yields null here and the commands
    // stay off.
    if (auto list = qobject_cast<QComboBox*>(focused))
        return list->lineEdit();
    if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QTextEdit*>(focused)
        || qobject_cast<QPlainTextEdit*>(focused))
        return focused;
    return nullptr;
}

template <class TText> TCanDo CanDoInText(const TText* text)
{
    const bool selected = text->textCursor().hasSelection();
    const bool editable = !text->isReadOnly();
    // Copy needs only a selection, so it works in read-only text; cut needs a selection and write
    // access; undo also needs the widget's undo/redo switched on.
    return { selected, editable && text->canPaste(), selected && editable,
        editable && text->isUndoRedoEnabled() && text->document()->isUndoAvailable() };
}

TCanDo CanDo(const QWidget* editor)
{
    if (auto line = qobject_cast<const QLineEdit*>(editor)) {
        // A selection in a masked line (any echo mode but Normal) counts as none, so copy and cut
        // stay off there.
        const bool selected = line->hasSelectedText() && line->echoMode() == QLineEdit::Normal;
        const bool editable = !line->isReadOnly();
        return { selected, editable && ClipboardHasText(), selected && editable,
            editable && line->isUndoAvailable() };
    }
    if (auto text = qobject_cast<const QTextEdit*>(editor))
        return CanDoInText(text);
    if (auto text = qobject_cast<const QPlainTextEdit*>(editor))
        return CanDoInText(text);
    return {};
}

} // namespace

TEditCommands::TEditCommands(QAction* copy, QAction* paste, QAction* cut, QAction* undo, QObject* parent)
    : QObject(parent)
    , fCopy(copy)
    , fPaste(paste)
    , fCut(cut)
    , fUndo(undo)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TEditCommands::Update);
    connect(fCopy, &QAction::triggered, this, [this] { Run("copy"); });
    connect(fPaste, &QAction::triggered, this, [this] { Run("paste"); });
    connect(fCut, &QAction::triggered, this, [this] { Run("cut"); });
    connect(fUndo, &QAction::triggered, this, [this] { Run("undo"); });
    Follow(QApplication::focusWidget());
}

void TEditCommands::SetAllowed(bool allowed)
{
    fAllowed = allowed;
    Update();
}

template <class TText> void TEditCommands::WatchText(TText* text)
{
    fEditorSignals << connect(text, &TText::selectionChanged, this, &TEditCommands::Update)
                   << connect(text, &TText::textChanged, this, &TEditCommands::Update)
                   << connect(text, &TText::undoAvailable, this, &TEditCommands::Update);
}

void TEditCommands::Follow(QWidget* focused)
{
    QWidget* editor = EditorOf(focused);
    // Reconnecting only on a change avoids doubled connections that would call Update once for
    // each copy.
    if (editor != fEditor) {
        for (const QMetaObject::Connection& connection : fEditorSignals)
            disconnect(connection);
        fEditorSignals.clear();
        fEditor = editor;
        // A QLineEdit's undo state is re-read by Update on each text or selection change.
        if (auto line = qobject_cast<QLineEdit*>(editor))
            fEditorSignals << connect(line, &QLineEdit::selectionChanged, this, &TEditCommands::Update)
                           << connect(line, &QLineEdit::textChanged, this, &TEditCommands::Update);
        else if (auto text = qobject_cast<QTextEdit*>(editor))
            WatchText(text);
        else if (auto text = qobject_cast<QPlainTextEdit*>(editor))
            WatchText(text);
    }
    Update();
}

void TEditCommands::Update()
{
    const TCanDo can = fAllowed && fEditor ? CanDo(fEditor) : TCanDo {};
    fCopy->setEnabled(can.Copy);
    fPaste->setEnabled(can.Paste);
    fCut->setEnabled(can.Cut);
    fUndo->setEnabled(can.Undo);
}

void TEditCommands::Run(const char* slot)
{
    // The command is invoked on the editor by slot name, and the state is re-read right after it,
    // since a cut, for instance, clears the selection.
    if (fEditor)
        QMetaObject::invokeMethod(fEditor, slot);
    Update();
}
