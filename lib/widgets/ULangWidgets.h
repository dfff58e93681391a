#pragma once

class TLanguage;

// Gives `language` the table of widget properties a language file may set: captions, texts,
// hints, titles, list items and lines, font name and size, maximum lengths.
void InstallWidgetTranslation(TLanguage& language);
