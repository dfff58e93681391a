#pragma once

#include "ComponentScriptlet.h"

#include <QColor>

class QWidget;

// The properties scripts see on widgets: Visible, Enabled, Caption, Text, Left, Top, Width,
// Height, Hint, Color, Font.Color, Font.Size, Font.Name (each where the widget has it).
const TPropertyTable& WidgetPropertyTable();

// The object "Form": the window with its named widgets.
std::shared_ptr<TComponentScriptlet> CreateFormScriptlet(QWidget* window);

// Colours as scripts write them: integers with red in the low byte.
int ScriptColor(const QColor& color);
QColor ColorOfScript(int value);
int FontColorOf(const QWidget* widget);
void SetFontColor(QWidget* widget, int value);
