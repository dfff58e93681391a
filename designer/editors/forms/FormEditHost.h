#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zdb {
class TConnection;
}

// What the form editor uses of the main window.
struct TFormEditHost {
    zdb::TConnection* Connection = nullptr; // the design connection
    int FormId = 0;                         // the edited form's PK_FORM
    bool AdvancedMode = false;              // the main window's advanced mode when the editor opens
    // Lends the tool panels and binds Save (first panel, second, save, second title, first title, caption).
    std::function<void(QWidget*, QWidget*, std::function<void()>, const QString&, const QString&, const QString&)>
        ShowAdditionalTools;
    std::function<void()> HideAdditionalToolsDelayed;
    std::function<void()> Refresh; // reloads the object list
    // Runs a command and shows the error it raises.
    std::function<void(const std::function<void()>&)> Guard;
};
