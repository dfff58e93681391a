/*
 * Keeps each print library in a function-local static that is made on the first call and shared
 * after that; both libraries report failure with the same language text.
 */
#include "PrintLibraries.h"

#include "ULang.h"

QString PrintFailedText()
{
    return Language.SectionText(QStringLiteral("frmReport"), QStringLiteral("msgPrintFailed"));
}

TSystemLibrary& CupsLibrary()
{
    static TSystemLibrary cups("cups", 2, PrintFailedText);
    return cups;
}

TSystemLibrary& QpdfLibrary()
{
    static TSystemLibrary qpdf("qpdf", 29, PrintFailedText);
    return qpdf;
}
