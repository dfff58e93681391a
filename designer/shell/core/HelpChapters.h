#pragma once

#include <QString>

// The page of a help topic: the integer of key `topic` in section "Chapters" of the chapter
// map (an INI file); 0 when the file, the section or the key is missing, and for no topic.
int HelpChapterPage(const QString& chapterFile, const QString& topic);
