#pragma once

#include <QList>
#include <QSize>
#include <Qt>

class QAction;
class QFontMetrics;
class QFrame;
class QLayout;
class QString;
class QToolButton;
class QWidget;

// The pieces of a ribbon page: a button for an action (named "btn" and the action's name
// without "act", shown while the action is visible), a group of buttons above its label (the group "pn..." of
// a label "lb..."), and a page of groups that scrolls sideways when the window is too narrow.
QToolButton* RibbonActionButton(
    QAction* action, QSize iconSize = QSize(32, 32), Qt::ToolButtonStyle style = Qt::ToolButtonTextUnderIcon);
// Large buttons stand in a row with their text under the icon; small ones in columns of three,
// the text beside a small icon.
enum class TRibbonButtons { Large, Small };
QWidget* RibbonGroup(
    const char* labelName, const QList<QAction*>& actions, TRibbonButtons buttons = TRibbonButtons::Large);
// A group of other content above its label. The label takes the skin's button look while the
// mouse is over it.
QFrame* RibbonGroupFrame(const char* labelName, QLayout* content);
QWidget* RibbonPage(const char* name, const QList<QWidget*>& groups);
// A caption broken into lines at its blanks, each as long as fits `width` pixels (a word
// longer than that stands on a line of its own).
QString WrappedCaption(const QString& caption, const QFontMetrics& metrics, int width);
