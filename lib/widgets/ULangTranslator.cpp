/*
 * Gives the loaded language's texts for the five button captions Qt's platform theme asks for
 * ("OK", "&Yes", "&No", "Cancel", "Close"). Any other context or text returns an empty string, so
 * Qt keeps its own text.
 */
#include "ULangTranslator.h"

#include "ULang.h"

QString TLanguageTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (qstrcmp(context, "QPlatformTheme") != 0)
        return QString();
    const QByteArray source(sourceText);
    if (source == "OK")
        return Language.SectionText("Buttons", "OK");
    if (source == "&Yes")
        return Language.SectionText("Buttons", "Yes");
    if (source == "&No")
        return Language.SectionText("Buttons", "No");
    if (source == "Cancel")
        return Language.SectionText("Buttons", "Cancel");
    if (source == "Close")
        return Language.SectionText("Buttons", "Close");
    return QString();
}
