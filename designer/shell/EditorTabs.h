#pragma once

#include "Editor.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QTabWidget;
class TToolPanels;

// The editor pages of the main window, one per design object, keyed by the object's kind and
// id (never by the translated caption). The page caption is the kind's text and the object's.
class TEditorTabs : public QObject {
    Q_OBJECT
public:
    using TEditorFactory = std::function<std::unique_ptr<TEditor>()>;

    TEditorTabs(QTabWidget& pages, TToolPanels& tools, QObject* parent = nullptr);

    // Activates the object's page, or creates its editor on a new page first.
    TEditor* OpenEditor(int kind, int id, const QString& caption, const TEditorFactory& create);
    TEditor* FindEditor(int kind, int id) const;
    TEditor* ActiveEditor() const { return fActive; }
    int Count() const;

    // Asks every editor in tab order; the first refusal stops and gives false.
    bool CanCloseEditors();
    // Frees every page with its editor.
    void CloseEditors();
    // The current language for the page captions and every editor; the active editor lends its
    // tools again with their new titles, the ribbon keeping the page it shows.
    void Translate();

signals:
    void PagesChanged(); // a page came, went or became the active one

private:
    struct TPage {
        QPointer<TEditor> Editor;
        int Kind;
        int Id;
        QString Caption;
    };

    int IndexOf(const TEditor* editor) const;
    QString PageCaption(const TPage& page) const;
    void CurrentChanged();
    void CloseRequested(int index);
    void RemovePage(int index);

    QTabWidget& fPages;
    TToolPanels& fTools;
    QList<TPage> fEditors;
    QPointer<TEditor> fActive;
};
