#pragma once

#include <QList>
#include <QSize>

class QAction;
class QToolButton;
class QWidget;

// The pieces of a ribbon page: a button for an action (named "btn" and the action's name
// without "act"), a group of buttons above its label (the group "pn..." of a label "lb..."),
// and a page of groups.
QToolButton* RibbonActionButton(QAction* action, QSize iconSize = QSize(32, 32));
QWidget* RibbonGroup(const char* labelName, const QList<QAction*>& actions);
QWidget* RibbonPage(const char* name, const QList<QWidget*>& groups);
