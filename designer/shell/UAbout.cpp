/*
 * Builds the about box with three tabs: the product picture, the version history and the licence.
 * The constructor creates the widgets and layout once. Each showEvent translates the form, sets
 * the version text, chooses the page in front and loads the licence and history RTF files of the
 * current language file, converting each to HTML with its pictures registered as image resources
 * of the view's document. The history falls back to English-Histo.rtf in the languages folder;
 * ShowAbout runs the box modally.
 */
#include "UAbout.h"

#include "AboutTexts.h"
#include "ProgramFolders.h"
#include "ULang.h"
#include "USplash.h"
#include "Version.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Makes a read-only browser that fills the page through its own margin-free layout; with open
// links off, clicking a link does not navigate.
QTextBrowser* RichTextView(const char* name, QWidget* page)
{
    auto view = new QTextBrowser(page);
    view->setObjectName(name);
    view->setReadOnly(true);
    view->setOpenLinks(false);
    auto layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return view;
}

// Shows the RTF file in `view`, its pictures kept as resources of the document.
void LoadRtf(QTextBrowser* view, const QString& fileName)
{
    // The callback stores each picture under a URL built from its index, such as rtfpict:0 for the
    // first, and returns that URL for the HTML to reference; unreadable PNG bytes give a null
    // image.
    view->clear();
    QTextDocument* document = view->document();
    view->setHtml(RtfFileToHtml(fileName, [document](const TRtfPicture& picture, int index) {
        const QString source = QStringLiteral("rtfpict:%1").arg(index);
        document->addResource(QTextDocument::ImageResource, QUrl(source), QImage::fromData(picture.Png));
        return source;
    }));
}

} // namespace

// Members initialise in declaration order, so tsHisto and tsLicense exist before RichTextView
// builds the text views into them; the pages get their parent when added as tabs.
TfrmAbout::TfrmAbout(const QString& langsFolder, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , PageControl(new QTabWidget(this))
    , tsGene(new QWidget)
    , tsHisto(new QWidget)
    , tsLicense(new QWidget)
    , mHisto(RichTextView("mHisto", tsHisto))
    , mLicense(RichTextView("mLicense", tsLicense))
    , lbVersion(new QLabel(this))
    , sBitBtn1(new QPushButton(this))
    , fLangsFolder(langsFolder)
{
    setObjectName("frmAbout");
    setFixedSize(539, 469);
    PageControl->setObjectName("PageControl");
    PageControl->setFixedHeight(409);
    tsGene->setObjectName("tsGene");
    tsHisto->setObjectName("tsHisto");
    tsLicense->setObjectName("tsLicense");
    lbVersion->setObjectName("lbVersion");
    sBitBtn1->setObjectName("sBitBtn1");
    sBitBtn1->setText(QStringLiteral("Ok"));
    mHisto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto picture = new QLabel(tsGene);
    picture->setObjectName("Image1");
    picture->setAlignment(Qt::AlignCenter);
    // Scaled to fit within 520 by 370 with its proportions kept.
    picture->setPixmap(ProductPicture().scaled(520, 370, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto geneLayout = new QVBoxLayout(tsGene);
    geneLayout->addWidget(picture);
    PageControl->addTab(tsGene, QStringLiteral("tsGene"));
    PageControl->addTab(tsHisto, QStringLiteral("tsHisto"));
    PageControl->addTab(tsLicense, QStringLiteral("tsLicense"));

    auto bottom = new QHBoxLayout;
    bottom->addWidget(lbVersion, 1);
    bottom->addWidget(sBitBtn1);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(PageControl);
    layout->addLayout(bottom);

    sBitBtn1->setDefault(true);
    connect(sBitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmAbout::showEvent(QShowEvent* event)
{
    // Runs on every show, so a language changed between openings is applied to the texts and
    // files.
    Language.TranslateForm(this);
    lbVersion->setText(QString::fromLatin1(kProgramVersion));
    PageControl->setCurrentWidget(ShowHistory ? tsHisto : tsGene);
    const QString languageFile = Language.GetFileName();
    LoadRtf(mLicense, LicenseFileName(languageFile));
    QString history = HistoryFileName(languageFile);
    // An empty language file name or a missing history file gives the English history.
    if (languageFile.isEmpty() || !QFileInfo(history).isFile())
        history = QDir(fLangsFolder).filePath(QStringLiteral("English-Histo.rtf"));
    LoadRtf(mHisto, history);
    // Centred on the parent's screen, or on the primary screen without a parent, before the base
    // class shows the dialog.
    if (QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void ShowAbout(QWidget* parent, bool showHistory)
{
    TfrmAbout about(ProgramDataPath(QStringLiteral("Langs")), parent);
    about.ShowHistory = showHistory;
    about.exec();
}
