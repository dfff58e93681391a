// Icons made when first drawn show what the style would have drawn, in every size and state.
#include "LazyIcon.h"
#include "TestSupport.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

TEST(LazyIcon, AStandardPictureIsTheStylesInEverySizeAndState)
{
    const QStyle::StandardPixmap pictures[] = { QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
        QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward, QStyle::SP_FileDialogNewFolder,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_TrashIcon, QStyle::SP_DialogApplyButton,
        QStyle::SP_DialogCancelButton, QStyle::SP_DialogCloseButton, QStyle::SP_DriveHDIcon };
    for (const QStyle::StandardPixmap picture : pictures) {
        const QIcon standard = StandardIcon(picture);
        const QIcon style = LazyIcon([picture] { return QApplication::style()->standardIcon(picture); });
        for (const int size : { 16, 24, 32, 48 })
            for (const QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Active })
                for (const qreal scale : { 1.0, 2.0 })
                    EXPECT_EQ(standard.pixmap(QSize(size, size), scale, mode).toImage(),
                        style.pixmap(QSize(size, size), scale, mode).toImage())
                        << picture << ' ' << size << ' ' << mode << ' ' << scale;
    }
}
