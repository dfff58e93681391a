// Prints the name of the language the designer starts in (its setting, else the system
// locale), so scripts/run opens the sample design of that language.
#include "StartupLanguage.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%s\n", SelectStartupLanguage(QStringLiteral("Zidoruvi")).toUtf8().constData());
    return 0;
}
