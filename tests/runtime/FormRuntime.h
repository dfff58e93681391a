#pragma once

#include "FormFixture.h"

#include <memory>

class TSkinManager;
class TErrorDisplay;
class TfrmMain;

// The runtime's main window on the fixture's application, with its form windows and record
// commands, shown and logged in (the design connection of the fixture is closed first).
std::unique_ptr<TfrmMain> StartFormRuntime(TFormFixture& app, TSkinManager& skins, TErrorDisplay& errors);
