#include "QStatEditorKind.h"

#include "DesignObjects.h"
#include "ObjectListController.h"
#include "UMain.h"
#include "UQStatEdit.h"

#include <QAction>

void RegisterQStatEditor(TfrmMain& main)
{
    const auto editor = [&main]() -> std::unique_ptr<TEditor> {
        TQStatEditHost host { &main.ADOConnection, main.CurrentObjectId,
            [&main](QWidget* first, QWidget* second, std::function<void()> save, const QString& secondTitle,
                const QString& firstTitle,
                const QString& caption) { main.ShowAdditionalTools(first, second, std::move(save), secondTitle, firstTitle, caption); },
            [&main] { main.HideAdditionalToolsDelayed(); }, [&main] { main.actRefresh->trigger(); },
            [&main](const std::function<void()>& command) { main.Guard(command); } };
        auto edit = std::make_unique<TfrmQStatEdit>(std::move(host));
        edit->Load();
        return edit;
    };
    main.ObjectList->SetKindHandlers(otQStat, { editor, {} });
}
