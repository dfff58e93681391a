// The surface editor's window: its set-up, closing, activation, icon and modified flag.
#include "SurfaceEditor.h"

#include "EditorParts.h"
#include "InputBox.h"
#include "UGrid.h"
#include "ULang.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Both prompts start as dialogs on this window. They are public function objects, so callers can
// replace them.
TSurfaceEditor::TSurfaceEditor(TEditHost host, QWidget* parent)
    : TEditor(parent)
    , fHost(std::move(host))
{
    AskPictureFileName = [this] { return OpenPictureDialog(this); };
    AskLabel = [this](const QString& title, const QString& prompt, QString& text) {
        return InputQuery(this, title, prompt, text);
    };
}

// The order matters. Components can use the actions made first, and the tool panels come after
// both. The whole window is translated next, including the tool panels that are still its
// children. Only then does UpdateActions set the starting enabled states.
void TSurfaceEditor::Build(const char* name)
{
    setObjectName(name);
    CreateActions();
    CreateComponents();
    CreateToolPanels();
    Language.TranslateForm(this);
    UpdateActions();
}

TSurfaceEditor::~TSurfaceEditor()
{
    // The tool panels go before the window, and the controls before the sizer.
    disconnect(fFocusWatch);
    // With the focus watch and the sizer's signals cut first, nothing that happens while the
    // window is torn down can reach UpdateActions or the sizer handlers.
    ObjectSizer->disconnect(this);
    fHost.HideTools();
}

void TSurfaceEditor::Run(const std::function<void()>& command) const
{
    // Every command is handed to the host, which runs it under its guard.
    fHost.Run(command);
}

// The side panel is 270 pixels wide. The field list takes the spare height and the property tabs
// are fixed at 310. Tabs are added with empty text and keep their object names, which the later
// translation uses.
QWidget* TSurfaceEditor::CreateSidePanel(std::initializer_list<QWidget*> ownPages)
{
    auto* side = new QWidget;
    side->setFixedWidth(270);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(2, 2, 2, 2);
    lvFields = Named(new QListWidget, "lvFields");
    lvFields->setIconSize(QSize(24, 24));
    sideLayout->addWidget(lvFields, 1);
    connect(lvFields, &QListWidget::currentItemChanged, this, [this] { Run([this] { lvFieldsChange(); }); });
    pcProperties = Named(new QTabWidget, "pcProperties");
    pcProperties->setFixedHeight(310);
    tsInformation = InformationPage(imgFieldType, edtName, [this] { RunPropertiesChange(); });
    // tsGeometry and tsGeneral must already exist when this runs; tsInformation is made just
    // above. The shared pages always come before `ownPages`.
    for (QWidget* page : { tsGeometry, tsInformation, tsGeneral })
        pcProperties->addTab(page, QString());
    for (QWidget* page : ownPages)
        pcProperties->addTab(page, QString());
    // The panel starts on the object's own pages, since no control is listed yet.
    ShowPropertyPages(false);
    sideLayout->addWidget(pcProperties);
    return side;
}

void TSurfaceEditor::CreateSurfaceHelpers()
{
    // Attach and end of drag run through the host's guard. Detach, click and double click are
    // handled directly.
    ObjectSizer = CreateEditorSizer(this);
    connect(ObjectSizer, &TObjectSizer::OnAttach, this, [this] { Run([this] { ObjectSizerAttach(); }); });
    connect(ObjectSizer, &TObjectSizer::OnDetach, this, [this] { ObjectSizerDetach(); });
    connect(ObjectSizer, &TObjectSizer::OnEndDrag, this, [this] { Run([this] { ObjectSizerEndDrag(); }); });
    connect(ObjectSizer, &TObjectSizer::Clicked, this, [this] { ObjectSizerClick(); });
    connect(ObjectSizer, &TObjectSizer::DoubleClicked, this, [this] { ResetSelection(); });

    Grid = CreateEditorGrid(this);
    connect(Grid, &TGrid::Clicked, this, [this] { ResetSelection(); });

    ZAC = new TKeyboardTarget(this);
    Multisel = new TMultisel(this, ObjectSizer);

    // 100 ms after it starts, the floating tool panel is hidden and handed back to the editor as
    // its parent.
    TimerDetach = new QTimer(this);
    TimerDetach->setSingleShot(true);
    TimerDetach->setInterval(100);
    connect(TimerDetach, &QTimer::timeout, this, [this] {
        pnTools->hide();
        pnTools->setParent(this);
    });
    // Showing the object's pages waits 100 ms. ShowProperties stops this timer when a control gets
    // listed in time, so a quick change of selection does not flash the object's pages.
    TimerShowFormProperties = new QTimer(this);
    TimerShowFormProperties->setSingleShot(true);
    TimerShowFormProperties->setInterval(100);
    connect(TimerShowFormProperties, &QTimer::timeout, this, [this] { ShowObjectProperties(); });
    // The connection is kept so the destructor can cut it.
    fFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
}

bool TSurfaceEditor::ConfirmSave(const QString& question)
{
    // An unmodified editor may close at once. Otherwise ConfirmClose gets the question, a save run
    // through the guard, and a check that reports whether the editor is still modified afterwards.
    return !fModified
        || ConfirmClose(
            question, [this] { Run([this] { Save(); }); }, [this] { return fModified; });
}

void TSurfaceEditor::Activate()
{
    LendTools();
    // fActivating is cleared only after the panels are lent, and before UpdateActions recomputes
    // the enabled states.
    fActivating = false;
    UpdateActions();
}

void TSurfaceEditor::LendSurfaceTools(const QString& organize, const QString& create, const QString& caption)
{
    fHost.LendTools(
        pnToolsCreate, pnToolsOrganize, [this] { Run([this] { Save(); }); }, organize, create, caption);
}

void TSurfaceEditor::Saved()
{
    fModified = false;
    // The object list is refreshed only once after a category edit, at the next save, and the flag
    // is cleared first.
    if (fRefreshObjects) {
        fRefreshObjects = false;
        fHost.RefreshObjects();
    }
}

QComboBox* TSurfaceEditor::CreateCategoryBox()
{
    cbxCategory = Named(new QComboBox, "cbxCategory");
    cbxCategory->setEditable(true);
    // Fills made while fPropsGuard is set do not count as edits. Only a real edit marks the editor
    // modified and asks for the object list refresh at the next Saved.
    connect(cbxCategory, &QComboBox::editTextChanged, this, [this] {
        if (fPropsGuard)
            return;
        SetModified();
        fRefreshObjects = true;
    });
    return cbxCategory;
}

void TSurfaceEditor::CreateIconButtons()
{
    imgIcon = Named(new QLabel, "imgIcon");
    imgIcon->setFixedSize(34, 34);
    imgIcon->setFrameShape(QFrame::Box);
    imgIcon->setAlignment(Qt::AlignCenter);
    btnSelectIcon = Named(new QToolButton, "btnSelectIcon");
    connect(btnSelectIcon, &QToolButton::clicked, this, [this] { Run([this] { btnSelectIconClick(); }); });
    btnEraseIcon = Named(new QToolButton, "btnEraseIcon");
    connect(btnEraseIcon, &QToolButton::clicked, this, [this] { btnEraseIconClick(); });
}

void TSurfaceEditor::SetIcon(const TPictureData& icon)
{
    // Stores the icon and shows its thumbnail. The erase button passes an empty icon.
    fIcon = icon;
    imgIcon->setPixmap(IconThumbnail(IconPixmap(fIcon)));
}

void TSurfaceEditor::btnSelectIconClick()
{
    TPictureData icon;
    // A cancelled or unreadable choice changes nothing and leaves the modified flag as it was.
    if (!ReadIconFile(this, AskPictureFileName(), IconSizeWarning(), icon))
        return;
    SetIcon(icon);
    SetModified();
}

void TSurfaceEditor::btnEraseIconClick()
{
    SetIcon({});
    SetModified();
}
