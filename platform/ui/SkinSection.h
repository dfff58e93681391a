#pragma once

#include <QString>

class QWidget;

// A section of the skin is a look that a widget takes apart from its kind's own: the rules of
// the style sheet for widgets whose property "skinSection" names it. "BUTTON" is the look of a
// button. An empty section gives the widget its kind's look.
inline constexpr char kSkinSectionProperty[] = "skinSection";
inline constexpr char kButtonSection[] = "BUTTON";

QString SkinSection(const QWidget* widget);
void SetSkinSection(QWidget* widget, const QString& section); // styles the widget again

// The widget takes `section` while the mouse is over it, and its own look otherwise.
void SkinSectionWhileHovered(QWidget* widget, const QString& section = QString::fromLatin1(kButtonSection));
