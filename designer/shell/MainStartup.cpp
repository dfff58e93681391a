// The start-up tasks, run once 1500 ms after the main window is shown.
#include "UMain.h"

#include <QAction>
#include <QTimer>

// Runs once, since the timer stops itself first. After the caption, window state, update check and
// splash come the actions and, when the version changed, the history. Then it opens the design
// given as an argument, otherwise the template dialog when there are no recent files, otherwise
// the recent list.
void TfrmMain::TimerInitTimer()
{
    TimerInit->stop();
    UpdateCaption();
    ApplySavedWindowState();
    if (Hooks.CheckForUpdate)
        Hooks.CheckForUpdate();
    if (fSplash)
        fSplash->close();
    UpdateActions();
    if (VersionChanged && Hooks.ShowHistory)
        Hooks.ShowHistory();
    if (!fDesignArgument.isEmpty()) {
        ProjectFileName = fDesignArgument;
        if (Hooks.OpenProject)
            Hooks.OpenProject();
    } else if (RecentFiles.isEmpty()) {
        actNewFromTemplate->trigger();
    } else {
        actRecentFiles->trigger();
    }
}
