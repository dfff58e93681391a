#pragma once

#include <functional>

// Work of the main window that its other controllers supply (design file commands, version
// check, about box...). The spine calls a hook only when it is set.
struct TMainHooks {
    std::function<bool()> IsDesignOpen;     // the design connection is connected
    std::function<void()> CloseDesign;      // actCloseExecute: asks the editors, closes the design
    std::function<void()> Translated;       // after each translation of the window (object list columns)
    std::function<void()> PrepareTemplates; // copies the template catalogue into the temporary folder
    std::function<void()> CheckForUpdate;   // the daily version check
    std::function<void()> ShowHistory;      // the about box on its history page
    std::function<void()> OpenProject;      // opens ProjectFileName
};
