/*
 * Sets up the program's language: widget translation from Language, the LANG resource loaded into
 * it, then a button translator that the caller owns.
 */
#include "ProgramLanguage.h"

#include "RuntimeResources.h"
#include "ULang.h"
#include "ULangTranslator.h"
#include "ULangWidgets.h"

#include <QCoreApplication>

std::unique_ptr<QTranslator> StartProgramLanguage(const zres::TResources& resources)
{
    InstallWidgetTranslation(Language);
    LoadLanguageResource(resources);
    auto buttons = std::make_unique<TLanguageTranslator>();
    // Qt does not take ownership of an installed translator, so the texts last only while the
    // returned pointer is kept alive.
    QCoreApplication::installTranslator(buttons.get());
    return buttons;
}
