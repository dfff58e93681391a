#include "LazyIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <memory>
#include <optional>

namespace {

class TLazyIconEngine : public QIconEngine {
public:
    explicit TLazyIconEngine(std::shared_ptr<const std::function<QIcon()>> make)
        : fMake(std::move(make))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal opacity = painter->opacity();
        if (mode == QIcon::Disabled)
            painter->setOpacity(opacity * kDisabledOpacity);
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
        painter->setOpacity(opacity);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Faded(Framed(Icon().pixmap(size, mode, state), size, 1), mode);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Faded(Framed(Icon().pixmap(size, scale, mode, state), size, scale), mode);
    }
    // The size asked for: a picture that has no size as large stands centred in it, so that
    // every button of a row sets its text at the same height.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().isNull() ? Icon().actualSize(size, mode, state) : size;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new TLazyIconEngine(fMake); }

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
        painter.drawPixmap(QPointF((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2), picture);
        return framed;
    }

    const QIcon& Icon()
    {
        if (!fIcon)
            fIcon = (*fMake)();
        return *fIcon;
    }

    std::shared_ptr<const std::function<QIcon()>> fMake;
    std::optional<QIcon> fIcon;
};

} // namespace

QIcon LazyIcon(std::function<QIcon()> make)
{
    return QIcon(new TLazyIconEngine(std::make_shared<const std::function<QIcon()>>(std::move(make))));
}

QIcon StandardIcon(QStyle::StandardPixmap picture)
{
    return LazyIcon([picture] { return QApplication::style()->standardIcon(picture); });
}
