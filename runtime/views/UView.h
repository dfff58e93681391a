#pragma once

#include "UMDIChild.h"

#include <memory>

class TfrmIView;
class TfrmMain;
class TViewHost;

// The window of a view opened from the ribbon or by a script: one view grid. A cancelled
// parameter dialog closes it.
class TfrmView : public TfrmMDIChild {
    Q_OBJECT
public:
    TfrmView(TViewHost& host, int viewId, QWidget* parent = nullptr);
    ~TfrmView() override;

    TfrmIView* View() const { return fView; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TViewHost& fHost;
    TfrmIView* fView;
    bool fShown = false;
};

// Views (kind 1) open in TfrmView windows.
void RegisterViewWindows(TfrmMain& main);
