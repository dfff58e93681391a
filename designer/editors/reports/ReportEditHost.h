#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zdb {
class TConnection;
}

// What the report editor uses of the main window.
struct TReportEditHost {
    zdb::TConnection* Connection = nullptr; // the design connection
    int ReportId = 0;                       // the edited report's PK_REPORT
    // Lends the tool panels and binds Save (first panel, second, save, second title, first title, caption).
    std::function<void(QWidget*, QWidget*, std::function<void()>, const QString&, const QString&, const QString&)>
        ShowAdditionalTools;
    std::function<void()> HideAdditionalToolsDelayed;
    std::function<void()> Refresh; // reloads the object list
    // Runs a command and shows the error it raises.
    std::function<void(const std::function<void()>&)> Guard;
};
