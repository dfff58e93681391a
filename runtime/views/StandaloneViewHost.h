#pragma once

#include "USQLParameters.h"
#include "ViewHost.h"

#include <QStringList>

// A host for a view window without the runtime's main window (demo, bench, tests): two open
// connections and a parameter dialog of its own; errors are kept instead of shown, no status
// line, no forms.
class TStandaloneViewHost : public TViewHost {
public:
    TStandaloneViewHost(zdb::TConnection& design, zdb::TConnection& data) : fDesign(design), fData(data) {}
    zdb::TConnection& DesignConnection() override { return fDesign; }
    zdb::TConnection& DataConnection() override { return fData; }
    TfrmSQLParameters& SQLParameters() override { return Parameters; }
    bool AppClosing() const override { return Closing; }
    void ShowPosition(const QWidget*, const QString& text) override { Position = text; }
    QWidget* OpenFormAt(const QString&, qint64) override { return nullptr; }
    void Guard(const std::function<void()>& command) override;

    TfrmSQLParameters Parameters;
    QStringList Errors; // the messages of the errors met, in order
    QString Position;
    bool Closing = false;

private:
    zdb::TConnection& fDesign;
    zdb::TConnection& fData;
};
