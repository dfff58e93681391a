// The form editor's own commands, their enabling rules and the tool panels it lends to the ribbon.
#include "UFormEdit.h"

#include "EditorParts.h"
#include "FormRules.h"
#include "MessageBox.h"
#include "UControlField.h"
#include "ULang.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

// Creates one add action per field type through FieldTypeAction. The Button action shows only in
// advanced mode.
void TfrmFormEdit::CreateActions()
{
    using T = TDesignFieldType;
    actAddEdit = FieldTypeAction("actAddEdit", T::Text);
    actAddNumeric = FieldTypeAction("actAddNumeric", T::Numeric);
    actAddCurrency = FieldTypeAction("actAddCurrency", T::Currency);
    actAddPassword = FieldTypeAction("actAddPassword", T::Password);
    actAddComboBox = FieldTypeAction("actAddComboBox", T::List);
    actAddDate = FieldTypeAction("actAddDate", T::Date);
    actAddImage = FieldTypeAction("actAddImage", T::Image);
    actAddFixedImage = FieldTypeAction("actAddFixedImage", T::FixedImage);
    actAddCheckbox = FieldTypeAction("actAddCheckbox", T::Checkbox);
    actAddRadioButton = FieldTypeAction("actAddRadioButton", T::RadioButton);
    actAddRate = FieldTypeAction("actAddRate", T::Rate);
    actAddPageControl = FieldTypeAction("actAddPageControl", T::PageControl);
    actAddShape = FieldTypeAction("actAddShape", T::Shape);
    actAddLabel = FieldTypeAction("actAddLabel", T::Label);
    actAddButton = FieldTypeAction("actAddButton", T::Button);
    actAddView = FieldTypeAction("actAddView", T::View);
    actAddButton->setVisible(fHost.AdvancedMode);

    // Ctrl+Delete goes to the surface actions, and plain Delete hides the field.
    CreateSurfaceActions(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    actHideField = CommandAction(
        "actHideField", QStyle::SP_DialogCloseButton, [this] { HideField(); }, QKeySequence(Qt::Key_Delete));
    actShowField = CommandAction("actShowField", QStyle::SP_DialogApplyButton, [this] { ShowField(); });
    actToggleField = CommandAction("actToggleField", QStyle::SP_DialogResetButton, [this] { ToggleField(); });
    CreatePageActions();
}

void TfrmFormEdit::CreateToolPanels()
{
    QHBoxLayout* create = CreateToolPanel(pnToolsCreate, "pnToolsCreate");
    pnFixedControls
        = ButtonRow("lbFixedControls", { actAddShape, actAddFixedImage, actAddLabel, actAddButton });
    // The row is wider in advanced mode to make room for the Button button, which is hidden
    // otherwise.
    pnFixedControls->setMinimumWidth(fHost.AdvancedMode ? 250 : 185);
    pnFixedControls->findChild<QToolButton*>("btnAddButton")->setVisible(fHost.AdvancedMode);
    pnFieldControls = ButtonRow("lbFieldControls",
        { actAddEdit, actAddNumeric, actAddView, actAddPassword, actAddDate, actAddImage, actAddCurrency,
            actAddComboBox, actAddCheckbox, actAddRadioButton, actAddRate });
    create->addWidget(pnFixedControls);
    create->addWidget(pnFieldControls);
    create->addStretch(1);

    QHBoxLayout* organize = CreateToolPanel(pnToolsOrganize, "pnToolsOrganize");
    // A button that drops down a menu filled when it is clicked.
    const auto menuButton = [this](QToolButton*& button, QMenu*& menu, const char* name, const char* menuName,
                                QStyle::StandardPixmap icon, void (TfrmFormEdit::*fill)()) {
        button = Named(new QToolButton, name);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(style()->standardIcon(icon));
        menu = Named(new QMenu(this), menuName);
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
    organize->addWidget(ButtonColumns("lbFieldTools",
        { actDeleteField, actHideField, actShowField, actToggleLock, actToggleField },
        { btnChangeType, btnChangePage }));
    organize->addWidget(
        ButtonColumns("lbOrderTools", { actBringToFront, actSendToBack, actForward, actBackward }));
    organize->addWidget(ButtonColumns("lbAlignTools",
        { actAlignLeft, actAlignRight, actAlignTop, actAlignBottom, actAlignMidle, actAlignWH, actAlignWV,
            actSpacedHAlign, actSpacedVAlign }));
    organize->addWidget(ButtonColumns("lbSelectTools", { actSelectAll, actSelect, actHelp }));
    organize->addStretch(1);

    // The actions tab's tools, for the action editor.
    QHBoxLayout* actions = CreateToolPanel(pnToolsActions, "pnToolsActions");
    // Tools lent to the ribbon while the actions tab is current.
    for (QAction* action : { actActionHelp, actShowGenVar, actDebug, actZoomInit, actZoomIn, actZoomOut,
             actActionsImport, actActionsExport })
        actions->addWidget(EditorToolButton(action, false));
    actions->addStretch(1);

    // These actions also appear on the panel that floats beside the framed control.
    CreateFloatingTools({ actHideField, actToggleLock, actForward, actBackward });
}

// Tab moves follow the tab list row. With 3 tabs, row 2 disables Down (3 < 3 fails), row 0
// disables Up, and no row (-1) disables both. Moving to a page needs more than one page, and
// deleting a tab needs more than one tab.
void TfrmFormEdit::UpdateOwnActions(bool onControl, bool entry)
{
    actHideField->setEnabled(onControl);
    btnChangeType->setEnabled(onControl);
    btnChangePage->setEnabled(onControl && pcForm->count() > 1);
    const int tab = lbxTabs->currentRow();
    actTabsDelete->setEnabled(lbxTabs->count() > 1);
    cbxTabsPos->setEnabled(lbxTabs->count() > 1);
    actTabsUp->setEnabled(tab > 0);
    actTabsDown->setEnabled(tab >= 0 && tab + 1 < lbxTabs->count());
    TControlField* selected = SelectedEntryControl();
    // Show acts on the list's selected entry rather than the framed control, since a hidden
    // control cannot be framed.
    actShowField->setEnabled(selected && selected->isHidden());
    actToggleField->setEnabled(entry && onControl);
}

void TfrmFormEdit::ppChangeTypePopup()
{
    // With no control framed, or no target types, the menu stays empty and the button does not
    // open it.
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
        // Each entry takes the icon and text of the add action for that type, and captures the
        // type by value.
        QAction* entry = ppChangeType->addAction(source->icon(), source->text());
        connect(entry, &QAction::triggered, this, [this, type] { Run([this, type] { ChangeType(type); }); });
    }
}
