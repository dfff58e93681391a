// frp_pack OUTPUT [--type TYPE] FILE...: writes a resource package holding the files, each
// named by its file name and of the type given before it (empty until one is given).
#include "PackageWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: frp_pack OUTPUT [--type TYPE] FILE...\n", stderr);
        return 2;
    }
    QList<TPackageEntry> entries;
    QString type;
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--type") && i + 1 < argc) {
            type = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        QFile file(argument);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "frp_pack: %s: %s\n", argv[i], qPrintable(file.errorString()));
            return 1;
        }
        entries.append({ type, QFileInfo(argument).fileName(), file.readAll() });
    }
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    const QByteArray bytes = PackageBytes(entries);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "frp_pack: %s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
