// Build-time program: writes the design templates of the run tree (RUN-TREE/Templates) and the
// sample designs of every language with their data (RUN-TREE/Samples). Each file is written
// beside first, then put in place, but never over one that was changed since the build last
// wrote it (RECORD-FILE keeps what it wrote): a sample a user works in stays, and a line says so.
#include "GalleryTemplates.h"
#include "TemplateFile.h"
#include "WrittenFiles.h"

#include "Errors.h"
#include "ULang.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

namespace {

QDir Folder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot create " + path.toStdString());
    return QDir(path);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_templates RUN-TREE RECORD-FILE\n");
        return 2;
    }
    Language.SetFileName(QStringLiteral(ZIDO_LANGUAGE_FILE));
    try {
        const QString runTree = QString::fromLocal8Bit(argv[1]);
        const QString record = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
        // beside the record, so the files are put in place by a rename on the same disk
        const QTemporaryDir work(Folder(QFileInfo(record).path()).filePath("make_templates-XXXXXX"));
        if (!work.isValid())
            throw std::runtime_error("cannot create a work folder beside " + record.toStdString());
        const QDir templates = Folder(QDir(work.path()).filePath("Templates"));
        WriteTemplateFile(templates.filePath("Empty.rivo"));
        WriteGallery(templates.path());
        WriteSampleDesigns(Folder(QDir(work.path()).filePath("Samples")).path());
        for (const QString& path : PutWrittenFiles(work.path(), Folder(runTree).path(), record))
            std::printf("make_templates: %s was changed since the build wrote it: it is kept (delete it to "
                        "have the build write it anew).\n",
                qPrintable(QDir(runTree).filePath(path)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_templates: %s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
    return 0;
}
