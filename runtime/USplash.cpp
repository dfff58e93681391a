/*
 * Builds a frameless, always-on-top splash window of a fixed 538 by 346, centred on the primary
 * screen. It shows a picture label, the program's title and a link to the maker's page. The
 * picture is decoded from the resource's bytes as PNG or JPEG according to its flag. If that
 * fails, format detection is tried, and then a painted gradient is used. Two labels share the same
 * rectangle, and the PNG flag decides which one is visible.
 */
#include "USplash.h"

#include "MakerWebPage.h"
#include "Shell.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {

// The built-in picture, 538 by 346.
QPixmap BuiltInPicture()
{
    QPixmap picture(538, 346);
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(0x2d, 0x5f, 0x3f));
    sky.setColorAt(1, QColor(0x8f, 0xc9, 0x9b));
    p.fillRect(picture.rect(), sky);
    return picture;
}

// The resource's picture in the format its name gives, read without asking every picture format
// of the toolkit whether it knows the bytes (which loads them all: a good part of a start).
QPixmap PictureOf(const TSplashPicture& picture)
{
    if (picture.Bytes.isEmpty())
        return {};
    QBuffer bytes;
    bytes.setData(picture.Bytes);
    // The Png flag picks the decoder, and auto-detection is turned off on the next line so only
    // that decoder is tried.
    QImageReader reader(&bytes, picture.Png ? "png" : "jpeg");
    reader.setAutoDetectImageFormat(false);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    // A null result means the named decoder failed, so loadFromData tries format detection
    // instead.
    if (pixmap.isNull())
        pixmap.loadFromData(picture.Bytes); // bytes of another format than the name says
    return pixmap;
}

QLabel* Picture(QWidget* parent, const char* name)
{
    auto label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(0, 0, 538, 346);
    label->setScaledContents(true);
    return label;
}

} // namespace

TfrmSplash::TfrmSplash(const TSplashPicture& picture, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("frmSplash");
    setFixedSize(538, 346);
    img = Picture(this, "img");
    imgPNG = Picture(this, "imgPNG");
    QPixmap pixmap = PictureOf(picture);
    if (pixmap.isNull())
        pixmap = BuiltInPicture();
    // Empty bytes count as not PNG, so the gradient shows in img. Unreadable PNG bytes put the
    // gradient in imgPNG.
    const bool png = !picture.Bytes.isEmpty() && picture.Png;
    (png ? imgPNG : img)->setPixmap(pixmap);
    imgPNG->setVisible(png);
    img->setVisible(!png);

    // The title is the executable's base name with a leading space. For "/apps/Stock.v2.exe" it is
    // " Stock.v2".
    const QString title = ' ' + QFileInfo(QApplication::applicationFilePath()).completeBaseName();
    QApplication::setApplicationDisplayName(title);
    lbTitle = new QLabel(title, this);
    lbTitle->setObjectName("lbTitle");
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(32);
    lbTitle->setFont(font);
    lbTitle->setStyleSheet("color: white; background: transparent;");
    // The title band is 44 pixels high and sits 70 pixels above the bottom edge, across the full
    // width.
    lbTitle->setGeometry(0, 346 - 70, 538, 44);

    lbLink = new QLabel(this);
    lbLink->setObjectName("lbLink");
    lbLink->setText(QStringLiteral("<a href=\"%1\">Generated with Zidoruvi</a>").arg(QLatin1String(kMakerWebPage)));
    lbLink->setStyleSheet("background: transparent;");
    lbLink->adjustSize();
    // adjustSize runs first so the width is known. The link is then pinned 6 pixels from the right
    // edge and 4 from the bottom.
    lbLink->move(538 - lbLink->width() - 6, 346 - lbLink->height() - 4);
    connect(lbLink, &QLabel::linkActivated, this, [](const QString& link) { ShellOpen(link); });

    // Moving by the difference of the two centres centres the window in the screen's available
    // area.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
