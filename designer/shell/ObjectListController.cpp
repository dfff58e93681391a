#include "ObjectListController.h"

#include "Connection.h"
#include "EditorTabs.h"
#include "ErrorDisplay.h"
#include "GroupedListView.h"
#include "MessageBox.h"
#include "ObjectIcons.h"
#include "ObjectStore.h"
#include "ULang.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>
#include <QStyle>

TObjectListController::TObjectListController(QWidget& window, TGroupedListView& list, zdb::TConnection& connection,
                                             TEditorTabs& tabs, int& currentObjectId, const TErrorDisplay& errors)
    : QObject(&window), fWindow(window), fList(list), fConnection(connection), fTabs(tabs),
      fCurrentObjectId(currentObjectId), fErrors(errors)
{
    fList.setObjectName(QStringLiteral("lvObjects"));
    fList.SetImages(ObjectKindIcons());
    QStyle* style = fWindow.style();
    actEdit = NewAction("actEdit");
    actCreateForm = NewAction("actCreateForm", otForm);
    actCreateView = NewAction("actCreateView", otView);
    actCreateReport = NewAction("actCreateReport", otReport);
    actCreateQStat = NewAction("actCreateQStat", otQStat);
    actRename = NewAction("actRename");
    actDelete = NewAction("actDelete");
    actUp = NewAction("actUp");
    actDown = NewAction("actDown");
    actRefresh = NewAction("actRefresh");
    actExpandAll = NewAction("actExpandAll");
    actCollapseAll = NewAction("actCollapseAll");
    actViewIcon = NewAction("actViewIcon");
    actViewList = NewAction("actViewList");
    actViewReport = NewAction("actViewReport");
    actView = NewAction("actView");
    actEdit->setIcon(style->standardIcon(QStyle::SP_FileDialogInfoView));
    actDelete->setIcon(style->standardIcon(QStyle::SP_TrashIcon));
    actUp->setIcon(style->standardIcon(QStyle::SP_ArrowUp));
    actDown->setIcon(style->standardIcon(QStyle::SP_ArrowDown));
    actRefresh->setIcon(style->standardIcon(QStyle::SP_BrowserReload));
    actViewIcon->setIcon(style->standardIcon(QStyle::SP_FileDialogContentsView));
    actViewList->setIcon(style->standardIcon(QStyle::SP_FileDialogListView));
    actViewReport->setIcon(style->standardIcon(QStyle::SP_FileDialogDetailedView));
    actView->setIcon(actViewIcon->icon());

    // Rename and delete keys act only in the list, so editors keep F2 and Delete.
    for (auto [action, key] : {std::pair{actRename, Qt::Key_F2}, std::pair{actDelete, Qt::Key_Delete}}) {
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WidgetShortcut);
        fList.addAction(action);
    }
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    actRefresh->setShortcutContext(Qt::WindowShortcut);
    fWindow.addAction(actRefresh);

    auto* viewGroup = new QActionGroup(this);
    for (QAction* a : {actViewIcon, actViewList, actViewReport}) {
        a->setCheckable(true);
        viewGroup->addAction(a);
    }
    actViewIcon->setChecked(true);

    const auto guarded = [this](QAction* action, std::function<void()> command) {
        connect(action, &QAction::triggered, this, [this, command] { fErrors.Guard(command); });
    };
    guarded(actEdit, [this] { Edit(); });
    guarded(actCreateForm, [this] { Create(otForm); });
    guarded(actCreateView, [this] { Create(otView); });
    guarded(actCreateReport, [this] { Create(otReport); });
    guarded(actCreateQStat, [this] { Create(otQStat); });
    guarded(actRename, [this] { Rename(); });
    guarded(actDelete, [this] { Delete(); });
    guarded(actUp, [this] { Move(-1); });
    guarded(actDown, [this] { Move(1); });
    guarded(actRefresh, [this] { LoadObjects(-1, -1); });
    guarded(actExpandAll, [this] { fList.SetAllExpanded(true); });
    guarded(actCollapseAll, [this] { CollapseAll(); });
    guarded(actViewIcon, [this] { SetStyle(TListStyle::Tile); });
    guarded(actViewList, [this] { SetStyle(TListStyle::SmallIcon); });
    guarded(actViewReport, [this] { SetStyle(TListStyle::Report); });
    guarded(actView, [this] {
        switch (fList.ViewStyle()) {
        case TListStyle::Tile: actViewReport->trigger(); break;
        case TListStyle::Report: actViewList->trigger(); break;
        case TListStyle::SmallIcon: actViewIcon->trigger(); break;
        }
    });
    connect(&fList, &TGroupedListView::EntryActivated, this, [this] {
        if (actEdit->isEnabled())
            actEdit->trigger();
    });
    connect(&fList, &TGroupedListView::SelectionChanged, this, &TObjectListController::UpdateActions);
    connect(&fTabs, &TEditorTabs::PagesChanged, this, &TObjectListController::UpdateActions);

    pplvObjects = new QMenu(&fWindow);
    pplvObjects->setObjectName(QStringLiteral("pplvObjects"));
    pplvObjects->addActions({actEdit, actDelete, actRename, actDown, actUp, actCollapseAll, actExpandAll});
    fList.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&fList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateActions();
        pplvObjects->popup(fList.mapToGlobal(at));
    });

    Confirm = [this](const QString& question) {
        return MessageDlg(&fWindow, question, TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    };
    AskCaption = [this](QString& caption) {
        bool ok = false;
        const QString typed = QInputDialog::getText(&fWindow, Language.SectionText("frmMain", "inputRename"),
                                                    Language.SectionText("frmMain", "inputNewCaption"),
                                                    QLineEdit::Normal, caption, &ok);
        if (ok)
            caption = typed;
        return ok;
    };
    UpdateActions();
}

QAction* TObjectListController::NewAction(const char* name, int kindIcon)
{
    auto* action = new QAction(QString::fromLatin1(name), &fWindow);
    action->setObjectName(QString::fromLatin1(name));
    if (kindIcon >= 0)
        action->setIcon(ObjectKindIcons().at(kindIcon));
    return action;
}

void TObjectListController::SetKindHandlers(int kind, TObjectKindHandlers handlers)
{
    fKinds.at(kind) = std::move(handlers);
    UpdateActions();
}

void TObjectListController::SetSaveAction(QAction* actSave)
{
    pplvObjects->insertAction(actDown, actSave);
}

void TObjectListController::SetViewButton(QAbstractButton* button)
{
    fViewButton = button;
    button->setIcon(fList.ViewStyle() == TListStyle::Tile ? actViewIcon->icon()
                        : fList.ViewStyle() == TListStyle::Report ? actViewReport->icon()
                                                                  : actViewList->icon());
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
    const bool open = IsOpen();
    const TListEntry* item = open ? Selected() : nullptr;
    const TEntryRef ref = fList.Selected();
    const TGroupedListModel& model = fList.Model();
    actEdit->setEnabled(item && fKinds[item->Kind].CreateEditor);
    actCreateForm->setEnabled(open && fKinds[otForm].Create);
    actCreateView->setEnabled(open && fCounts.Forms > 0 && fKinds[otView].Create);
    actCreateReport->setEnabled(open && fCounts.Views > 0 && fKinds[otReport].Create);
    actCreateQStat->setEnabled(open && fCounts.Forms > 0 && fKinds[otQStat].Create);
    const bool free = item && !fTabs.FindEditor(item->Kind, item->Id);
    actRename->setEnabled(free);
    actDelete->setEnabled(free);
    actUp->setEnabled(item && model.BeforeInGroup(ref).IsValid());
    actDown->setEnabled(item && model.AfterInGroup(ref).IsValid());
    for (QAction* a : {actRefresh, actExpandAll, actCollapseAll, actView})
        a->setEnabled(open);
}

void TObjectListController::LoadObjects(int kind, int id)
{
    fObjects = TObjectStore(fConnection).Load();
    fCounts = CountObjects(fObjects);
    TGroupedListModel model = BuildObjectList(fObjects);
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

void TObjectListController::CollapseAll()
{
    fList.SetAllExpanded(false);
}

void TObjectListController::Edit()
{
    const TListEntry* item = Selected();
    if (!item || !fKinds[item->Kind].CreateEditor)
        return;
    fCurrentObjectId = item->Id;
    fTabs.OpenEditor(item->Kind, item->Id, item->Caption, fKinds[item->Kind].CreateEditor);
}

void TObjectListController::Create(int kind)
{
    QString caption;
    if (!fKinds[kind].Create || !fKinds[kind].Create(caption))
        return;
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
    if (!AskCaption(caption))
        return;
    TObjectStore(fConnection).Rename(kind, id, caption);
    LoadObjects(kind, id);
}

void TObjectListController::Delete()
{
    const TListEntry* item = Selected();
    if (!item || !Confirm(Language.SectionText("frmMain", "msgDeleteConfirm")))
        return;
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
    const QList<TDesignObject> category = CategoryObjects(fObjects, fList.Model().Group(ref.Group).Caption);
    try {
        TObjectStore(fConnection).Move(category, ref.Index, step);
    } catch (...) {
        LoadObjects(kind, id);
        throw;
    }
    LoadObjects(kind, id);
}

void TObjectListController::SetStyle(TListStyle style)
{
    fList.SetViewStyle(style);
    QAction* source = style == TListStyle::Tile ? actViewIcon : style == TListStyle::Report ? actViewReport : actViewList;
    actView->setIcon(source->icon());
    if (fViewButton)
        fViewButton->setIcon(source->icon());
}
