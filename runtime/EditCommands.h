#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

// The standard edit commands (copy, paste, cut, undo) act on the focused text editor and are
// enabled only while they can act on it: a selection to copy or cut, an editable text and a
// clipboard text to paste, a change to undo.
class TEditCommands : public QObject {
public:
    TEditCommands(QAction* copy, QAction* paste, QAction* cut, QAction* undo, QObject* parent);

    // Whether the commands may act at all (the user is in).
    void SetAllowed(bool allowed);

private:
    void Follow(QWidget* focused);
    template <class TText> void WatchText(TText* text);
    void Update();
    void Run(const char* slot);

    QAction *fCopy, *fPaste, *fCut, *fUndo;
    bool fAllowed = false;
    QPointer<QWidget> fEditor;
    QList<QMetaObject::Connection> fEditorSignals;
};
