#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zdb {
class TConnection;
}

// What an object editor uses of the main window. An editor made without a main window (a
// test) leaves the functions empty: the helpers below then do nothing, or run the command.
struct TEditHost {
    using TCommand = std::function<void()>;

    zdb::TConnection* Connection = nullptr; // the design connection
    int ObjectId = 0; // the edited object's key (PK_FORM, PK_REPORT...)
    bool AdvancedMode = false; // the main window's advanced mode when the editor opens
    // Lends the tool panels and binds Save (first panel, second, save, second title, first title, caption).
    std::function<void(QWidget*, QWidget*, TCommand, const QString&, const QString&, const QString&)>
        ShowAdditionalTools;
    TCommand HideAdditionalToolsDelayed;
    TCommand Refresh; // reloads the object list
    std::function<void(const QString& topic)> ShowHelp; // the manual at a topic
    // Runs a command and shows the error it raises.
    std::function<void(const TCommand&)> Guard;

    void LendTools(QWidget* first, QWidget* second, TCommand save, const QString& secondTitle = {},
        const QString& firstTitle = {}, const QString& caption = {}) const;
    void HideTools() const;
    void RefreshObjects() const;
    void Run(const TCommand& command) const;
};
