/*
 * A modal dialog over the open design's application settings: a fixed common panel and one tab per
 * build target, with Windows holding a general page and an agreement page. The constructor builds
 * every widget in code, names each one, fills the skin and theme lists and wires the signals last.
 * A program-driven show loads fSettings into the controls with their signals blocked, runs the
 * change handlers once and clears fModified. Edits set fModified; OK copies the controls over
 * fSettings and saves. Cancel asks to save if anything changed. Pictures live only in fSettings
 * until a save.
 */
#include "UApplicationSetup.h"

#include "Errors.h"
#include "MessageBox.h"
#include "ProgramFolders.h"
#include "SkinManager.h"
#include "SkinPreview.h"
#include "ULang.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

namespace {

// Maximum length of every folder edit that FolderEdit builds.
constexpr int kMaxPathLength = 255;
// Indexed by TSetupPicture. Each name forms the action names and, from those, the button names:
// spIcon gives actSelectIcon and btnSelectIcon.
const char* const kPictureNames[spCount]
    = { "Icon", "WinSplash", "AndroidSplash", "LinuxSplash", "MacSplash" };

// Sets the object name and returns the same pointer, so a widget can be created, named and
// assigned in one expression.
template <class T> T* Named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QLineEdit* Edit(const char* name)
{
    return Named(new QLineEdit, name);
}

// The label's text starts as the edit's name. mid(3) drops the first three characters, so
// "imgWinSplash" gives "lbWinSplash" and "cbxWinSkin" gives "lbWinSkin".
QLabel* Caption(const QString& editName)
{
    // "edtTitle" is captioned by "lbTitle"
    return Named(new QLabel(editName), "lb" + editName.mid(3));
}

} // namespace

TfrmApplicationSetup::TfrmApplicationSetup(
    zdb::TConnection& design, const TSkinManager& skins, TSetupOptions options, QWidget* parent)
    : QDialog(parent)
    , fDesign(design)
    , fOptions(std::move(options))
{
    setObjectName("frmApplicationSetup");
    fErrors.SetParent(this);

    // The pages come first because their builders set the member pointers (cbxWinSkin,
    // pnWinSkinPreview, gbTarget, the path edits) that later steps use.
    pcApp = Named(new QTabWidget, "pcApp");
    // Tab i is target i: Windows, PHP, JSC, Android, Linux, Mac. SaveParams, RebuildTargets and
    // TargetClick all rely on this order.
    pcApp->addTab(tsWindows = CreateWindowsPage(), "tsWindows");
    pcApp->addTab(tsPHP = CreatePHPPage(), "tsPHP");
    pcApp->addTab(tsJSC = CreateJscPage(), "tsJSC");
    // CreateSplashPage sets edtAndroidPath through its reference parameter; the next two lines set
    // the Linux and Mac edits the same way.
    pcApp->addTab(tsAndroid = CreateSplashPage("tsAndroid", spAndroidSplash, edtAndroidPath), "tsAndroid");
    pcApp->addTab(tsLinux = CreateSplashPage("tsLinux", spLinuxSplash, edtLinuxPath), "tsLinux");
    pcApp->addTab(tsMac = CreateSplashPage("tsMac", spMacSplash, edtMacPath), "tsMac");
    pnCommon = CreateCommonPanel();

    btnOk = Named(new QPushButton("btnOk"), "btnOk");
    btnCancel = Named(new QPushButton("btnCancel"), "btnCancel");
    btnHelp = Named(new QPushButton("btnHelp"), "btnHelp");
    // Help can be used only when a help callback was given.
    btnHelp->setEnabled(bool(fOptions.ShowHelp));
    ckHvPub = Named(new QCheckBox("ckHvPub"), "ckHvPub");
    // The box shows only while the developer settings are in force.
    ckHvPub->setVisible(fOptions.Developer.InForce());
    btnOk->setDefault(true);
    auto bottom = new QHBoxLayout;
    bottom->addWidget(ckHvPub);
    bottom->addStretch(1);
    for (QPushButton* b : { btnOk, btnCancel, btnHelp })
        bottom->addWidget(b);
    auto body = new QHBoxLayout;
    body->addWidget(pnCommon);
    body->addWidget(pcApp, 1);
    auto layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);
    resize(960, 600);

    // The Windows target's skins, previewed apart from the program's own skin.
    fPreview = new TFormSkinPreview(&Language);
    fPreview->hide();
    pnWinSkinPreview->layout()->addWidget(fPreview);
    // The preview has its own skin manager, pointed at the program's skin folder. That manager
    // supplies the names in cbxWinSkin, and cbxWinSkinChange applies the chosen name to it.
    fPreview->PreviewManager->SetSkinDirectory(skins.SkinDirectory());
    cbxWinSkin->addItems(fPreview->PreviewManager->GetSkinNames());
    fPreview->show();
    const QString targets = FindCaseBlind(fOptions.ProgramFolder, "Targets");
    // The PHP and JSC theme lists come from subfolders of Targets named by ParamGroupNames.
    cbxPHPTheme->addItems(ListThemes(FindCaseBlind(targets, ParamGroupNames[int(TParamGroup::PHP)])));
    cbxJSCTheme->addItems(ListThemes(FindCaseBlind(targets, ParamGroupNames[int(TParamGroup::Jsc)])));

    // Wired last, after the lists are filled, so filling them fires no change handler.
    WireChanges();
}

TfrmApplicationSetup::~TfrmApplicationSetup() = default;

QWidget* TfrmApplicationSetup::CreateCommonPanel()
{
    auto panel = Named(new QWidget, "pnCommon");
    // Fixed width; the tab widget beside it takes the rest of the row (stretch 1 in the
    // constructor).
    panel->setFixedWidth(300);
    edtTitle = Edit("edtTitle");
    edtVersion = Edit("edtVersion");
    edtAuthor = Edit("edtAuthor");
    edtDescription = Named(new QPlainTextEdit, "edtDescription");
    cbMultiTarget = Named(new QCheckBox("cbMultiTarget"), "cbMultiTarget");
    gbTarget = Named(new QGroupBox("gbTarget"), "gbTarget");
    // The target selectors are placed in this box at fixed positions by RebuildTargets, without a
    // layout, so its height is fixed too.
    gbTarget->setFixedHeight(90);
    auto form = new QFormLayout;
    for (QLineEdit* e : { edtTitle, edtVersion, edtAuthor })
        form->addRow(Caption(e->objectName()), e);
    auto layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(Caption("edtDescription"));
    layout->addWidget(edtDescription, 1);
    layout->addWidget(Caption("imgIcon"));
    layout->addWidget(PictureBox(spIcon, "imgIcon", 48, 48));
    layout->addWidget(Caption("edtPath"));
    layout->addWidget(FolderEdit(edtPath, "edtPath"));
    layout->addWidget(cbMultiTarget);
    layout->addWidget(gbTarget);
    return panel;
}

QWidget* TfrmApplicationSetup::CreateWindowsPage()
{
    auto page = Named(new QWidget, "tsWindows");
    pcWindow = Named(new QTabWidget, "pcWindow");
    // Tabs sit at the bottom; ckWinSetupClick hides the tab bar while no installer is chosen.
    pcWindow->setTabPosition(QTabWidget::South);

    tsWinGene = Named(new QWidget, "tsWinGene");
    cbxWinSkin = Named(new QComboBox, "cbxWinSkin");
    pnWinSkinPreview = Named(new QFrame, "pnWinSkinPreview");
    // The member is declared as QWidget*, so it is cast to set the frame shape.
    static_cast<QFrame*>(pnWinSkinPreview)->setFrameShape(QFrame::StyledPanel);
    pnWinSkinPreview->setMinimumSize(330, 240);
    (new QVBoxLayout(pnWinSkinPreview))->setContentsMargins(0, 0, 0, 0);
    cbWinSkinSelectable = Named(new QCheckBox("cbWinSkinSelectable"), "cbWinSkinSelectable");
    ckWinSetup = Named(new QCheckBox("ckWinSetup"), "ckWinSetup");
    ckWinDebug = Named(new QCheckBox("ckWinDebug"), "ckWinDebug");
    auto left = new QVBoxLayout;
    left->addWidget(Caption("imgWinSplash"));
    left->addWidget(PictureBox(spWinSplash, "imgWinSplash", 200, 150));
    left->addStretch(1);
    left->addWidget(ckWinSetup);
    left->addWidget(ckWinDebug);
    auto right = new QVBoxLayout;
    right->addWidget(Caption("cbxWinSkin"));
    right->addWidget(cbxWinSkin);
    right->addWidget(pnWinSkinPreview, 1);
    right->addWidget(cbWinSkinSelectable);
    auto gene = new QGridLayout(tsWinGene);
    gene->addLayout(left, 0, 0);
    gene->addLayout(right, 0, 1);
    gene->addWidget(Caption("edtWinPath"), 1, 0, 1, 2);
    gene->addWidget(FolderEdit(edtWinPath, "edtWinPath"), 2, 0, 1, 2);
    gene->setColumnStretch(1, 1);

    tsWinLicense = Named(new QWidget, "tsWinLicense");
    mWinLicense = Named(new QPlainTextEdit, "mWinLicense");
    ckWinDefLicense = Named(new QCheckBox("ckWinDefLicense"), "ckWinDefLicense");
    // Only the starting state; ShowParams sets the stored value when the window loads.
    ckWinDefLicense->setChecked(true);
    auto license = new QVBoxLayout(tsWinLicense);
    license->addWidget(mWinLicense, 1);
    license->addWidget(ckWinDefLicense);

    pcWindow->addTab(tsWinGene, "tsWinGene");
    pcWindow->addTab(tsWinLicense, "tsWinLicense");
    (new QVBoxLayout(page))->addWidget(pcWindow);
    return page;
}

QWidget* TfrmApplicationSetup::CreatePHPPage()
{
    auto page = Named(new QWidget, "tsPHP");
    edtPHPDBHost = Edit("edtPHPDBHost");
    edtPHPDB = Edit("edtPHPDB");
    edtPHPDBUser = Edit("edtPHPDBUser");
    edtPHPDBPwd = Edit("edtPHPDBPwd");
    edtPHPDBPwd->setEchoMode(QLineEdit::Password);
    cbxPHPTheme = Named(new QComboBox, "cbxPHPTheme");
    imgPHPTheme = Named(new QLabel, "imgPHPTheme");
    imgPHPTheme->setMinimumSize(240, 180);
    imgPHPTheme->setAlignment(Qt::AlignCenter);
    auto form = new QFormLayout(page);
    for (QLineEdit* e : { edtPHPDBHost, edtPHPDB, edtPHPDBUser, edtPHPDBPwd })
        form->addRow(Caption(e->objectName()), e);
    form->addRow(Caption("cbxPHPTheme"), cbxPHPTheme);
    // An empty label puts the theme picture under the list, in the field column.
    form->addRow(QString(), imgPHPTheme);
    form->addRow(Caption("edtPHPPath"), FolderEdit(edtPHPPath, "edtPHPPath"));
    return page;
}

QWidget* TfrmApplicationSetup::CreateJscPage()
{
    auto page = Named(new QWidget, "tsJSC");
    auto info = Named(new QLabel("lbJSCInfo"), "lbJSCInfo");
    info->setWordWrap(true);
    cbxJSCTheme = Named(new QComboBox, "cbxJSCTheme");
    imgJSCTheme = Named(new QLabel, "imgJSCTheme");
    imgJSCTheme->setMinimumSize(240, 180);
    imgJSCTheme->setAlignment(Qt::AlignCenter);
    auto form = new QFormLayout(page);
    form->addRow(info);
    form->addRow(Caption("cbxJSCTheme"), cbxJSCTheme);
    form->addRow(QString(), imgJSCTheme);
    form->addRow(Caption("edtJSCPath"), FolderEdit(edtJSCPath, "edtJSCPath"));
    return page;
}

QWidget* TfrmApplicationSetup::CreateSplashPage(const char* name, TSetupPicture picture, QLineEdit*& path)
{
    // "tsLinux" gives "Linux", which forms lbLinuxInfo, imgLinuxSplash and edtLinuxPath.
    const QString target = QString::fromLatin1(name).mid(2); // "Android"
    auto page = Named(new QWidget, name);
    auto info = Named(new QLabel("lb" + target + "Info"), "lb" + target + "Info");
    info->setWordWrap(true);
    auto layout = new QVBoxLayout(page);
    layout->addWidget(Caption("img" + target + "Splash"));
    // qPrintable points into a temporary that lives to the end of this statement. Named copies it
    // into the object name first, so PictureBox must not keep the pointer.
    layout->addWidget(PictureBox(picture, qPrintable("img" + target + "Splash"), 200, 150));
    layout->addWidget(info);
    layout->addStretch(1);
    layout->addWidget(Caption("edt" + target + "Path"));
    layout->addWidget(FolderEdit(path, qPrintable("edt" + target + "Path")));
    return page;
}

// A picture with its select and erase buttons; a double click on it selects.
QWidget* TfrmApplicationSetup::PictureBox(TSetupPicture picture, const char* name, int width, int height)
{
    auto box = new QWidget;
    auto image = Named(new QLabel, name);
    image->setFixedSize(width, height);
    image->setFrameShape(QFrame::StyledPanel);
    image->setAlignment(Qt::AlignCenter);
    // The dialog filters the label's events so that eventFilter can turn a double click into the
    // select action.
    image->installEventFilter(this);
    // ShowPicture and eventFilter find the label here by picture index.
    Images[picture] = image;
    const QString base = QString::fromLatin1(kPictureNames[picture]);
    SelectActions[picture]
        = Named(new QAction(style()->standardIcon(QStyle::SP_DirOpenIcon), "actSelect" + base, this),
            "actSelect" + base);
    EraseActions[picture] = Named(
        new QAction(style()->standardIcon(QStyle::SP_TrashIcon), "actErase" + base, this), "actErase" + base);
    connect(SelectActions[picture], &QAction::triggered, this,
        [this, picture] { fErrors.Guard([&] { SelectPicture(picture); }); });
    connect(EraseActions[picture], &QAction::triggered, this, [this, picture] { ErasePicture(picture); });
    auto buttons = new QVBoxLayout;
    for (QAction* action : { SelectActions[picture], EraseActions[picture] }) {
        // "actSelectIcon".mid(3) is "SelectIcon", so the button is named "btnSelectIcon".
        auto button = Named(new QToolButton, "btn" + action->objectName().mid(3));
        button->setDefaultAction(action);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return box;
}

// A folder edit: the path (255 characters at most) and a button that picks a folder.
QWidget* TfrmApplicationSetup::FolderEdit(QLineEdit*& edit, const char* name)
{
    auto box = new QWidget;
    edit = Edit(name);
    edit->setMaxLength(kMaxPathLength);
    // Skipping the first three characters of the name, "edtWinPath" gives "btnWinPath".
    auto browse = Named(new QToolButton, QString("btn") + (name + 3));
    browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    // The lambda keeps the edit pointer itself, not the reference parameter.
    QLineEdit* target = edit;
    connect(browse, &QToolButton::clicked, this, [this, target] {
        // The dialog opens on the current text; cancelling gives an empty string, which leaves the
        // text unchanged.
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), target->text());
        if (!folder.isEmpty())
            target->setText(QDir::toNativeSeparators(folder));
    });
    auto layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(browse);
    return box;
}

void TfrmApplicationSetup::WireChanges()
{
    // Only the controls listed here mark the window modified; a new edit must be added to this
    // list to count as a change.
    for (QLineEdit* e : { edtTitle, edtVersion, edtAuthor, edtPath, edtWinPath, edtPHPDBHost, edtPHPDB,
             edtPHPDBUser, edtPHPDBPwd, edtPHPPath, edtJSCPath, edtAndroidPath, edtLinuxPath, edtMacPath })
        connect(e, &QLineEdit::textChanged, this, &TfrmApplicationSetup::DoChange);
    connect(edtDescription, &QPlainTextEdit::textChanged, this, &TfrmApplicationSetup::DoChange);
    connect(cbWinSkinSelectable, &QCheckBox::toggled, this, &TfrmApplicationSetup::DoChange);
    // Toggling multi-target rebuilds the selectors with atLoad false, so the stored choice is not
    // reused.
    connect(cbMultiTarget, &QCheckBox::toggled, this, [this] {
        fModified = true;
        RebuildTargets(false);
    });
    connect(cbxWinSkin, &QComboBox::currentIndexChanged, this, &TfrmApplicationSetup::cbxWinSkinChange);
    // A theme change only redraws its preview picture.
    connect(cbxPHPTheme, &QComboBox::currentIndexChanged, this,
        [this] { ShowTheme(cbxPHPTheme, imgPHPTheme, "PHP"); });
    connect(cbxJSCTheme, &QComboBox::currentIndexChanged, this,
        [this] { ShowTheme(cbxJSCTheme, imgJSCTheme, "JSC"); });
    for (QCheckBox* box : { ckWinSetup, ckWinDefLicense })
        connect(box, &QCheckBox::toggled, this, [this] { ckWinSetupClick(false); });
    // If saving throws, accept is not reached and the dialog stays open.
    connect(btnOk, &QPushButton::clicked, this, [this] { fErrors.Guard([this] { btnOkClick(); }); });
    // Cancel goes through the overridden reject, which asks before closing.
    connect(btnCancel, &QPushButton::clicked, this, &TfrmApplicationSetup::reject);
    connect(btnHelp, &QPushButton::clicked, this,
        [this] { fErrors.Guard([this] { fOptions.ShowHelp(QStringLiteral("application.setup")); }); });
}

void TfrmApplicationSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore; only the program's
    // own show loads, so a restore does not reload and drop edits.
    if (!event->spontaneous())
        FormShow();
}

void TfrmApplicationSetup::FormShow()
{
    Language.TranslateForm(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // fLoaded stays false if LoadParams fails, which disables OK and skips the startup handlers
    // below.
    fLoaded = false;
    fErrors.Guard([this] { LoadParams(); });
    QApplication::restoreOverrideCursor();
    btnOk->setEnabled(fLoaded);
    if (!fLoaded)
        return;
    // What the loaded values start, once, without marking the window modified.
    RebuildTargets(true);
    cbxWinSkinChange();
    ShowTheme(cbxPHPTheme, imgPHPTheme, "PHP");
    ShowTheme(cbxJSCTheme, imgJSCTheme, "JSC");
    ckWinSetupClick(true);
    // cbxWinSkinChange sets fModified once fLoaded is true, so the flag is cleared after the
    // handlers run.
    fModified = false;
}

// Every parameter into the controls, their signals blocked: loading changes nothing.
void TfrmApplicationSetup::LoadParams()
{
    // The settings are read before any blocking; the blockers cover every child object until the
    // function returns, and the dialog's own signals are not blocked.
    fSettings = LoadApplicationSettings(TdmApplication(fDesign));
    std::vector<QSignalBlocker> blockers;
    for (QObject* child : findChildren<QObject*>())
        blockers.emplace_back(child);
    ShowParams();
    // Set only after ShowParams has finished without throwing.
    fLoaded = true;
}

void TfrmApplicationSetup::ShowParams()
{
    const TApplicationSettings& s = fSettings;
    edtTitle->setText(s.Title);
    edtVersion->setText(s.Version);
    edtAuthor->setText(s.Author);
    edtDescription->setPlainText(s.Description);
    edtPath->setText(s.Path);
    cbMultiTarget->setChecked(s.MultiTarget);
    ckHvPub->setChecked(s.HvPub);
    // The pictures are drawn from fSettings.Pictures, not from the controls.
    for (int i = 0; i < spCount; ++i)
        ShowPicture(TSetupPicture(i));
    QLineEdit* const paths[kTargetCount]
        = { edtWinPath, edtPHPPath, edtJSCPath, edtAndroidPath, edtLinuxPath, edtMacPath };
    for (int i = 0; i < kTargetCount; ++i)
        paths[i]->setText(s.TargetPaths[i]);
    // MatchFixedString without MatchCaseSensitive ignores case. A missing name falls back to the
    // first item, and an empty list to -1. For example, "Dark" in a list of "Blue" and "Gray"
    // selects "Blue".
    const auto choose = [](QComboBox* list, const QString& name) {
        const int found = list->findText(name, Qt::MatchFixedString);
        list->setCurrentIndex(found >= 0 ? found : (list->count() > 0 ? 0 : -1));
    };
    choose(cbxWinSkin, s.Skin);
    choose(cbxPHPTheme, s.PHPTheme);
    choose(cbxJSCTheme, s.JscTheme);
    cbWinSkinSelectable->setChecked(s.SkinSelectable);
    ckWinSetup->setChecked(s.Setup);
    ckWinDebug->setChecked(s.Debug);
    mWinLicense->setPlainText(s.License);
    ckWinDefLicense->setChecked(s.DefLicense);
    edtPHPDBHost->setText(s.DBHost);
    edtPHPDB->setText(s.DB);
    edtPHPDBUser->setText(s.DBUser);
    edtPHPDBPwd->setText(s.DBPwd);
}

void TfrmApplicationSetup::SaveParams()
{
    // The copy keeps Pictures and Erased as edited, since no control holds them.
    TApplicationSettings s = fSettings; // the pictures as they stand
    s.Title = edtTitle->text();
    s.Version = edtVersion->text();
    s.Author = edtAuthor->text();
    s.Description = edtDescription->toPlainText();
    s.Path = edtPath->text();
    s.MultiTarget = cbMultiTarget->isChecked();
    s.HvPub = ckHvPub->isChecked();
    QLineEdit* const paths[kTargetCount]
        = { edtWinPath, edtPHPPath, edtJSCPath, edtAndroidPath, edtLinuxPath, edtMacPath };
    for (int i = 0; i < kTargetCount; ++i) {
        // A target counts as selected when its tab is visible; RebuildTargets and TargetClick keep
        // the tab visibility equal to the selection.
        s.Selected[i] = pcApp->isTabVisible(i);
        s.TargetPaths[i] = paths[i]->text();
    }
    s.Skin = cbxWinSkin->currentText();
    s.SkinSelectable = cbWinSkinSelectable->isChecked();
    s.Setup = ckWinSetup->isChecked();
    s.Debug = ckWinDebug->isChecked();
    s.License = mWinLicense->toPlainText();
    s.DefLicense = ckWinDefLicense->isChecked();
    s.PHPTheme = cbxPHPTheme->currentText();
    s.JscTheme = cbxJSCTheme->currentText();
    s.DBHost = edtPHPDBHost->text();
    s.DB = edtPHPDB->text();
    s.DBUser = edtPHPDBUser->text();
    s.DBPwd = edtPHPDBPwd->text();
    // The save runs first, so if it throws, fSettings and fModified stay as they were and the
    // window still counts as modified.
    SaveApplicationSettings(fDesign, s);
    fSettings = s;
    fModified = false;
}

void TfrmApplicationSetup::btnOkClick()
{
    SaveParams();
    accept();
}

void TfrmApplicationSetup::reject()
{
    bool canClose = false;
    // canClose stays false if FormCloseQuery throws, for example on a failed save, so the dialog
    // stays open.
    fErrors.Guard([&] { canClose = FormCloseQuery(); });
    if (canClose)
        QDialog::reject();
}

bool TfrmApplicationSetup::FormCloseQuery()
{
    // Nothing to lose: nothing was changed, or nothing was ever loaded.
    if (!fModified || !fLoaded)
        return true;
    switch (MessageDlg(this, Language.FormText(this, "msgSaveConfirm"), TMsgDlgType::Confirmation,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        SaveParams();
        return true;
    case QMessageBox::No:
        return true;
    // Cancel, or any other answer, keeps the dialog open.
    default:
        return false;
    }
}

void TfrmApplicationSetup::DoChange()
{
    fModified = true;
}

QWidget* TfrmApplicationSetup::TargetSelector(int index) const
{
    // Null for a target that RebuildTargets did not offer.
    return fSelectors[index];
}

// The selectors of the offered targets: check boxes with several targets, radio buttons with
// one. At load they take the stored choice; otherwise Windows alone.
void TfrmApplicationSetup::RebuildTargets(bool atLoad)
{
    // TargetClick ignores clicks while this is set.
    fUpdating = true;
    const bool multi = cbMultiTarget->isChecked();
    // In single-target mode the tab bar is hidden, so the one visible tab shows through the
    // current index.
    pcApp->tabBar()->setVisible(multi);
    // The old selectors are deleted on each rebuild, which also drops their connections.
    for (QWidget*& selector : fSelectors) {
        delete selector;
        selector = nullptr;
    }
    // All false unless loading, so a multi-target toggle passes no stored choice to
    // InitialTargets.
    std::array<bool, kTargetCount> stored {};
    if (atLoad)
        stored = fSettings.Selected;
    const std::array<bool, kTargetCount> chosen = InitialTargets(multi, stored);
    // Two columns 110 apart and rows 30 apart, starting at y 23. Target 0 sits at x 0; then 0+110
    // < 220, so target 1 sits at x 110; then 110+110 >= 220, so target 2 starts a new row at y 53.
    // The position advances even for a target that is not offered, which leaves a gap in its
    // place.
    int x = 0, y = 23;
    for (int i = 0; i < kTargetCount; ++i) {
        if (IsOfferedTarget(i)) {
            QAbstractButton* selector
                = multi ? static_cast<QAbstractButton*>(new QCheckBox(gbTarget)) : new QRadioButton(gbTarget);
            // Target i's group name is at ParamGroupNames[i + 2].
            selector->setObjectName(QString("ckTarget%1").arg(ParamGroupNames[i + 2]));
            selector->move(x + (multi ? 14 : 10), y);
            selector->setText(pcApp->tabText(i));
            selector->setEnabled(pcApp->widget(i)->isEnabled());
            selector->setChecked(chosen[i]);
            selector->show();
            connect(selector, &QAbstractButton::clicked, this, [this, i] { TargetClick(i); });
            fSelectors[i] = selector;
        }
        // Every tab's visibility is set from the chosen targets, whether or not that target is
        // offered.
        pcApp->setTabVisible(i, chosen[i]);
        if (x + 110 >= 220) {
            x = 0;
            y += 30;
        } else {
            x += 110;
        }
    }
    // The first chosen tab becomes current; if none is chosen, the current tab is left as it was.
    for (int i = 0; i < kTargetCount; ++i)
        if (chosen[i]) {
            pcApp->setCurrentIndex(i);
            break;
        }
    fUpdating = false;
}

void TfrmApplicationSetup::TargetClick(int index)
{
    if (fUpdating)
        return;
    const bool multi = cbMultiTarget->isChecked();
    for (int i = 0; i < kTargetCount; ++i) {
        auto selector = static_cast<QAbstractButton*>(fSelectors[i]);
        // In multi-target mode only the clicked target's tab changes. With radio buttons, which
        // share gbTarget as their parent and exclude each other, every tab is recomputed from its
        // button. A target with no selector is hidden.
        if (multi && i != index)
            continue;
        pcApp->setTabVisible(i, selector && selector->isChecked());
    }
    if (pcApp->isTabVisible(index))
        pcApp->setCurrentIndex(index);
    fModified = true;
}

void TfrmApplicationSetup::cbxWinSkinChange()
{
    TSkinManager& preview = *fPreview->PreviewManager;
    const QString name = cbxWinSkin->currentText();
    // Nothing to do for an empty list or for the skin already active, and the window is not marked
    // modified.
    if (name.isEmpty() || (preview.Active() && name == preview.SkinName()))
        return;
    preview.SetSkinName(name);
    preview.SetActive(true);
    if (fLoaded)
        fModified = true;
}

void TfrmApplicationSetup::ShowTheme(QComboBox* list, QLabel* picture, const char* folder)
{
    // The picture is Targets/<folder>/<theme>.png under the program folder: theme "Blue" on the
    // PHP page looks for Targets/PHP/Blue.png.
    const QString file = FindCaseBlind(fOptions.ProgramFolder,
        QStringLiteral("Targets/%1/%2.png").arg(QLatin1String(folder), list->currentText()));
    // An empty list or a missing file leaves the previous picture shown.
    if (!list->currentText().isEmpty() && QFileInfo(file).isFile())
        picture->setPixmap(
            QPixmap(file).scaled(picture->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The installer's options: without an installer only the general page shows; with one, the
// agreement page too, holding the default agreement when asked (or when there is no text).
// A missing default agreement is told and leaves the text as it was.
void TfrmApplicationSetup::ckWinSetupClick(bool atLoad)
{
    if (!ckWinSetup->isChecked()) {
        pcWindow->tabBar()->hide();
        pcWindow->setCurrentWidget(tsWinGene);
        return;
    }
    pcWindow->tabBar()->show();
    // The default agreement is read when the text is empty or when the default box is checked.
    if (mWinLicense->toPlainText().isEmpty() || ckWinDefLicense->isChecked()) {
        try {
            mWinLicense->setPlainText(ReadDefaultLicense(fOptions.ProgramFolder, Language.GetFileName()));
        } catch (const EZidoError& error) {
            // A warning only: nothing is thrown, so the steps below still run.
            MessageDlg(this, error.Message(), TMsgDlgType::Warning);
        }
    }
    // The default agreement cannot be edited; it becomes editable once the box is cleared.
    mWinLicense->setReadOnly(ckWinDefLicense->isChecked());
    // At load the general page stays in front; a user toggle brings the agreement page forward.
    pcWindow->setCurrentWidget(atLoad ? tsWinGene : tsWinLicense);
}

void TfrmApplicationSetup::SelectPicture(TSetupPicture picture)
{
    QString filter;
    // Icons take only .ico files; the other pictures take every format that QImageReader reports.
    if (picture == spIcon) {
        filter = Language.FormText(this, "msgIconFilter") + " (*.ico)";
    } else {
        QStringList patterns;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            patterns << "*." + QString::fromLatin1(format);
        filter = Language.FormText(this, "msgPictureFilter") + " (" + patterns.join(' ') + ')';
    }
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    // A cancelled dialog gives an empty name and changes nothing.
    if (!file.isEmpty())
        LoadPictureFile(picture, file);
}

void TfrmApplicationSetup::LoadPictureFile(TSetupPicture picture, const QString& fileName)
{
    QFile file(fileName);
    TPictureData data;
    // A file that cannot be opened leaves data empty, which raises below.
    if (file.open(QIODevice::ReadOnly))
        data = { file.readAll(), '.' + QFileInfo(fileName).suffix() };
    // The file is refused if it is empty, if its extension (with a leading dot, such as ".png")
    // fails IsSafeFileExt, or if its bytes do not decode as an image.
    if (data.IsEmpty() || !IsSafeFileExt(data.Extension) || QImage::fromData(data.Bytes).isNull())
        throw EZidoError(
            Language.FormText(this, "msgPictureNotRead").arg(QDir::toNativeSeparators(fileName)));
    // Stored only after every check has passed, so a refused file changes nothing.
    fSettings.Pictures[picture] = data;
    fSettings.Erased[picture] = false;
    ShowPicture(picture);
    fModified = true;
}

void TfrmApplicationSetup::ErasePicture(TSetupPicture picture)
{
    fSettings.Pictures[picture] = {};
    // The erased flag is cleared again when a file is loaded.
    fSettings.Erased[picture] = true;
    ShowPicture(picture);
    fModified = true;
}

void TfrmApplicationSetup::ShowPicture(TSetupPicture picture)
{
    QLabel* image = Images[picture];
    QPixmap pixmap;
    // Empty or undecodable bytes clear the label.
    if (!pixmap.loadFromData(fSettings.Pictures[picture].Bytes)) {
        image->clear();
        return;
    }
    // Pictures are only shrunk: a 400×300 splash in a 200×150 box becomes 200×150, while a 32×32
    // icon in the 48×48 box stays as it is.
    if (pixmap.width() > image->width() || pixmap.height() > image->height())
        pixmap = pixmap.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image->setPixmap(pixmap);
}

bool TfrmApplicationSetup::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on any picture label triggers that picture's select action, and the event
    // goes no further.
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < spCount; ++i)
            if (watched == Images[i]) {
                SelectActions[i]->trigger();
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

void ShowApplicationSetup(QWidget* parent, zdb::TConnection& design, const TSkinManager& skins,
    std::function<void(const QString& topic)> showHelp)
{
    // The dialog lives on the stack, runs modally and is destroyed when exec returns.
    TfrmApplicationSetup window(design, skins,
        TSetupOptions { ProgramFolder(), ReadDeveloperSettings(), std::move(showHelp) }, parent);
    window.exec();
}
