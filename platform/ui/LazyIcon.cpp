#include "LazyIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <array>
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

// The style's own files of a standard picture: "NAME-SIZE.png" in the toolkit's resources, one
// for each size the style gives the picture, ascending.
struct TStyleFiles {
    QStyle::StandardPixmap Picture;
    const char* Name;
    std::array<int, 3> Sizes; // 0 past the last
};

constexpr TStyleFiles kStyleFiles[] = {
    { QStyle::SP_MediaSkipBackward, "media-skip-backward", { 16, 32 } },
    { QStyle::SP_MediaSeekBackward, "media-seek-backward", { 16, 32 } },
    { QStyle::SP_MediaSeekForward, "media-seek-forward", { 16, 32 } },
    { QStyle::SP_MediaSkipForward, "media-skip-forward", { 16, 32 } },
    { QStyle::SP_MediaPlay, "media-play", { 16, 32 } },
    { QStyle::SP_BrowserReload, "refresh", { 24, 32 } },
    { QStyle::SP_FileDialogNewFolder, "newdirectory", { 16, 32, 128 } },
    { QStyle::SP_FileDialogDetailedView, "viewdetailed", { 16, 32, 128 } },
    { QStyle::SP_FileDialogListView, "viewlist", { 16, 32, 128 } },
    { QStyle::SP_FileDialogInfoView, "fileinfo", { 16, 32, 128 } },
    { QStyle::SP_FileDialogContentsView, "filecontents", { 16, 32, 128 } },
    { QStyle::SP_FileIcon, "file", { 16, 32, 128 } },
    { QStyle::SP_FileLinkIcon, "filelink", { 16, 32, 128 } },
    { QStyle::SP_TrashIcon, "trash", { 16, 32, 128 } },
    { QStyle::SP_ArrowUp, "up", { 16, 32, 128 } },
    { QStyle::SP_ArrowDown, "down", { 16, 32, 128 } },
    { QStyle::SP_DialogApplyButton, "standardbutton-apply", { 16, 32, 128 } },
    { QStyle::SP_DialogCancelButton, "standardbutton-cancel", { 16, 32, 128 } },
    { QStyle::SP_DialogCloseButton, "standardbutton-close", { 16, 32, 128 } },
    { QStyle::SP_DialogSaveButton, "standardbutton-save", { 16, 32, 128 } },
    { QStyle::SP_DialogOpenButton, "standardbutton-open", { 16, 32, 128 } },
    { QStyle::SP_DialogHelpButton, "standardbutton-help", { 16, 32, 128 } },
};

const TStyleFiles* StyleFiles(QStyle::StandardPixmap picture)
{
    for (const TStyleFiles& files : kStyleFiles)
        if (files.Picture == picture)
            return &files;
    return nullptr;
}

// The file the style draws `pixels` from: its smallest size that is as large, else its largest.
QString StyleFile(const TStyleFiles& files, int pixels)
{
    int size = 0;
    for (const int each : files.Sizes)
        if (each > 0 && (size < pixels || each <= size))
            size = each;
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
        .arg(QLatin1String(files.Name))
        .arg(size);
}

} // namespace

QIcon LazyIcon(std::function<QIcon()> make)
{
    return MadeIcon([make = std::move(make)](int) { return make(); }, false);
}

// The style reads every size of its picture (the largest dearest) when asked for it, and asks the
// toolkit's picture formats which one knows each file (which loads them all): the one file the
// style would draw the size from is read alone, as the PNG it is, with no icon theme over it.
QIcon StandardIcon(QStyle::StandardPixmap picture)
{
    const auto style = [picture] { return QApplication::style()->standardIcon(picture); };
    const TStyleFiles* files = StyleFiles(picture);
    if (!files)
        return LazyIcon(style);
    return MadeIcon(
        [files, style](int pixels) {
            if (pixels == 0 || !QIcon::themeName().isEmpty())
                return style();
            QImageReader reader(StyleFile(*files, pixels), "png");
            reader.setAutoDetectImageFormat(false);
            const QImage file = reader.read();
            if (file.isNull())
                return style();
            QIcon icon;
            icon.addPixmap(QPixmap::fromImage(file));
            return icon;
        },
        true);
}
