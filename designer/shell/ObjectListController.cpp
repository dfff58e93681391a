/*
 * Connects the object list view, the object actions and the database connection. LoadObjects reads
 * every object through TObjectStore, builds the grouped model and reselects an entry, and every
 * create, rename, delete and move reloads the list this way. What each kind can do comes from
 * handlers registered with SetKindHandlers. UpdateActions enables the actions from the connection,
 * the selection, the object counts and the open editors. Commands run inside fErrors.Guard.
 */
#include "ObjectListController.h"

#include "Connection.h"
#include "EditorTabs.h"
#include "ErrorDisplay.h"
#include "GroupedListView.h"
#include "InputBox.h"
#include "MessageBox.h"
#include "ObjectIcons.h"
#include "ObjectStore.h"
#include "ULang.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

TObjectListController::TObjectListController(QWidget& window, TGroupedListView& list, zdb::TConnection& connection,
                                             TEditorTabs& tabs, int& currentObjectId, const TErrorDisplay& errors,
                                             const TObjectListActions& actions)
    : QObject(&window), Actions(actions), fWindow(window), fList(list), fConnection(connection), fTabs(tabs),
      fCurrentObjectId(currentObjectId), fErrors(errors)
{
    const TObjectListActions& a = Actions;
    fList.setObjectName(QStringLiteral("lvObjects"));
    // One icon list, indexed by kind, serves both the list entries and the create actions.
    const QList<QIcon> kinds = ObjectKindIcons();
    fList.SetImages(kinds);
    a.CreateForm->setIcon(kinds[otForm]);
    a.CreateView->setIcon(kinds[otView]);
    a.CreateReport->setIcon(kinds[otReport]);
    a.CreateQStat->setIcon(kinds[otQStat]);

    // Rename and delete keys act only in the list, so editors keep F2 and Delete.
    for (auto [action, key] : {std::pair{a.Rename, Qt::Key_F2}, std::pair{a.Delete, Qt::Key_Delete}}) {
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WidgetShortcut);
        fList.addAction(action);
    }
    // Added to the window with the default context, so F5 refreshes from anywhere in it.
    a.Refresh->setShortcut(QKeySequence(Qt::Key_F5));
    fWindow.addAction(a.Refresh);

    // Each command runs through fErrors.Guard, so an exception is shown there instead of leaving
    // the slot.
    const auto guarded = [this](QAction* action, std::function<void()> command) {
        connect(action, &QAction::triggered, this, [this, command] { fErrors.Guard(command); });
    };
    guarded(a.Edit, [this] { Edit(); });
    guarded(a.CreateForm, [this] { Create(otForm); });
    guarded(a.CreateView, [this] { Create(otView); });
    guarded(a.CreateReport, [this] { Create(otReport); });
    guarded(a.CreateQStat, [this] { Create(otQStat); });
    guarded(a.Rename, [this] { Rename(); });
    guarded(a.Delete, [this] { Delete(); });
    guarded(a.Up, [this] { Move(-1); });
    guarded(a.Down, [this] { Move(1); });
    guarded(a.Refresh, [this] { LoadObjects(-1, -1); });
    guarded(a.ExpandAll, [this] { fList.SetAllExpanded(true); });
    guarded(a.CollapseAll, [this] { fList.SetAllExpanded(false); });
    guarded(a.ViewIcon, [this] { SetStyle(TListStyle::Tile); });
    guarded(a.ViewList, [this] { SetStyle(TListStyle::SmallIcon); });
    guarded(a.ViewReport, [this] { SetStyle(TListStyle::Report); });
    // Cycles Tile, then Report, then SmallIcon, then Tile again. It triggers the style action
    // instead of calling SetStyle directly, so the action's own handler runs.
    guarded(a.View, [this] {
        switch (fList.ViewStyle()) {
        case TListStyle::Tile: Actions.ViewReport->trigger(); break;
        case TListStyle::Report: Actions.ViewList->trigger(); break;
        case TListStyle::SmallIcon: Actions.ViewIcon->trigger(); break;
        }
    });
    connect(&fList, &TGroupedListView::EntryActivated, this, [this] {
        // Enablement is refreshed first, so activation only opens an editor when editing is
        // allowed for that entry.
        UpdateActions();
        if (Actions.Edit->isEnabled())
            Actions.Edit->trigger();
    });
    connect(&fList, &TGroupedListView::SelectionChanged, this, &TObjectListController::UpdateActions);
    connect(&fTabs, &TEditorTabs::PagesChanged, this, &TObjectListController::UpdateActions);

    pplvObjects = new QMenu(&fWindow);
    pplvObjects->setObjectName(QStringLiteral("pplvObjects"));
    pplvObjects->addActions({a.Edit, a.Delete, a.Rename, a.Save, a.Down, a.Up, a.CollapseAll, a.ExpandAll});
    fList.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&fList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Refreshed before the menu opens, so its items match the current selection and
        // connection.
        UpdateActions();
        pplvObjects->popup(fList.mapToGlobal(at));
    });

    // No is the default button.
    Confirm = [this](const QString& question) { // a stray Enter deletes nothing
        return MessageDlg(&fWindow, question, TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No)
            == QMessageBox::Yes;
    };
    // The caption is edited in place. The result is false when the user cancels.
    AskCaption = [this](QString& caption) {
        return InputQuery(&fWindow, Language.SectionText("frmMain", "inputRename"),
                          Language.SectionText("frmMain", "inputNewCaption"), caption);
    };
    UpdateActions();
}

void TObjectListController::SetKindHandlers(int kind, TObjectKindHandlers handlers)
{
    // Each handler is registered on its own: the editor and the creation dialog of a kind
    // may come from different places.
    TObjectKindHandlers& registered = fKinds.at(kind);
    if (handlers.CreateEditor)
        registered.CreateEditor = std::move(handlers.CreateEditor);
    if (handlers.Create)
        registered.Create = std::move(handlers.Create);
    // Registering a handler can enable Edit or Create, so the actions are recomputed.
    UpdateActions();
}

void TObjectListController::SetViewButton(QAbstractButton* button)
{
    fViewButton = button;
    const TListStyle style = fList.ViewStyle();
    // Chooses the same action for each style as SetStyle does, so the button starts with the icon
    // of the current style.
    button->setIcon((style == TListStyle::Tile ? Actions.ViewIcon : style == TListStyle::Report ? Actions.ViewReport
                                                                                                : Actions.ViewList)
                        ->icon());
}

void TObjectListController::Translate()
{
    fList.SetColumns({Language.SectionText("frmMain", "lvObjects.Columns[0].Caption"),
                      Language.SectionText("frmMain", "lvObjects.Columns[1].Caption"),
                      Language.SectionText("frmMain", "lvObjects.Columns[2].Caption"),
                      Language.SectionText("frmMain", "lvObjects.Columns[3].Caption")},
                     {200, 140, 130, 130});
}

bool TObjectListController::IsOpen() const
{
    return fConnection.Connected();
}

const TListEntry* TObjectListController::Selected() const
{
    return fList.SelectedEntry();
}

void TObjectListController::UpdateActions()
{
    const TObjectListActions& a = Actions;
    const bool open = IsOpen();
    // Without a connection no entry counts as selected, which disables every action that needs
    // one.
    const TListEntry* item = open ? Selected() : nullptr;
    const TEntryRef ref = fList.Selected();
    const TGroupedListModel& model = fList.Model();
    a.Edit->setEnabled(item && fKinds[item->Kind].CreateEditor);
    a.CreateForm->setEnabled(open && fKinds[otForm].Create);
    // A view needs at least one form, a report needs a view, and a statistics query needs a form.
    a.CreateView->setEnabled(open && fCounts.Forms > 0 && fKinds[otView].Create);
    a.CreateReport->setEnabled(open && fCounts.Views > 0 && fKinds[otReport].Create);
    a.CreateQStat->setEnabled(open && fCounts.Forms > 0 && fKinds[otQStat].Create);
    // An object with an open editor can be neither renamed nor deleted.
    const bool free = item && !fTabs.FindEditor(item->Kind, item->Id);
    a.Rename->setEnabled(free);
    a.Delete->setEnabled(free);
    // Up and Down are enabled only when a neighbour exists within the same group.
    a.Up->setEnabled(item && model.BeforeInGroup(ref).IsValid());
    a.Down->setEnabled(item && model.AfterInGroup(ref).IsValid());
}

void TObjectListController::LoadObjects(int kind, int id)
{
    fObjects = TObjectStore(fConnection).Load();
    fCounts = CountObjects(fObjects);
    TGroupedListModel model = BuildObjectList(fObjects);
    // An id of -1, as Refresh passes, selects the model's first entry instead of looking one up.
    const TEntryRef select = id == -1 ? model.First() : model.Find(kind, id);
    fList.SetModel(std::move(model));
    fList.Select(select);
    UpdateActions();
}

void TObjectListController::Clear()
{
    fObjects.clear();
    fCounts = {};
    fList.Clear();
    UpdateActions();
}

void TObjectListController::Edit()
{
    const TListEntry* item = Selected();
    if (!item || !fKinds[item->Kind].CreateEditor)
        return;
    // Stored before the editor opens, in the id that is shared by reference with the window.
    fCurrentObjectId = item->Id;
    fTabs.OpenEditor(item->Kind, item->Id, item->Caption, fKinds[item->Kind].CreateEditor);
}

void TObjectListController::Create(int kind)
{
    QString caption;
    if (!fKinds[kind].Create || !fKinds[kind].Create(caption))
        return;
    // The reload selects, and the editor then opens, the object named by fCurrentObjectId, the id
    // shared with the window, after the handler has returned.
    LoadObjects(kind, fCurrentObjectId);
    if (fKinds[kind].CreateEditor)
        fTabs.OpenEditor(kind, fCurrentObjectId, caption, fKinds[kind].CreateEditor);
}

void TObjectListController::Rename()
{
    const TListEntry* item = Selected();
    if (!item)
        return;
    const int kind = item->Kind;
    const int id = item->Id;
    QString caption = item->Caption;
    // A refused caption is shown, then asked for again with the text as typed.
    while (AskCaption(caption)) {
        try {
            TObjectStore(fConnection).Rename(kind, id, caption);
        } catch (const std::exception&) {
            fErrors.Show(std::current_exception());
            continue;
        }
        // The reload keeps the renamed object selected.
        LoadObjects(kind, id);
        return;
    }
}

// Deleting a form: the question names the forms whose relation lists use it and the
// statistics queries that go with it.
QString TObjectListController::DeleteQuestion(const TListEntry& item) const
{
    QStringList reasons;
    if (item.Kind == otForm) {
        const TObjectStore store(fConnection);
        if (const QStringList users = store.RelationListUsers(item.Id); !users.isEmpty())
            reasons << Language.SectionText("frmMain", "msgDeleteFormRelationLists").arg(QuotedCaptions(users));
        if (const QStringList stats = store.QStatsOfForm(item.Id); !stats.isEmpty())
            reasons << Language.SectionText("frmMain", "msgDeleteFormQStats").arg(QuotedCaptions(stats));
    }
    if (reasons.isEmpty())
        return Language.SectionText("frmMain", "msgDeleteConfirm");
    // With reasons, the question is each reason followed by the closing text, all joined by single
    // spaces.
    return reasons.join(QLatin1Char(' ')) + QLatin1Char(' ') + Language.SectionText("frmMain", "msgDeleteAllTheSame");
}

void TObjectListController::Delete()
{
    const TListEntry* item = Selected();
    if (!item || !Confirm(DeleteQuestion(*item)))
        return;
    // Worked out before deleting, while the model still holds the entry to be removed.
    const TObjectKey next = SelectionAfterDelete(fList.Model(), fList.Selected());
    TObjectStore(fConnection).Delete(item->Kind, item->Id);
    LoadObjects(next.Kind, next.Id);
}

void TObjectListController::Move(int step)
{
    const TListEntry* item = Selected();
    if (!item)
        return;
    const int kind = item->Kind;
    const int id = item->Id;
    const TEntryRef ref = fList.Selected();
    // The objects of the entry's group are found by the group caption. Move gets the entry's index
    // within that group and the step, -1 for up or 1 for down.
    const QList<TDesignObject> category = CategoryObjects(fObjects, fList.Model().Group(ref.Group).Caption);
    try {
        TObjectStore(fConnection).Move(category, ref.Index, step);
    } catch (...) {
        // The list is reloaded even when the move fails, so it matches the store. The error is
        // then rethrown to Guard.
        LoadObjects(kind, id);
        throw;
    }
    LoadObjects(kind, id);
}

void TObjectListController::SetStyle(TListStyle style)
{
    fList.SetViewStyle(style);
    QAction* source = style == TListStyle::Tile ? Actions.ViewIcon
        : style == TListStyle::Report           ? Actions.ViewReport
                                                : Actions.ViewList;
    // The View action and any registered view button both take the icon of the chosen style.
    Actions.View->setIcon(source->icon());
    if (fViewButton)
        fViewButton->setIcon(source->icon());
}
