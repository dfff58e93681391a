// The commands on the framed control, the arrangement commands, their enabling rules and the
// tool panels lent to the ribbon.
#include "SurfaceEditor.h"

#include "EditorParts.h"
#include "Ribbon.h"
#include "TGraphicControlMultiSel.h"
#include "UFieldImages.h"
#include "UGrid.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

QAction* TSurfaceEditor::NewAction(const char* name, const QKeySequence& key)
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setShortcut(key);
    // WidgetWithChildrenShortcut makes the keys work only while the focus is inside the editor.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    return action;
}

QAction* TSurfaceEditor::FieldTypeAction(const char* name, TDesignFieldType type)
{
    QAction* action = NewAction(name);
    // The type stored as data is what FieldAction matches on.
    action->setData(int(type));
    action->setIcon(FieldTypeIcon(type, TIconSize::Big));
    connect(action, &QAction::triggered, this, [this, type] { Run([this, type] { AddField(type); }); });
    actsFields << action;
    return action;
}

// Linear search; gives null when no action was made for the type.
QAction* TSurfaceEditor::FieldAction(TDesignFieldType type) const
{
    for (QAction* action : actsFields)
        if (action->data().toInt() == int(type))
            return action;
    return nullptr;
}

QAction* TSurfaceEditor::CommandAction(
    const char* name, QStyle::StandardPixmap icon, const std::function<void()>& run, const QKeySequence& key)
{
    QAction* action = NewAction(name, key);
    action->setIcon(style()->standardIcon(icon));
    // run is copied into the lambda, so the caller's function object need not outlive the action.
    connect(action, &QAction::triggered, this, [this, run] { Run(run); });
    return action;
}

void TSurfaceEditor::CreateSurfaceActions(const QKeySequence& deleteKey)
{
    actDeleteField = CommandAction(
        "actDeleteField", QStyle::SP_TrashIcon, [this] { DeleteField(); }, deleteKey);
    actSendToBack = CommandAction("actSendToBack", QStyle::SP_ArrowDown, [this] { SendToBack(); });
    actBringToFront = CommandAction("actBringToFront", QStyle::SP_ArrowUp, [this] { BringToFront(); });
    actToggleLock = CommandAction("actToggleLock", QStyle::SP_DialogNoButton, [this] { ToggleLock(); });
    actToggleLock->setCheckable(true);
    actBackward = CommandAction("actBackward", QStyle::SP_ArrowLeft, [this] { StepField(false); });
    actForward = CommandAction("actForward", QStyle::SP_ArrowRight, [this] { StepField(true); });

    // Each alignment action calls its TMultisel member on Multisel and then gives the focus back
    // to ZAC. UpdateActions enables these commands only while ZAC has the focus.
    const auto align = [&](const char* name, void (TMultisel::*run)()) {
        QAction* action = NewAction(name);
        connect(action, &QAction::triggered, this, [this, run] {
            std::invoke(run, Multisel);
            FocusKeyboardTarget();
        });
        return action;
    };
    actAlignLeft = align("actAlignLeft", &TMultisel::AlignLeft);
    actAlignRight = align("actAlignRight", &TMultisel::AlignRight);
    actAlignTop = align("actAlignTop", &TMultisel::AlignTop);
    actAlignBottom = align("actAlignBottom", &TMultisel::AlignBottom);
    actAlignMidle = align("actAlignMidle", &TMultisel::AlignMiddles);
    actAlignCenter = align("actAlignCenter", &TMultisel::AlignMiddles);
    actAlignWH = align("actAlignWH", &TMultisel::CenterHorizontally);
    actAlignWV = align("actAlignWV", &TMultisel::CenterVertically);
    actSpacedHAlign = align("actSpacedHAlign", &TMultisel::SpaceHorizontally);
    actSpacedVAlign = align("actSpacedVAlign", &TMultisel::SpaceVertically);
    actSelectAll = align("actSelectAll", &TMultisel::SelectAll);
    // Select all uses the same helper so that it also gives the focus back, and it gets Ctrl+A.
    actSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    actSelect = NewAction("actSelect");
    connect(actSelect, &QAction::triggered, this, [this] { Run([this] { ResetSelection(); }); });
}

QHBoxLayout* TSurfaceEditor::CreateToolPanel(QWidget*& panel, const char* name)
{
    // The panel starts hidden; the caller adds its buttons to the returned layout.
    panel = AdoptToolPanel(new QWidget(this));
    panel->hide();
    panel->setObjectName(name);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 0, 2, 0);
    return layout;
}

QFrame* TSurfaceEditor::ButtonRow(const char* labelName, const QList<QAction*>& actions)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    for (QAction* action : actions)
        row->addWidget(EditorToolButton(action, true));
    return RibbonGroupFrame(labelName, row);
}

QFrame* TSurfaceEditor::ButtonColumns(
    const char* labelName, const QList<QAction*>& actions, const QList<QToolButton*>& extras)
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(0);
    int i = 0;
    for (QAction* action : actions) {
        // Buttons fill columns of three from top to bottom: index 4 goes to row 1, column 1.
        grid->addWidget(EditorToolButton(action, false), i % 3, i / 3);
        ++i;
    }
    // The extras carry on the same count: after five actions, the first extra goes to row 2,
    // column 1.
    for (QToolButton* extra : extras) {
        grid->addWidget(extra, i % 3, i / 3);
        ++i;
    }
    return RibbonGroupFrame(labelName, grid);
}

void TSurfaceEditor::CreateFloatingTools(std::initializer_list<QAction*> actions)
{
    pnTools = Named(new QFrame(this), "pnTools");
    pnTools->setFrameShape(QFrame::StyledPanel);
    pnTools->setAutoFillBackground(true);
    // A press on its buttons leaves the focus on the keyboard target, which keeps the commands
    // on the framed control enabled until the release.
    pnTools->setFocusPolicy(Qt::ClickFocus);
    pnTools->setFocusProxy(ZAC);
    auto* tools = new QVBoxLayout(pnTools);
    tools->setContentsMargins(1, 1, 1, 1);
    tools->setSpacing(0);
    for (QAction* action : actions) {
        QToolButton* button = EditorToolButton(action, false);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // The Tools suffix gives these buttons object names of their own.
        button->setObjectName(button->objectName() + QLatin1String("Tools"));
        tools->addWidget(button);
    }
    // Sized to its column of buttons now, while it is still hidden.
    pnTools->adjustSize();
    pnTools->hide();
}

void TSurfaceEditor::UpdateActions()
{
    TControlField* framed = FramedControl();
    const bool target = TargetFocused();
    const bool entry = lvFields->currentItem() != nullptr;
    // Commands on the framed control need a framed control and the focus on ZAC; delete and lock
    // also need a current list entry.
    const bool onControl = framed && target;
    actDeleteField->setEnabled(entry && onControl);
    for (QAction* action : { actSendToBack, actBringToFront, actBackward, actForward })
        action->setEnabled(onControl);
    actToggleLock->setEnabled(entry && SelectedEntryControl() && onControl);
    // The check mark follows the framed control whether the action is enabled or not.
    actToggleLock->setChecked(framed && framed->Locked());
    const bool group = Multisel->IsGroupAttached() && target;
    for (QAction* action : { actAlignBottom, actAlignCenter, actAlignLeft, actAlignMidle, actAlignRight,
             actAlignTop, actAlignWH, actAlignWV, actSpacedHAlign, actSpacedVAlign })
        action->setEnabled(group);
    // Select all and Select need at least one design control on the shown surface.
    const bool any = fSurface && !fSurface->DesignControls().isEmpty();
    actSelectAll->setEnabled(any);
    actSelect->setEnabled(any);
    UpdateOwnActions(onControl, entry);
}

void TSurfaceEditor::UpdateOwnActions(bool, bool) { }

bool TSurfaceEditor::MayDelete(TControlField*)
{
    return true;
}

void TSurfaceEditor::DeleteField()
{
    // Acts on the list's current entry, which can differ from the framed control.
    TControlField* control = SelectedEntryControl();
    if (!control || !MayDelete(control))
        return;
    // Every reference held by the editor is cleared before the delete; the list is then rebuilt
    // without the control.
    ForgetControl(control);
    delete control;
    RefreshFieldList();
    SetModified();
}

void TSurfaceEditor::ToggleLock()
{
    TControlField* control = FramedControl();
    if (!control)
        return;
    control->SetLocked(!control->Locked());
    ObjectSizer->SetLocked(control->Locked());
    SetModified();
    fShownControl = nullptr;
    ShowProperties();
    UpdateActions();
}

void TSurfaceEditor::SendToBack()
{
    TControlField* control = FramedControl();
    if (!control)
        return;
    control->lower();
    // The grid is lowered again after the control, so it stays at the very bottom.
    Grid->lower();
    SetModified();
    // The list is rebuilt because its order follows the stacking order.
    RefreshFieldList();
}

void TSurfaceEditor::BringToFront()
{
    TControlField* control = FramedControl();
    if (!control)
        return;
    control->raise();
    SelectControl(control); // the sizer and its panel go above it again
    SetModified();
    RefreshFieldList();
}

void TSurfaceEditor::StepField(bool forward)
{
    TControlField* control = FramedControl();
    if (!control)
        return;
    // The frame is dropped before the step and put back afterwards, so the sizer ends above the
    // control again. This happens even when StepZOrder finds no neighbour.
    ObjectSizer->Detach();
    if (StepZOrder(control, forward))
        SetModified();
    SelectControl(control);
    RefreshFieldList();
}

void TSurfaceEditor::PlaceNew(TControlField* control, Qt::Orientation flow)
{
    constexpr int Gap = 10; // the grid's step
    // Rounds up to the grid: step(23) = 30 and step(30) = 30.
    const auto step = [](int v) { return (v + Gap - 1) / Gap * Gap; };
    const bool across = flow == Qt::Horizontal;
    const QWidget* surface = control->parentWidget();
    // The position the control has when this is called.
    const QPoint start = control->pos(); // where new controls start
    const QList<TGraphicControlMultiSel*> others = [&] {
        QList<TGraphicControlMultiSel*> list = DesignControlsOf(surface);
        list.removeAll(control);
        return list;
    }();
    // The first place from `origin` along the flow where the control stands a step clear of every
    // control of its lane (those nearer than a step across the flow).
    const auto inLane = [&](QPoint origin) {
        const int size = across ? control->width() : control->height();
        QList<QRect> lane;
        for (const TGraphicControlMultiSel* other : others) {
            const QRect g = other->geometry();
            // With a horizontal flow, a control 21 high at origin y 30 has as its lane the
            // controls whose top is below 60 and whose bottom is above 20.
            const bool near = across ? g.top() < origin.y() + control->height() + Gap - 1 && g.bottom() > origin.y() - Gap
                                     : g.left() < origin.x() + control->width() + Gap - 1 && g.right() > origin.x() - Gap;
            // Controls that end before the origin along the flow are left out of the lane.
            if (near && (across ? g.right() >= origin.x() : g.bottom() >= origin.y()))
                lane << g;
        }
        std::sort(lane.begin(), lane.end(),
            [&](const QRect& a, const QRect& b) { return across ? a.left() < b.left() : a.top() < b.top(); });
        int at = across ? origin.x() : origin.y();
        for (const QRect& g : lane) {
            // With at 30 and size 100, a lane control starting at 150 leaves room, since 140 ≤
            // 150. One starting at 120 does not, and if its right edge is 219, at jumps to
            // step(230) = 230.
            if (at + size + Gap <= (across ? g.left() : g.top()))
                break; // room before it
            at = qMax(at, step((across ? g.right() : g.bottom()) + 1 + Gap));
        }
        return across ? QPoint(at, origin.y()) : QPoint(origin.x(), at);
    };
    // Each new control starts from the last control added, but only if that control is on the same
    // surface.
    const TControlField* last = fLastAdded;
    fLastAdded = control;
    if (last && last->parentWidget() != surface)
        last = nullptr;
    const auto fits = [&](QPoint at) { return surface->rect().contains(QRect(at, control->size())); };
    QPoint at = inLane(last ? last->pos() : start);
    // else the first lane, in reading order, with room at its end
    for (int cross = across ? start.y() : start.x(); !fits(at); cross += Gap) {
        if (cross + (across ? control->height() : control->width()) > (across ? surface->height() : surface->width())) {
            // no room left: below the lowest control, on a surface grown to hold it
            int below = 0;
            for (const TGraphicControlMultiSel* other : others)
                below = qMax(below, step(other->geometry().bottom() + 1 + Gap));
            // x is clamped so the control fits the width; with no other controls, below is 0.
            at = QPoint(qBound(0, start.x(), qMax(0, surface->width() - control->width())), below);
            GrowSurface(below + control->height());
            break;
        }
        at = inLane(across ? QPoint(start.x(), cross) : QPoint(cross, start.y()));
    }
    control->SetBounds(QRect(at, control->size()));
    // The nearest enclosing QScrollArea scrolls the control into view.
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(control); // in sight where it landed
            break;
        }
}
