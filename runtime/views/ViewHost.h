#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;
class TfrmSQLParameters;

namespace zdb {
class TConnection;
}

// What a view window needs of the main window.
class TViewHost {
public:
    virtual ~TViewHost() = default;
    virtual zdb::TConnection& DesignConnection() = 0;
    virtual zdb::TConnection& DataConnection() = 0;
    virtual TfrmSQLParameters& SQLParameters() = 0;
    virtual bool AppClosing() const = 0;
    // The record position of `view` on the status line, while it is the active one.
    virtual void ShowPosition(const QWidget* view, const QString& text) = 0;
    // The form of a data table at the record `id`; none when the table has no form.
    virtual QWidget* OpenFormAt(const QString& table, qint64 id) = 0;
    // Runs a command; its error is shown.
    virtual void Guard(const std::function<void()>& command) = 0;
};
