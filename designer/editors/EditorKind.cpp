/*
 * Connects editor kinds to the main window's object list. RegisterEditor stores a factory under
 * the kind; each time an editor opens, the factory builds a fresh host from the main window's
 * state and passes it to the function that makes the editor.
 */
#include "EditorKind.h"

#include "ObjectListController.h"
#include "UMain.h"

#include <QAction>

namespace {

// The host of an editor that opens now, on the main window's current object.
TEditHost MainEditHost(TfrmMain& main)
{
    // The connection pointer, current object and advanced mode are taken when the editor opens;
    // the functions capture the main window by reference, so it must outlive the editor.
    TEditHost host;
    host.Connection = &main.ADOConnection;
    host.ObjectId = main.CurrentObjectId;
    host.AdvancedMode = main.actShowAdvancedMode->isChecked();
    host.ShowAdditionalTools
        = [&main](QWidget* first, QWidget* second, TEditHost::TCommand save, const QString& secondTitle,
              const QString& firstTitle, const QString& caption) {
              main.ShowAdditionalTools(first, second, std::move(save), secondTitle, firstTitle, caption);
          };
    host.HideAdditionalToolsDelayed = [&main] { main.HideAdditionalToolsDelayed(); };
    host.Refresh = [&main] { main.actRefresh->trigger(); };
    host.ShowHelp = [&main](const QString& topic) { main.ShowHelp(topic); };
    host.Guard = [&main](const TEditHost::TCommand& command) { main.Guard(command); };
    return host;
}

} // namespace

void RegisterEditor(TfrmMain& main, int kind, std::function<std::unique_ptr<TEditor>(TEditHost)> open)
{
    TObjectKindHandlers handlers;
    // The host is built at each opening, not at registration, so ObjectId is the object current at
    // that moment.
    handlers.CreateEditor = [&main, open = std::move(open)] { return open(MainEditHost(main)); };
    main.ObjectList->SetKindHandlers(kind, std::move(handlers));
}
