#include "FormEditorKind.h"

#include "DesignObjects.h"
#include "ObjectListController.h"
#include "UFormEdit.h"
#include "UMain.h"

#include <QAction>

void RegisterFormEditor(TfrmMain& main)
{
    TObjectKindHandlers handlers;
    handlers.CreateEditor = [&main]() -> std::unique_ptr<TEditor> {
        TFormEditHost host;
        host.Connection = &main.ADOConnection;
        host.FormId = main.CurrentObjectId;
        host.AdvancedMode = main.actShowAdvancedMode->isChecked();
        host.ShowAdditionalTools = [&main](QWidget* first, QWidget* second, std::function<void()> save,
                                       const QString& secondTitle, const QString& firstTitle, const QString& caption) {
            main.ShowAdditionalTools(first, second, std::move(save), secondTitle, firstTitle, caption);
        };
        host.HideAdditionalToolsDelayed = [&main] { main.HideAdditionalToolsDelayed(); };
        host.Refresh = [&main] { main.actRefresh->trigger(); };
        host.Guard = [&main](const std::function<void()>& command) { main.Guard(command); };
        auto editor = std::make_unique<TfrmFormEdit>(std::move(host));
        editor->LoadForm();
        return editor;
    };
    main.ObjectList->SetKindHandlers(otForm, std::move(handlers));
}
