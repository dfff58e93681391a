/*
 * Sets a data navigator's button hints from the texts of the language file's "TDBNavigator"
 * section.
 */
#include "UNavigatorHints.h"

#include "TDBNavigator.h"
#include "ULang.h"

void TranslateNavigator(zdb::TDBNavigator& navigator)
{
    // Ten texts, one for each key from nbFirst to nbRefresh, passed in this order.
    navigator.SetHints({ Language.SectionText("TDBNavigator", "nbFirst"),
        Language.SectionText("TDBNavigator", "nbPrior"), Language.SectionText("TDBNavigator", "nbNext"),
        Language.SectionText("TDBNavigator", "nbLast"), Language.SectionText("TDBNavigator", "nbInsert"),
        Language.SectionText("TDBNavigator", "nbDelete"), Language.SectionText("TDBNavigator", "nbEdit"),
        Language.SectionText("TDBNavigator", "nbPost"), Language.SectionText("TDBNavigator", "nbCancel"),
        Language.SectionText("TDBNavigator", "nbRefresh") });
}
