#pragma once

#include "FileCommands.h"
#include "UMain.h"

#include <QTabWidget>

// What the file commands ask of the main window.
class TMainFileHost final : public TFileCommandsHost {
public:
    explicit TMainFileHost(TfrmMain& main) : fMain(main) {}
    void SetBusy(const QString& text) override { fMain.SetBusy(text); }
    void ShowError(const QString& text, const QString& details) override { fMain.ShowError(text, details); }
    void AddToRecentFiles(const QString& fileName) override { fMain.AddToRecentFiles(fileName); }
    void RemoveFromRecentFiles(const QString& fileName) override { fMain.RemoveFromRecentFiles(fileName); }
    void ShowDesignPages() override { Show(fMain.tsHome); }
    void ShowFilePages() override { Show(fMain.tsFile); }
    void ShowCreateTab() override { Show(fMain.tsCreate); }
    void UpdateCaption() override { fMain.UpdateCaption(); }

private:
    // The ribbon tab, and the page that goes with it even when the tab was already in front.
    void Show(QWidget* tab)
    {
        fMain.pcMenubar->setCurrentWidget(tab);
        fMain.pcMenubarChange();
    }

    TfrmMain& fMain;
};
