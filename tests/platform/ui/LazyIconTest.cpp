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
        QStyle::SP_DialogCancelButton, QStyle::SP_DialogCloseButton, QStyle::SP_DriveHDIcon,
        QStyle::SP_DialogSaveButton, QStyle::SP_DialogOpenButton, QStyle::SP_DesktopIcon, QStyle::SP_BrowserReload,
        QStyle::SP_FileDialogListView, QStyle::SP_FileDialogInfoView, QStyle::SP_FileIcon,
        QStyle::SP_FileLinkIcon, QStyle::SP_FileDialogContentsView, QStyle::SP_DirOpenIcon, QStyle::SP_DriveNetIcon,
        QStyle::SP_DialogHelpButton, QStyle::SP_MediaPlay, QStyle::SP_ArrowUp, QStyle::SP_ArrowDown,
        QStyle::SP_MessageBoxInformation, QStyle::SP_CommandLink };
    for (const QStyle::StandardPixmap picture : pictures) {
        const QIcon standard = StandardIcon(picture);
        for (const int size : { 16, 24, 32, 48 })
            for (const QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Active })
                for (const qreal scale : { 1.0, 2.0 }) {
                    // the style's picture as it first draws it: what it draws later can hang on
                    // the sizes drawn before
                    const QIcon style = LazyIcon([picture] { return QApplication::style()->standardIcon(picture); });
                    EXPECT_EQ(standard.pixmap(QSize(size, size), scale, mode).toImage(),
                        style.pixmap(QSize(size, size), scale, mode).toImage())
                        << picture << ' ' << size << ' ' << mode << ' ' << scale;
                }
    }
}
