#pragma once

#include "DesignObjects.h"
#include "Editor.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QAbstractButton;
class QMenu;
class QWidget;
class TEditorTabs;
class TErrorDisplay;
class TGroupedListView;

namespace zdb {
class TConnection;
}

// What a kind of object brings as it exists: the editor of the object whose id is in the main
// window's current object id, and the creation dialog (true on OK; it leaves the new object's
// id in the current object id and its caption in `caption`).
struct TObjectKindHandlers {
    std::function<std::unique_ptr<TEditor>()> CreateEditor;
    std::function<bool(QString& caption)> Create;
};

// The object list of the main window and its commands: edit, create, rename, delete, up, down,
// refresh, expand and collapse, and the three view styles.
class TObjectListController : public QObject {
    Q_OBJECT
public:
    TObjectListController(QWidget& window, TGroupedListView& list, zdb::TConnection& connection, TEditorTabs& tabs,
                          int& currentObjectId, const TErrorDisplay& errors);

    void SetKindHandlers(int kind, TObjectKindHandlers handlers);

    // Reloads the list and selects the object of that kind and id, or the first one (id -1).
    void LoadObjects(int kind, int id);
    void Clear();
    void CollapseAll();
    bool IsEmpty() const { return fObjects.isEmpty(); }
    TObjectCounts Counts() const { return fCounts; }

    // Captions of the report columns from the current language.
    void Translate();
    // Enables each command for the present state (design open, selection, open editors).
    void UpdateActions();

    // The context menu gets the Save command of the main window between rename and down.
    void SetSaveAction(QAction* actSave);
    // The ribbon button that shows the current view style.
    void SetViewButton(QAbstractButton* button);

    // Asked before a delete, and for the new caption of a rename; dialogs unless replaced.
    std::function<bool(const QString& question)> Confirm;
    std::function<bool(QString& caption)> AskCaption;

    QAction* actEdit;
    QAction* actCreateForm;
    QAction* actCreateView;
    QAction* actCreateReport;
    QAction* actCreateQStat;
    QAction* actRename;
    QAction* actDelete;
    QAction* actUp;
    QAction* actDown;
    QAction* actRefresh;
    QAction* actExpandAll;
    QAction* actCollapseAll;
    QAction* actViewIcon;
    QAction* actViewList;
    QAction* actViewReport;
    QAction* actView;
    QMenu* pplvObjects;

private:
    QAction* NewAction(const char* name, int kindIcon = -1);
    bool IsOpen() const;
    const TListEntry* Selected() const;
    void Edit();
    void Create(int kind);
    void Rename();
    void Delete();
    void Move(int step);
    void SetStyle(TListStyle style);

    QWidget& fWindow;
    TGroupedListView& fList;
    zdb::TConnection& fConnection;
    TEditorTabs& fTabs;
    int& fCurrentObjectId;
    const TErrorDisplay& fErrors;
    std::array<TObjectKindHandlers, DesignObjectTypeCount> fKinds;
    QList<TDesignObject> fObjects;
    TObjectCounts fCounts;
    QAbstractButton* fViewButton = nullptr;
};
