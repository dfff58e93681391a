#include "ViewEditorKind.h"

#include "DesignObjects.h"
#include "ObjectListController.h"
#include "UMain.h"
#include "UViewEdit.h"

#include <QAction>

void RegisterViewEditor(TfrmMain& main)
{
    TObjectKindHandlers handlers;
    handlers.CreateEditor = [&main]() -> std::unique_ptr<TEditor> {
        TViewEditHost host;
        host.Connection = &main.ADOConnection;
        host.ViewId = main.CurrentObjectId;
        host.LendSave = [&main](std::function<void()> save) {
            main.ShowAdditionalTools(nullptr, nullptr, std::move(save), QString(), QString(), QString());
        };
        host.HideTools = [&main] { main.HideAdditionalToolsDelayed(); };
        host.Refresh = [&main] { main.actRefresh->trigger(); };
        host.Guard = [&main](const std::function<void()>& command) { main.Guard(command); };
        auto editor = std::make_unique<TfrmViewEdit>(std::move(host));
        editor->LoadView();
        return editor;
    };
    main.ObjectList->SetKindHandlers(otView, std::move(handlers));
}
