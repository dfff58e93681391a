/*
 * Builds ribbon widgets from the bottom up. RibbonActionButton turns each action into a tool
 * button, RibbonGroup lays such buttons into a RibbonGroupFrame with its label below, and
 * RibbonPage places groups in a row that scrolls sideways. Object names are made from the given
 * names by dropping their first three or two characters, so callers pass names that carry such a
 * prefix. WrappedCaption breaks a caption into lines that fit a width.
 */
#include "Ribbon.h"

#include "SkinSection.h"

#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

QToolButton* RibbonActionButton(QAction* action, QSize iconSize, Qt::ToolButtonStyle style)
{
    auto button = new QToolButton;
    // The first three characters of the action's name are replaced: "actCut" gives "btnCut".
    button->setObjectName("btn" + action->objectName().mid(3));
    button->setDefaultAction(action);
    button->setToolButtonStyle(style);
    button->setIconSize(iconSize);
    button->setAutoRaise(true);
    // a hidden command takes its button with it (a button without a parent yet is never shown,
    // which would make it a window of its own)
    const auto follow = [button, action] {
        if (!action->isVisible())
            button->hide();
        else if (button->parentWidget())
            button->show();
    };
    follow();
    // Runs again on every change of the action, so a later hide or show of the command follows it.
    QObject::connect(action, &QAction::changed, button, follow);
    return button;
}

QWidget* RibbonGroup(const char* labelName, const QList<QAction*>& actions, TRibbonButtons buttons)
{
    if (buttons == TRibbonButtons::Large) {
        auto row = new QHBoxLayout;
        for (QAction* action : actions)
            row->addWidget(RibbonActionButton(action));
        return RibbonGroupFrame(labelName, row);
    }
    auto grid = new QGridLayout;
    grid->setSpacing(0);
    for (int i = 0; i < actions.size(); ++i) {
        // Action i goes to row i % 3 and column i / 3, so five actions fill rows 0 to 2 of column
        // 0 and rows 0 and 1 of column 1.
        grid->addWidget(RibbonActionButton(actions[i], QSize(16, 16), Qt::ToolButtonTextBesideIcon), i % 3,
            i / 3, Qt::AlignLeft);
    }
    // The empty fourth row takes any extra height, which keeps the small buttons at the top.
    grid->setRowStretch(3, 1);
    return RibbonGroupFrame(labelName, grid);
}

QFrame* RibbonGroupFrame(const char* labelName, QLayout* content)
{
    auto group = new QFrame;
    // Two characters of the label name are dropped: "lbEdit" gives "pnEdit".
    group->setObjectName(QString("pn") + (labelName + 2));
    group->setFrameShape(QFrame::StyledPanel);
    auto layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    // Stretch 1 gives the content the spare height, so the label stays at the bottom.
    layout->addLayout(content, 1);
    auto label = new QLabel(QString::fromLatin1(labelName));
    label->setObjectName(labelName);
    label->setAlignment(Qt::AlignCenter);
    SkinSectionWhileHovered(label);
    layout->addWidget(label);
    return group;
}

QWidget* RibbonPage(const char* name, const QList<QWidget*>& groups)
{
    auto page = new QWidget;
    page->setObjectName(name);
    // A page without groups is a bare widget with no scroll area.
    if (groups.isEmpty())
        return page;
    auto row = new QWidget;
    auto layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 2, 2, 2);
    for (QWidget* group : groups)
        layout->addWidget(group);
    layout->addStretch(1);
    auto scroll = new QScrollArea;
    // The same two-character replacement applies: "tsHome" gives "sbHome".
    scroll->setObjectName(QString("sb") + (name + 2));
    scroll->setFrameShape(QFrame::NoFrame);
    // The row fills the visible width while it fits, and with the vertical bar off only sideways
    // scrolling remains.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // a click on a command leaves the focus in the editor the command acts on
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(row);
    auto pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(scroll);
    return page;
}

QString WrappedCaption(const QString& caption, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        // Each word joins the last line while the joined text still fits the width, and starts a
        // new line otherwise: if "Save all" fits but "Save all now" does not, the result is "Save
        // all\nnow".
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + u' ' + word) <= width)
            lines.last() += u' ' + word;
        else
            lines << word;
    }
    return lines.join(u'\n');
}
