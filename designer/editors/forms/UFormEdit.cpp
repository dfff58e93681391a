/*
 * Builds the form editor's window and handles the form's own properties. The design pages in
 * pcForm sit inside a scroll area beside a side panel that holds the control pages plus the form
 * and tabs pages. The width and height spin boxes resize pcForm through FormPropertiesChange, and
 * GrowSurface enlarges it when a page outgrows it. CloseQuery and LendTools act according to which
 * of pcMain's two tabs is current.
 */
#include "UFormEdit.h"

#include "EditorParts.h"
#include "ULang.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmFormEdit::TfrmFormEdit(TEditHost host, QWidget* parent)
    : TSurfaceEditor(std::move(host), parent)
{
    Build("frmFormEdit");
}

void TfrmFormEdit::CreateComponents()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pcMain = Named(new QTabWidget, "pcMain");
    // pcMain's tabs sit at the bottom.
    pcMain->setTabPosition(QTabWidget::South);
    outer->addWidget(pcMain);
    tsVisual = Named(new QWidget, "tsVisual");
    pcMain->addTab(tsVisual, QString());
    tsAction = Named(new QWidget, "tsAction");
    pcMain->addTab(tsAction, QString());
    // In simple mode the actions tab cannot be reached.
    pcMain->tabBar()->setVisible(fHost.AdvancedMode);
    connect(pcMain, &QTabWidget::currentChanged, this, [this] { Run([this] { pcMainChange(); }); });

    auto* layout = new QHBoxLayout(tsVisual);
    layout->setContentsMargins(0, 0, 0, 0);

    sbForm = Named(new QScrollArea, "sbForm");
    // The scroll area does not resize pcForm: pcForm keeps the size set from the spin boxes, and
    // the area scrolls when it is larger than the view.
    sbForm->setWidgetResizable(false);
    pcForm = Named(new QTabWidget, "pcForm");
    pcForm->setMinimumSize(100, 50);
    sbForm->setWidget(pcForm);
    layout->addWidget(sbForm, 1);
    connect(pcForm, &QTabWidget::currentChanged, this, [this] { pcFormChange(); });

    tsGeometry = CreateGeometryPage(
        { { &ckVisible, "ckVisible" }, { &ckEnabled, "ckEnabled" }, { &ckReadOnly, "ckReadOnly" } });
    tsGeneral = CreateGeneralPage();
    tsForm = CreateFormProperties();
    tsTabs = CreateTabsPage();
    // The side panel receives the form and tabs pages as this editor's own, which ShowOwnPages
    // shows or hides.
    layout->addWidget(CreateSidePanel({ tsForm, tsTabs }));
    // A double click on a field entry toggles that field.
    connect(lvFields, &QListWidget::itemDoubleClicked, this, [this] { Run([this] { ToggleField(); }); });
    CreateSurfaceHelpers();
}

QWidget* TfrmFormEdit::CreateFormProperties()
{
    auto* page = Named(new QWidget, "tsForm");
    auto* form = new QFormLayout(page);
    // Each spin box runs from its minimum to 10000 in steps of 10. The width minimum of 100 and
    // height minimum of 50 match pcForm's minimum size.
    const auto spin = [&](const char* name, int minimum) {
        auto* box = Named(new QSpinBox, name);
        box->setRange(minimum, 10000);
        box->setSingleStep(10);
        connect(box, &QSpinBox::valueChanged, this, [this] { FormPropertiesChange(); });
        return box;
    };
    spFormWidth = spin("spFormWidth", 100);
    spFormHeight = spin("spFormHeight", 50);
    form->addRow(Named(new QLabel, "lbFormWidth"), spFormWidth);
    form->addRow(Named(new QLabel, "lbFormHeight"), spFormHeight);
    form->addRow(Named(new QLabel, "lbCategory"), CreateCategoryBox());
    ckFVisible = Named(new QCheckBox, "ckFVisible");
    // The visibility check only marks the form modified; it does not resize or redraw anything.
    connect(ckFVisible, &QCheckBox::clicked, this, [this] { SetModified(); });
    form->addRow(ckFVisible);
    CreateIconButtons();
    auto* icon = new QHBoxLayout;
    icon->addWidget(imgIcon);
    icon->addWidget(btnSelectIcon);
    icon->addWidget(btnEraseIcon);
    icon->addStretch();
    form->addRow(Named(new QLabel, "lbIcon"), icon);
    return page;
}

bool TfrmFormEdit::CloseQuery()
{
    pcMain->setCurrentWidget(tsVisual); // takes the actions back first
    return ConfirmSave(Language.FormText(this, "msgSaveConfirm"));
}

void TfrmFormEdit::LendTools()
{
    const QString caption = Language.FormText(this, "AdditionalsTools.Theme");
    // On the actions tab, the action tools are lent with a save callback; otherwise the surface's
    // organize and create tools are lent.
    if (pcMain->currentWidget() == tsAction)
        fHost.LendTools(
            pnToolsActions, nullptr, [this] { Run([this] { SaveForm(); }); }, QString(),
            Language.FormText(this, "AdditionalsTools.Actions"), caption);
    else
        LendSurfaceTools(Language.FormText(this, "AdditionalsTools.Organize"),
            Language.FormText(this, "AdditionalsTools.Create"), caption);
}

QString TfrmFormEdit::IconSizeWarning() const
{
    return Language.FormText(this, "msgIconSizeWarning");
}

void TfrmFormEdit::FormPropertiesChange()
{
    // Returns while ShowObjectProperties fills the spin boxes with pcForm's current size.
    if (fPropsGuard)
        return;
    SetModified();
    pcForm->setFixedSize(spFormWidth->value(), spFormHeight->value());
}

// The form grows with its page.
void TfrmFormEdit::GrowSurface(int height)
{
    // Only grows. Example: with the surface 300 high, a height of 380 and pcForm 350 high, pcForm
    // becomes 430. The signal blocker keeps the spin box update from calling FormPropertiesChange,
    // so growing neither marks the form modified nor resets its width.
    if (!fSurface || fSurface->height() >= height)
        return;
    pcForm->setFixedHeight(pcForm->height() + height - fSurface->height());
    const QSignalBlocker quiet(spFormHeight);
    spFormHeight->setValue(pcForm->height());
}
