/*
 * Forwards each host request of a view to the main window: ADOConnection as the design connection,
 * ADOConnectionData as the data connection, and its parameter dialog, closing state, status line,
 * form opening and error guard.
 */
#include "MainViewHost.h"

#include "UMain.h"

#include <QLabel>
#include <QMdiSubWindow>

zdb::TConnection& TMainViewHost::DesignConnection()
{
    return fMain.ADOConnection;
}

zdb::TConnection& TMainViewHost::DataConnection()
{
    return fMain.ADOConnectionData;
}

TfrmSQLParameters& TMainViewHost::SQLParameters()
{
    return fMain.SQLParameters();
}

bool TMainViewHost::AppClosing() const
{
    return fMain.AppClosing();
}

void TMainViewHost::ShowPosition(const QWidget* view, const QString& text)
{
    fMain.ShowRecordPosition(view, text);
}

QWidget* TMainViewHost::OpenFormAt(const QString& table, qint64 id)
{
    return fMain.OpenFormAt(table, id);
}

void TMainViewHost::Guard(const std::function<void()>& command)
{
    fMain.Guard(command);
}
