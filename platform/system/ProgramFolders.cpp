/*
 * Finds the running program's folder and paths below it with each part matched regardless of case.
 * ProgramDataPath joins the two, and FindCaseBlind walks the relative path one part at a time,
 * listing each folder it reaches.
 */
#include "ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

QString ExecutableSuffix()
{
#ifdef Q_OS_WIN
    return QStringLiteral(".exe");
#else
    return QString();
#endif
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString FindCaseBlind(const QString& base, const QString& relative)
{
    static const QRegularExpression separators(R"([/\\]+)");
    QString path = base;
    bool existing = true; // below a part that does not exist nothing can match
    for (const QString& part : relative.split(separators, Qt::SkipEmptyParts)) {
        QString name = part;
        if (existing && part != "." && part != "..") {
            const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                | QDir::NoDotAndDotDot);
            // An exact match is kept before any case-blind one, so of two entries that differ only
            // in case the one spelt as asked wins. Otherwise the first listed case-blind match is
            // taken: for example, "langs" below a folder holding "Langs" gives ".../Langs".
            if (!entries.contains(part)) {
                auto found = std::find_if(entries.begin(), entries.end(),
                    [&](const QString& e) { return e.compare(part, Qt::CaseInsensitive) == 0; });
                if (found != entries.end())
                    name = *found;
                else
                    existing = false;
            }
        }
        path = QDir(path).filePath(name);
    }
    return path;
}

QString ProgramDataPath(const QString& relative)
{
    return FindCaseBlind(ProgramFolder(), relative);
}
