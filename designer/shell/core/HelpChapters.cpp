#include "HelpChapters.h"

#include "ULang.h"

#include <QFileInfo>

int HelpChapterPage(const QString& chapterFile, const QString& topic)
{
    if (topic.isEmpty() || !QFileInfo(chapterFile).isFile())
        return 0;
    TLanguage map; // the same INI reader: sections and keys without regard to case
    map.SetFileName(chapterFile);
    return std::max(0, map.SectionTextDef(QStringLiteral("Chapters"), topic, QString()).trimmed().toInt());
}
