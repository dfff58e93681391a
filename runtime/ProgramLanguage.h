#pragma once

#include "ProgramResources.h"

#include <QTranslator>
#include <memory>

// Loads the LANG resource into Language and gives the windows and Qt's standard buttons (OK,
// Cancel, Yes, No, Close) its texts; the buttons keep them while the returned translator lives.
std::unique_ptr<QTranslator> StartProgramLanguage(const zres::TResources& resources);
