// The pages of the designed form, moving a control to another page, and the editor's own
// visual and actions tabs.
#include "UFormEdit.h"

#include "UAction.h"

#include "MessageBox.h"
#include "UGrid.h"
#include "ULang.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

QWidget* TfrmFormEdit::CreateTabsPage()
{
    auto* page = new QWidget;
    page->setObjectName("tsTabs");
    auto* layout = new QGridLayout(page);
    lbxTabs = new QListWidget;
    lbxTabs->setObjectName("lbxTabs");
    connect(lbxTabs, &QListWidget::currentRowChanged, this, [this] {
        // Row changes made by code under fPropsGuard do not reach lbxTabsClick.
        if (!fPropsGuard)
            lbxTabsClick();
    });
    // The list spans rows 0 to 3, beside the four buttons.
    layout->addWidget(lbxTabs, 0, 0, 4, 1);
    const auto button = [&](QAction* action, int row) {
        auto* b = new QToolButton;
        // The button name replaces the action's first three letters with btn, e.g. actTabsAdd
        // gives btnTabsAdd.
        b->setObjectName(QLatin1String("btn") + action->objectName().mid(3));
        b->setDefaultAction(action);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(b, row, 1);
    };
    button(actTabsAdd, 0);
    button(actTabsDelete, 1);
    button(actTabsUp, 2);
    button(actTabsDown, 3);
    edtTabs = new QLineEdit;
    edtTabs->setObjectName("edtTabs");
    // textEdited fires only for user typing, so the setText in lbxTabsClick does not rename the
    // tab.
    connect(edtTabs, &QLineEdit::textEdited, this, [this] { edtTabsChange(); });
    layout->addWidget(edtTabs, 4, 0, 1, 2);
    auto* position = new QLabel;
    position->setObjectName("lbTabsPos");
    layout->addWidget(position, 5, 0);
    cbxTabsPos = new QComboBox;
    cbxTabsPos->setObjectName("cbxTabsPos");
    for (int i = 0; i < 4; ++i) // top, bottom, left, right: the language file gives their texts
        cbxTabsPos->addItem(QString());
    // activated fires only on a user choice; setCurrentIndex from code runs cbxTabsPosChange only
    // where it is called directly.
    connect(cbxTabsPos, &QComboBox::activated, this, [this] { cbxTabsPosChange(); });
    layout->addWidget(cbxTabsPos, 5, 1);
    return page;
}

void TfrmFormEdit::CreatePageActions()
{
    const auto make = [this](const char* name, void (TfrmFormEdit::*run)()) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        // Each command runs a member of this editor through Run.
        connect(action, &QAction::triggered, this, [this, run] { Run([this, run] { (this->*run)(); }); });
        return action;
    };
    actTabsAdd = make("actTabsAdd", &TfrmFormEdit::TabsAdd);
    actTabsDelete = make("actTabsDelete", &TfrmFormEdit::TabsDelete);
    actTabsUp = make("actTabsUp", &TfrmFormEdit::TabsUp);
    actTabsDown = make("actTabsDown", &TfrmFormEdit::TabsDown);
    // The manual at a topic, through the main window's help.
    const auto help = [this](const char* name, const char* topic) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        // Without a ShowHelp callback, both help actions stay disabled.
        action->setEnabled(bool(fHost.ShowHelp));
        connect(action, &QAction::triggered, this,
            [this, topic] { Run([this, topic] { fHost.ShowHelp(QString::fromLatin1(topic)); }); });
        return action;
    };
    actActionHelp = help("actActionHelp", "formedit.action");
    actShowGenVar = make("actShowGenVar", &TfrmFormEdit::ShowGenVar);
    actDebug = ActionEditorCommand("actDebug", &TfrmAction::ToggleDebug);
    actDebug->setVisible(TfrmAction::DebugAvailable()); // beside the browser's developer tools only
    actZoomInit = ActionEditorCommand("actZoomInit", &TfrmAction::ZoomToFit);
    actZoomIn = ActionEditorCommand("actZoomIn", &TfrmAction::ZoomIn);
    actZoomOut = ActionEditorCommand("actZoomOut", &TfrmAction::ZoomOut);
    actActionsImport = ActionEditorCommand("actActionsImport", &TfrmAction::ImportWorkspace);
    actActionsExport = ActionEditorCommand("actActionsExport", &TfrmAction::ExportWorkspace);
    actHelp = help("actHelp", "formedit");
}

void TfrmFormEdit::pcFormChange()
{
    ShowSurface(static_cast<TDesignSurface*>(pcForm->currentWidget()));
}

void TfrmFormEdit::lbxTabsClick()
{
    fPropsGuard = true;
    edtTabs->setText(lbxTabs->currentItem() ? lbxTabs->currentItem()->text() : QString());
    fPropsGuard = false;
    // With one tab or none, the tab bar is hidden and the position falls back to index 0, the top.
    const bool single = lbxTabs->count() <= 1;
    pcForm->tabBar()->setVisible(!single);
    if (single && cbxTabsPos->currentIndex() != 0) {
        cbxTabsPos->setCurrentIndex(0);
        cbxTabsPosChange();
    }
    UpdateActions();
}

void TfrmFormEdit::edtTabsChange()
{
    const int row = lbxTabs->currentRow();
    // Ignores text set by code, and does nothing when no tab is selected.
    if (fPropsGuard || row < 0)
        return;
    lbxTabs->item(row)->setText(edtTabs->text());
    pcForm->setTabText(row, edtTabs->text());
    SetModified();
}

void TfrmFormEdit::cbxTabsPosChange()
{
    // qMax keeps -1, the index of a combo box with no current item, out of setTabPosition. The
    // index maps straight onto QTabWidget::TabPosition, e.g. 1 gives South, the bottom.
    fTabsPos = qMax(0, cbxTabsPos->currentIndex());
    pcForm->setTabPosition(QTabWidget::TabPosition(fTabsPos));
    SetModified();
}

void TfrmFormEdit::TabsAdd()
{
    // The list entry and the page are added in step, so row i of lbxTabs stays page i of pcForm.
    lbxTabs->addItem(QString());
    AddPage(QString());
    lbxTabs->setCurrentRow(lbxTabs->count() - 1);
    lbxTabsClick();
    edtTabs->setFocus();
    SetModified();
}

void TfrmFormEdit::ParkHelpers(QWidget* page)
{
    // Helper widgets on the page about to be deleted would be deleted with it as its children.
    // They move to another page, or to the editor when no other page is left.
    QWidget* survivor = nullptr;
    for (TDesignSurface* other : Pages())
        if (other != page) {
            survivor = other;
            break;
        }
    // The selection is cleared, and the sizer is detached when its control sits on this page,
    // before the helpers are moved.
    Multisel->ClearSelection();
    if (ObjectSizer->Attached() && ObjectSizer->ChildControl()->parentWidget() == page)
        ObjectSizer->Detach();
    for (QWidget* helper : std::initializer_list<QWidget*> { ObjectSizer, ObjectSizer->Overlay(), pnTools, ZAC, Grid,
             Multisel->GroupRectangle() })
        if (helper && helper->parentWidget() == page) {
            helper->hide();
            helper->setParent(survivor ? survivor : this);
        }
    if (Multisel->Container() == page)
        Multisel->SetContainer(survivor);
}

void TfrmFormEdit::TabsDelete()
{
    const int row = lbxTabs->currentRow();
    // The last remaining page cannot be deleted, and nothing happens without a selected row.
    if (row < 0 || lbxTabs->count() < 2)
        return;
    TDesignSurface* page = Pages()[row];
    // A page that holds controls is deleted only after a Yes; on No, pcFormChange shows the
    // current surface again.
    if (!page->DesignControls().isEmpty()
        && MessageDlg(this, Language.FormText(this, "msgTabsDeleteConfirm"), TMsgDlgType::Confirmation,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
        pcFormChange();
        return;
    }
    ParkHelpers(page);
    // The page's controls are forgotten before the page deletes them. fSurface is cleared since it
    // can be this page.
    for (TGraphicControlMultiSel* control : page->DesignControls())
        ForgetControl(qobject_cast<TControlField*>(control));
    fSurface = nullptr;
    {
        // The signal block keeps the page deletion from running pcFormChange while fSurface is
        // null; it is called at the end instead.
        const QSignalBlocker quiet(pcForm);
        delete lbxTabs->takeItem(row);
        delete page;
    }
    // The tab before the deleted one becomes current, or the first one: deleting row 2 selects 1,
    // deleting row 0 selects 0.
    lbxTabs->setCurrentRow(qMax(0, row - 1));
    pcForm->setCurrentIndex(qMax(0, row - 1));
    lbxTabsClick();
    SetModified();
    pcFormChange();
}

void TfrmFormEdit::TabsUp()
{
    MovePage(lbxTabs->currentRow(), lbxTabs->currentRow() - 1);
}

void TfrmFormEdit::TabsDown()
{
    MovePage(lbxTabs->currentRow(), lbxTabs->currentRow() + 1);
}

void TfrmFormEdit::MovePage(int from, int to)
{
    // Out-of-range moves, such as Up on the first tab (to -1) or Down on the last, do nothing.
    if (from < 0 || to < 0 || from >= lbxTabs->count() || to >= lbxTabs->count())
        return;
    // The moved page is the one selected and the one shown.
    {
        const QSignalBlocker quiet(pcForm);
        QWidget* page = pcForm->widget(from);
        const QString title = pcForm->tabText(from);
        pcForm->removeTab(from);
        pcForm->insertTab(to, page, title);
        pcForm->setCurrentIndex(to);
    }
    // The list entry moves the same way, so the rows stay matched with the pages.
    lbxTabs->insertItem(to, lbxTabs->takeItem(from));
    lbxTabs->setCurrentRow(to);
    lbxTabsClick();
    pcFormChange();
    SetModified();
}

void TfrmFormEdit::ppChangePagePopup()
{
    // clear drops the entries of the previous fill. Each new entry captures its page index as it
    // stands now.
    ppChangePage->clear();
    for (int i = 0; i < pcForm->count(); ++i) {
        QAction* entry = ppChangePage->addAction(pcForm->tabText(i));
        connect(entry, &QAction::triggered, this, [this, i] { Run([this, i] { MoveToPage(i); }); });
    }
}

void TfrmFormEdit::MoveToPage(int index)
{
    TControlField* control = FramedControl();
    if (!control || index < 0 || index >= pcForm->count())
        return;
    ObjectSizer->Detach();
    fShownControl = nullptr;
    // The shown state is read before setParent because reparenting a widget hides it; setVisible
    // puts it back.
    const bool shown = !control->isHidden();
    control->setParent(Pages()[index]);
    control->setVisible(shown);
    SetModified();
    if (pcForm->currentIndex() != index)
        pcForm->setCurrentIndex(index); // runs pcFormChange
    else
        pcFormChange();
    SelectControl(control);
}

void TfrmFormEdit::pcMainChange()
{
    // The scope guard calls Activate after either branch, also when one of them throws, but only
    // while the editor is visible.
    const auto activate = qScopeGuard([this] {
        if (isVisible()) // the editor of the main window's active tab
            Activate();
    });
    // Entering the actions tab shows the action editor; switching to any other tab takes the
    // editor's project back into the form.
    if (pcMain->currentWidget() == tsAction)
        ShowActionTab();
    else
        TakeActions();
}
