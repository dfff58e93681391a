// Build-time program: writes the design templates of the run tree into the folder given, and
// the sample designs of every language into the second folder.
#include "GalleryTemplates.h"
#include "TemplateFile.h"

#include "Errors.h"
#include "ULang.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_templates TEMPLATES-FOLDER SAMPLES-FOLDER\n");
        return 2;
    }
    Language.SetFileName(QStringLiteral(ZIDO_LANGUAGE_FILE));
    try {
        const QDir folder(QString::fromLocal8Bit(argv[1]));
        if (!folder.mkpath("."))
            throw std::runtime_error("cannot create " + folder.path().toStdString());
        WriteTemplateFile(folder.filePath("Empty.rivo"));
        WriteGallery(folder.path());
        WriteSampleDesigns(QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_templates: %s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
    return 0;
}
