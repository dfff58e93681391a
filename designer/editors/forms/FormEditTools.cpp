// The form editor's commands, their enabling rules and the tool panels it lends to the ribbon.
#include "UFormEdit.h"

#include "EditorParts.h"
#include "FormRules.h"
#include "MessageBox.h"
#include "TDesignSurface.h"
#include "ULang.h"
#include "UControlField.h"
#include "UFieldImages.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace {

QGroupBox* Group(const char* name)
{
    auto* group = new QGroupBox;
    group->setObjectName(name);
    return group;
}

} // namespace

QAction* TfrmFormEdit::FieldAction(TDesignFieldType type) const
{
    for (QAction* action : actsFields)
        if (action->data().toInt() == int(type))
            return action;
    return nullptr;
}

void TfrmFormEdit::CreateActions()
{
    const auto make = [this](const char* name, const QKeySequence& key = {}) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        return action;
    };
    const auto field = [&](const char* name, TDesignFieldType type) {
        QAction* action = make(name);
        action->setData(int(type));
        action->setIcon(FieldTypeIcon(type, TIconSize::Big));
        connect(action, &QAction::triggered, this, [this, type] { Run([this, type] { AddField(type); }); });
        actsFields << action;
        return action;
    };
    using T = TDesignFieldType;
    actAddEdit = field("actAddEdit", T::Text);
    actAddNumeric = field("actAddNumeric", T::Numeric);
    actAddCurrency = field("actAddCurrency", T::Currency);
    actAddPassword = field("actAddPassword", T::Password);
    actAddComboBox = field("actAddComboBox", T::List);
    actAddDate = field("actAddDate", T::Date);
    actAddImage = field("actAddImage", T::Image);
    actAddFixedImage = field("actAddFixedImage", T::FixedImage);
    actAddCheckbox = field("actAddCheckbox", T::Checkbox);
    actAddRadioButton = field("actAddRadioButton", T::RadioButton);
    actAddRate = field("actAddRate", T::Rate);
    actAddPageControl = field("actAddPageControl", T::PageControl);
    actAddShape = field("actAddShape", T::Shape);
    actAddLabel = field("actAddLabel", T::Label);
    actAddButton = field("actAddButton", T::Button);
    actAddView = field("actAddView", T::View);
    actAddButton->setVisible(fHost.AdvancedMode);

    const auto command = [&](const char* name, void (TfrmFormEdit::*run)(), QStyle::StandardPixmap icon,
                             const QKeySequence& key = {}) {
        QAction* action = make(name, key);
        action->setIcon(style()->standardIcon(icon));
        connect(action, &QAction::triggered, this, [this, run] { Run([this, run] { (this->*run)(); }); });
        return action;
    };
    actDeleteField = command("actDeleteField", &TfrmFormEdit::DeleteField, QStyle::SP_TrashIcon,
        QKeySequence(Qt::CTRL | Qt::Key_Delete));
    actSendToBack = command("actSendToBack", &TfrmFormEdit::SendToBack, QStyle::SP_ArrowDown);
    actBringToFront = command("actBringToFront", &TfrmFormEdit::BringToFront, QStyle::SP_ArrowUp);
    actHideField = command("actHideField", &TfrmFormEdit::HideField, QStyle::SP_DialogCloseButton,
        QKeySequence(Qt::Key_Delete));
    actShowField = command("actShowField", &TfrmFormEdit::ShowField, QStyle::SP_DialogApplyButton);
    actToggleField = command("actToggleField", &TfrmFormEdit::ToggleField, QStyle::SP_DialogResetButton);
    actToggleLock = command("actToggleLock", &TfrmFormEdit::ToggleLock, QStyle::SP_DialogNoButton);
    actToggleLock->setCheckable(true);
    actBackward = make("actBackward");
    actBackward->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    connect(actBackward, &QAction::triggered, this, [this] { Run([this] { StepField(false); }); });
    actForward = make("actForward");
    actForward->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    connect(actForward, &QAction::triggered, this, [this] { Run([this] { StepField(true); }); });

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
    connect(actSelect, &QAction::triggered, this, [this] { ResetSelection(); });
}

void TfrmFormEdit::CreateToolPanels()
{
    // Children of the editor until they are lent, so the editor translates them.
    pnToolsCreate = AdoptToolPanel(new QWidget(this));
    pnToolsCreate->hide();
    pnToolsCreate->setObjectName("pnToolsCreate");
    auto* create = new QHBoxLayout(pnToolsCreate);
    create->setContentsMargins(2, 0, 2, 0);
    const auto fill = [](QGroupBox* group, const QList<QAction*>& actions) {
        auto* grid = new QHBoxLayout(group);
        grid->setContentsMargins(2, 2, 2, 2);
        grid->setSpacing(0);
        for (QAction* action : actions)
            grid->addWidget(EditorToolButton(action, true));
        return group;
    };
    auto* fixed = fill(Group("pnFixedControls"), { actAddShape, actAddFixedImage, actAddLabel, actAddButton });
    fixed->setMinimumWidth(fHost.AdvancedMode ? 250 : 185);
    fixed->findChild<QToolButton*>("btnAddButton")->setVisible(fHost.AdvancedMode);
    pnFixedControls = fixed;
    auto* fields = fill(Group("pnFieldControls"),
        { actAddEdit, actAddNumeric, actAddView, actAddPassword, actAddDate, actAddImage, actAddCurrency,
            actAddComboBox, actAddCheckbox, actAddRadioButton, actAddRate });
    pnFieldControls = fields;
    create->addWidget(fixed);
    create->addWidget(fields);
    create->addStretch(1);

    pnToolsOrganize = AdoptToolPanel(new QWidget(this));
    pnToolsOrganize->hide();
    pnToolsOrganize->setObjectName("pnToolsOrganize");
    auto* organize = new QHBoxLayout(pnToolsOrganize);
    organize->setContentsMargins(2, 0, 2, 0);
    const auto column = [&](const char* name, const QList<QAction*>& actions, const QList<QToolButton*>& extras = {}) {
        QGroupBox* group = Group(name);
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(2, 2, 2, 2);
        grid->setSpacing(0);
        int i = 0;
        for (QAction* action : actions) {
            grid->addWidget(EditorToolButton(action, false), i % 3, i / 3);
            ++i;
        }
        for (QToolButton* extra : extras) {
            grid->addWidget(extra, i % 3, i / 3);
            ++i;
        }
        organize->addWidget(group);
    };
    // A button that drops down a menu filled when it is clicked.
    const auto menuButton = [this](QToolButton*& button, QMenu*& menu, const char* name, const char* menuName,
                                QStyle::StandardPixmap icon, void (TfrmFormEdit::*fill)()) {
        button = new QToolButton;
        button->setObjectName(name);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(style()->standardIcon(icon));
        menu = new QMenu(this);
        menu->setObjectName(menuName);
        connect(button, &QToolButton::clicked, this, [this, button, menu, fill] {
            Run([this, button, menu, fill] {
                (this->*fill)();
                if (!menu->isEmpty())
                    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
            });
        });
    };
    menuButton(btnChangeType, ppChangeType, "btnChangeType", "ppChangeType", QStyle::SP_BrowserReload,
        &TfrmFormEdit::ppChangeTypePopup);
    menuButton(btnChangePage, ppChangePage, "btnChangePage", "ppChangePage", QStyle::SP_FileDialogNewFolder,
        &TfrmFormEdit::ppChangePagePopup);
    column("pnFieldTools", { actDeleteField, actHideField, actShowField, actToggleLock, actToggleField },
        { btnChangeType, btnChangePage });
    column("pnOrderTools", { actBringToFront, actSendToBack, actForward, actBackward });
    column("pnAlignTools", { actAlignLeft, actAlignRight, actAlignTop, actAlignBottom, actAlignMidle, actAlignWH,
        actAlignWV, actSpacedHAlign, actSpacedVAlign });
    column("pnSelectTools", { actSelectAll, actSelect, actHelp });
    organize->addStretch(1);

    // The actions tab's tools, for the action editor.
    pnToolsActions = AdoptToolPanel(new QWidget(this));
    pnToolsActions->setObjectName("pnToolsActions");
    pnToolsActions->hide();
    auto* actionsLayout = new QHBoxLayout(pnToolsActions);
    actionsLayout->setContentsMargins(2, 0, 2, 0);
    for (QAction* action : { actActionHelp, actShowGenVar, actDebug, actZoomInit, actZoomIn, actZoomOut,
             actActionsImport, actActionsExport })
        actionsLayout->addWidget(EditorToolButton(action, false));
    actionsLayout->addStretch(1);

    // The floating panel beside the framed control.
    pnTools = new QFrame(this);
    pnTools->setObjectName("pnTools");
    pnTools->setFrameShape(QFrame::StyledPanel);
    pnTools->setAutoFillBackground(true);
    auto* tools = new QVBoxLayout(pnTools);
    tools->setContentsMargins(1, 1, 1, 1);
    tools->setSpacing(0);
    for (QAction* action : { actHideField, actToggleLock, actForward, actBackward }) {
        auto* button = new QToolButton;
        button->setDefaultAction(action);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setObjectName(QLatin1String("btn") + action->objectName().mid(3) + QLatin1String("Tools"));
        tools->addWidget(button);
    }
    pnTools->adjustSize();
    pnTools->hide();
}

bool TfrmFormEdit::TargetFocused() const
{
    return ZAC->hasFocus();
}

void TfrmFormEdit::UpdateActions()
{
    TControlField* framed = FramedControl();
    const bool target = TargetFocused();
    const bool entry = lvFields->currentItem() != nullptr;
    const bool onControl = framed && target;
    actDeleteField->setEnabled(entry && onControl);
    for (QAction* action : { actSendToBack, actBringToFront, actHideField, actBackward, actForward })
        action->setEnabled(onControl);
    btnChangeType->setEnabled(onControl);
    btnChangePage->setEnabled(onControl && pcForm->count() > 1);
    const int tab = lbxTabs->currentRow();
    actTabsDelete->setEnabled(lbxTabs->count() > 1);
    cbxTabsPos->setEnabled(lbxTabs->count() > 1);
    actTabsUp->setEnabled(tab > 0);
    actTabsDown->setEnabled(tab >= 0 && tab + 1 < lbxTabs->count());
    TControlField* selected = SelectedEntryControl();
    actShowField->setEnabled(selected && selected->isHidden());
    actToggleField->setEnabled(entry && onControl);
    actToggleLock->setEnabled(entry && onControl);
    actToggleLock->setChecked(framed && framed->Locked());
    const bool group = Multisel->IsGroupAttached() && target;
    for (QAction* action : { actAlignBottom, actAlignCenter, actAlignLeft, actAlignMidle, actAlignRight, actAlignTop,
             actAlignWH, actAlignWV, actSpacedHAlign, actSpacedVAlign })
        action->setEnabled(group);
    const bool any = fCurrentPage && !fCurrentPage->DesignControls().isEmpty();
    actSelectAll->setEnabled(any);
    actSelect->setEnabled(any);
}

void TfrmFormEdit::ppChangeTypePopup()
{
    ppChangeType->clear();
    TControlField* framed = FramedControl();
    if (!framed)
        return;
    const QList<TDesignFieldType> targets = ChangeTypeTargets(framed->FieldType());
    if (targets.isEmpty()) {
        MessageDlg(this, Language.FormText(this, "msgNoChangeType"), TMsgDlgType::Warning);
        return;
    }
    for (TDesignFieldType type : targets) {
        QAction* source = FieldAction(type);
        QAction* entry = ppChangeType->addAction(source->icon(), source->text());
        connect(entry, &QAction::triggered, this, [this, type] { Run([this, type] { ChangeType(type); }); });
    }
}
