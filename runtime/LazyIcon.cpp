/*
 * Builds QIcons whose picture is made only when first painted or asked for a pixmap or its sizes.
 * The engine calls the stored function once and keeps the result. StandardIcon uses this to read
 * the application style's picture at first use rather than at creation.
 */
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
    // A clone shares the function but not the built icon, so each copy builds its own on first
    // use.
    QIconEngine* clone() const override { return new TLazyIconEngine(fMake); }

private:
    const QIcon& Icon()
    {
        if (!fIcon)
            fIcon = (*fMake)();
        return *fIcon;
    }

    std::shared_ptr<const std::function<QIcon()>> fMake;
    // Stays empty until the first call to Icon.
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
