// Prints the name of the language that the designer in the run tree given starts in (its
// setting, else the system locale), so scripts/run opens the sample design of that language.
#include "StartupLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_language RUN-TREE\n");
        return 2;
    }
    const QString langs = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("Langs"));
    std::printf("%s\n", StartupLanguageWithFile(QStringLiteral("Zidoruvi"), langs).toUtf8().constData());
    return 0;
}
