/*
 * Builds the runtime language file from the French designer language, starts it as the program's
 * language, then checks the French texts on a question box's standard buttons.
 */
#include "ProgramLanguage.h"
#include "RuntimeLanguage.h"
#include "TestSupport.h"
#include "ULang.h"

#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

// The language the build writes from the French designer file gives the runtime's standard
// buttons their French texts.
TEST(ProgramLanguage, TheBuiltLanguageNamesTheStandardButtons)
{
    TLanguage designer;
    designer.SetFileName(SourcePath(QString::fromUtf8("data/Langs/Français.lng")));
    const std::unique_ptr<QTranslator> buttons
        = StartProgramLanguage({ { "LANG", RuntimeLanguageFile(designer) } });
    QMessageBox box(QMessageBox::Question, "", "?",
        QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const std::pair<QMessageBox::StandardButton, const char*> cases[] = { { QMessageBox::Ok, "OK" },
        { QMessageBox::Yes, "Oui" }, { QMessageBox::No, "Non" }, { QMessageBox::Cancel, "Annuler" } };
    for (const auto& [button, text] : cases)
        EXPECT_EQ(box.button(button)->text(), QString::fromUtf8(text));
    // Clears the file of the shared Language object so that tests run later in the same process
    // start without these texts.
    Language.SetFileName(QString());
}
