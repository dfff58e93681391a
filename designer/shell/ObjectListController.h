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

// The main window's actions that the object list runs.
struct TObjectListActions {
    QAction *Edit, *CreateForm, *CreateView, *CreateReport, *CreateQStat, *Rename, *Delete, *Up, *Down, *Refresh,
        *ExpandAll, *CollapseAll, *ViewIcon, *ViewList, *ViewReport, *View, *Save;
};

// The object list of the main window and its commands: edit, create, rename, delete, up, down,
// refresh, expand and collapse, and the three view styles.
class TObjectListController : public QObject {
    Q_OBJECT
public:
    TObjectListController(QWidget& window, TGroupedListView& list, zdb::TConnection& connection, TEditorTabs& tabs,
                          int& currentObjectId, const TErrorDisplay& errors, const TObjectListActions& actions);

    // Sets the handlers that are given; the others stay as they were.
    void SetKindHandlers(int kind, TObjectKindHandlers handlers);

    // Reloads the list and selects the object of that kind and id, or the first one (id -1).
    void LoadObjects(int kind, int id);
    void Clear();
    bool IsEmpty() const { return fObjects.isEmpty(); }
    TObjectCounts Counts() const { return fCounts; }

    // Captions of the report columns from the current language.
    void Translate();
    // Enables the commands on objects for the present state (design open, selection, open
    // editors, creation dialogs that exist).
    void UpdateActions();

    // The ribbon button that shows the current view style.
    void SetViewButton(QAbstractButton* button);

    // Asked before a delete, and for the new caption of a rename; dialogs unless replaced.
    std::function<bool(const QString& question)> Confirm;
    std::function<bool(QString& caption)> AskCaption;

    const TObjectListActions Actions;
    QMenu* pplvObjects;

private:
    bool IsOpen() const;
    const TListEntry* Selected() const;
    void Edit();
    void Create(int kind);
    void Rename();
    QString DeleteQuestion(const TListEntry& item) const;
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
