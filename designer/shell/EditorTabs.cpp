/*
 * Keeps the list of open editor pages in step with the tab widget. OpenEditor reuses the page of a
 * kind and id or creates one. User tab switches and closes run through CurrentChanged and
 * RemovePage, which activate the front editor and emit PagesChanged. When this code itself adds,
 * selects or removes a page, it blocks the tab widget's signals and calls CurrentChanged once
 * afterwards, after the page list is consistent. Before each change the extra tool panels are
 * hidden with a delay, so the editor that becomes active can lend its own.
 */
#include "EditorTabs.h"

#include "DesignObjects.h"
#include "ToolPanels.h"

#include <QSignalBlocker>
#include <QTabWidget>

TEditorTabs::TEditorTabs(QTabWidget& pages, TToolPanels& tools, QObject* parent)
    : QObject(parent), fPages(pages), fTools(tools)
{
    fPages.setTabsClosable(true);
    connect(&fPages, &QTabWidget::currentChanged, this, [this] {
        fTools.HideAdditionalToolsDelayed();
        CurrentChanged();
    });
    connect(&fPages, &QTabWidget::tabCloseRequested, this, &TEditorTabs::CloseRequested);
}

int TEditorTabs::Count() const
{
    return int(fEditors.size());
}

int TEditorTabs::IndexOf(const TEditor* editor) const
{
    // QTabWidget::indexOf gives -1 for a widget that is on no page.
    return editor ? fPages.indexOf(const_cast<TEditor*>(editor)) : -1;
}

QString TEditorTabs::PageCaption(const TPage& page) const
{
    return ObjectKindText(page.Kind) + QLatin1Char(' ') + page.Caption;
}

TEditor* TEditorTabs::FindEditor(int kind, int id) const
{
    for (const TPage& p : fEditors)
        if (p.Kind == kind && p.Id == id)
            return p.Editor;
    return nullptr;
}

TEditor* TEditorTabs::OpenEditor(int kind, int id, const QString& caption, const TEditorFactory& create)
{
    fTools.HideAdditionalToolsDelayed();
    TEditor* editor = FindEditor(kind, id);
    if (!editor) {
        // The new editor stays in the unique_ptr until addTab takes it; from then on the tab
        // widget is its parent.
        std::unique_ptr<TEditor> created = create();
        editor = created.get();
        fEditors.append({editor, kind, id, caption});
        const QSignalBlocker quiet(&fPages);
        fPages.addTab(created.release(), PageCaption(fEditors.last()));
        editor->setWindowTitle(PageCaption(fEditors.last()));
    }
    {
        const QSignalBlocker quiet(&fPages);
        // Blocked so that the tab widget does not run CurrentChanged on its own. The explicit call
        // below also activates a page that was already current, for which no signal would come.
        fPages.setCurrentWidget(editor);
    }
    CurrentChanged();
    return editor;
}

void TEditorTabs::CurrentChanged()
{
    fActive = qobject_cast<TEditor*>(fPages.currentWidget());
    if (fActive)
        fActive->Activate();
    emit PagesChanged();
}

bool TEditorTabs::CanCloseEditors()
{
    for (int i = 0; i < fPages.count(); ++i)
        if (auto* editor = qobject_cast<TEditor*>(fPages.widget(i)); editor && !editor->CloseQuery())
            return false;
    return true;
}

void TEditorTabs::RemovePage(int index)
{
    auto* editor = qobject_cast<TEditor*>(fPages.widget(index));
    fTools.DropSave();
    fTools.HideAdditionalToolsDelayed();
    // Entries whose editor was deleted elsewhere (a null QPointer) are dropped in the same pass.
    fEditors.removeIf([&](const TPage& p) { return p.Editor == editor || !p.Editor; });
    if (fActive == editor)
        fActive = nullptr;
    {
        const QSignalBlocker quiet(&fPages);
        // With signals blocked, the next page is not activated while the removed editor still
        // exists; callers run CurrentChanged or emit PagesChanged afterwards.
        fPages.removeTab(index);
    }
    // removeTab does not delete the widget, so the editor is freed here after its entry and tab
    // are gone.
    delete editor; // its going schedules the hiding of the tools
}

void TEditorTabs::CloseRequested(int index)
{
    auto* editor = qobject_cast<TEditor*>(fPages.widget(index));
    if (!editor || !editor->CloseQuery())
        return;
    RemovePage(index);
    CurrentChanged(); // the editor now in front takes the tools and Save back
}

void TEditorTabs::CloseEditors()
{
    while (fPages.count() > 0)
        RemovePage(fPages.count() - 1);
    fActive = nullptr;
    emit PagesChanged();
}

void TEditorTabs::Translate()
{
    for (const TPage& p : fEditors)
        if (const int i = IndexOf(p.Editor); i >= 0) {
            fPages.setTabText(i, PageCaption(p));
            p.Editor->setWindowTitle(PageCaption(p));
            p.Editor->Translate();
        }
    // The active editor lends its tools again with the new texts; KeepingFront is what keeps the
    // ribbon on the page it shows.
    if (fActive)
        fTools.KeepingFront([this] { fActive->Activate(); });
}
