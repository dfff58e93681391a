// The report editor's commands, their enabling rules and the tool panels it lends to the ribbon.
#include "UReportEdit.h"

#include "EditorParts.h"
#include "ReportFieldButtons.h"
#include "TDesignSurface.h"
#include "UControlField.h"
#include "UFieldImages.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QGroupBox* Group(const char* name)
{
    auto* group = new QGroupBox;
    group->setObjectName(name);
    return group;
}

} // namespace

void TfrmReportEdit::CreateActions()
{
    const auto make = [this](const char* name, const QKeySequence& key = {}) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        return action;
    };
    const auto fixed = [&](const char* name, TDesignFieldType type) {
        QAction* action = make(name);
        action->setData(int(type));
        action->setIcon(FieldTypeIcon(type, TIconSize::Big));
        connect(action, &QAction::triggered, this, [this, type] { Run([this, type] { AddItem(type); }); });
        return action;
    };
    using T = TDesignFieldType;
    actAddLabel = fixed("actAddLabel", T::Label);
    actAddFixedImage = fixed("actAddFixedImage", T::FixedImage);
    actAddShape = fixed("actAddShape", T::Shape);
    actAddPageControl = fixed("actAddPageControl", T::PageControl); // no button shows it

    const auto command = [&](const char* name, void (TfrmReportEdit::*run)(), QStyle::StandardPixmap icon,
                             const QKeySequence& key = {}) {
        QAction* action = make(name, key);
        action->setIcon(style()->standardIcon(icon));
        connect(action, &QAction::triggered, this, [this, run] { Run([this, run] { (this->*run)(); }); });
        return action;
    };
    actDeleteField = command("actDeleteField", &TfrmReportEdit::DeleteItem, QStyle::SP_TrashIcon,
        QKeySequence(Qt::Key_Delete));
    actSendToBack = command("actSendToBack", &TfrmReportEdit::SendToBack, QStyle::SP_ArrowDown);
    actBringToFront = command("actBringToFront", &TfrmReportEdit::BringToFront, QStyle::SP_ArrowUp);
    actToggleLock = command("actToggleLock", &TfrmReportEdit::ToggleLock, QStyle::SP_DialogNoButton);
    actToggleLock->setCheckable(true);
    actBackward = make("actBackward");
    actBackward->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    connect(actBackward, &QAction::triggered, this, [this] { Run([this] { StepItem(false); }); });
    actForward = make("actForward");
    actForward->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    connect(actForward, &QAction::triggered, this, [this] { Run([this] { StepItem(true); }); });

    const auto align = [&](const char* name, void (TMultisel::*run)()) {
        QAction* action = make(name);
        connect(action, &QAction::triggered, this, [this, run] {
            (Multisel->*run)();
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
    actSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    actSelect = make("actSelect");
    connect(actSelect, &QAction::triggered, this, [this] { Run([this] { PanelClick(); }); });
}

void TfrmReportEdit::CreateToolPanels()
{
    // Children of the editor until they are lent, so the editor translates them.
    pnToolsCreate = AdoptToolPanel(new QWidget(this));
    pnToolsCreate->hide();
    pnToolsCreate->setObjectName("pnToolsCreate");
    auto* create = new QHBoxLayout(pnToolsCreate);
    create->setContentsMargins(2, 0, 2, 0);
    QGroupBox* fixed = Group("lbFixedControls");
    auto* fixedLayout = new QHBoxLayout(fixed);
    fixedLayout->setContentsMargins(2, 2, 2, 2);
    fixedLayout->setSpacing(0);
    for (QAction* action : { actAddLabel, actAddFixedImage, actAddShape })
        fixedLayout->addWidget(EditorToolButton(action, true));
    create->addWidget(fixed);
    QGroupBox* fields = Group("lbFieldControls");
    auto* fieldsLayout = new QHBoxLayout(fields);
    fieldsLayout->setContentsMargins(2, 2, 2, 2);
    sbFieldControls = new QScrollArea;
    sbFieldControls->setObjectName("sbFieldControls");
    sbFieldControls->setFrameShape(QFrame::NoFrame);
    sbFieldControls->setWidgetResizable(true);
    sbFieldControls->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbFieldControls->setMinimumWidth(300);
    fieldsLayout->addWidget(sbFieldControls);
    create->addWidget(fields, 1);
    FillFieldButtons({});

    pnToolsOrganize = AdoptToolPanel(new QWidget(this));
    pnToolsOrganize->hide();
    pnToolsOrganize->setObjectName("pnToolsOrganize");
    auto* organize = new QHBoxLayout(pnToolsOrganize);
    organize->setContentsMargins(2, 0, 2, 0);
    const auto column = [&](const char* name, const QList<QAction*>& actions) {
        QGroupBox* group = Group(name);
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(2, 2, 2, 2);
        grid->setSpacing(0);
        int i = 0;
        for (QAction* action : actions) {
            grid->addWidget(EditorToolButton(action, false), i % 3, i / 3);
            ++i;
        }
        organize->addWidget(group);
    };
    column("lbOrganize", { actBringToFront, actSendToBack, actDeleteField, actToggleLock, actBackward, actForward });
    column("lbAlign", { actAlignLeft, actAlignRight, actAlignTop, actAlignBottom, actAlignMidle, actAlignCenter,
        actAlignWH, actAlignWV, actSpacedHAlign, actSpacedVAlign });
    column("lbSelect", { actSelectAll, actSelect });
    organize->addStretch(1);

    // The floating panel beside the framed item.
    pnTools = new QFrame(this);
    pnTools->setObjectName("pnTools");
    pnTools->setFrameShape(QFrame::StyledPanel);
    pnTools->setAutoFillBackground(true);
    auto* tools = new QVBoxLayout(pnTools);
    tools->setContentsMargins(1, 1, 1, 1);
    tools->setSpacing(0);
    for (QAction* action : { actToggleLock, actForward, actBackward }) {
        QToolButton* button = EditorToolButton(action, false);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setObjectName(button->objectName() + QLatin1String("Tools"));
        tools->addWidget(button);
    }
    pnTools->adjustSize();
    pnTools->hide();
}

void TfrmReportEdit::FillFieldButtons(const QList<TReportFieldButton>& buttons)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const TReportFieldButton& field : buttons) {
        auto* button = new QToolButton;
        button->setObjectName(QLatin1String("btnField_") + field.Alias + QLatin1Char('_') + field.Field);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setFixedWidth(60);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        button->setIcon(FieldTypeIcon(FieldTypeFromName(field.TypeName), TIconSize::Big));
        button->setText(field.Caption);
        button->setToolTip(field.Hint());
        connect(button, &QToolButton::clicked, this, [this, field] { Run([this, field] { AddFieldItem(field); }); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    delete sbFieldControls->takeWidget();
    sbFieldControls->setWidget(row);
}

QList<QToolButton*> TfrmReportEdit::FieldButtons() const
{
    return sbFieldControls->widget()->findChildren<QToolButton*>();
}

void TfrmReportEdit::UpdateActions()
{
    TControlField* framed = FramedItem();
    const bool target = ZAC->hasFocus();
    const bool onItem = framed && target;
    const bool entry = lvFields->currentItem() != nullptr;
    actDeleteField->setEnabled(entry && onItem);
    for (QAction* action : { actSendToBack, actBringToFront, actBackward, actForward })
        action->setEnabled(onItem);
    actToggleLock->setEnabled(entry && SelectedEntryItem() && onItem);
    actToggleLock->setChecked(framed && framed->Locked());
    const bool group = Multisel->IsGroupAttached() && target;
    for (QAction* action : { actAlignBottom, actAlignCenter, actAlignLeft, actAlignMidle, actAlignRight, actAlignTop,
             actAlignWH, actAlignWV, actSpacedHAlign, actSpacedVAlign })
        action->setEnabled(group);
    const bool any = fActivePanel && !fActivePanel->DesignControls().isEmpty();
    actSelectAll->setEnabled(any);
    actSelect->setEnabled(any);
}
