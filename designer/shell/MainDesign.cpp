// The main window's design: the object list, the editor pages with their tool panels, the file
// commands and the recent-files page, wired from their controllers.
#include "UMain.h"

#include "EditorTabs.h"
#include "ErrorDisplay.h"
#include "FileCommands.h"
#include "MainFileHost.h"
#include "GroupedListView.h"
#include "ObjectListController.h"
#include "ToolPanels.h"
#include "UApplicationBuild.h"
#include "UApplicationSecurity.h"
#include "UApplicationSetup.h"
#include "UDbErrors.h"
#include "UFormCreate.h"
#include "UViewCreate.h"
#include "UQStatCreate.h"
#include "UReportCreate.h"
#include "UJetConnection.h"
#include "ULang.h"
#include "USelectSkin.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmMain::~TfrmMain()
{
    // the ribbon's focus watch reads this window: not while its parts go
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // Editors may still use the connection while they go.
    EditorTabs->CloseEditors();
}

// Builds the object list view and the title bar, then the controllers in dependency order. The
// editor tabs take the tool panels, and the object list and file commands take the editor tabs, so
// each must exist before the next is built. The same order holds for fFileHost before
// FileCommands. It finishes by wiring the actions and filling the hooks that the rest of the
// window calls.
void TfrmMain::CreateDesignControllers()
{
    InstallJetFileHandlers(ADOConnection, ReadDeveloperSettings());
    // Exceptions are described to the user together with the connection's data source.
    fErrors.Describe = [this](const std::exception& e) { return UserError(e, ADOConnection.DataSource()); };

    // Created without a parent; adding it to the navigation layout reparents it.
    lvObjects = new TGroupedListView;
    lvObjects->setMinimumWidth(260);
    pnNavigation->layout()->addWidget(lvObjects);
    pnZac = new QWidget(this);
    pnZac->setObjectName("pnZac");

    // The title-bar items: the Save button and the caption of the active editor.
    auto titleBar = new QWidget;
    titleBar->setObjectName("sTitleBar1");
    auto titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(2, 0, 2, 0);
    btnTitleSave = new QToolButton;
    btnTitleSave->setObjectName("btnTitleSave");
    // As the default action, actSave gives the button its icon and enabled state.
    btnTitleSave->setDefaultAction(actSave);
    btnTitleSave->setAutoRaise(true);
    btnTitleEditor = new QToolButton;
    btnTitleEditor->setObjectName("btnTitleEditor");
    btnTitleEditor->setCheckable(true);
    btnTitleEditor->setAutoRaise(true);
    titleLayout->addWidget(CreateMainMenu());
    titleLayout->addWidget(btnTitleSave);
    titleLayout->addWidget(btnTitleEditor);
    // The title bar sits in the ribbon tab widget's top left corner, beside the tabs.
    pcMenubar->setCornerWidget(titleBar, Qt::TopLeftCorner);
    actSave->setShortcut(QKeySequence::Save);
    // Adding the action to the window keeps the Save shortcut active anywhere in the window, not
    // only while a menu shows it.
    addAction(actSave);

    ToolPanels = std::make_unique<TToolPanels>(TToolPanels::TParts { pcMenubar, tsAdditionalTools1,
        tsAdditionalTools2, tsHome, pnZac, actSave, actShowTools, btnTitleEditor });
    EditorTabs = std::make_unique<TEditorTabs>(*pcMain, *ToolPanels);
    ObjectList = new TObjectListController(*this, *lvObjects, ADOConnection, *EditorTabs, CurrentObjectId, fErrors,
        TObjectListActions { actEdit, actCreateForm, actCreateView, actCreateReport, actCreateQStat, actRename,
            actDelete, actUp, actDown, actRefresh, actExpandAll, actCollapseAll, actViewIcon, actViewList,
            actViewReport, actView, actSave });
    // What each kind of object brings: the form-creation dialog.
    ObjectList->SetKindHandlers(otForm, { {}, [this](QString& caption) {
        // The dialog gets the template catalogue and its source; Run fills caption through the
        // reference.
        TfrmFormCreate dialog(ADOConnection, ProjectFileName, TFileCommands::TemplateCatalogueFile(), this);
        dialog.CatalogueSource = TFileCommands::TemplateCatalogueSource();
        return dialog.Run(CurrentObjectId, caption);
    } });
    ObjectList->SetKindHandlers(otView, { {}, [this](QString& caption) {
        return TfrmViewCreate(ADOConnection, this).Run(CurrentObjectId, caption);
    } });
    ObjectList->SetKindHandlers(otQStat, { {}, [this](QString& caption) {
        return TfrmQStatCreate(ADOConnection, this).Run(CurrentObjectId, caption);
    } });
    ObjectList->SetKindHandlers(otReport, { {}, [this](QString& caption) {
        return TfrmReportCreate(ADOConnection, this).Run(CurrentObjectId, caption);
    } });
    fFileHost = std::make_unique<TMainFileHost>(*this);
    FileCommands = new TFileCommands(*this, *fFileHost, ADOConnection, ProjectFileName, *EditorTabs, *ObjectList,
        fErrors,
        TFileActions { actOpen, actNewEmpty, actNewFromTemplate, actNewFromCopy, actSaveAs, actClose, actDBClean });

    // Each dialog command runs inside Guard with the current connection and project file.
    connect(actApplicationBuild, &QAction::triggered, this,
        [this] { Guard([this] { ShowApplicationBuild(this, ADOConnection, ProjectFileName, actAutoRun); }); });
    connect(actApplicationSetup, &QAction::triggered, this, [this] {
        Guard([this] {
            ShowApplicationSetup(
                this, ADOConnection, *SkinManager, [this](const QString& topic) { ShowHelp(topic); });
        });
    });
    connect(actApplicationSecurity, &QAction::triggered, this, [this] {
        Guard([this] { ShowApplicationSecurity(this, ADOConnection, [this](const QString& topic) { ShowHelp(topic); }); });
    });
    connect(actChangeSkin, &QAction::triggered, this, [this] { Guard([this] { SelectSkin(*SkinManager, &Language); }); });

    // A design counts as open exactly while the connection is connected, which the kDesignActions
    // rule reads.
    Hooks.IsDesignOpen = [this] { return ADOConnection.Connected(); };
    Hooks.CloseDesign = [this] { FileCommands->CloseDesign(); };
    Hooks.PrepareTemplates = [this] { FileCommands->PrepareTemplates(); };
    Hooks.OpenProject = [this] { FileCommands->OpenProject(); };
    // Runs after the action rules in UpdateActions, so the object list has the last word on its
    // own actions.
    Hooks.UpdateActions = [this] { ObjectList->UpdateActions(); };
    Hooks.Translated = [this] {
        ObjectList->Translate();
        EditorTabs->Translate();
    };

    // One shared context menu for all recent-file buttons. Its delete action removes the entry
    // whose index the last context menu request stored in fRecentMenuIndex.
    ppRecentFiles = new QMenu(this);
    ppRecentFiles->setObjectName("ppRecentFiles");
    ppRecentFiles->addAction(actDelOfRecentList);
    connect(actDelOfRecentList, &QAction::triggered, this, [this] {
        RecentFiles.Remove(fRecentMenuIndex);
        BuildRecentLists();
    });
}

void TfrmMain::ShowAdditionalTools(QWidget* first, QWidget* second, std::function<void()> save,
    const QString& secondTitle, const QString& firstTitle, const QString& caption)
{
    ToolPanels->ShowAdditionalTools(first, second, std::move(save), secondTitle, firstTitle, caption);
}

void TfrmMain::HideAdditionalToolsDelayed()
{
    ToolPanels->HideAdditionalToolsDelayed();
}

void TfrmMain::LoadObjects(int kind, int id)
{
    ObjectList->LoadObjects(kind, id);
}

void TfrmMain::OpenProject()
{
    FileCommands->OpenProject();
}

void TfrmMain::AddToRecentFiles(const QString& fileName)
{
    RecentFiles.Add(fileName);
    BuildRecentLists();
}

void TfrmMain::RemoveFromRecentFiles(const QString& fileName)
{
    RecentFiles.Remove(fileName);
    BuildRecentLists();
}

// Rebuilds both recent pages from scratch on each call, replacing the whole scroll area widget
// rather than updating buttons.
void TfrmMain::BuildRecentLists()
{
    auto fill = [this](QScrollArea* area, const QStringList& paths, QStyle::StandardPixmap icon,
                    const std::function<void(QToolButton*, int)>& wire) {
        auto list = new QWidget;
        auto layout = new QVBoxLayout(list);
        layout->setSpacing(5);
        for (int i = 0; i < paths.size(); ++i) {
            auto button = new QToolButton;
            button->setObjectName(QString("btnRecent%1").arg(i));
            button->setText(paths[i]);
            button->setIcon(style()->standardIcon(icon));
            button->setIconSize(QSize(24, 24));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setAutoRaise(true);
            button->setFixedHeight(36);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            wire(button, i);
            layout->addWidget(button);
        }
        layout->addStretch(1);
        // Deleting the previous list also deletes its buttons and, with them, their connections.
        delete area->takeWidget();
        area->setWidget(list);
    };
    fill(sbRecentFiles, RecentFiles.Files(), QStyle::SP_FileIcon, [this](QToolButton* button, int i) {
        // The path is copied when the list is built, so a click opens that path even if the list
        // changes later.
        const QString path = RecentFiles.Files().at(i);
        connect(button, &QToolButton::clicked, this, [this, path] {
            Guard([this, path] {
                // If closing the current design does not succeed, the click is dropped and the
                // current project stays.
                if (!FileCommands->CloseDesign())
                    return;
                ProjectFileName = path;
                OpenProject();
            });
        });
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, [this, button, i](const QPoint& at) {
            // The stored index tells actDelOfRecentList which entry to remove.
            fRecentMenuIndex = i;
            ppRecentFiles->popup(button->mapToGlobal(at));
        });
    });
    fill(sbRecentFolders, RecentFiles.Folders(), QStyle::SP_DirIcon, [this](QToolButton* button, int) {
        // The folder is read back from the button's text, which fill set to the path.
        const QString folder = button->text();
        connect(button, &QToolButton::clicked, this,
            [this, folder] { Guard([this, folder] { FileCommands->OpenWithDialog(folder); }); });
    });
}
