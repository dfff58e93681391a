#pragma once

#include <QString>

class QWidget;

// What a window's title bar takes beside its title: the icon and the window's buttons.
inline constexpr int kTitleBarRoom = 160;

// A modal input box: a prompt and a one-line edit starting with `text`, at least as wide as
// its whole title needs in a title bar (up to the screen's width). True on OK, with `text` as
// typed; false, `text` unchanged, otherwise.
bool InputQuery(QWidget* parent, const QString& title, const QString& prompt, QString& text);
