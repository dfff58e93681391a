/*
 * Adapts the main window to the view host interface; it holds only a reference to that window, so
 * the window must outlive the host.
 */
#pragma once

#include "ViewHost.h"

class TfrmMain;

// The runtime's main window as the host of its views.
class TMainViewHost : public TViewHost {
public:
    explicit TMainViewHost(TfrmMain& main) : fMain(main) {}
    zdb::TConnection& DesignConnection() override;
    zdb::TConnection& DataConnection() override;
    TfrmSQLParameters& SQLParameters() override;
    bool AppClosing() const override;
    void ShowPosition(const QWidget* view, const QString& text) override;
    QWidget* OpenFormAt(const QString& table, qint64 id) override;
    void Guard(const std::function<void()>& command) override;

private:
    TfrmMain& fMain;
};
