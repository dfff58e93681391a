#pragma once

#include "FileCommands.h"
#include "UMain.h"

#include <QTabWidget>

// What the file commands ask of the main window.
class TMainFileHost final : public TFileCommandsHost {
public:
    explicit TMainFileHost(TfrmMain& main) : fMain(main) {}
    void SetBusy(const QString& text) override { fMain.SetBusy(text); }
    void ShowError(const QString& text) override { fMain.ShowError(text); }
    void AddToRecentFiles(const QString& fileName) override { fMain.AddToRecentFiles(fileName); }
    void ShowDesignPages() override { fMain.pcMenubar->setCurrentWidget(fMain.tsHome); }
    void ShowFilePages() override { fMain.pcMenubar->setCurrentWidget(fMain.tsFile); }
    void ShowCreateTab() override { fMain.pcMenubar->setCurrentWidget(fMain.tsCreate); }
    void UpdateCaption() override { fMain.UpdateCaption(); }

private:
    TfrmMain& fMain;
};
