#include "ReportEditorKind.h"

#include "DesignObjects.h"
#include "ObjectListController.h"
#include "UMain.h"
#include "UReportEdit.h"

#include <QAction>

void RegisterReportEditor(TfrmMain& main)
{
    TObjectKindHandlers handlers;
    handlers.CreateEditor = [&main]() -> std::unique_ptr<TEditor> {
        TReportEditHost host;
        host.Connection = &main.ADOConnection;
        host.ReportId = main.CurrentObjectId;
        host.ShowAdditionalTools = [&main](QWidget* first, QWidget* second, std::function<void()> save,
                                       const QString& secondTitle, const QString& firstTitle, const QString& caption) {
            main.ShowAdditionalTools(first, second, std::move(save), secondTitle, firstTitle, caption);
        };
        host.HideAdditionalToolsDelayed = [&main] { main.HideAdditionalToolsDelayed(); };
        host.Refresh = [&main] { main.actRefresh->trigger(); };
        host.Guard = [&main](const std::function<void()>& command) { main.Guard(command); };
        auto editor = std::make_unique<TfrmReportEdit>(std::move(host));
        editor->LoadReport();
        return editor;
    };
    main.ObjectList->SetKindHandlers(otReport, std::move(handlers));
}
