/*
 * Builds the about dialog: a fixed-size box whose tab widget holds an About page, with the splash
 * picture behind the title, version, author and link, and a Description page. The widgets are made
 * once in the constructor, and each show the program asks for refills them in FormShow: the
 * translation, the link, the splash's current picture and the texts read through Param. The
 * description page and the whole tab bar show only when the description is not empty.
 */
#include "UAbout.h"

#include "MakerWebPage.h"
#include "Shell.h"
#include "TPictureBox.h"
#include "ULang.h"
#include "USplash.h"

#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zrt {

namespace {

// Scales the picture to fit the box while keeping its proportions, centred.
constexpr TPictureAttrs kFit = TPictureAttr::Stretch | TPictureAttr::Proportional | TPictureAttr::Center;

QLabel* PlainLabel(const char* name, int height, int pixelSize, QWidget* parent)
{
    auto label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text keeps application parameters that contain markup from being read as HTML.
    label->setTextFormat(Qt::PlainText);
    label->setFixedHeight(height);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

} // namespace

TfrmAbout::TfrmAbout(const TfrmSplash* splash, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
            | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , fSplash(splash)
{
    setObjectName("frmAbout");
    setFixedSize(547, 432);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName("pcMain");

    tsAbout = new QWidget;
    tsAbout->setObjectName("tsAbout");
    // Both picture boxes sit at the same spot and are not in the layout, so the labels that the
    // layout stacks at the bottom are drawn over the picture; at most one of the two is visible.
    imgSplash = new TPictureBox(QPixmap(), kFit, tsAbout);
    imgSplash->setObjectName("imgSplash");
    imgPNG = new TPictureBox(QPixmap(), kFit, tsAbout);
    imgPNG->setObjectName("imgPNG");
    for (TPictureBox* picture : { imgSplash, imgPNG })
        picture->setGeometry(0, 0, 538, 345);
    imgPNG->hide();
    // Created without a parent; adding them to the layout under tsAbout reparents them.
    lbTitle = PlainLabel("lbTitle", 49, 28, nullptr);
    lbVersion = PlainLabel("lbVersion", 35, 14, nullptr);
    lbAuthor = PlainLabel("lbAuthor", 20, 12, nullptr);
    lbLink = new QLabel;
    lbLink->setObjectName("lbLink");
    connect(lbLink, &QLabel::linkActivated, this, [](const QString& link) { ShellOpen(link); });
    auto about = new QVBoxLayout(tsAbout);
    about->setContentsMargins(4, 0, 4, 2);
    about->setSpacing(0);
    // The stretch pushes the title, version and author rows to the bottom of the page.
    about->addStretch(1);
    about->addWidget(lbTitle);
    about->addWidget(lbVersion);
    auto bottom = new QHBoxLayout;
    bottom->addWidget(lbAuthor, 1);
    bottom->addWidget(lbLink);
    about->addLayout(bottom);

    tsDescription = new QWidget;
    tsDescription->setObjectName("tsDescription");
    lbDescription = new QLabel;
    lbDescription->setObjectName("lbDescription");
    lbDescription->setTextFormat(Qt::PlainText);
    lbDescription->setWordWrap(true);
    lbDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(lbDescription);
    auto description = new QVBoxLayout(tsDescription);
    description->setContentsMargins(20, 20, 20, 20);
    description->addWidget(scroll);

    pcMain->addTab(tsAbout, "tsAbout");
    pcMain->addTab(tsDescription, "tsDescription");
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcMain);
}

// Spontaneous show events come from the window system, such as a restore after minimising; only a
// show the program asks for refills the box.
void TfrmAbout::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TfrmAbout::FormShow()
{
    Language.TranslateForm(this);
    // Only the link's caption is HTML-escaped; the address is inserted as it stands.
    lbLink->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                        .arg(QLatin1String(kMakerWebPage), Language.FormText(this, "msgLink").toHtmlEscaped()));
    pcMain->setCurrentWidget(tsAbout);

    // The box mirrors whichever of the splash's pictures is not hidden; with a null splash both
    // boxes are hidden and emptied.
    const bool png = fSplash && !fSplash->imgPNG->isHidden();
    const bool jpeg = fSplash && !fSplash->img->isHidden();
    imgPNG->setVisible(png);
    imgSplash->setVisible(jpeg);
    imgPNG->SetPicture(png ? fSplash->imgPNG->pixmap() : QPixmap());
    imgSplash->SetPicture(jpeg ? fSplash->img->pixmap() : QPixmap());

    // Without a Param callback every text is empty, which also hides the description page.
    const auto param = [this](const char* key) { return Param ? Param(QString::fromLatin1(key)) : QString(); };
    lbTitle->setText(param("Title"));
    lbVersion->setText(param("Version"));
    lbAuthor->setText(param("Author"));
    const QString description = param("Description");
    lbDescription->setText(description);
    const int index = pcMain->indexOf(tsDescription);
    // The bar is hidden as well, since otherwise it would still show the single About tab.
    pcMain->setTabVisible(index, !description.isEmpty());
    pcMain->tabBar()->setVisible(!description.isEmpty());
}

} // namespace zrt
