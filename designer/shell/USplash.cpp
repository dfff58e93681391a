/*
 * Paints the product picture at run time and builds a frameless, always-on-top splash window from
 * it. The window shows the picture above a right-aligned version label and is centred on the
 * primary screen.
 */
#include "USplash.h"

#include "Version.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

// Draws a vertical gradient, then three translucent rounded rectangles, each shifted 48 right and
// 24 down from the last, then the name centred below them.
QPixmap ProductPicture()
{
    QPixmap picture(538, 413);
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    sky.setColorAt(1, QColor(0x6f, 0xa8, 0xdc));
    p.fillRect(picture.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor tiles[] = { QColor(0xff, 0xff, 0xff, 200), QColor(0xff, 0xd7, 0x5e, 220), QColor(0xff, 0xff, 0xff, 120) };
    for (int i = 0; i < 3; ++i) {
        p.setBrush(tiles[i]);
        p.drawRoundedRect(QRectF(60 + i * 48, 110 + i * 24, 150, 96), 10, 10);
    }
    QFont font(QStringLiteral("DejaVu Sans"), 40, QFont::Bold);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 270, picture.width(), 80), Qt::AlignCenter, QStringLiteral("Zidoruvi"));
    return picture;
}

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("frmSplash");
    // The height is the 413-pixel picture plus 15 for the version row.
    setFixedSize(538, 428);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto picture = new QLabel;
    picture->setObjectName("Image1");
    picture->setFixedSize(538, 413);
    picture->setScaledContents(true);
    picture->setPixmap(ProductPicture());
    layout->addWidget(picture);
    lbVersion = new QLabel(QString::fromLatin1(kProgramVersion));
    lbVersion->setObjectName("lbVersion");
    lbVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbVersion->setContentsMargins(0, 0, 6, 0);
    layout->addWidget(lbVersion);

    // Centres on the screen area free of panels. Without a primary screen, the window keeps its
    // default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
