#include "LazyIcon.h"

#include <QApplication>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <map>
#include <memory>

namespace {

// Makes the icon for pictures of `pixels` device pixels, or for any size with 0.
using TMakeIcon = std::function<QIcon(int pixels)>;

class TLazyIconEngine : public QIconEngine {
public:
    TLazyIconEngine(std::shared_ptr<const TMakeIcon> make, bool bySize)
        : fMake(std::move(make))
        , fBySize(bySize)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal opacity = painter->opacity();
        if (mode == QIcon::Disabled)
            painter->setOpacity(opacity * kDisabledOpacity);
        Icon(rect.size(), painter->device()->devicePixelRatio())
            .paint(painter, rect, Qt::AlignCenter, mode, state);
        painter->setOpacity(opacity);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Faded(Framed(Icon(size, 1).pixmap(size, mode, state), size, 1), mode);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Faded(Framed(Icon(size, scale).pixmap(size, scale, mode, state), size, scale), mode);
    }
    // The size asked for: a picture that has no size as large stands centred in it, so that
    // every button of a row sets its text at the same height.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QIcon& icon = Icon(size, 1);
        return icon.isNull() ? icon.actualSize(size, mode, state) : size;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon(QSize(), 1).availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new TLazyIconEngine(fMake, fBySize); }

private:
    // The style's disabled pictures keep the contrast of dark lines on white, so that they read
    // as enabled: a disabled one is also drawn faint.
    static constexpr qreal kDisabledOpacity = 0.45;
    static QPixmap Faded(const QPixmap& picture, QIcon::Mode mode)
    {
        if (mode != QIcon::Disabled || picture.isNull())
            return picture;
        QPixmap faded(picture.size());
        faded.setDevicePixelRatio(picture.devicePixelRatio());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(kDisabledOpacity);
        painter.drawPixmap(0, 0, picture);
        return faded;
    }

    static QPixmap Framed(const QPixmap& picture, const QSize& size, qreal scale)
    {
        const QSize frame = size * scale;
        if (picture.isNull() || (picture.width() >= frame.width() && picture.height() >= frame.height()))
            return picture;
        QPixmap framed(frame);
        framed.setDevicePixelRatio(scale);
        framed.fill(Qt::transparent);
        QPainter painter(&framed);
        const QSizeF shown = picture.deviceIndependentSize();
        painter.drawPixmap(
            QPointF((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2), picture);
        return framed;
    }

    // The icon for square pictures of `size` at `scale`; the one for any size unless made by size.
    const QIcon& Icon(const QSize& size, qreal scale)
    {
        const int pixels = fBySize && size.width() == size.height() ? qRound(size.width() * scale) : 0;
        auto found = fIcons.find(pixels);
        if (found == fIcons.end())
            found = fIcons.emplace(pixels, (*fMake)(pixels)).first;
        return found->second;
    }

    std::shared_ptr<const TMakeIcon> fMake;
    bool fBySize;
    std::map<int, QIcon> fIcons;
};

QIcon MadeIcon(TMakeIcon make, bool bySize)
{
    return QIcon(new TLazyIconEngine(std::make_shared<const TMakeIcon>(std::move(make)), bySize));
}

// The name of the style's own files of a standard picture, one per size ("NAME-32.png" in the
// toolkit's resources); none for a picture left to the style.
const char* StylePictureName(QStyle::StandardPixmap picture)
{
    switch (picture) {
    case QStyle::SP_MediaSkipBackward:
        return "media-skip-backward";
    case QStyle::SP_MediaSeekBackward:
        return "media-seek-backward";
    case QStyle::SP_MediaSeekForward:
        return "media-seek-forward";
    case QStyle::SP_MediaSkipForward:
        return "media-skip-forward";
    case QStyle::SP_FileDialogNewFolder:
        return "newdirectory";
    case QStyle::SP_FileDialogDetailedView:
        return "viewdetailed";
    case QStyle::SP_TrashIcon:
        return "trash";
    case QStyle::SP_DialogCancelButton:
        return "standardbutton-cancel";
    case QStyle::SP_DialogCloseButton:
        return "standardbutton-close";
    default:
        return nullptr;
    }
}

} // namespace

QIcon LazyIcon(std::function<QIcon()> make)
{
    return MadeIcon([make = std::move(make)](int) { return make(); }, false);
}

// The style reads every size of its picture (the largest dearest) when asked for it: the one
// file of the size drawn is read alone where the style would take that very file, with no icon
// theme over it.
QIcon StandardIcon(QStyle::StandardPixmap picture)
{
    const auto style = [picture] { return QApplication::style()->standardIcon(picture); };
    const char* name = StylePictureName(picture);
    if (!name)
        return LazyIcon(style);
    return MadeIcon(
        [name, style](int pixels) {
            const QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                     .arg(QLatin1String(name))
                                     .arg(pixels);
            if (pixels == 0 || !QIcon::themeName().isEmpty() || !QFileInfo::exists(file))
                return style();
            QIcon icon;
            icon.addFile(file, QSize(pixels, pixels));
            return icon;
        },
        true);
}
