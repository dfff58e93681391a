// The main window's services: the version check, help, the maker's addresses, the language
// box, the file type and the hints of the ribbon.
#include "UMain.h"

#include "Corner.h"
#include "Errors.h"
#include "FileType.h"
#include "HelpChapters.h"
#include "InterfaceLocale.h"
#include "MessageBox.h"
#include "PdfTools.h"
#include "ProgramFolders.h"
#include "Shell.h"
#include "SkinManager.h"
#include "UHelp.h"
#include "ULang.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QToolButton>

namespace {

QString ProgramName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).baseName();
}

} // namespace

void TfrmMain::CreateServices()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    ManualBase = program.absoluteDir().filePath(program.completeBaseName());
    OpenAddress = [this](const QString& address, std::function<void()> failed) {
        ShellOpenChecked(address, this, std::move(failed));
    };
    OutsideReader = [](const QString& file, int page) { OpenPDF(file, page, false); }; // the user's readers keep running
    VersionCheck.ProgramFolder = ProgramFolder();
    VersionCheck.ProgramPath = program.absoluteFilePath();
    VersionCheck.SkinFolder = ProgramDataPath("Skins") + '/';

    Corner = new TCorner(pnFile);
    Hooks.CheckForUpdate = [this] { RunVersionCheck(TVersionCheck::TMode::Check); };
    connect(actUpdateProg, &QAction::triggered, this, [this] {
        Guard([this] {
            if (!RunVersionCheck(TVersionCheck::TMode::Show))
                MessageDlg(this, Language.FormText(this, "msgUpdaterMissing").arg(VersionCheck.UpdaterFile()),
                    TMsgDlgType::Warning);
        });
    });
    actHelp->setShortcut(QKeySequence::HelpContents);
    addAction(actHelp);
    connect(actHelp, &QAction::triggered, this, [this] { Guard([this] { ShowHelp(); }); });
    const auto open = [this](const QString& address) {
        OpenAddress(address, [this, address] {
            MessageDlg(
                this, Language.FormText(this, "msgAddressNotOpened").arg(address), TMsgDlgType::Warning);
        });
    };
    connect(actTuto, &QAction::triggered, this, [this, open] { open(Settings.TutorialsAddress); });
    connect(actWebSite, &QAction::triggered, this, [this, open] { open(Settings.WebSiteAddress); });
    connect(cbxLang, &QComboBox::activated, this, [this](int index) { Guard([this, index] { cbxLangChange(index); }); });
}

// The updater gets the skin in use.
bool TfrmMain::RunVersionCheck(TVersionCheck::TMode mode)
{
    VersionCheck.SkinName = SkinManager->SkinName();
    return VersionCheck.Run(mode);
}

void TfrmMain::ShowHelp(const QString& topic)
{
    const QString manual = ManualBase + ".pdf";
    const int page = HelpChapterPage(ManualBase + ".chp", topic);
    if (!QFileInfo(manual).isFile())
        throw EZidoError(Language.FormText(this, "msgHelpNotFound").arg(manual));
    // Asked from a modal window (the settings), the manual is a window of that one, which does
    // not block it; it goes with it.
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    if (fHelp && fHelp->parentWidget() != owner)
        fHelp->setParent(owner, fHelp->windowFlags());
    if (!fHelp)
        fHelp = new TfrmHelp(owner);
    if (!fHelp->Open(manual, page)) {
        fHelp->close();
        OutsideReader(manual, page);
    }
}

TfrmHelp* TfrmMain::HelpWindow() const
{
    return fHelp;
}

// Choosing the language already loaded changes nothing; another one is loaded, the window and
// the others that are open (the editors, the manual) translated again and the choice kept for
// the next start.
void TfrmMain::cbxLangChange(int index)
{
    const QString name = cbxLang->itemText(index);
    if (name.isEmpty() || name.compare(LanguageName(), Qt::CaseInsensitive) == 0)
        return;
    Language.SetFileName(FindCaseBlind(LangsFolder, name + ".lng"));
    ApplyInterfaceLocale(Language);
    Language.TranslateForm(this);
    if (fHelp)
        Language.TranslateForm(fHelp);
    ApplyHints();
    if (Hooks.Translated)
        Hooks.Translated();
    WriteLanguageChoice(ProgramName(), LanguageName());
    UpdateCaption();
    if (Hooks.PrepareTemplates)
        Hooks.PrepareTemplates();
}

void TfrmMain::RegisterDesignFileType()
{
    RegisterFileType(QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

// A translated caption heads the balloon of its buttons, above the hint; the status line gets
// the hint as plain text (its status tip).
void TfrmMain::ApplyHints()
{
    for (QAction* action : findChildren<QAction*>()) {
        const QString caption = action->text();
        if (caption.size() <= 1 || caption == action->objectName())
            continue;
        const QString hint = action->statusTip();
        const QString head = "<b>" + caption.toHtmlEscaped() + "</b>";
        action->setToolTip(hint.isEmpty() ? head : head + "<br><br>" + hint.toHtmlEscaped());
    }
}
