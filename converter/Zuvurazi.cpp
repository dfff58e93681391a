// Zuvurazi FOLDER DATABASE [/F]: loads the table dumps of FOLDER into the SQLite file DATABASE.
#include "ConvertDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2) {
        std::printf("Syntax error : Zuvurazi \"TextFileInputFolder\" \"OutputDataBase\" [/F]\n");
        return 0;
    }
    if (!QFileInfo(arguments[0]).isDir()) {
        std::printf("Directory %s not exists\n", qPrintable(arguments[0]));
        return 0;
    }
    // Resolved once: the file replaced is the very file that is then built.
    const QString database = QDir::current().absoluteFilePath(arguments[1]);
    try {
        BuildDatabase(arguments[0], database, arguments.value(2) == QLatin1String("/F"));
    } catch (const EConvertError& e) {
        std::fprintf(stderr, "%s\n", e.Text().toLocal8Bit().constData());
        return 217;
    }
    std::printf("\nBase de donn\xC3\xA9"
                "e cr\xC3\xA9\xC3\xA9"
                "e\n");
    return 0;
}
