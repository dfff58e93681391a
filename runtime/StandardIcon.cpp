/*
 * Wraps a style's standard picture in an icon engine that asks the application style for the icon
 * only on its first paint, pixmap or size request, then keeps it in the engine. Every engine call
 * forwards to that kept icon, and a clone copies only the picture kind, so the copy reads the
 * style again on its own first use.
 */
#include "StandardIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <optional>

namespace {

class TStandardIconEngine : public QIconEngine {
public:
    explicit TStandardIconEngine(QStyle::StandardPixmap picture)
        : fPicture(picture)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new TStandardIconEngine(fPicture); }

private:
    // Not const because it fills the cache on the first call; the style in force at that moment
    // decides the picture, and a later style change does not refresh it.
    const QIcon& Icon()
    {
        if (!fIcon)
            fIcon = QApplication::style()->standardIcon(fPicture);
        return *fIcon;
    }

    const QStyle::StandardPixmap fPicture;
    std::optional<QIcon> fIcon;
};

} // namespace

QIcon StandardIcon(QStyle::StandardPixmap picture)
{
    return QIcon(new TStandardIconEngine(picture));
}
